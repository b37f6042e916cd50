// A database connection in the ERP's dialect.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/engine_postgres.h"
#include "platform/db/engine_sqlite.h"
#include "platform/db/oradate.h"
#include "platform/db/routinecall.h"
#include "platform/db/routines.h"
#include "platform/db/translator.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>


namespace korva::db {

Statement::Statement(Connection *c, std::unique_ptr<EngineStatement> s, StatementSlot *slot)
    : m_conn(c), m_stmt(std::move(s)), m_slot(slot)
{
}

Statement::Statement(Statement &&o) noexcept : m_conn(o.m_conn), m_stmt(std::move(o.m_stmt)), m_slot(o.m_slot) {}

Statement &Statement::operator=(Statement &&o) noexcept
{
    if (this != &o) {
        if (m_stmt)
            m_conn->release(std::move(m_stmt), m_slot);
        m_conn = o.m_conn;
        m_stmt = std::move(o.m_stmt);
        m_slot = o.m_slot;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_stmt)
        m_conn->release(std::move(m_stmt), m_slot);
}

bool Connection::fileHasTable(const QString &path, const QString &table)
{
    if (isServerName(path))
        return openEngine(nullptr, path)->hasTable(table);
    return SqliteEngine::fileHasTable(path, table);
}

Connection::Connection(Session *owner, const QString &path, const QString &password)
    : m_session(owner), m_path(path)
{
    m_engine = openEngine(this, path, password);
    if (m_engine->kind() == EngineKind::PostgreSQL) {
        prepareServerSession();
        serverClock = [this] { return serverTime(); };
    }
    setLockTimeout(configuredLockTimeoutMs());
    // The session's national settings start as the process's (client and server are one process here).
    const QLocale locale;
    m_nls.decimalSeparator = locale.decimalPoint().at(0);
    m_nls.groupSeparator = locale.groupSeparator().isEmpty() ? QChar(u' ') : locale.groupSeparator().at(0);
    createSessionObjects();
}

// SYSDATE as the server gives it, for the routines that run in the client.
QDateTime Connection::serverTime()
{
    syncServerSettings();  // an earlier pinned clock let go
    EngineStatement &s = ownStatement("SELECT korva_compat.korva_sysdate()");
    s.step();
    const QDateTime now = fromOraDate(s.real(0));
    s.reset();
    return now;
}

EngineStatement &Connection::ownStatement(const char *sql)
{
    std::unique_ptr<EngineStatement> &s = m_own[sql];
    if (!s)
        s = m_engine->prepare(sql);
    s->reset();
    return *s;
}

void Connection::pinClock(const QDateTime &at)
{
    const bool server = m_engine->kind() == EngineKind::PostgreSQL;
    m_pinnedClock = at;
    if (at.isValid())
        serverClock = [at] { return at; };
    else if (server)
        serverClock = [this] { return serverTime(); };
    else
        serverClock = [] { return QDateTime::currentDateTime(); };
    m_serverClockKnown = false;  // the server's SYSDATE follows before the next statement
}

Connection::~Connection()
{
    m_cache.clear();  // the statements go before their engine
    m_own.clear();
}

// The Oracle functions live in the server's korva_compat schema, next to the six ERP schemas. The first
// session that finds them missing or older than this program installs them, one session at a time.
void Connection::prepareServerSession()
{
    QFile file(QStringLiteral(":/db/sql/korva_compat.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("korva_compat.sql is missing from this build"));
    QByteArray script = file.readAll();
    for (const QString &schema : erpSchemas())
        script += "\nCREATE SCHEMA IF NOT EXISTS " + schema.toLower().toUtf8() + ";";
    const QByteArray version = QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex();
    m_engine->begin(true);
    try {
        execRaw("SELECT pg_advisory_xact_lock(7346521)");
        auto s = m_engine->prepare("SELECT obj_description(to_regnamespace('korva_compat'), 'pg_namespace')");
        const QByteArray installed = s->step() ? s->bytes(0).toByteArray() : QByteArray();
        s.reset();
        if (installed != version) {
            execRaw(script);
            execRaw("COMMENT ON SCHEMA korva_compat IS '" + version + "'");
        }
        m_engine->commit();
    } catch (...) {
        m_engine->rollbackQuietly();
        throw;
    }
    // ahead of pg_catalog, so that Oracle's TRUNC, ROUND, SUBSTR, ... win over the server's own
    execRaw("SET search_path = korva_compat, pg_catalog, public");
}

// A package variable's setting on the server: "korva.state_" and its key with '.' as '_'
// ("pkg_korva.empresa" is korva.state_pkg_korva_empresa). Empty for a key no setting can name.
static QString stateSetting(const QString &key)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_.]+$"));
    return plain.match(key).hasMatch() ? QStringLiteral("korva.state_") + QString(key).replace(QLatin1Char('.'), QLatin1Char('_'))
                                       : QString();
}

// A package variable as the server's functions read it: a number or text; empty for NULL.
static QString stateText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// What the server's functions read of the session: the user, the national settings and the ERP package
// variables (which the routines, run in the client, keep in state()), sent when changed.
void Connection::syncServerSettings()
{
    auto &server = static_cast<PostgresEngine &>(*m_engine);
    const auto send = [this](const QString &setting, const QString &value) {
        EngineStatement &s = ownStatement("SELECT set_config(?1, ?2, false)");
        s.bind({setting, value});  // NULL sets it empty
        s.step();
        s.reset();
    };
    // A rollback takes back the settings made inside what it undid: what the server holds is unknown then.
    if (server.rollbacks() != m_rollbacksSeen) {
        m_rollbacksSeen = server.rollbacks();
        m_serverSettings.clear();
        m_serverStateKnown = false;
        m_serverClockKnown = false;
    }
    if (!m_serverClockKnown) {
        send(QStringLiteral("korva.clock"),
             m_pinnedClock.isValid() ? m_pinnedClock.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
        m_serverClockKnown = true;
    }
    if (!m_serverStateKnown || m_state != m_serverState) {
        for (auto it = m_state.keyBegin(); it != m_state.keyEnd(); ++it)
            m_stateKeysSent.insert(*it);
        for (const QString &key : std::as_const(m_stateKeysSent)) {
            const QString setting = stateSetting(key);
            const QString value = stateText(m_state.value(key));
            if (!setting.isEmpty() && (!m_serverStateKnown || value != stateText(m_serverState.value(key))))
                send(setting, value);
        }
        m_serverState = m_state;
        m_serverStateKnown = true;
    }
    const QString wanted = m_userName + QChar(0) + m_nls.decimalSeparator + m_nls.groupSeparator + m_nls.dateFormat;
    if (wanted == m_serverSettings)
        return;
    EngineStatement &s = ownStatement("SELECT set_config('korva.user', ?1, false), set_config('korva.nls_decimal', ?2, false), "
                                      "set_config('korva.nls_group', ?3, false), set_config('korva.nls_date_format', ?4, false)");
    s.bind({m_userName.isEmpty() ? QStringLiteral(" ") : m_userName, QString(m_nls.decimalSeparator),
            QString(m_nls.groupSeparator), m_nls.dateFormat});
    s.step();
    s.reset();
    server.setNationalSettings(m_nls);
    m_serverSettings = wanted;
}

void Connection::execRaw(const QByteArray &sql)
{
    m_engine->execute(sql);
}

int Connection::lockTimeout() const
{
    return m_engine->lockTimeout();
}

void Connection::setLockTimeout(int ms)
{
    m_engine->setLockTimeout(std::max(0, ms));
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
// The name of the session table a definition creates ("korva.clausula_in"), or empty.
static QString sessionTableOf(const QString &ddl)
{
    static const QRegularExpression table(QStringLiteral("^CREATE\\s+TEMP(?:ORARY)?\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"([^\"]+)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    return table.match(ddl.trimmed()).captured(1);
}

void Connection::defineSessionObject(const QString &ddl)
{
    execRaw("CREATE TABLE IF NOT EXISTS korva_session_object (seq INTEGER PRIMARY KEY, ddl TEXT NOT NULL)");
    createSessionObject(ddl.toUtf8());
    auto s = m_engine->prepare("INSERT INTO korva_session_object (seq, ddl) "
                               "SELECT COALESCE(MAX(seq), 0) + 1, ?1 FROM korva_session_object");
    s->bind({ddl});
    s->step();
}

void Connection::createSessionObjects()
{
    if (!m_engine->hasTable(QStringLiteral("korva_session_object")))
        return;  // a database without session objects
    QList<QByteArray> ddl;
    auto s = m_engine->prepare("SELECT ddl FROM korva_session_object ORDER BY seq");
    while (s->step())
        ddl << s->bytes(0).toByteArray();
    s.reset();
    for (const QByteArray &d : ddl)
        createSessionObject(d);
}

// This session's copy of one session object; a table's references translate to it from then on.
void Connection::createSessionObject(const QByteArray &ddl)
{
    execRaw(ddl);
    if (const QString t = sessionTableOf(QString::fromUtf8(ddl)); !t.isEmpty())
        registerSessionTable(t);
}

void Connection::installRoutine(const QString &name)
{
    if (m_engine->kind() == EngineKind::SQLite)
        static_cast<SqliteEngine &>(*m_engine).installRoutine(name);
}

EngineKind Connection::engineKind() const
{
    return m_engine->kind();
}

bool Connection::inTransaction() const
{
    return m_engine->inTransaction();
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
    m_engine->begin(true);
}

void Connection::commit()
{
    refuseInsideStatement(m_depth > 0);
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("No transaction is active"));
    m_engine->commit();
    m_implicitSavepoint.clear();
}

void Connection::rollback()
{
    refuseInsideStatement(m_depth > 0);
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("No transaction is active"));
    m_engine->rollback();
    m_implicitSavepoint.clear();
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
                it = m_cache.erase(it);
            }
        }
        found = m_cache.emplace(st.id, StatementSlot{}).first;
    }
    StatementSlot &slot = found->second;
    std::unique_ptr<EngineStatement> s;
    if (!slot.idle.empty()) {
        s = std::move(slot.idle.back());
        slot.idle.pop_back();
    } else if (st.call && m_engine->kind() == EngineKind::PostgreSQL) {
        s = std::make_unique<RoutineCallStatement>(*this, *st.call);
    } else {
        s = m_engine->prepare(st.sql);
    }
    ++slot.lent;
    return Statement(this, std::move(s), &slot);
}

void Connection::release(std::unique_ptr<EngineStatement> stmt, StatementSlot *slot)
{
    // bindings need no clearing: every use binds all of its parameters
    stmt->reset();
    --slot->lent;
    if (slot->idle.size() < 4)
        slot->idle.push_back(std::move(stmt));
}

int Connection::cachedStatementCount() const
{
    int n = 0;
    for (const auto &[key, slot] : m_cache)
        n += int(slot.idle.size()) + slot.lent;
    return n;
}

ResultSet Connection::exec(const QString &sql, const QVariantList &values)
{
    const auto tr = translate(sql, m_engine->kind());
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
            m_engine->begin(true);
            m_implicitSavepoint = sp.captured(1);
        }
        Translation one;
        one.statements.push_back(st);
        result = run(one, values);
        const auto rel = release.match(text);
        if (rel.hasMatch() && inTransaction()
            && rel.captured(1).compare(m_implicitSavepoint, Qt::CaseInsensitive) == 0) {
            m_implicitSavepoint.clear();
            m_engine->commit();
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
        s->bind(values);
        // a procedure call is a SELECT underneath, but gives no rows to its caller
        const int cols = st.isQuery ? s->columnCount() : 0;
        if (cols > 0) {
            result = {};
            for (int c = 0; c < cols; ++c)
                result.columns << s->columnName(c);
        }
        while (s->step()) {
            if (!cols)
                continue;
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c)
                row << s->value(c);
            result.rows.push_back(std::move(row));
        }
    }
    return result;
}

// Arguments as a routine gets them from SQLite: numbers as double, dates as day numbers, empty text as NULL.
QVariant Connection::callClientSide(const ProcedureCall &call, const QVariantList &values)
{
    QVariantList args;
    args.reserve(qsizetype(call.args.size()));
    for (const ProcedureCall::Argument &a : call.args) {
        const QVariant v = a.param > 0 ? values.value(a.param - 1) : a.literal;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Bool:
        case QMetaType::Float:
            args << v.toDouble();
            break;
        case QMetaType::QDate:
            args << toOraDate(v.toDate());
            break;
        case QMetaType::QDateTime:
            args << toOraDate(v.toDateTime());
            break;
        case QMetaType::QString:
            args << (v.toString().isEmpty() ? QVariant() : v);
            break;
        case QMetaType::QByteArray:
            args << (v.toByteArray().isEmpty() ? QVariant() : v);
            break;
        default:
            args << v;
        }
    }
    const QVariant result = routines::call(*this, call.routine, args);
    syncServerSettings();  // what the routine set, for the statements after it
    return result;
}

bool Connection::isDateColumn(const QString &upperName)
{
    return m_engine->isDateColumn(upperName);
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
    if (m_c.m_engine->kind() == EngineKind::PostgreSQL)
        m_c.syncServerSettings();
    // One plain statement is atomic in the engine itself, and a writing one takes its write lock as it
    // starts. Inside a transaction, a unit that writes needs a savepoint to undo only itself; on an engine
    // where any failure spoils the transaction, every statement does.
    if (access == Access::Control)
        m_mode = Mode::Plain;
    else if (!m_c.inTransaction())
        m_mode = needsUnit ? Mode::OwnTransaction : Mode::Plain;
    else if ((needsUnit && access == Access::Write) || m_c.m_engine->failureAbortsTransaction())
        m_mode = Mode::Savepoint;
    else
        m_mode = Mode::Plain;
    if (m_mode == Mode::OwnTransaction)
        m_c.m_engine->begin(access == Access::Write);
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
        try {
            m_c.m_engine->commit();
        } catch (...) {
            m_c.m_engine->rollbackQuietly();
            throw;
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
        m_c.m_engine->rollbackQuietly();
    } else if (m_mode == Mode::Savepoint && m_c.inTransaction()) {
        m_c.m_engine->rollbackToSavepointQuietly("korva_statement");
    }
}

} // namespace korva::db
