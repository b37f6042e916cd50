// Creation of the stand-in's schema from the script embedded as a resource.
#include "platform/erp/erp.h"
#include "platform/erp/sqlscript.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

static void initErpResources()
{
    Q_INIT_RESOURCE(erp_sql);
}

namespace korva::erp {

static QString script(const QString &name)
{
    initErpResources();
    QFile f(QStringLiteral(":/erp/sql/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The ERP script %1 is missing from the library").arg(name));
    return QString::fromUtf8(f.readAll());
}

void createSchema(korva::db::Connection &c)
{
    const bool own = !c.inTransaction();
    if (own)
        c.startTransaction();
    try {
        runScript(c, script(QStringLiteral("schema.sql")));
        runScript(c, script(QStringLiteral("bankfiles.sql")));
        // the server's bodies of the routines queries call (SQLite calls the C++ ones)
        runScript(c, script(QStringLiteral("routines_postgresql.sql")));
    } catch (...) {
        if (own)
            c.rollback();
        throw;
    }
    if (own)
        c.commit();
}

bool hasBankFileTables(korva::db::Connection &c)
{
    // Tables do not go away: once seen, the connection remembers (the slip run asks for every title).
    static const QString seen = QStringLiteral("korva.erp.bankFileTables");
    if (c.state().value(seen).toBool())
        return true;
    try {
        c.exec(QStringLiteral("SELECT 1 FROM KORVA_FIN.RETORNO_COBRANCA_ITEM WHERE 1 = 0"));
        c.state().insert(seen, true);
        return true;
    } catch (const korva::DatabaseError &) {
        // the engine's way of saying the table is missing; any other fault shows again below
        return false;
    }
}

void upgradeBankFiles(korva::db::Connection &c)
{
    if (hasBankFileTables(c))
        return;
    // The transaction holds the write lock from its start: a second session waits here, then finds the tables.
    c.startTransaction();
    try {
        if (!hasBankFileTables(c))
            runScript(c, script(QStringLiteral("bankfiles.sql")));
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

void requireErpDatabase(const QString &path)
{
    if (korva::db::isServerName(path)) {
        // a command line is seen by every user of the machine and kept in shell histories
        if (korva::db::namesPassword(path))
            throw Error(QStringLiteral("%1: a password does not go in the database name; give it in PGPASSWORD or "
                                       "libpq's password file (~/.pgpass)")
                            .arg(korva::db::shownName(path)));
    } else if (!QFileInfo(path).isFile()) {
        throw Error(QStringLiteral("database file not found: %1").arg(path));
    }
    // The CT-e table is what the module cannot work without; another program's file never has it.
    if (!korva::db::Connection::fileHasTable(path, QStringLiteral("korva_fis.cte")))
        throw Error(QStringLiteral("%1 is not an ERP database (it has no ERP schema; create one with faturacte init-db)")
                        .arg(korva::db::shownName(path)));
}

} // namespace korva::erp
