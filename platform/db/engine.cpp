// What every engine shares, and the choice of engine by the database's name.
#include "platform/db/engine.h"
#include "platform/db/engine_postgres.h"
#include "platform/db/engine_sqlite.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <algorithm>

namespace korva::db {

QVariant EngineStatement::value(int col) const
{
    switch (type(col)) {
    case CellType::Integer:
        return qlonglong(integer(col));
    case CellType::Float:
        return real(col);
    case CellType::Text:
        return QString::fromUtf8(bytes(col));
    case CellType::Blob:
        return bytes(col).toByteArray();
    case CellType::Null:
        break;
    }
    return QVariant();
}

bool isServerName(const QString &name)
{
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString shownName(const QString &name)
{
    return isServerName(name) ? shownServerName(name) : name;
}

bool namesPassword(const QString &name)
{
    return isServerName(name) && serverNameHasPassword(name);
}

std::unique_ptr<Engine> openEngine(Connection *owner, const QString &name, const QString &password)
{
    // The deployment's password goes to the server beside the name, never in it; without one libpq still
    // looks at PGPASSWORD and its password file.
    if (isServerName(name))
        return openPostgresEngine(name, password.isEmpty()
                                            ? settings::value("KORVA_DB_PASSWORD", QStringLiteral("database/password"))
                                            : password);
    return std::make_unique<SqliteEngine>(owner, name);
}

int configuredLockTimeoutMs()
{
    // a bad value is refused: falling back in silence would leave a site waiting 5 s, or never, unawares
    const QString text = settings::value("KORVA_DB_LOCK_TIMEOUT", QStringLiteral("database/lock_timeout")).trimmed();
    if (text.isEmpty())
        return 5000;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !(seconds >= 0 && seconds <= 600))
        throw Error(QStringLiteral("invalid lock timeout '%1' (KORVA_DB_LOCK_TIMEOUT or [database] lock_timeout: "
                                   "seconds from 0 to 600)")
                        .arg(text));
    return int(seconds * 1000);
}

QString lockedMessage(int lockTimeoutMs)
{
    return QStringLiteral("ORA-00054: database is locked by another session (waited %1 s)")
        .arg(QString::number(lockTimeoutMs / 1000.0));
}

QString readOnlyRefusal()
{
    return QStringLiteral("ORA-01456: may not perform insert/delete/update operation inside a READ ONLY transaction");
}

} // namespace korva::db
