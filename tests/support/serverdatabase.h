// A database of its own on the PostgreSQL server that KORVA_TEST_PG names (a postgresql:// URI), so that test
// processes running side by side never meet; dropped when the object goes.
#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>

namespace korva::test {

class ServerDatabase
{
public:
    // A new empty database, or a copy of `templateName` (a database no session is connected to).
    explicit ServerDatabase(const QString &templateName = {});
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    // Empty when no server is configured.
    QString uri() const { return m_uri; }
    QString name() const { return m_name; }

private:
    QString m_server;
    QString m_name;
    QString m_uri;
};

// Whether this run of a test is its PostgreSQL one (KORVA_TEST_ENGINE=postgresql, as ctest runs NAME_pg).
inline bool runsOnServer()
{
    return qEnvironmentVariable("KORVA_TEST_ENGINE") == QLatin1String("postgresql");
}

// The databases a test runs on: a SQLite one (`sqliteName`) and, when a server is configured, `server`'s.
QStringList databaseTargets(const QString &sqliteName, const ServerDatabase &server);

} // namespace korva::test
