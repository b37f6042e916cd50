// faturacte sql: the administrator's console for the embedded database.
#include "command.h"
#include "statement.h"

#include "platform/db/database.h"
#include "platform/db/oraformat.h"
#include "platform/db/query.h"
#include "platform/db/translator.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"

#include <QTextStream>

#include <cstdio>

namespace faturacte {
namespace {

// Runs one statement against the ERP's embedded database and prints a query's result as
// tab-separated text with a header line. The statement is translated first to learn whether it
// gives rows, and then goes down the open or the execSql path. Each cell is turned into text by
// its field class, so that dates, numbers and blobs have one fixed form.
QString cellText(korva::db::Field &f)
{
    const QVariant v = f.value();
    // Null gives an empty cell, so in the output it looks the same as an empty text.
    if (v.isNull())
        return {};
    switch (f.fieldClass()) {
    case korva::db::FieldClass::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case korva::db::FieldClass::Float:
    case korva::db::FieldClass::Integer:
        return korva::db::shortestNumber(v.toDouble());
    case korva::db::FieldClass::Blob:
        return QStringLiteral("<blob %1 bytes>").arg(v.toByteArray().size());
    default:
        // one row per line: line breaks and tabs inside a value would break the format
        return v.toString().replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
}

int runSql(const QStringList &argsIn)
{
    korva::erp::registerRoutines();
    QStringList args = argsIn;
    const QString file = takeOption(args, QStringLiteral("--db"));
    rejectUnknownOptions(args);
    if (file.isEmpty())
        throw UsageError("missing --db DB");
    // The statement must arrive as one quoted argument; unquoted, its words would count as several
    // and be refused.
    if (args.size() != 1)
        throw UsageError("expected exactly one STATEMENT");
    korva::erp::requireErpDatabase(file);

    korva::db::Database db;
    db.setDatabaseName(QStringLiteral("faturacte_sql"));
    db.setParams({QStringLiteral("SERVER NAME=") + file});
    korva::db::Query q;
    q.setDatabase(&db);
    q.setSqlText(args.first());
    const auto tr = translateCommandStatement(q.sqlText());
    // One statement may translate into several, and the last decides: only if that one is a query
    // are rows fetched. Otherwise the statement is executed and nothing is printed.
    if (tr->statements.empty() || !tr->statements.back().isQuery) {
        q.execSql();
        return 0;
    }
    q.open();
    QTextStream out(stdout);
    // The header is written before the loop, so a query without rows still shows its column names.
    out << q.fieldNames().join(QLatin1Char('\t')) << '\n';
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << cellText(q.field(i));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

const Registration reg({QStringLiteral("sql"),
                        QStringLiteral("sql --db DB \"STATEMENT\"   run one statement of the ERP's SQL dialect"), runSql});

} // namespace
} // namespace faturacte
