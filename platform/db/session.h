// The database session: owns connections and knows the database components by name.
// One process-wide default session lives in libkorvadb, so host and module share it.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace korva::db {

class Connection;
class Database;

// A database handle is the address of a connection object of a session.
using DatabaseHandle = void *;

class Session
{
public:
    explicit Session(QString name);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static Session &defaultSession();

    QString name() const { return m_name; }

    // Opens a connection on a database file (":memory:" for a private in-memory one).
    // `password`: a server's, from the settings (a file has none); never part of a name shown or logged.
    Connection *openConnection(const QString &path, const QString &password = {});
    void closeConnection(Connection *c);
    bool ownsHandle(DatabaseHandle h) const;

    // Database components register themselves; queries find them by name (case-insensitive).
    void addDatabase(Database *db);
    void removeDatabase(Database *db);
    Database *findDatabase(const QString &name) const;

    // Whether `path` is a database file a connection of this process has open, or its -wal, -shm or
    // -journal file. Reading such a file through anything but SQLite (and closing it) drops the locks
    // SQLite holds on it: POSIX advisory locks belong to the process, not to the descriptor.
    static bool isOpenDatabaseFile(const QString &path);

    // Used by the routine registry when a routine is added.
    static void registerRoutineOnAllConnections(const QString &name);

private:
    QString m_name;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QList<Database *> m_databases;
};

} // namespace korva::db
