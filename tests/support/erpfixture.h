// A private ERP database with the schema and the demo data, for tests: in memory on SQLite, or on the test
// server when KORVA_TEST_ENGINE is "postgresql" (ctest runs such tests a second time so).
#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace korva::db {
class Connection;
class Database;
} // namespace korva::db

namespace korva::test {

// The fixed day the demo data of tests is built around (so that expected dates never drift).
QDate erpFixtureBaseDate();

// Opens a private database's connection of the default session with the routines registered, the schema
// created and (unless schemaOnly) the demo data loaded as of erpFixtureBaseDate(). The session user is
// `user`; the server clock stands at 10:00 of the base date. Close it with closeErpFixture.
korva::db::Connection *openErpFixture(const QString &user = QStringLiteral("KORVA"), bool schemaOnly = false);
void closeErpFixture(korva::db::Connection *c);

// Rows whose foreign keys point nowhere (SQLite checks them only when asked; the server refuses such rows
// as they are written, so it has none).
int brokenForeignKeys(korva::db::Connection &c);
// The ERP's tables ("korva_fis.cte", ...) as the engine lists them, in name order.
QStringList erpTables(korva::db::Connection &c);

// Makes `sequence`'s next value `next` (the engine keeps sequences its own way).
void setSequenceNext(korva::db::Connection &c, const QString &sequence, qint64 next);

// The fixture as the module's code finds it: the shared database Data_Base attached to it.
struct ModuleDatabase {
    explicit ModuleDatabase(const QString &user = QStringLiteral("KORVA"));
    ~ModuleDatabase();
    ModuleDatabase(const ModuleDatabase &) = delete;
    ModuleDatabase &operator=(const ModuleDatabase &) = delete;
    korva::db::Connection *connection;
    std::unique_ptr<korva::db::Database> database;
};

} // namespace korva::test
