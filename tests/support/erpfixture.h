// An in-memory ERP database with the schema and the demo data, for tests.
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

// Opens a private in-memory connection of the default session with the routines registered, the schema
// created and (unless schemaOnly) the demo data loaded as of erpFixtureBaseDate(). The session user is
// `user`; the server clock stands at 10:00 of the base date. Close it with closeErpFixture.
korva::db::Connection *openErpFixture(const QString &user = QStringLiteral("KORVA"), bool schemaOnly = false);
void closeErpFixture(korva::db::Connection *c);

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
