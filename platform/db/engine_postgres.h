// The PostgreSQL engine: a server session over libpq. Statements are prepared on the server and their
// results read as text; dates come back as the layer's day numbers and the empty string as NULL.
#pragma once

#include "platform/db/engine.h"

#include <memory>

namespace korva::db {

struct NlsSettings;

class PostgresEngine : public Engine
{
public:
    // Connects to `uri` (anything libpq's PQconnectdb takes: a postgresql:// URI or key=value pairs).
    // Throws DatabaseError; the message never repeats a password.
    explicit PostgresEngine(const QString &uri, const QString &password = {});
    // Statements still alive afterwards fail their next use instead of touching a closed connection.
    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine &) = delete;
    PostgresEngine &operator=(const PostgresEngine &) = delete;

    EngineKind kind() const override { return EngineKind::PostgreSQL; }

    std::unique_ptr<EngineStatement> prepare(const QByteArray &sql) override;
    void execute(const QByteArray &sql) override;

    bool inTransaction() const override;
    bool failureAbortsTransaction() const override { return true; }
    void begin(bool forWrite) override;
    void commit() override;
    void rollback() override;
    void rollbackQuietly() noexcept override;
    void rollbackToSavepointQuietly(const QByteArray &name) noexcept override;

    void setReadOnly(bool on) override;
    void setLockTimeout(int ms) override;
    int lockTimeout() const override;
    bool hasTable(const QString &name) override;
    bool isDateColumn(const QString &upperName) override;

    // How text bound into a number or a date is read (the session's NLS settings).
    void setNationalSettings(const NlsSettings &nls);
    // How many rollbacks (whole or to a savepoint) the session has seen: each may take back settings.
    quint64 rollbacks() const;

    // The connection and what it caches, shared with the statements (defined with the engine).
    struct Link;

private:
    std::shared_ptr<Link> m_link;
};

std::unique_ptr<Engine> openPostgresEngine(const QString &uri, const QString &password = {});
// A connection string as a message may show it: any password in it replaced by ***.
QString shownServerName(const QString &conninfo);
bool serverNameHasPassword(const QString &conninfo);

} // namespace korva::db
