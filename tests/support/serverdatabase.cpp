/*
 * Creates a PostgreSQL database for the life of an object, reaching the server through a separate
 * connection for each creation and drop. The URI is set only after the creation succeeded, so a
 * non-empty one names a database that was created. Without a configured server the name and URI
 * stay empty, and the destructor and the target list go by that.
 */
#include "tests/support/serverdatabase.h"
#include "platform/db/engine.h"
#include "platform/db/engine_postgres.h"

#include <QCoreApplication>
#include <QUrl>

namespace korva::test {

namespace {
QString withDatabase(const QString &uri, const QString &name)
{
    // Only the path changes; user, host, port and options are kept.
    QUrl url(uri);
    url.setPath(QLatin1Char('/') + name);
    return url.toString(QUrl::FullyEncoded);
}
} // namespace

ServerDatabase::ServerDatabase(const QString &templateName) : m_server(qEnvironmentVariable("KORVA_TEST_PG"))
{
    if (m_server.isEmpty())
        return;
    static int serial = 0;
    m_name = QStringLiteral("korva_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    auto admin = korva::db::openPostgresEngine(m_server);
    // Process ids recur, so a database of that name may be left from an earlier run.
    admin->execute("DROP DATABASE IF EXISTS " + m_name.toUtf8() + " WITH (FORCE)");
    admin->execute("CREATE DATABASE " + m_name.toUtf8()
                   + (templateName.isEmpty() ? QByteArray() : " TEMPLATE " + templateName.toUtf8()));
    m_uri = withDatabase(m_server, m_name);
}

ServerDatabase::~ServerDatabase()
{
    if (m_name.isEmpty())
        return;
    // An exception leaving a destructor would end the process.
    try {
        korva::db::openPostgresEngine(m_server)->execute("DROP DATABASE IF EXISTS " + m_name.toUtf8() +
                                                         " WITH (FORCE)");
    } catch (...) {
        // a database left behind goes with the throwaway server
    }
}

QStringList databaseTargets(const QString &sqliteName, const ServerDatabase &server)
{
    QStringList targets{sqliteName};
    if (!server.uri().isEmpty())
        targets << server.uri();
    return targets;
}

} // namespace korva::test
