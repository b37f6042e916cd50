// Sessions and their connections.
#include "platform/db/session.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"

#include <QFileInfo>

#include <algorithm>

namespace korva::db {

namespace {
// Keeps a process-wide list of live sessions, which the constructor joins and the destructor
// leaves, so the static functions can walk connections of sessions they were not given. A session
// owns its connections and destroys them with itself; databases are plain pointers it only
// borrows, so each has to be removed before it dies. Closing a connection involves both, because a
// database may still hold that connection as its handle.
std::vector<Session *> &allSessions()
{
    static std::vector<Session *> s;
    return s;
}
} // namespace

Session::Session(QString name) : m_name(std::move(name))
{
    // The list is first built inside a session's constructor, so it is destroyed after any static
    // session, whose destructor still erases from it.
    allSessions().push_back(this);
}

Session::~Session()
{
    auto &all = allSessions();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Session &Session::defaultSession()
{
    static Session s(QStringLiteral("Default"));
    return s;
}

Connection *Session::openConnection(const QString &path, const QString &password)
{
    m_connections.push_back(std::make_unique<Connection>(this, path, password));
    return m_connections.back().get();
}

void Session::closeConnection(Connection *c)
{
    // Databases let go first, since the erase below destroys the connection and leaves c dangling.
    for (Database *db : std::as_const(m_databases))
        if (db->handle() == c)
            db->detach();
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [c](const std::unique_ptr<Connection> &p) { return p.get() == c; }),
                        m_connections.end());
}

bool Session::ownsHandle(DatabaseHandle h) const
{
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [h](const std::unique_ptr<Connection> &p) { return p.get() == h; });
}

void Session::addDatabase(Database *db)
{
    if (!m_databases.contains(db))
        m_databases.append(db);
}

void Session::removeDatabase(Database *db)
{
    m_databases.removeAll(db);
}

Database *Session::findDatabase(const QString &name) const
{
    for (Database *db : m_databases)
        if (db->databaseName().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

bool Session::isOpenDatabaseFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    const QString candidate = file.canonicalFilePath();
    for (Session *s : allSessions())
        for (const auto &c : s->m_connections) {
            const QFileInfo db(c->path());
            if (!db.exists())
                continue;  // in memory
            // Canonical paths make symlinks and relative spellings compare equal; with /data/a.db
            // open, /data/a.db-wal matches through the second suffix.
            const QString base = db.canonicalFilePath();
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                if (candidate == base + QLatin1String(suffix))
                    return true;
        }
    return false;
}

void Session::registerRoutineOnAllConnections(const QString &name)
{
    for (Session *s : allSessions())
        for (const auto &c : s->m_connections)
            c->installRoutine(name);
}

} // namespace korva::db
