// faturacte export: the rows of one read-only query to a spreadsheet file, written by the same code as the
// windows' spreadsheet export (no question asked, nothing opened).
#include "command.h"
#include "modulesession.h"
#include "statement.h"

#include "module/framework/QuerySheet.h"
#include "platform/db/query.h"

#include <QTextStream>

namespace faturacte {
namespace {

const char *const kUsage = "usage: faturacte export --db FILE --sql \"STATEMENT\" --out FILE.xlsx";

// From this many rows the command reports its progress on stderr.
constexpr int RowsWithProgress = 10000;

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString sql = takeOption(args, QStringLiteral("--sql"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    rejectUnknownOptions(args);
    if (file.isEmpty() || sql.trimmed().isEmpty() || out.isEmpty() || !args.isEmpty())
        throw UsageError(kUsage);
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw UsageError("PDF export is not available yet from the command line; use --out FILE.xlsx");
    if (!out.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("--out must name a .xlsx file: %1").arg(out).toStdString());

    Sessao sessao(file, QStringLiteral("KORVA"));
    requireReadOnlyQuery(sql);
    korva::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.open();

    QTextStream err(stderr);
    korva::framework::writeQuerySheet(query, out, [&err](int done, int total) {
        if (total >= RowsWithProgress) {
            err << "\rexport: " << done << '/' << total << " rows" << (done == total ? "\n" : "");
            err.flush();
        }
        return true;
    });
    QTextStream(stdout) << out << " (" << query.recordCount() << " rows, " << query.fieldCount() << " columns)\n";
    return 0;
}

const Registration registration(
    {QStringLiteral("export"),
     QStringLiteral("export --db FILE --sql \"STATEMENT\" --out FILE.xlsx   the rows of one query as a spreadsheet"),
     run});

} // namespace
} // namespace faturacte
