// A SQLite connection in the ERP's dialect.
#include "platform/db/connection.h"
#include "platform/db/oraclefunctions.h"
#include "platform/db/oradate.h"
#include "platform/db/routines.h"
#include "platform/db/translator.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

namespace korva::db {

Statement::Statement(Statement &&o) noexcept : m_conn(o.m_conn), m_stmt(o.m_stmt), m_slot(o.m_slot)
{
    o.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&o) noexcept
{
    if (this != &o) {
        if (m_stmt)
            m_conn->release(m_stmt, m_slot);
        m_conn = o.m_conn;
        m_stmt = o.m_stmt;
        m_slot = o.m_slot;
        o.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_stmt)
        m_conn->release(m_stmt, m_slot);
}

namespace {

struct OpenTarget
{
    QByteArray name;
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
    if (sqlite3_open_v2(t.name.constData(), &db, t.flags, nullptr) != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Cannot open database %1: %2").arg(path, msg));
    }
    return db;
}

// How long a busy database is waited for: KORVA_DB_LOCK_TIMEOUT or [database] lock_timeout seconds, 5 by default.
int configuredLockTimeoutMs()
{
    bool ok = false;
    const double seconds = settings::value("KORVA_DB_LOCK_TIMEOUT", QStringLiteral("database/lock_timeout")).toDouble(&ok);
    return ok && seconds >= 0 ? int(std::min(seconds, 600.0) * 1000) : 5000;
}

} // namespace

bool Connection::fileHasTable(const QString &path, const QString &table)
{
    sqlite3 *db = openOrThrow(path, openTarget(path, true));
    // Another session's commit may hold the file for a moment: wait for it as any connection does.
    sqlite3_busy_timeout(db, configuredLockTimeoutMs());
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
    }
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("Cannot read database %1: %2").arg(path, msg));
    return rc == SQLITE_ROW;
}

Connection::Connection(Session *owner, const QString &path) : m_session(owner), m_path(path)
{
    const OpenTarget target = openTarget(path, false);
    m_db = openOrThrow(path, target);
    sqlite3_extended_result_codes(m_db, 1);
    // A double-quoted name is a name, never a text constant (SQLite's legacy fallback would turn a
    // misspelt column into a string and silently match nothing).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    setLockTimeout(configuredLockTimeoutMs());
    execRaw("PRAGMA foreign_keys = ON");
    execRaw("PRAGMA case_sensitive_like = ON");
    if (path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file::memory:")) && !target.readOnly) {
        execRaw("PRAGMA journal_mode = WAL");
        execRaw("PRAGMA synchronous = NORMAL");
    }
    execRaw("CREATE TEMP VIEW IF NOT EXISTS dual AS SELECT 'X' AS dummy");
    if (!target.readOnly)
        execRaw("CREATE TABLE IF NOT EXISTS korva_sequence (name TEXT PRIMARY KEY, value NUMBER NOT NULL, "
                "increment NUMBER NOT NULL DEFAULT 1)");
    // The session's national settings start as the process's (client and server are one process here).
    const QLocale locale;
    m_nls.decimalSeparator = locale.decimalPoint().at(0);
    m_nls.groupSeparator = locale.groupSeparator().isEmpty() ? QChar(u' ') : locale.groupSeparator().at(0);
    registerOracleFunctions(m_db, this);
    for (const QString &name : routines::names())
        installRoutine(name);
    createSessionObjects();
}

Connection::~Connection()
{
    for (auto &[key, slot] : m_cache)
        for (sqlite3_stmt *s : slot.idle)
            sqlite3_finalize(s);
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

void Connection::execRaw(const char *sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        raiseCode(rc, msg);
    }
}

void Connection::setLockTimeout(int ms)
{
    m_lockTimeoutMs = std::max(0, ms);
    sqlite3_busy_timeout(m_db, m_lockTimeoutMs);
}

double Connection::statementDate()
{
    if (m_depth == 0)
        return toOraDate(serverClock());
    if (!m_statementDate)
        m_statementDate = toOraDate(serverClock());
    return *m_statementDate;
}

// The definitions live in the database (a plain table), the rows in each connection's TEMP schema.
void Connection::defineSessionObject(const QString &ddl)
{
    execRaw("CREATE TABLE IF NOT EXISTS korva_session_object (seq INTEGER PRIMARY KEY, ddl TEXT NOT NULL)");
    execRaw(ddl.toUtf8().constData());
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db, "INSERT INTO korva_session_object (ddl) VALUES (?1)", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        raise();
    }
    const QByteArray u = ddl.toUtf8();
    sqlite3_bind_text(s, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        raise();
}

void Connection::createSessionObjects()
{
    QList<QByteArray> ddl;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT ddl FROM korva_session_object WHERE EXISTS (SELECT 1 FROM sqlite_schema "
                           "WHERE type = 'table' AND name = 'korva_session_object') ORDER BY seq",
                           -1, &s, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(s);  // no such table: a database without session objects
        return;
    }
    while (sqlite3_step(s) == SQLITE_ROW)
        ddl << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const QByteArray &d : ddl)
        execRaw(d.constData());
}

void Connection::raiseCode(int rc, const QString &message) const
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DatabaseError(QStringLiteral("ORA-00054: database is locked by another session (waited %1 s)")
                                .arg(QString::number(m_lockTimeoutMs / 1000.0)));
    throw DatabaseError(message);
}

void Connection::installRoutine(const QString &name)
{
    registerRoutineFunction(m_db, this, name);
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

// A routine runs inside its caller's statement: ending the caller's transaction there would commit
// half of that statement.
static void refuseInsideStatement(bool inside)
{
    if (inside)
        throw DatabaseError(QStringLiteral("ORA-02089: a routine may not start or end the caller's transaction"));
}

void Connection::startTransaction()
{
    refuseInsideStatement(m_depth > 0);
    if (inTransaction())
        throw DatabaseError(QStringLiteral("A transaction is already active"));
    execRaw("BEGIN IMMEDIATE");
}

void Connection::commit()
{
    refuseInsideStatement(m_depth > 0);
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("No transaction is active"));
    execRaw("COMMIT");
    m_implicitSavepoint.clear();
}

void Connection::rollback()
{
    refuseInsideStatement(m_depth > 0);
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("No transaction is active"));
    execRaw("ROLLBACK");
    m_implicitSavepoint.clear();
}

void Connection::raise(const QString &context) const
{
    QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (!context.isEmpty())
        msg += QStringLiteral(" (") + context + QLatin1Char(')');
    raiseCode(sqlite3_extended_errcode(m_db), msg);
}

Statement Connection::prepare(const TranslatedStatement &st)
{
    // Past this many distinct statements, the ones not lent out are dropped (amortised: once per as many
    // new statements).
    constexpr std::size_t kMaxCachedStatements = 512;
    auto found = m_cache.find(st.id);
    if (found == m_cache.end()) {
        if (m_cache.size() >= kMaxCachedStatements) {
            for (auto it = m_cache.begin(); it != m_cache.end();) {
                if (it->second.lent > 0) {
                    ++it;
                    continue;
                }
                for (sqlite3_stmt *s : it->second.idle)
                    sqlite3_finalize(s);
                it = m_cache.erase(it);
            }
        }
        found = m_cache.emplace(st.id, StatementSlot{}).first;
    }
    StatementSlot &slot = found->second;
    sqlite3_stmt *s = nullptr;
    if (!slot.idle.empty()) {
        s = slot.idle.back();
        slot.idle.pop_back();
    } else if (sqlite3_prepare_v3(m_db, st.sql.constData(), int(st.sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
               != SQLITE_OK) {
        sqlite3_finalize(s);
        raise();
    }
    ++slot.lent;
    return Statement(this, s, &slot);
}

void Connection::release(sqlite3_stmt *stmt, StatementSlot *slot)
{
    // bindings need no clearing: every use binds all of its parameters
    sqlite3_reset(stmt);
    --slot->lent;
    if (slot->idle.size() < 4)
        slot->idle.push_back(stmt);
    else
        sqlite3_finalize(stmt);
}

int Connection::cachedStatementCount() const
{
    int n = 0;
    for (const auto &[key, slot] : m_cache)
        n += int(slot.idle.size()) + slot.lent;
    return n;
}

void Connection::bind(sqlite3_stmt *stmt, const QVariantList &values)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < count; ++i) {
        const QVariant v = i < values.size() ? values.at(i) : QVariant();
        const int idx = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt, idx);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, idx, v.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Bool:
            sqlite3_bind_int64(stmt, idx, v.toLongLong());
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_double(stmt, idx, toOraDate(v.toDateTime()));
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(stmt, idx, toOraDate(v.toDate()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            if (b.isEmpty())
                sqlite3_bind_null(stmt, idx);
            else
                sqlite3_bind_blob(stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = v.toString();
            if (s.isEmpty()) {  // Oracle: the empty string is NULL
                sqlite3_bind_null(stmt, idx);
            } else {
                const QByteArray u = s.toUtf8();
                sqlite3_bind_text(stmt, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        }
    }
}

QVariant Connection::column(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                 sqlite3_column_bytes(stmt, col));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col));
    default:
        return QVariant();
    }
}

bool Connection::step(sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raise();
}

ResultSet Connection::exec(const QString &sql, const QVariantList &values)
{
    const auto tr = translate(sql);
    if (tr->access() == Access::Control && m_depth == 0)
        return execControl(*tr, values);
    AtomicStatement unit(*this, *tr);
    ResultSet result = run(*tr, values);
    unit.done();
    return result;
}

// Transaction control as the caller writes it. A SAVEPOINT outside a transaction opens one that takes
// the write lock at once (a deferred one could not wait for a busy database once it has read), and the
// RELEASE of that savepoint commits it, as SQLite's own rule says.
ResultSet Connection::execControl(const Translation &tr, const QVariantList &values)
{
    static const QRegularExpression savepoint(QStringLiteral("^\\s*SAVEPOINT\\s+(\\S+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression release(QStringLiteral("^\\s*RELEASE\\s+(?:SAVEPOINT\\s+)?(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ending(QStringLiteral("^\\s*(COMMIT|END|ROLLBACK)\\s*(TRANSACTION)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    ResultSet result;
    for (const TranslatedStatement &st : tr.statements) {
        const QString text = QString::fromUtf8(st.sql);
        const auto sp = savepoint.match(text);
        if (sp.hasMatch() && !inTransaction()) {
            execRaw("BEGIN IMMEDIATE");
            m_implicitSavepoint = sp.captured(1);
        }
        Translation one;
        one.statements.push_back(st);
        result = run(one, values);
        const auto rel = release.match(text);
        if (rel.hasMatch() && inTransaction()
            && rel.captured(1).compare(m_implicitSavepoint, Qt::CaseInsensitive) == 0) {
            m_implicitSavepoint.clear();
            execRaw("COMMIT");
        }
        if (ending.match(text).hasMatch() || !inTransaction())
            m_implicitSavepoint.clear();
    }
    return result;
}

ResultSet Connection::run(const Translation &tr, const QVariantList &values)
{
    ResultSet result;
    for (const TranslatedStatement &st : tr.statements) {
        Statement s = prepare(st);
        bind(s.get(), values);
        // a procedure call is a SELECT underneath, but gives no rows to its caller
        const int cols = st.isQuery ? sqlite3_column_count(s.get()) : 0;
        if (cols > 0) {
            result = {};
            for (int c = 0; c < cols; ++c)
                result.columns << QString::fromUtf8(sqlite3_column_name(s.get(), c));
        }
        while (step(s.get())) {
            if (!cols)
                continue;
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c)
                row << column(s.get(), c);
            result.rows.push_back(std::move(row));
        }
    }
    return result;
}

bool Connection::isDateColumn(const QString &upperName)
{
    sqlite3_stmt *s = nullptr;
    int schema = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        schema = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (schema != m_dateColumnsSchema) {
        m_dateColumns.clear();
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

// --- atomic statements ---------------------------------------------------------------------------

AtomicStatement::AtomicStatement(Connection &c, const Translation &tr) : m_c(c)
{
    begin(tr.access(), tr.needsUnit());
}

AtomicStatement::AtomicStatement(Connection &c) : m_c(c)
{
    begin(Access::Write, true);
}

void AtomicStatement::begin(Access access, bool needsUnit)
{
    if (m_c.m_depth > 0) {
        m_mode = Mode::Joined;
        ++m_c.m_depth;
        return;
    }
    m_c.m_statementDate.reset();
    // One plain statement is atomic in SQLite itself, and a writing one takes its write lock as it starts.
    if (access == Access::Control || !needsUnit)
        m_mode = Mode::Plain;
    else if (!m_c.inTransaction())
        m_mode = Mode::OwnTransaction;
    else
        m_mode = access == Access::Write ? Mode::Savepoint : Mode::Plain;
    if (m_mode == Mode::OwnTransaction)
        m_c.execRaw(access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    else if (m_mode == Mode::Savepoint)
        m_c.execRaw("SAVEPOINT korva_statement");
    ++m_c.m_depth;
}

void AtomicStatement::done()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_mode == Mode::OwnTransaction) {
        const int rc = sqlite3_exec(m_c.m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_c.m_db));
            sqlite3_exec(m_c.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_c.raiseCode(rc, msg);
        }
    } else if (m_mode == Mode::Savepoint) {
        m_c.execRaw("RELEASE korva_statement");
    }
}

AtomicStatement::~AtomicStatement()
{
    --m_c.m_depth;
    if (m_c.m_depth == 0)
        m_c.m_statementDate.reset();
    if (m_finished)
        return;
    // Undo everything the statement and the routines it called wrote; errors here have nowhere to go
    // (the statement's own error is on its way to the caller).
    if (m_mode == Mode::OwnTransaction && m_c.inTransaction()) {
        sqlite3_exec(m_c.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (m_mode == Mode::Savepoint && m_c.inTransaction()) {
        sqlite3_exec(m_c.m_db, "ROLLBACK TO korva_statement", nullptr, nullptr, nullptr);
        sqlite3_exec(m_c.m_db, "RELEASE korva_statement", nullptr, nullptr, nullptr);
    }
}

} // namespace korva::db
