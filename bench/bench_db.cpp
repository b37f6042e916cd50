// Database access layer against bare SQLite: reading a large result, a one-row select through the
// statement and translation caches, and applying cached inserts.
#include "bench/bigtable.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/engine_sqlite.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/rowstore.h"
#include "platform/db/translator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>

using namespace korva::db;

namespace {

// Pairs loops written directly against SQLite with the same work done through Query, Connection
// and translate, so that the gap between two timings is the cost of the layer. The benchmarks
// share one database and one connection, and the bare loops take their SQLite handle from that
// connection. The layer's statements name korva.big, while the bare ones quote "korva.big" as a
// single table name. Both insert benchmarks empty korva.alvo before filling it, so they can run in
// any order and repeatedly.
constexpr int kRows = bench::kBigRows;

Database &bigDatabase()
{
    // The static initializer runs on the first call only, so the target table is created once
    // however many benchmarks ask for the database.
    static Database *db = [] {
        Database *d = &bench::bigDatabase();
        d->connection()->exec("create table korva.alvo (id number primary key, nome varchar2(40), valor number, "
                              "data date)");
        return d;
    }();
    return *db;
}

const char *kBigSql = "SELECT id, a, b, c, d, s1, s2, s3, s4, s5 FROM \"korva.big\"";

void BM_BareStepLoop(benchmark::State &state)
{
    sqlite3 *db = korva::db::sqliteHandle(*bigDatabase().connection());
    size_t raw = 0;
    for (auto _ : state) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, kBigSql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
        // Reset in each pass, so the counter gives the bytes of one read of the table rather than
        // the sum over iterations.
        raw = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int col = 0; col < 10; ++col) {
                // Each value is fetched in the type it is stored in. An integer and a five-letter
                // text add 8 + 5 = 13 bytes; a NULL falls into the default branch and adds 0.
                switch (sqlite3_column_type(s, col)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, col));
                    raw += 8;
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(s, col));
                    raw += 8;
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(s, col));
                    // Asked after sqlite3_column_text, so the length is that of the UTF-8 text
                    // just fetched.
                    raw += size_t(sqlite3_column_bytes(s, col));
                }
            }
        }
        sqlite3_finalize(s);
    }
    state.counters["raw_MB"] = double(raw) / 1e6;
}
BENCHMARK(BM_BareStepLoop)->Unit(benchmark::kMillisecond);

void BM_QueryOpenAndWalk(benchmark::State &state)
{
    // Called for its effect: the query below is not handed a database, so the shared one has to be
    // there before it opens.
    bigDatabase();
    Query q;
    q.setSql({"SELECT id, a, b, c, d, s1, s2, s3, s4, s5 FROM korva.big"});
    for (auto _ : state) {
        // Closing first makes the open that follows run the select again; on the first pass the
        // query has not been opened yet.
        q.close();
        q.open();
        for (q.first(); !q.eof(); q.next()) {
        }
    }
    // The query is still open from the last pass, so the count is that of the full result.
    state.counters["rows"] = q.recordCount();
}
BENCHMARK(BM_QueryOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_QueryMemory(benchmark::State &state)
{
    bigDatabase();
    Query q;
    q.setSql({"SELECT id, a, b, c, d, s1, s2, s3, s4, s5 FROM korva.big"});
    for (auto _ : state) {
        q.close();
        q.open();
    }
    // Read while the result of the last open is still held. The figure of interest is this counter
    // rather than the time, hence the single iteration.
    state.counters["store_MB"] = double(q.memoryUsage()) / 1e6;
}
BENCHMARK(BM_QueryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BarePkSelect(benchmark::State &state)
{
    sqlite3 *db = korva::db::sqliteHandle(*bigDatabase().connection());
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, s1, a FROM \"korva.big\" WHERE id = ?1", -1, &s, nullptr);
    int i = 0;
    for (auto _ : state) {
        // The ids cycle through 0 to kRows - 1 and start over, so successive passes ask for
        // different rows.
        sqlite3_bind_double(s, 1, double(i++ % kRows));
        if (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(s, 2));
        }
        // A statement that has been stepped must be reset before new values can be bound to it in
        // the next pass.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_BarePkSelect);

// The select through the translation cache and the prepared-statement cache, without a dataset; the
// statements are looked up by text in turns.
void lookupByTextLoop(benchmark::State &state, const QStringList &sqls)
{
    Connection *c = bigDatabase().connection();
    int i = 0;
    for (auto _ : state) {
        // i picks the text here and the id in the bind below, where it advances. With two texts,
        // ids 0, 2, 4 go to the first and 1, 3, 5 to the second; with one text the index stays 0.
        const auto tr = translate(sqls.at(i % sqls.size()));
        Statement s = c->prepare(tr->statements.front());
        s->bind({double(i++ % kRows)});
        if (s->step()) {
            benchmark::DoNotOptimize(s->real(0));
            benchmark::DoNotOptimize(s->bytes(1));
            benchmark::DoNotOptimize(s->real(2));
        }
    }
}

void BM_CachedTranslatePkSelect(benchmark::State &state)
{
    lookupByTextLoop(state, {QStringLiteral("SELECT id, s1, a FROM korva.big WHERE id = :id")});
}
BENCHMARK(BM_CachedTranslatePkSelect);

// Two statements in turns: every lookup misses the last-statement shortcut and goes through the hash.
void BM_CachedTranslateAlternatingPkSelect(benchmark::State &state)
{
    // The trailing comment changes the text but not the work, so the extra time against the
    // single-text benchmark is that of the lookups.
    lookupByTextLoop(state, {QStringLiteral("SELECT id, s1, a FROM korva.big WHERE id = :id"),
                             QStringLiteral("SELECT id, s1, a FROM korva.big WHERE id = :id /* 2 */")});
}
BENCHMARK(BM_CachedTranslateAlternatingPkSelect);

// As a query reopens it: the translation held from the previous open, the statement from the cache.
void BM_HeldTranslationPkSelect(benchmark::State &state)
{
    Connection *c = bigDatabase().connection();
    // Translated once outside the loop; the difference from BM_CachedTranslatePkSelect is
    // therefore the cost of the repeated translate call.
    const auto tr = translate(QStringLiteral("SELECT id, s1, a FROM korva.big WHERE id = :id"));
    int i = 0;
    for (auto _ : state) {
        Statement s = c->prepare(tr->statements.front());
        s->bind({double(i++ % kRows)});
        if (s->step()) {
            benchmark::DoNotOptimize(s->real(0));
            benchmark::DoNotOptimize(s->bytes(1));
            benchmark::DoNotOptimize(s->real(2));
        }
    }
}
BENCHMARK(BM_HeldTranslationPkSelect);

void BM_QueryPkSelect(benchmark::State &state)
{
    bigDatabase();
    Query q;
    q.setSql({"SELECT id, s1, a FROM korva.big WHERE id = :id"});
    // Looked up once, after setSql has supplied the :id it refers to, so finding the parameter by
    // name is not part of the measured time.
    Param &p = q.paramByName("id");
    int i = 0;
    for (auto _ : state) {
        q.close();
        p.setAsFloat(double(i++ % kRows));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(BM_QueryPkSelect);

void BM_BareInserts(benchmark::State &state)
{
    Connection *c = bigDatabase().connection();
    sqlite3 *db = korva::db::sqliteHandle(*c);
    for (auto _ : state) {
        // The delete, the prepare and the building of the names are all inside the measured time
        // here, whereas BM_CachedInsertsApply pauses the timer for its delete and for filling the
        // rows.
        sqlite3_exec(db, "DELETE FROM \"korva.alvo\"", nullptr, nullptr, nullptr);
        // One transaction around the 10000 rows; without it SQLite would commit after every insert
        // and the commits would dominate.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"korva.alvo\" (id, nome, valor, data) VALUES (?1, ?2, ?3, ?4)", -1, &s,
                           nullptr);
        for (int i = 0; i < 10000; ++i) {
            const QByteArray nome = QStringLiteral("Nome %1").arg(i).toUtf8();
            sqlite3_bind_double(s, 1, i);
            // SQLITE_TRANSIENT makes SQLite take its own copy, as nome is gone at the end of the
            // pass while the binding stays until it is replaced.
            sqlite3_bind_text(s, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 3, i * 2.5);
            sqlite3_bind_double(s, 4, 45000.0 + i);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_BareInserts)->Unit(benchmark::kMillisecond);

void BM_CachedInsertsApply(benchmark::State &state)
{
    Database &d = bigDatabase();
    // Declared outside the loop because each query in it keeps working with this address until its
    // updates are applied.
    UpdateSql upd;
    upd.insertSql = {"insert into korva.alvo (id, nome, valor, data) values (:ID, :NOME, :VALOR, :DATA)"};
    for (auto _ : state) {
        state.PauseTiming();
        // The ids 0 to 9999 are the same in every pass and are primary keys, so the rows of the
        // previous pass have to go.
        d.connection()->exec("delete korva.alvo");
        Query q;
        q.setSql({"select id, nome, valor, data from korva.alvo"});
        // Set before the open and the appends, so that post keeps the rows in memory and the
        // inserts wait for applyUpdates.
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
        for (int i = 0; i < 10000; ++i) {
            q.append();
            // Field numbers follow the order of the select list: id, nome, valor, data.
            q.field(0).setValue(i);
            q.field(1).setValue(QStringLiteral("Nome %1").arg(i));
            q.field(2).setValue(i * 2.5);
            q.field(3).setValue(45000.0 + i);
            q.post();
        }
        state.ResumeTiming();
        d.startTransaction();
        q.applyUpdates();
        d.commit();
        // Comes after the database commit, so the pending rows are settled in the query only once
        // the transaction has gone through.
        q.commitUpdates();
    }
}
BENCHMARK(BM_CachedInsertsApply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
