// Databases for the tests that run the programs: files in a folder, or, with KORVA_TEST_ENGINE=postgresql,
// databases of their own on the server KORVA_TEST_PG names (ctest runs such tests a second time so).
#pragma once

#include "tests/support/serverdatabase.h"

#include <QString>

#include <map>
#include <memory>

namespace korva::test {

class DemoDatabases
{
public:
    explicit DemoDatabases(const QString &folder);
    bool onServer() const { return m_server; }
    // A new empty database: `fileName` in the folder, or a new database on the server.
    QString create(const QString &fileName);
    // A copy of a database made by create() that nothing is connected to.
    QString copyOf(const QString &original, const QString &fileName);

private:
    QString m_folder;
    bool m_server;
    std::map<QString, std::unique_ptr<ServerDatabase>> m_databases;  // by URI
};

} // namespace korva::test
