// The ERP database fixture: in memory on SQLite, or (KORVA_TEST_ENGINE=postgresql) a database of its own on
// the test server, copied from one built once per process.
#include "tests/support/erpfixture.h"
#include "tests/support/serverdatabase.h"

#include "platform/db/database.h"

#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"

#include <map>

namespace korva::test {

namespace {

bool onServer()
{
    return runsOnServer();
}

// The schema has to exist before the demo data, which goes into its tables. The date comes from
// erpFixtureBaseDate(), so both engines get data built around the same day.
void fill(korva::db::Connection &c, bool schemaOnly)
{
    korva::erp::createSchema(c);
    if (!schemaOnly) {
        korva::erp::DemoOptions options;
        options.baseDate = erpFixtureBaseDate();
        korva::erp::loadDemoData(c, options);
    }
}

// The server's copies: the template each fixture is copied from (schema only, or with the demo data), and
// the database of each open fixture.
struct ServerFixtures {
    // Slot 0 holds the template with the demo data and slot 1 the one with the schema only. Each
    // stays null until a fixture of its kind is first asked for.
    std::unique_ptr<ServerDatabase> templates[2];
    // Owns each copy for as long as its fixture is open. Erasing an entry destroys its
    // ServerDatabase, and that drops the database on the server.
    std::map<korva::db::Connection *, std::unique_ptr<ServerDatabase>> open;

    QString templateName(bool schemaOnly)
    {
        std::unique_ptr<ServerDatabase> &t = templates[schemaOnly ? 1 : 0];
        if (!t) {
            t = std::make_unique<ServerDatabase>();
            if (t->uri().isEmpty())
                qFatal("KORVA_TEST_ENGINE=postgresql needs KORVA_TEST_PG, the test server's URI");
            auto &session = korva::db::Session::defaultSession();
            korva::db::Connection *c = session.openConnection(t->uri());
            c->setUserName(QStringLiteral("KORVA"));
            fill(*c, schemaOnly);
            // PostgreSQL refuses to copy a template while another session is connected to it, so
            // this connection must be closed before the name is handed out.
            session.closeConnection(c);  // a template has no sessions
        }
        return t->name();
    }
};

ServerFixtures &serverFixtures()
{
    // Built on first use and destroyed at normal process exit, when the templates still held here
    // drop their databases.
    static ServerFixtures f;
    return f;
}

} // namespace

QDate erpFixtureBaseDate()
{
    return QDate(2024, 6, 14);
}

korva::db::Connection *openErpFixture(const QString &user, bool schemaOnly)
{
    korva::erp::registerRoutines();
    auto &session = korva::db::Session::defaultSession();
    korva::db::Connection *c = nullptr;
    if (onServer()) {
        ServerFixtures &f = serverFixtures();
        // Copying a filled template replaces running fill() for every fixture. Only the first call
        // of each kind pays for building one.
        auto copy = std::make_unique<ServerDatabase>(f.templateName(schemaOnly));
        c = session.openConnection(copy->uri());
        // The map takes the copy over. Left in the local pointer, the database would be dropped on
        // return, under the open connection.
        f.open.emplace(c, std::move(copy));
    } else {
        c = session.openConnection(QStringLiteral(":memory:"));
    }
    c->setUserName(user);
    c->pinClock(QDateTime(erpFixtureBaseDate(), QTime(10, 0)));
    // An in-memory database starts empty and is filled here each time. A server copy already holds
    // what its template held, so filling it again would create everything twice.
    if (!onServer())
        fill(*c, schemaOnly);
    return c;
}

void closeErpFixture(korva::db::Connection *c)
{
    // The session is closed before its database is dropped. Afterwards the pointer serves only as
    // a map key and is not dereferenced; on SQLite it has no entry and the erase does nothing.
    korva::db::Session::defaultSession().closeConnection(c);
    serverFixtures().open.erase(c);
}

int brokenForeignKeys(korva::db::Connection &c)
{
    if (c.engineKind() == korva::db::EngineKind::PostgreSQL)
        return 0;
    return int(c.exec(QStringLiteral("PRAGMA foreign_key_check")).rows.size());
}

QStringList erpTables(korva::db::Connection &c)
{
    const bool server = c.engineKind() == korva::db::EngineKind::PostgreSQL;
    // On SQLite the dot is part of the table's name, while the server has real schemas. Joining
    // schema and name gives both engines the same "korva_fis.cte" form. The SQLite pattern asks
    // for a dot, which leaves out helper tables such as korva_sequence.
    const auto rs = c.exec(server ? QStringLiteral("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                                                   "WHERE table_type = 'BASE TABLE' AND table_schema IN ('korva', "
                                                   "'korva_fis', 'korva_fin', 'korva_ven', 'korva_mat', 'korva_rh') "
                                                   "ORDER BY 1")
                                  : QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                   "AND name LIKE 'korva%.%' ORDER BY name"));
    QStringList names;
    for (const auto &r : rs.rows)
        names << r.at(0).toString();
    return names;
}

void setSequenceNext(korva::db::Connection &c, const QString &sequence, qint64 next)
{
    // With false as its third argument setval makes the next call return `next` itself. The SQLite
    // table keeps the value before it: for next = 100 the server gets 100 and the table 99.
    if (c.engineKind() == korva::db::EngineKind::PostgreSQL)
        c.exec(QStringLiteral("SELECT setval(:s, :n, false) FROM DUAL"), {sequence, next});
    else
        c.exec(QStringLiteral("UPDATE korva_sequence SET value = :v WHERE name = :s"), {next - 1, sequence});
}

ModuleDatabase::ModuleDatabase(const QString &user)
    : connection(openErpFixture(user)), database(std::make_unique<korva::db::Database>())
{
    database->setDatabaseName(QStringLiteral("Data_Base"));
    database->attach(connection);
}

ModuleDatabase::~ModuleDatabase()
{
    // The database is attached to the connection, so it has to go first. Left to the member's own
    // destruction, it would outlive the closed connection.
    database.reset();
    closeErpFixture(connection);
}

} // namespace korva::test
