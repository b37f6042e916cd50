// faturacte export: the rows of one read-only query to a spreadsheet file or to a PDF listing, written by the
// same code as the windows' exports (the spreadsheet writer; the listing of the browse form's print command).
#include "command.h"
#include "modulesession.h"
#include "statement.h"

#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_Listagem5.h"
#include "module/framework/QuerySheet.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/pdfdevice.h"

#include <QFileInfo>
#include <QTextStream>

namespace faturacte {
namespace {

// Runs one SQL statement against the database and writes its rows to a spreadsheet or a PDF,
// chosen by the extension of the output file. run() checks the arguments, opens the session,
// restricts it and opens the query, then passes that open query to writeSheet or writeListing. For
// a PDF the rows go through RowProgress, which counts them as the layout reads them. Progress and
// warnings go to stderr, the one-line summary to stdout.
const char *const kUsage = "usage: faturacte export --db DB --sql \"STATEMENT\" --out FILE.xlsx|FILE.pdf";

// From this many rows the command reports its progress on stderr.
constexpr int RowsWithProgress = 10000;
// Keeps the layout from writing to stderr for every row: 2500 rows read in order are reported at
// 1024, 2048 and 2500.
constexpr int RowsPerReport = 1024;

// The query's rows as the listing reads them, reporting how far the layout got.
class RowProgress : public korva::report::DataSource
{
public:
    // The source is held by reference, so it must outlive this object; the callback is owned.
    RowProgress(const korva::report::DataSource &rows, std::function<void(int)> report)
        : m_rows(rows), m_report(std::move(report))
    {}
    int rowCount() const override { return m_rows.rowCount(); }
    QVariant value(int row, const QString &field) const override
    {
        // The layout asks for one field at a time, so a row is read many times. Only a row beyond
        // the highest seen so far can report, which keeps the count from repeating or running
        // backwards.
        if (row > m_seen) {
            m_seen = row;
            if ((row + 1) % RowsPerReport == 0 || row + 1 == rowCount())
                m_report(row + 1);
        }
        return m_rows.value(row, field);
    }

private:
    const korva::report::DataSource &m_rows;
    std::function<void(int)> m_report;
    // Mutable because value() is const in the interface; -1 lets row 0 count as new.
    mutable int m_seen = -1;
};

void writeSheet(korva::db::Query &query, const QString &out, QTextStream &err)
{
    korva::framework::writeQuerySheet(query, out, [&err](int done, int total) {
        // Below the threshold nothing is printed. The carriage return rewrites one terminal line,
        // and the newline comes with the last row so that later messages start on a fresh line.
        if (total >= RowsWithProgress) {
            err << "\rexport: " << done << '/' << total << " rows" << (done == total ? "\n" : "");
            err.flush();
        }
        return true;
    });
}

// The listing of the browse form's print command, one column per field; returns the page count.
int writeListing(korva::db::Query &query, const QString &out, QTextStream &err)
{
    TF_Listagem5 listagem;
    // The title ends in the file name without its folder and last extension: /tmp/may.sales.pdf
    // gives "may.sales".
    listagem.QRLabel1->text = TF_EntryGrid5::IDS_0() + QFileInfo(out).completeBaseName();
    korva::report::QueryDataSource source(query);
    // Decided once and used by both phases, the layout of the rows and the writing of the pages.
    const bool showProgress = query.recordCount() >= RowsWithProgress;
    RowProgress rows(source, [&](int done) {
        if (showProgress) {
            err << "\rexport: " << done << '/' << query.recordCount() << " rows laid out"
                << (done == query.recordCount() ? "\n" : "");
            err.flush();
        }
    });
    // build returns the columns that did not fit; they are named on stderr and the export still
    // goes on.
    const QStringList leftOut = listagem.build(korva::framework::queryListingColumns(query), &rows);
    if (!leftOut.isEmpty())
        err << "export: left out for want of room on a landscape page: " << leftOut.join(QStringLiteral(", ")) << '\n';
    const korva::report::Document document = listagem.render();
    korva::report::writePdf(document, out, [&](int done, int total) {
        if (showProgress) {
            err << "\rexport: " << done << '/' << total << " pages written" << (done == total ? "\n" : "");
            err.flush();
        }
        return true;
    });
    return document.pageCount();
}

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString sql = takeOption(args, QStringLiteral("--sql"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    rejectUnknownOptions(args);
    if (file.isEmpty() || sql.trimmed().isEmpty() || out.isEmpty() || !args.isEmpty())
        throw UsageError(kUsage);
    // Case does not matter, so REPORT.PDF is a PDF. Any other extension is refused before the
    // database is opened.
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !out.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("--out must name a .xlsx or .pdf file: %1").arg(out).toStdString());

    Sessao sessao(file, QStringLiteral("KORVA"));
    // Both restrictions are applied before query.open(), the point at which the user's statement
    // is run.
    requireReadOnlyQuery(sql);
    sessao.refuseChanges();
    korva::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.open();

    QTextStream err(stderr);
    // Stays 0 for a spreadsheet, whose summary leaves the page count out.
    int pages = 0;
    if (pdf)
        pages = writeListing(query, out, err);
    else
        writeSheet(query, out, err);
    QTextStream report(stdout);
    report << out << " (" << query.recordCount() << " rows, " << query.fieldCount() << " columns";
    if (pdf)
        report << ", " << pages << " pages";
    report << ")\n";
    return 0;
}

const Registration registration({QStringLiteral("export"),
                                 QStringLiteral("export --db DB --sql \"STATEMENT\" --out FILE.xlsx|FILE.pdf   the "
                                                "rows of one query as a spreadsheet or a PDF listing"),
                                 run, /*drawsPages=*/true});

} // namespace
} // namespace faturacte
