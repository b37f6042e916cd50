// The in-memory ERP database fixture.
#include "tests/support/erpfixture.h"

#include "platform/db/database.h"

#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"

namespace korva::test {

QDate erpFixtureBaseDate()
{
    return QDate(2024, 6, 14);
}

korva::db::Connection *openErpFixture(const QString &user, bool schemaOnly)
{
    korva::erp::registerRoutines();
    auto *c = korva::db::Session::defaultSession().openConnection(QStringLiteral(":memory:"));
    c->setUserName(user);
    const QDate base = erpFixtureBaseDate();
    c->serverClock = [base] { return QDateTime(base, QTime(10, 0)); };
    korva::erp::createSchema(*c);
    if (!schemaOnly) {
        korva::erp::DemoOptions options;
        options.baseDate = base;
        korva::erp::loadDemoData(*c, options);
    }
    return c;
}

void closeErpFixture(korva::db::Connection *c)
{
    korva::db::Session::defaultSession().closeConnection(c);
}

ModuleDatabase::ModuleDatabase(const QString &user)
    : connection(openErpFixture(user)), database(std::make_unique<korva::db::Database>())
{
    database->setDatabaseName(QStringLiteral("Data_Base"));
    database->attach(connection);
}

ModuleDatabase::~ModuleDatabase()
{
    database.reset();
    closeErpFixture(connection);
}

} // namespace korva::test
