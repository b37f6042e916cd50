// The SQLite engine.
#include "platform/db/engine_sqlite.h"
#include "platform/system/guardedfiles.h"
#include "platform/db/connection.h"
#include "platform/db/oraclefunctions.h"
#include "platform/db/oradate.h"
#include "platform/db/routines.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace korva::db {

namespace {

// Opens a SQLite database, prepares the session on it and runs its statements. openTarget chooses
// the name and flags and openOrThrow makes the handle, both for the constructor and for
// fileHasTable, which uses a short-lived handle of its own. prepare hands out statements that
// share the engine's handle and look at its read-only switch on each step. Failures in prepare,
// step, execute and commit end in raiseCode, which tells lock conflicts from other errors and
// throws DatabaseError.
struct OpenTarget
{
    // The path in UTF-8, or a file: URI when the file is opened as immutable.
    QByteArray name;
    // SQLITE_OPEN_URI makes SQLite parse a name that starts with file:, which a caller's URI and
    // the immutable form both need.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    bool readOnly = false;
};

// An existing file that cannot be written, or whose folder cannot be (where SQLite keeps its journals), is
// opened read-only. In a read-only folder SQLite cannot create a WAL database's shared-memory index; with no
// WAL file left over every change is in the main file, so the file is opened as immutable instead.
OpenTarget openTarget(const QString &path, bool forceReadOnly)
{
    OpenTarget t{path.toUtf8()};
    const QFileInfo file(path);
    // A URI or a name with no file behind it (a new database, :memory:) keeps the read-write
    // flags, so forceReadOnly counts only for a plain path to an existing file.
    if (path.startsWith(QLatin1String("file:")) || !file.isFile())
        return t;
    const bool folderWritable = QFileInfo(file.absolutePath()).isWritable();
    if (!forceReadOnly && file.isWritable() && folderWritable)
        return t;
    t.readOnly = true;
    t.flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    if (!folderWritable && !QFileInfo::exists(path + QStringLiteral("-wal")))
        t.name = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded() + "?immutable=1";
    return t;
}

sqlite3 *openOrThrow(const QString &path, const OpenTarget &t)
{
    sqlite3 *db = nullptr;
    // SQLite normally returns a handle even when the open fails, and the error text lives in it:
    // the text is copied first, then the handle closed. A null handle means there was no memory
    // for one.
    if (sqlite3_open_v2(t.name.constData(), &db, t.flags, nullptr) != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Cannot open database %1: %2").arg(path, msg));
    }
    return db;
}

// Owns the compiled statement and borrows the engine and its handle. It may be destroyed after the
// engine, but step reads the engine and so must not be called by then.
class SqliteStatement final : public EngineStatement
{
public:
    SqliteStatement(const SqliteEngine *engine, sqlite3 *db, sqlite3_stmt *s) : m_engine(engine), m_db(db), m_stmt(s) {}
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    void bind(const QVariantList &values) override;
    bool step() override
    {
        // SQLite knows what the compiled statement does, whatever its text (WITH ... DELETE), and a routine's
        // own statements come through here as well
        if (m_engine->refusesWrites() && !sqlite3_stmt_readonly(m_stmt))
            throw DatabaseError(readOnlyRefusal());
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // raise does not return, so there is no value to give here.
        m_engine->raise();
    }
    // The code sqlite3_reset returns only repeats the failure of the last step, which step has
    // already thrown. Bound values survive a reset.
    void reset() override { sqlite3_reset(m_stmt); }
    // SQLite counts per connection, not per statement: read this right after the step, before
    // another statement changes rows.
    qint64 changes() const override { return sqlite3_changes64(m_db); }
    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int col) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, col)); }
    // An expression has no declared type; SQLite gives null for it and the result is empty.
    QByteArray declaredType(int col) const override { return QByteArray(sqlite3_column_decltype(m_stmt, col)); }
    CellType type(int col) const override
    {
        switch (sqlite3_column_type(m_stmt, col)) {
        case SQLITE_INTEGER:
            return CellType::Integer;
        case SQLITE_FLOAT:
            return CellType::Float;
        case SQLITE_TEXT:
            return CellType::Text;
        case SQLITE_BLOB:
            return CellType::Blob;
        default:
            return CellType::Null;
        }
    }
    qint64 integer(int col) const override { return sqlite3_column_int64(m_stmt, col); }
    double real(int col) const override { return sqlite3_column_double(m_stmt, col); }
    // The view points into SQLite's own memory and holds only until the next step, reset or
    // destruction of the statement, so a caller that keeps the bytes must copy them. A number
    // comes as its text (12 as "12") and NULL as an empty view.
    QByteArrayView bytes(int col) const override
    {
        // the pointer first: sqlite3_column_bytes after it gives the size of that same form
        const void *p = sqlite3_column_type(m_stmt, col) == SQLITE_BLOB ? sqlite3_column_blob(m_stmt, col)
                                                                          : sqlite3_column_text(m_stmt, col);
        return QByteArrayView(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, col));
    }

private:
    const SqliteEngine *m_engine;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
};

// Binds by position, on a new or reset statement: SQLite refuses binds while a statement is
// running. The loop follows the statement's parameter count, so surplus values are ignored and
// missing ones become NULL: with three parameters and two values, ?3 is NULL. This also clears
// what an earlier run had bound.
void SqliteStatement::bind(const QVariantList &values)
{
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 0; i < count; ++i) {
        const QVariant v = i < values.size() ? values.at(i) : QVariant();
        // SQLite numbers parameters from 1, the list from 0.
        const int idx = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(m_stmt, idx);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(m_stmt, idx, v.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Bool:
            // SQLite has no boolean type: true is bound as 1 and false as 0.
            sqlite3_bind_int64(m_stmt, idx, v.toLongLong());
            break;
        case QMetaType::QDateTime:
            // Dates are bound as the layer's day numbers, so SQL can compare and subtract them as
            // plain numbers.
            sqlite3_bind_double(m_stmt, idx, toOraDate(v.toDateTime()));
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(m_stmt, idx, toOraDate(v.toDate()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // Empty bytes become NULL, like the empty string below. SQLITE_TRANSIENT makes SQLite
            // take its own copy, as b is gone before the statement steps.
            if (b.isEmpty())
                sqlite3_bind_null(m_stmt, idx);
            else
                sqlite3_bind_blob(m_stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        // A type not listed above is bound as its text, and as NULL when it has no text form.
        default: {
            const QString s = v.toString();
            if (s.isEmpty()) {  // Oracle: the empty string is NULL
                sqlite3_bind_null(m_stmt, idx);
            } else {
                const QByteArray u = s.toUtf8();
                sqlite3_bind_text(m_stmt, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        }
    }
}

// Runs a catalogue query with the name as ?1: SQLITE_ROW when it finds a row, SQLITE_DONE when not, else the
// error's code.
int findName(sqlite3 *db, const char *sql, const QString &name)
{
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
    }
    // The step's result is already in rc, and finalizing null after a failed prepare does nothing.
    sqlite3_finalize(s);
    return rc;
}

} // namespace

bool SqliteEngine::fileHasTable(const QString &path, const QString &table)
{
    sqlite3 *db = openOrThrow(path, openTarget(path, true));
    // Another session's commit may hold the file for a moment: wait for it as any connection does.
    sqlite3_busy_timeout(db, configuredLockTimeoutMs());
    // Only a real table counts here; hasTable accepts views too.
    const int rc = findName(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", table);
    // The text belongs to the handle and must be copied before the close.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("Cannot read database %1: %2").arg(path, msg));
    return rc == SQLITE_ROW;
}

SqliteEngine::SqliteEngine(Connection *owner, const QString &path) : m_owner(owner)
{
    const OpenTarget target = openTarget(path, false);
    m_db = openOrThrow(path, target);
    m_readOnly = target.readOnly;
    try {
        // Errors now carry their detailed cause above the low byte, which is why raiseCode masks
        // the code before comparing it.
        sqlite3_extended_result_codes(m_db, 1);
        // A double-quoted name is a name, never a text constant (SQLite's legacy fallback would turn a
        // misspelt column into a string and silently match nothing).
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        execute("PRAGMA foreign_keys = ON");
        execute("PRAGMA case_sensitive_like = ON");
        // Switching to WAL writes to the file, which a read-only open cannot do, and a memory
        // database has no log. Under WAL, NORMAL syncs less often: a power cut may lose the latest
        // commits but does not corrupt the database.
        if (path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file::memory:")) && !m_readOnly) {
            execute("PRAGMA journal_mode = WAL");
            execute("PRAGMA synchronous = NORMAL");
        }
        // Lets Oracle's SELECT ... FROM dual run unchanged. A temporary view lives outside the
        // main file, so it can be made on a read-only database too.
        execute("CREATE TEMP VIEW IF NOT EXISTS dual AS SELECT 'X' AS dummy");
        if (!m_readOnly)
            execute("CREATE TABLE IF NOT EXISTS korva_sequence (name TEXT PRIMARY KEY, value NUMBER NOT NULL, "
                    "increment NUMBER NOT NULL DEFAULT 1)");
        registerOracleFunctions(m_db, m_owner);
        for (const QString &name : routines::names())
            installRoutine(name);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        sqlite3_close_v2(m_db);
        throw;
    }
    // The file and its journals are the engine's: no writer of this process may replace them.
    if (const char *file = sqlite3_db_filename(m_db, "main"); file && *file) {
        // SQLite gives an empty name for a memory database, which then guards nothing. For data.db
        // four names are guarded: data.db, data.db-wal, data.db-shm and data.db-journal; the
        // destructor must release the same four.
        m_guarded = QString::fromUtf8(file);
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            korva::sys::guardFile(m_guarded + QLatin1String(suffix));
    }
}

SqliteEngine::~SqliteEngine()
{
    // With statements still alive sqlite3_close would refuse, while close_v2 puts off the real
    // close until the last one is finalized.
    sqlite3_close_v2(m_db);
    if (!m_guarded.isEmpty())
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            korva::sys::releaseFile(m_guarded + QLatin1String(suffix));
}

void SqliteEngine::installRoutine(const QString &name)
{
    registerRoutineFunction(m_db, m_owner, name);
}

// Compiles the first statement in sql only; text after it is not run. The persistent flag tells
// SQLite that the statement will be kept and reused.
std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        raise();
    }
    return std::make_unique<SqliteStatement>(this, m_db, s);
}

// Runs each statement in sql in turn, drops the rows and stops at the first failure.
void SqliteEngine::execute(const QByteArray &sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is the caller's to free, and raiseCode throws, so it is copied and freed
        // beforehand.
        const QString msg = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        raiseCode(rc, msg);
    }
}

bool SqliteEngine::inTransaction() const
{
    // Autocommit is off while a transaction is open. Asking SQLite instead of keeping a flag also
    // notices a rollback that SQLite made by itself after a serious error.
    return sqlite3_get_autocommit(m_db) == 0;
}

// A writer takes the write lock as it starts: a deferred transaction that has read could not wait for a
// busy database later.
void SqliteEngine::begin(bool forWrite)
{
    execute(forWrite ? "BEGIN IMMEDIATE" : "BEGIN");
}

void SqliteEngine::commit()
{
    // A commit refused because the database is busy leaves the transaction open, so the caller can
    // try again or roll back.
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseCode(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqliteEngine::rollback()
{
    execute("ROLLBACK");
}

void SqliteEngine::rollbackQuietly() noexcept
{
    // The result is ignored: having no open transaction is an error to SQLite but harmless here.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteEngine::rollbackToSavepointQuietly(const QByteArray &name) noexcept
{
    // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it. The name
    // goes into the SQL as it stands.
    sqlite3_exec(m_db, ("ROLLBACK TO " + name).constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, ("RELEASE " + name).constData(), nullptr, nullptr, nullptr);
}

void SqliteEngine::setLockTimeout(int ms)
{
    // Kept for lockTimeout() and for the message raiseCode gives; the waiting itself is SQLite's.
    // Zero or less turns the waiting off.
    m_lockTimeoutMs = ms;
    sqlite3_busy_timeout(m_db, ms);
}

bool SqliteEngine::hasTable(const QString &name)
{
    // Temporary objects count as well, so the dual view is found. The name must match in case, and
    // a query that fails gives false.
    return findName(m_db,
                    "SELECT 1 FROM (SELECT name, type FROM sqlite_schema UNION ALL SELECT name, type FROM "
                    "sqlite_temp_schema) WHERE type IN ('table', 'view') AND name = ?1",
                    name)
           == SQLITE_ROW;
}

// Goes by column name alone, whatever the table: one DATE column makes its name a date everywhere.
// The names are cached and read again when SQLite's schema version changes; the initial -1 forces
// the first read. The name must come in upper case, as the set holds it.
bool SqliteEngine::isDateColumn(const QString &upperName)
{
    sqlite3_stmt *s = nullptr;
    int schema = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        schema = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (schema != m_dateColumnsSchema) {
        m_dateColumns.clear();
        // The declared type need only begin with DATE, so DATETIME matches and TIMESTAMP does not.
        // upper() is needed because LIKE is case-sensitive on this connection.
        const char *sql = "SELECT upper(p.name) FROM (SELECT name, type FROM sqlite_schema UNION ALL "
                          "SELECT name, type FROM sqlite_temp_schema) m, pragma_table_info(m.name) p "
                          "WHERE m.type IN ('table','view') AND upper(p.type) LIKE 'DATE%'";
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                m_dateColumns.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))));
        sqlite3_finalize(s);
        m_dateColumnsSchema = schema;
    }
    return m_dateColumns.contains(upperName);
}

sqlite3 *sqliteHandle(const Connection &c)
{
    // This check is what makes the static_cast below valid.
    if (c.engine().kind() != EngineKind::SQLite)
        throw DatabaseError(QStringLiteral("Not a SQLite database: %1").arg(c.path()));
    return static_cast<const SqliteEngine &>(c.engine()).handle();
}

void SqliteEngine::raiseCode(int rc, const QString &message) const
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY. Each kind of lock conflict thus gets the same message, built from
    // the timeout, in place of SQLite's text.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DatabaseError(lockedMessage(m_lockTimeoutMs));
    throw DatabaseError(message);
}

// Reads the handle's last error, so call it before anything else uses the handle.
void SqliteEngine::raise() const
{
    raiseCode(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

} // namespace korva::db
