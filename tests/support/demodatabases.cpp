/*
 * Gives tests a database as a plain string, a file path or a server URI depending on a choice made
 * once at construction; server databases stay owned by the map, whose URI keys let copyOf() find
 * the original that create() returned.
 */
#include "tests/support/demodatabases.h"

#include <QDir>
#include <QFile>

namespace korva::test {

DemoDatabases::DemoDatabases(const QString &folder)
    : m_folder(folder), m_server(runsOnServer())
{
}

QString DemoDatabases::create(const QString &fileName)
{
    if (!m_server)
        return QDir(m_folder).filePath(fileName);
    auto db = std::make_unique<ServerDatabase>();
    if (db->uri().isEmpty())
        qFatal("KORVA_TEST_ENGINE=postgresql needs KORVA_TEST_PG, the test server's URI");
    const QString uri = db->uri();
    m_databases[uri] = std::move(db);
    return uri;
}

QString DemoDatabases::copyOf(const QString &original, const QString &fileName)
{
    if (!m_server) {
        const QString path = QDir(m_folder).filePath(fileName);
        // QFile::copy refuses to overwrite, so a file left from an earlier run has to go first.
        QFile::remove(path);
        if (!QFile::copy(original, path))
            qFatal("cannot copy %s", qPrintable(original));
        return path;
    }
    const auto found = m_databases.find(original);
    if (found == m_databases.end())
        qFatal("%s was not made here", qPrintable(original));
    auto db = std::make_unique<ServerDatabase>(found->second->name());
    const QString uri = db->uri();
    m_databases[uri] = std::move(db);
    return uri;
}

} // namespace korva::test
