// The database component.
#include "platform/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/errors.h"

namespace korva::db {

Database::Database(QObject *parent, Session *session)
    : QObject(parent), m_session(session ? session : &Session::defaultSession())
{
    m_session->addDatabase(this);
}

Database::~Database()
{
    for (Query *q : std::as_const(m_datasets))
        q->forgetDatabase();
    if (m_connection && !m_attached)
        m_session->closeConnection(m_connection);
    m_session->removeDatabase(this);
}

void Database::setParams(const QStringList &params)
{
    if (connected())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    m_params = params;
}

QString Database::param(const QString &name) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::open()
{
    if (m_connection)
        return;
    QString path = param(QStringLiteral("SERVER NAME"));
    if (path.isEmpty())
        path = param(QStringLiteral("PATH"));
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("Database %1: no server name in its parameters").arg(m_name));
    m_connection = m_session->openConnection(path, param(QStringLiteral("PASSWORD")));
    m_attached = false;
    m_connection->setUserName(param(QStringLiteral("USER NAME")));
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            m_session->closeConnection(m_connection);
            m_connection = nullptr;
            throw;
        }
    }
}

void Database::close()
{
    closeDatasets();
    if (!m_connection)
        return;
    if (m_attached) {
        detach();
        return;
    }
    Connection *c = m_connection;
    m_connection = nullptr;
    m_session->closeConnection(c);
}

void Database::attach(DatabaseHandle handle)
{
    if (!m_session->ownsHandle(handle))
        throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
    if (m_connection)
        close();
    m_connection = static_cast<Connection *>(handle);
    m_attached = true;
}

void Database::detach()
{
    if (!m_attached)
        return;
    closeDatasets();
    m_connection = nullptr;
    m_attached = false;
}

Connection *Database::connection()
{
    if (!m_connection)
        open();
    return m_connection;
}

bool Database::inTransaction()
{
    return m_connection && m_connection->inTransaction();
}

void Database::startTransaction()
{
    connection()->startTransaction();
}

void Database::commit()
{
    connection()->commit();
}

void Database::rollback()
{
    connection()->rollback();
}

void Database::addDataset(Query *q)
{
    if (!m_datasets.contains(q))
        m_datasets.append(q);
}

void Database::removeDataset(Query *q)
{
    m_datasets.removeAll(q);
}

void Database::closeDatasets()
{
    const QList<Query *> open = m_datasets;
    for (Query *q : open)
        q->close();
}

Database &databaseByName(const QString &name)
{
    Database *db = Session::defaultSession().findDatabase(name);
    if (!db)
        throw DatabaseError(QStringLiteral("Unknown database: %1").arg(name));
    return *db;
}

} // namespace korva::db
