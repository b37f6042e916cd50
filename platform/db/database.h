// The database component: a named connection (alias) that queries find by name. It either opens a
// connection of its own from its parameter list or attaches to the handle of an open one.
#pragma once

#include "platform/db/session.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace korva::db {

class Connection;
class Query;

class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr, Session *session = nullptr);
    ~Database() override;

    Session *session() const { return m_session; }
    QString databaseName() const { return m_name; }
    void setDatabaseName(const QString &name) { m_name = name; }

    // "NAME=value" lines. Refused while connected (as the original layer does).
    QStringList params() const { return m_params; }
    void setParams(const QStringList &params);
    QString param(const QString &name) const;

    bool connected() const { return m_connection != nullptr; }
    // Opens a connection of its own: the file is the parameter "SERVER NAME" (or "PATH"), the session
    // user "USER NAME". Runs afterConnect. Does nothing when already connected.
    void open();
    // Closes every dataset on this database, then the connection (an attached one is only detached).
    void close();
    void attach(DatabaseHandle handle);
    void detach();
    DatabaseHandle handle() const { return m_connection; }
    bool attached() const { return m_attached; }
    Connection *connection();  // connects on demand

    bool inTransaction();
    void startTransaction();
    void commit();
    void rollback();

    // Runs after a connection of its own is opened (never on attach).
    std::function<void(Database &)> afterConnect;

    // Datasets register themselves while they use this database.
    void addDataset(Query *q);
    void removeDataset(Query *q);
    QList<Query *> datasets() const { return m_datasets; }
    void closeDatasets();

private:
    Session *m_session;
    QString m_name;
    QStringList m_params;
    Connection *m_connection = nullptr;
    bool m_attached = false;
    QList<Query *> m_datasets;
};

// The database named `name` in the default session; throws when there is none.
Database &databaseByName(const QString &name);

} // namespace korva::db
