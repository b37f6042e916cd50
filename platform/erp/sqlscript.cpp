// SQL script splitting in the SQL*Plus manner (';' ends a statement, '/' ends a block).
#include "platform/erp/sqlscript.h"
#include "platform/db/connection.h"
#include "platform/errors.h"


namespace korva::erp {

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    bool inBlock = false;
    const auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        current.clear();
        inBlock = false;
    };
    for (const QString &raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const bool marker = line == QLatin1String(kNativeMarker) || line == QLatin1String(kSessionMarker);
        if (marker && current.isEmpty()) {
            current = line + QLatin1Char('\n');
            continue;
        }
        if (line.startsWith(QLatin1String("--")) || (line.isEmpty() && current.trimmed().isEmpty()))
            continue;
        if (current.isEmpty() || current == QLatin1String(kNativeMarker) + QLatin1Char('\n')
            || current == QLatin1String(kSessionMarker) + QLatin1Char('\n')) {
            const QString up = line.toUpper();
            inBlock = up.startsWith(QLatin1String("CREATE TRIGGER")) || up.startsWith(QLatin1String("CREATE TEMP TRIGGER"))
                      || up.startsWith(QLatin1String("BEGIN"));
        }
        if (inBlock) {
            if (line == QLatin1String("/")) {
                flush();
                continue;
            }
            current += raw + QLatin1Char('\n');
            continue;
        }
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';')))
            flush();
    }
    flush();
    return statements;
}

void runScript(korva::db::Connection &c, const QString &script)
{
    for (const QString &st : splitScript(script)) {
        try {
            if (st.startsWith(QLatin1String(kSessionMarker))) {
                c.defineSessionObject(st.mid(int(qstrlen(kSessionMarker))).trimmed());
                continue;
            }
            if (st.startsWith(QLatin1String(kNativeMarker))) {
                c.execRaw(st.toUtf8());
                continue;
            }
            c.exec(st);
        } catch (const DatabaseError &e) {
            throw DatabaseError(e.message() + QStringLiteral("\nin statement:\n") + st.left(400));
        }
    }
}

} // namespace korva::erp
