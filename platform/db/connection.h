// One database connection speaking the ERP's dialect over an engine (engine.h): prepared-statement cache,
// transactions, all-or-nothing statements, and the per-session state the ERP's packages keep.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korva::db {

class Engine;
class EngineStatement;
enum class EngineKind;

class Session;
struct Translation;
struct TranslatedStatement;
enum class Access;

// National settings of a database session (what SET_NLS_PARAMETERS sets).
struct NlsSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar groupSeparator = QLatin1Char(',');
    QString dateFormat = QStringLiteral("DD/MM/YYYY");
};

// The connection's prepared statements of one translated statement: idle ones ready for reuse, and how
// many are lent out.
struct StatementSlot {
    std::vector<std::unique_ptr<EngineStatement>> idle;
    int lent = 0;
};

// A prepared statement borrowed from the connection's cache; returned (reset) on destruction.
class Statement
{
public:
    Statement() = default;
    Statement(class Connection *c, std::unique_ptr<EngineStatement> s, StatementSlot *slot);
    Statement(Statement &&o) noexcept;
    Statement &operator=(Statement &&o) noexcept;
    ~Statement();
    EngineStatement *get() const { return m_stmt.get(); }
    EngineStatement *operator->() const { return m_stmt.get(); }
    explicit operator bool() const { return m_stmt != nullptr; }

private:
    class Connection *m_conn = nullptr;
    std::unique_ptr<EngineStatement> m_stmt;
    StatementSlot *m_slot = nullptr;  // the cache slot it returns to
};

// Rows of a statement run through Connection::select (used by routines and tools).
struct ResultSet {
    QStringList columns;
    std::vector<QVariantList> rows;
};

class Connection
{
public:
    // Opens the database `path` names: a SQLite file (created if missing; one this process cannot write
    // is opened read-only) or a postgresql:// server.
    Connection(Session *owner, const QString &path, const QString &password = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Whether the existing database at `path` holds `table`. Reads without changing a file in any way
    // (no journal switch, no table created); throws DatabaseError when it cannot be read as a database.
    static bool fileHasTable(const QString &path, const QString &table);

    Session *session() const { return m_session; }
    Engine &engine() const { return *m_engine; }
    QString path() const { return m_path; }

    // Session state.
    QString userName() const { return m_userName; }
    void setUserName(const QString &u) { m_userName = u; }
    NlsSettings &nls() { return m_nls; }
    QVariantHash &state() { return m_state; }  // package variables of the ERP routines
    // The database server's clock, as the routines run in the client read it (tests may move it; on a
    // server, pinClock also moves the server's SYSDATE).
    std::function<QDateTime()> serverClock = [] { return QDateTime::currentDateTime(); };
    // Stops the clock at `at` for this session (an invalid time lets it run again).
    void pinClock(const QDateTime &at);

    // Runs a routine call with plain arguments in this process, with `values` bound (what a server engine
    // gets in place of such a statement): its value, or null for a procedure.
    QVariant callClientSide(const struct ProcedureCall &call, const QVariantList &values);
    QDateTime pinnedClock() const { return m_pinnedClock; }

    // Transactions. Outside one, every statement commits by itself. A transaction takes the write lock
    // when it starts; a database busy in another session is waited for lockTimeout() and then refused.
    bool inTransaction() const;
    EngineKind engineKind() const;
    void startTransaction();
    void commit();
    void rollback();
    int lockTimeout() const;
    void setLockTimeout(int ms);

    // The statement's SYSDATE: one value from the start of the top-level statement to its end.
    double statementDate();
    // Whether a top-level statement is running (a routine's statements run inside it).
    bool inStatement() const { return m_depth > 0; }

    // Session-scoped tables (the ERP's temporary tables): their definitions are stored in the database
    // and every connection creates its own private copy when it opens. `ddl` is native and creates TEMP
    // objects only.
    void defineSessionObject(const QString &ddl);

    // Runs a statement (or block) of the dialect; values bind its parameters in order of first appearance.
    // Returns the rows of the last query statement, if any.
    ResultSet exec(const QString &sql, const QVariantList &values = {});

    // Lower level, used by Query: a cached prepared statement for one translated statement.
    Statement prepare(const TranslatedStatement &st);
    // Prepared statements the cache holds (idle or lent out).
    int cachedStatementCount() const;
    // Runs engine SQL as it stands (no translation, no unit).
    void execRaw(const QByteArray &sql);

    // Whether a column name is declared DATE in some table (for result columns with no declared type).
    bool isDateColumn(const QString &upperName);

    void installRoutine(const QString &name);

private:
    friend class Statement;
    friend class AtomicStatement;
    void release(std::unique_ptr<EngineStatement> stmt, StatementSlot *slot);
    void createSessionObjects();
    void createSessionObject(const QByteArray &ddl);
    void prepareServerSession();
    void syncServerSettings();
    QDateTime serverTime();
    // The connection's own native statements (the clock, the settings), prepared once: on a server each
    // prepare costs round trips that a statement run on every unit must not pay.
    EngineStatement &ownStatement(const char *sql);
    ResultSet execControl(const Translation &tr, const QVariantList &values);
    ResultSet run(const Translation &tr, const QVariantList &values);

    Session *m_session;
    std::unique_ptr<Engine> m_engine;
    QString m_path;
    QString m_userName;
    NlsSettings m_nls;
    QVariantHash m_state;
    // prepared statements by translated statement (node-based: a lent statement keeps its slot's address);
    // bounded, since a session may run any number of distinct texts
    std::unordered_map<quint64, StatementSlot> m_cache;
    std::unordered_map<const char *, std::unique_ptr<EngineStatement>> m_own;
    int m_depth = 0;                        // top-level statement nesting (routines run inside)
    std::optional<double> m_statementDate;  // SYSDATE of the running top-level statement
    QString m_serverSettings;               // the user and NLS settings the server last got
    QVariantHash m_serverState;             // the package variables the server last got
    QSet<QString> m_stateKeysSent;
    bool m_serverStateKnown = false;
    QDateTime m_pinnedClock;
    bool m_serverClockKnown = true;         // a new session's server has no pinned clock
    quint64 m_rollbacksSeen = 0;
    QString m_implicitSavepoint;            // a SAVEPOINT that opened the transaction: its RELEASE commits
};

// One top-level statement (a plain statement, a routine call, a block) as the ERP's engine runs it: all
// or nothing. Outside a transaction it commits as one unit (taking the write lock first when it may
// write); inside one, a failure undoes its own changes and leaves the earlier work. Statements that run
// while a unit is active (a routine's own statements) join it. Transaction control runs as it stands.
class AtomicStatement
{
public:
    AtomicStatement(Connection &c, const Translation &tr);
    // For work that is one unit by itself (applying cached updates): always guarded, as a writer.
    explicit AtomicStatement(Connection &c);
    ~AtomicStatement();
    AtomicStatement(const AtomicStatement &) = delete;
    AtomicStatement &operator=(const AtomicStatement &) = delete;
    // The work succeeded: commit or release it. Without this, the destructor undoes it.
    void done();

private:
    enum class Mode { Joined, Plain, OwnTransaction, Savepoint };
    void begin(Access access, bool needsUnit);
    Connection &m_c;
    Mode m_mode = Mode::Plain;
    bool m_finished = false;
};

} // namespace korva::db
