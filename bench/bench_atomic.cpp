// Costs of the engine's statement semantics: SYSDATE evaluated once per statement (a count over 1 M titles
// filtered by a date computed from SYSDATE against the same count with a literal date), and the atomic unit
// around a statement (10 000 single-row inserts with and without it, in autocommit and in one transaction).
#include "platform/db/connection.h"
#include "platform/db/engine_sqlite.h"
#include "platform/db/session.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace korva::db;

namespace {

constexpr int kTitles = 1000000;
constexpr int kInserts = 10000;

QTemporaryDir &folder()
{
    static QTemporaryDir d;
    return d;
}

// A file database (WAL, as the ERP database runs) with 1 M titles due over two years around 2026-06-15.
Connection *titles()
{
    static Connection *c = [] {
        Connection *conn = Session::defaultSession().openConnection(folder().filePath(QStringLiteral("bench.db")));
        conn->serverClock = [] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); };
        conn->exec(QStringLiteral("CREATE TABLE KORVA_FIN.TITULO (ID NUMBER PRIMARY KEY, VENCIMENTO DATE, VALOR NUMBER)"));
        conn->exec(QStringLiteral("CREATE TABLE KORVA.ALVO (ID NUMBER, NOME VARCHAR2(40))"));
        sqlite3 *db = korva::db::sqliteHandle(*conn);
        // one big load: a WAL transaction far larger than the page cache is very slow (as init-db found)
        sqlite3_exec(db, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("BEGIN: %s", sqlite3_errmsg(db));
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"korva_fin.titulo\" VALUES (?1, ?2, ?3)", -1, &s, nullptr);
        const double base = 46188;  // 2026-06-15 as a day number
        for (int i = 0; i < kTitles; ++i) {
            sqlite3_bind_int(s, 1, i);
            sqlite3_bind_double(s, 2, base - 365 + double((qint64(i) * 7919) % 730));
            sqlite3_bind_double(s, 3, 100 + i % 997);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        return conn;
    }();
    return c;
}

void count(benchmark::State &state, const char *sql)
{
    Connection *c = titles();
    const QString text = QString::fromLatin1(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(c->exec(text).rows.front().front().toLongLong());
    state.counters["titles"] = c->exec(text).rows.front().front().toDouble();
}

void BM_CountSysdateFilter(benchmark::State &state)
{
    count(state, "SELECT COUNT(1) FROM KORVA_FIN.TITULO WHERE VENCIMENTO >= ADD_MONTHS(TRUNC(SYSDATE), -6)");
}
BENCHMARK(BM_CountSysdateFilter)->Unit(benchmark::kMillisecond);

void BM_CountLiteralDate(benchmark::State &state)
{
    count(state, "SELECT COUNT(1) FROM KORVA_FIN.TITULO WHERE VENCIMENTO >= TO_DATE('15/12/2025', 'DD/MM/YYYY')");
}
BENCHMARK(BM_CountLiteralDate)->Unit(benchmark::kMillisecond);

// 10 000 single-row inserts; arg 0: autocommit / one transaction; arg 1: plain / inside an atomic unit.
void BM_Inserts(benchmark::State &state)
{
    Connection *c = titles();
    const bool inTransaction = state.range(0);
    const bool unit = state.range(1);
    const QString insert = QStringLiteral("INSERT INTO KORVA.ALVO (ID, NOME) VALUES (:id, :nome)");
    const QString nome = QStringLiteral("Cliente");
    for (auto _ : state) {
        state.PauseTiming();
        c->exec(QStringLiteral("DELETE KORVA.ALVO"));
        state.ResumeTiming();
        if (inTransaction)
            c->startTransaction();
        for (int i = 0; i < kInserts; ++i) {
            if (unit) {
                AtomicStatement u(*c);
                c->exec(insert, {i, nome});
                u.done();
            } else {
                c->exec(insert, {i, nome});
            }
        }
        if (inTransaction)
            c->commit();
    }
}
BENCHMARK(BM_Inserts)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"transaction", "unit"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
