// The SQLite engine: one database file. The Oracle functions and the registered routines are installed
// as SQLite functions that call back into the owning connection.
#pragma once

#include "platform/db/engine.h"

#include <QSet>

struct sqlite3;

namespace korva::db {

class SqliteEngine final : public Engine
{
public:
    // Opens (or creates) the file at `path`; an existing file this process cannot write is opened read-only.
    SqliteEngine(Connection *owner, const QString &path);
    ~SqliteEngine() override;

    // Whether the existing file at `path` holds `table`, read without changing the file in any way.
    static bool fileHasTable(const QString &path, const QString &table);

    EngineKind kind() const override { return EngineKind::SQLite; }
    std::unique_ptr<EngineStatement> prepare(const QByteArray &sql) override;
    void execute(const QByteArray &sql) override;
    bool inTransaction() const override;
    bool failureAbortsTransaction() const override { return false; }
    void begin(bool forWrite) override;
    void commit() override;
    void rollback() override;
    void rollbackQuietly() noexcept override;
    void rollbackToSavepointQuietly(const QByteArray &name) noexcept override;
    void setReadOnly(bool on) override { m_refusesWrites = on; }
    bool refusesWrites() const { return m_refusesWrites; }
    void setLockTimeout(int ms) override;
    int lockTimeout() const override { return m_lockTimeoutMs; }
    bool hasTable(const QString &name) override;
    bool isDateColumn(const QString &upperName) override;

    // A routine registered (or replaced) after the connection opened.
    void installRoutine(const QString &name);
    bool readOnly() const { return m_readOnly; }
    // For tools that measure or limit SQLite itself (benchmarks' bare loops, the fuzzer's limits).
    sqlite3 *handle() const { return m_db; }

    [[noreturn]] void raise() const;
    [[noreturn]] void raiseCode(int rc, const QString &message) const;

private:
    Connection *m_owner;
    sqlite3 *m_db = nullptr;
    QString m_guarded; // the database file whose name the writers refuse
    bool m_readOnly = false;      // the file itself can only be read
    bool m_refusesWrites = false; // a read-only session on any file
    int m_lockTimeoutMs = 5000;
    QSet<QString> m_dateColumns;
    int m_dateColumnsSchema = -1;
};

// The SQLite handle under a connection; throws when the connection is on another engine.
sqlite3 *sqliteHandle(const Connection &c);

} // namespace korva::db
