// The database engine under a Connection: SQLite (a file) or PostgreSQL (a server). The connection speaks
// the ERP's dialect; an engine runs native SQL only: statements, binds, rows, transactions and its errors.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>

namespace korva::db {

class Connection;

enum class EngineKind { SQLite, PostgreSQL };

// What one cell of the current row holds.
enum class CellType { Null, Integer, Float, Text, Blob };

// One prepared native statement. Positional parameters are written ?1, ?2, ... in the SQL given to
// Engine::prepare, whatever the engine's own spelling.
class EngineStatement
{
public:
    virtual ~EngineStatement() = default;

    // Binds values in order. Null and invalid values, empty text and empty byte arrays bind NULL
    // (Oracle: the empty string is NULL); dates and date-times bind as the engine stores dates.
    virtual void bind(const QVariantList &values) = 0;
    // Runs the statement on its first call and then moves to the next row. Returns false past the last
    // row. Throws DatabaseError with the engine's message (busy and lock errors as the layer words them).
    virtual bool step() = 0;
    // Ready to run again (binds may change).
    virtual void reset() = 0;
    // Rows the last run inserted, changed or deleted.
    virtual qint64 changes() const = 0;
    // Rows of the current result when the engine holds it whole (a server's, once stepped); -1 when not known.
    virtual int resultRows() const { return -1; }

    // The result's shape; known once prepared.
    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    // The declared type of the table column behind a result column ("NUMBER(15,2)", "DATE", "VARCHAR2(60)");
    // empty for an expression.
    virtual QByteArray declaredType(int col) const = 0;

    // The current row's cells.
    virtual CellType type(int col) const = 0;
    virtual qint64 integer(int col) const = 0;
    virtual double real(int col) const = 0;
    // Text (UTF-8) or blob bytes, valid until the next step or reset.
    virtual QByteArrayView bytes(int col) const = 0;

    // A cell as qlonglong, double, QString, QByteArray or a null QVariant.
    QVariant value(int col) const;
};

class Engine
{
public:
    virtual ~Engine() = default;
    virtual EngineKind kind() const = 0;

    virtual std::unique_ptr<EngineStatement> prepare(const QByteArray &sql) = 0;
    // Runs one or more native statements with no parameters; throws DatabaseError.
    virtual void execute(const QByteArray &sql) = 0;

    virtual bool inTransaction() const = 0;
    // Whether a failed statement spoils the rest of its transaction (PostgreSQL) instead of undoing only
    // itself (SQLite): then every statement inside a transaction runs under a savepoint of its own.
    virtual bool failureAbortsTransaction() const = 0;
    // Starts a transaction. `forWrite`: the engine takes what a writer needs at once, so that a busy
    // database is waited for here rather than failing half way.
    virtual void begin(bool forWrite) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Ends a failed unit where errors have nowhere to go (the unit's own error is on its way).
    virtual void rollbackQuietly() noexcept = 0;
    virtual void rollbackToSavepointQuietly(const QByteArray &name) noexcept = 0;

    // A read-only session: from now on the engine itself refuses every statement that would change the
    // database (readOnlyRefusal()), however the statement is spelt and whatever it calls.
    virtual void setReadOnly(bool on) = 0;

    // How long a lock held by another session is waited for before ORA-00054.
    virtual void setLockTimeout(int ms) = 0;
    virtual int lockTimeout() const = 0;
    // Whether a table (or view) of this name exists; names as the translation writes them ("korva_fis.cte").
    virtual bool hasTable(const QString &name) = 0;
    // Whether a column of this name (upper case) is declared as a date in some table or view.
    virtual bool isDateColumn(const QString &upperName) = 0;
};

// The engine a database name asks for: a postgresql:// (or postgres://) URI is a server, anything else a
// SQLite file. `owner` is the connection the engine's functions call back into; `password` is a server's
// (when empty: KORVA_DB_PASSWORD or [database] password, then libpq's PGPASSWORD or password file).
std::unique_ptr<Engine> openEngine(Connection *owner, const QString &name, const QString &password = {});
bool isServerName(const QString &name);
// The name as messages and logs may show it: a server name without its password.
QString shownName(const QString &name);
// A server name that carries a password (which belongs in the settings, PGPASSWORD or libpq's password file).
bool namesPassword(const QString &name);

// How long a busy database is waited for: KORVA_DB_LOCK_TIMEOUT or [database] lock_timeout seconds, 5 by default.
int configuredLockTimeoutMs();
// The error of a lock another session held past the wait, in the same words on every engine.
QString lockedMessage(int lockTimeoutMs);
// The error of a change refused in a read-only session, in the same words on every engine.
QString readOnlyRefusal();

} // namespace korva::db
