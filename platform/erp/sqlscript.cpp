// SQL script splitting in the SQL*Plus manner (';' ends a statement, '/' ends a block).
#include "platform/erp/sqlscript.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/errors.h"

namespace korva::erp {

namespace {

bool isMarker(const QString &line)
{
    return line.startsWith(QLatin1String(kNativeMarker)) || line.startsWith(QLatin1String(kSessionMarker));
}

// Statements that hold semicolons inside their body and so must end at a "/" line. A new kind of
// block has to be added to the list, or splitScript would cut it at its first line ending in ';'.
bool startsBlock(const QString &line)
{
    static const char *const starts[] = {"CREATE TRIGGER", "CREATE TEMP TRIGGER", "CREATE FUNCTION",
                                         "CREATE OR REPLACE FUNCTION", "BEGIN"};
    const QString up = line.toUpper();
    for (const char *s : starts)
        if (up.startsWith(QLatin1String(s)))
            return true;
    return false;
}

struct Marked {
    QString kind;    // kNativeMarker, kSessionMarker, or empty for a statement in the ERP's dialect
    QString engine;  // for a marked statement
    QString body;
};

Marked parse(const QString &statement)
{
    if (!isMarker(statement))
        return {QString(), QString(), statement};
    const int eol = statement.indexOf(QLatin1Char('\n'));
    const QStringList words = statement.left(eol).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The marker must be exactly two words, itself and the engine; a misspelt engine throws
    // instead of being skipped silently on every database.
    if (words.size() != 2 || (words[1] != QLatin1String("sqlite") && words[1] != QLatin1String("postgresql")))
        throw Error(QStringLiteral("a script marker names its engine (sqlite or postgresql): %1").arg(statement.left(eol)));
    return {words[0], words[1], statement.mid(eol + 1).trimmed()};
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;   // the statement so far, after its marker line
    QString marker;    // its marker line, if any
    bool inBlock = false;
    const auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << (marker.isEmpty() ? s : marker + QLatin1Char('\n') + s);
        current.clear();
        marker.clear();
        inBlock = false;
    };
    for (const QString &raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // A marker counts only between statements; inside one, the line is ordinary text.
        if (isMarker(line) && current.trimmed().isEmpty()) {
            marker = line;
            continue;
        }
        // Comment lines are dropped even within a block, so they never reach the engine.
        if (line.startsWith(QLatin1String("--")) || (line.isEmpty() && current.trimmed().isEmpty()))
            continue;
        // The first line kept decides for the whole statement whether ';' or "/" ends it.
        if (current.trimmed().isEmpty())
            inBlock = startsBlock(line);
        if (inBlock && line == QLatin1String("/")) {
            flush();
            continue;
        }
        current += raw + QLatin1Char('\n');
        // Only a semicolon at the end of the line closes a statement, so two statements on one
        // line stay together.
        if (!inBlock && line.endsWith(QLatin1Char(';')))
            flush();
    }
    // Keeps a last statement that has no terminator.
    flush();
    return statements;
}

// Runs the statements in order and stops at the first failure. Those before it have already run,
// so a caller that wants all or nothing wraps the call in a transaction, as createSchema does.
void runScript(korva::db::Connection &c, const QString &script)
{
    const QString engine = c.engineKind() == korva::db::EngineKind::PostgreSQL ? QStringLiteral("postgresql")
                                                                             : QStringLiteral("sqlite");
    for (const QString &st : splitScript(script)) {
        const Marked m = parse(st);
        try {
            if (m.kind.isEmpty())
                c.exec(m.body);
            else if (m.engine != engine)
                continue;
            else if (m.kind == QLatin1String(kSessionMarker))
                c.defineSessionObject(m.body);
            else
                c.execRaw(m.body.toUtf8());
        } catch (const DatabaseError &e) {
            // The start of the statement is added because the engine's message alone does not tell
            // which part of a long script failed.
            throw DatabaseError(e.message() + QStringLiteral("\nin statement:\n") + st.left(400));
        }
    }
}

} // namespace korva::erp
