// The layer on a PostgreSQL server (KORVA_TEST_PG, a postgresql:// URI; without it the benchmark says so and
// stops):
//  - a 100 000-row, 10-column result read through a Query against a bare libpq loop over the same statement;
//  - 1, 2, 4 and 8 sessions (processes: this program started again as workers) closing and reopening their
//    own invoices for a few seconds each, with the invoices' state checked afterwards;
//  - the CT-e candidate search of one customer at 10 000 and 1 000 000 CT-e (the databases are kept on the
//    server between runs: korva_bench_cte_N).
#include "module/host/U_Datamodule_Library.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_FaturaOperacoes.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"
#include "tests/support/erpqueries.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

using korva::db::Connection;
using korva::db::Session;

namespace {

// Rows get the ids 0 to kRows - 1, that is 0 to 99999.
constexpr int kRows = 100000;
const QDate kBase(2026, 6, 15);

QString server()
{
    return qEnvironmentVariable("KORVA_TEST_PG");
}

QString databaseUri(const QString &name)
{
    QUrl url(server());
    url.setPath(QLatin1Char('/') + name);
    return url.toString(QUrl::FullyEncoded);
}

// A database of this name on the server: emptied first when `fresh`, else kept when it exists.
QString serverDatabase(const QString &name, bool fresh)
{
    // Connected to the database that KORVA_TEST_PG names, since PostgreSQL cannot drop or create
    // the database a session is connected to.
    auto admin = korva::db::openEngine(nullptr, server());
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail. The name goes in unquoted and PostgreSQL folds it to lower case, so names must be
    // lower case for the datname lookup below to find them.
    if (fresh)
        admin->execute("DROP DATABASE IF EXISTS " + name.toUtf8() + " WITH (FORCE)");
    auto s = admin->prepare("SELECT 1 FROM pg_database WHERE datname = ?1");
    s->bind({name});
    const bool exists = s->step();
    // Ends the lookup statement before the next command runs on the same connection.
    s.reset();
    if (!exists)
        admin->execute("CREATE DATABASE " + name.toUtf8());
    return databaseUri(name);
}

// --- reading a large result -------------------------------------------------------------------------

const char kBigSql[] = "SELECT id, a, b, c, d, s1, s2, s3, s4, s5 FROM korva.big";

// Built on the first call and then shared by the libpq and the Query benchmarks. The object stays
// alive for the whole process, because queryLoop refers to it by its name, Big_Base.
korva::db::Database &bigDatabase()
{
    static korva::db::Database *db = [] {
        const QString uri = serverDatabase(QStringLiteral("korva_bench_big"), true);
        auto *d = new korva::db::Database;
        d->setDatabaseName(QStringLiteral("Big_Base"));
        d->setParams({QStringLiteral("SERVER NAME=") + uri});
        Connection *c = d->connection();
        c->exec("create table korva.big (id number primary key, a number, b number, c number(15,2), d date, "
                "s1 varchar2(40), s2 varchar2(40), s3 varchar2(40), s4 varchar2(40), s5 varchar2(40))");
        // The values follow from i, so a rebuilt table is the same. For i = 500: a = 750, b = 15,
        // c = 5.00 and d = 45100 days and 500 seconds after 1899-12-30, which is 2023-06-23
        // 00:08:20. ANALYZE gives the planner statistics before the first timed select.
        c->execRaw("INSERT INTO korva.big SELECT i, i * 1.5, i % 97, i * 0.01, "
                   "timestamp '1899-12-30' + (45000 + i % 400) * interval '1 day' + (i % 86400) * interval '1 second', "
                   "'Cliente ' || i, 'Rua das Flores, ' || (i % 1000), 'São Paulo', 'SP', 'obs ' || (i % 13) "
                   "FROM generate_series(0, " + QByteArray::number(kRows - 1) + ") AS i; ANALYZE korva.big");
        return d;
    }();
    return *db;
}

// The floor to compare the Query with: rows fetched in one result, the four numeric columns
// converted to double, the date and texts taken as pointers without a copy.
void BM_BareLibpqLoop(benchmark::State &state)
{
    // Makes the table exist before the connection below is opened, and keeps its creation out of
    // the timed loop.
    bigDatabase();
    PGconn *conn = PQconnectdb(databaseUri(QStringLiteral("korva_bench_big")).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK)
        qFatal("connect: %s", PQerrorMessage(conn));
    // Must stay the same statement as kBigSql. The loop below also relies on the order: columns 0
    // to 3 are the numbers.
    const char *sql = "SELECT id, a, b, c, d, s1, s2, s3, s4, s5 FROM korva.big";
    size_t raw = 0;
    for (auto _ : state) {
        // The last 0 asks for text results, which is why the numbers go through strtod.
        PGresult *r = PQexecParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("select: %s", PQerrorMessage(conn));
        // Started again for each pass, so that raw_MB tells the size of one result and not of all
        // passes together.
        raw = 0;
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < 10; ++col) {
                if (PQgetisnull(r, row, col))
                    continue;
                // Points into the result and is valid until PQclear.
                const char *v = PQgetvalue(r, row, col);
                if (col < 4)
                    benchmark::DoNotOptimize(std::strtod(v, nullptr));
                else
                    benchmark::DoNotOptimize(v);
                raw += size_t(PQgetlength(r, row, col));
            }
        }
        PQclear(r);
    }
    PQfinish(conn);
    state.counters["raw_MB"] = double(raw) / 1e6;
}
BENCHMARK(BM_BareLibpqLoop)->Unit(benchmark::kMillisecond);

// Opened and walked, as a grid or a report goes over it; `cells`: every cell's value read as well.
void queryLoop(benchmark::State &state, bool cells)
{
    // The database must exist under its name before the query opens; its creation stays outside
    // the timing.
    bigDatabase();
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Big_Base"));
    q.setSql({QString::fromLatin1(kBigSql)});
    for (auto _ : state) {
        // Closing first makes each pass run the select again instead of going over rows already
        // fetched.
        q.close();
        q.open();
        for (q.first(); !q.eof(); q.next())
            if (cells)
                for (int col = 0; col < q.fieldCount(); ++col)
                    benchmark::DoNotOptimize(q.field(col).value());
    }
    // Read while the query is still open from the last pass.
    state.counters["rows"] = q.recordCount();
}

// Leaves the cells unread; the time BM_QueryOpenWalkAndReadCells takes beyond this one is the cost
// of reading 11 fields a row.
void BM_QueryOpenAndWalk(benchmark::State &state)
{
    queryLoop(state, false);
}
BENCHMARK(BM_QueryOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_QueryOpenWalkAndReadCells(benchmark::State &state)
{
    queryLoop(state, true);
}
BENCHMARK(BM_QueryOpenWalkAndReadCells)->Unit(benchmark::kMillisecond);

// --- sessions at once ---------------------------------------------------------------------------------

const char kClose[] = "begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id, 'F', null, null, 0); end;";
// 'A' is the state that the check after the run expects, so a worker's pair of calls has to end
// with this one.
const char kReopen[] = "begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id, 'A', null, null, 0); end;";
// Has to be at least the largest Arg of BM_SessionsCloseReopen, as worker i takes invoice i of the
// list.
constexpr int kMostSessions = 8;
// Handed to the workers as their running time and used again as the divisor of calls_per_s.
constexpr int kSeconds = 5;

// Used by the workers, by the check after them and by the candidate search. The caller in this
// process gives the connection back through Session::closeConnection.
Connection *openSession(const QString &uri)
{
    korva::erp::registerRoutines();
    Connection *c = Session::defaultSession().openConnection(uri);
    c->setUserName(QStringLiteral("KORVA"));
    return c;
}

// Worker: --worker URI GOFILE INVOICE SECONDS. Closes and reopens its invoice until the time is up and
// prints the calls that succeeded and the first failure, if any.
int runWorker(const QStringList &a)
{
    // The list still starts with the program's path and --worker, so the URI is at index 2.
    Connection *c = openSession(a.value(2));
    c->setLockTimeout(30000);
    // Bounds the wait for the go file: after 20 s the worker goes on without it, so it cannot hang
    // if the parent is gone.
    const QDeadlineTimer start(20000);
    while (!QFile::exists(a.value(3)) && !start.hasExpired())
        QThread::msleep(1);
    const double invoice = a.value(4).toDouble();
    // Set after the go file has been seen, so that connecting and waiting take nothing from the
    // working time.
    const QDeadlineTimer deadline(a.value(5).toInt() * 1000);
    int ok = 0;
    QString failure;
    // The time is looked at between pairs, so a pair begun just before the deadline still runs to
    // its reopen.
    while (!deadline.hasExpired() && failure.isEmpty()) {
        try {
            c->exec(QString::fromLatin1(kClose), {invoice});
            c->exec(QString::fromLatin1(kReopen), {invoice});
            // Counted when both calls have succeeded. If the reopen throws, the close before it is
            // not counted and the failure ends the loop.
            ok += 2;
        } catch (const korva::DatabaseError &e) {
            // Simplified to a single line, since the parent reads count and message from one line
            // of output.
            failure = e.message().simplified();
        }
    }
    // The parent splits this at the first space: the count before it, the failure after it,
    // nothing there when all went well.
    std::printf("%d %s\n", ok, failure.toUtf8().constData());
    return 0;
}

// The demo, and for each session an open invoice of its own holding the CT-e of one further customer.
struct SessionsDatabase
{
    QString uri;
    QList<double> invoices;
};

// Made on the first call and reused by the runs with 1, 2, 4 and 8 sessions. That works because a
// run without failures leaves its invoices open again.
SessionsDatabase &sessionsDatabase()
{
    static SessionsDatabase made = [] {
        SessionsDatabase d;
        d.uri = serverDatabase(QStringLiteral("korva_bench_sessions"), true);
        korva::erp::DemoOptions options;
        options.baseDate = kBase;
        korva::erp::createDemoDatabase(d.uri, options, 20000, true);
        korva::erp::registerRoutines();
        // made as the module makes them, through the data module's database
        korva::db::Database db;
        db.setDatabaseName(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("SERVER NAME=") + d.uri, QStringLiteral("USER NAME=KORVA")});
        // Has to be set before open(), or the handler would miss the connect.
        db.afterConnect = TDataModule_Library::Database1AfterConnect;
        db.open();
        Connection *c = db.connection();
        // The first open invoice of the demo lends its dates and bank data to the new ones. At
        // least one such invoice must exist, because at(0) takes the first row unasked.
        const QVariantList model = c->exec(QStringLiteral(
            "SELECT DATA_EMISSAO, DATA_VENCIMENTO, CONTA_BANCARIA, CODIGO_INSTRUCAO, SEQUENCIAL_CONTA_CORRENTE, "
            "ID_ESPECIE_COBRANCA FROM KORVA_FIS.CTE_FATURA WHERE CODIGO_EMPRESA = 1 AND SITUACAO = 'A' "
            "AND SEQUENCIAL_CONTA_CORRENTE IS NOT NULL ORDER BY ID_CTE_FATURA")).rows.at(0);
        const auto customers = c->exec(QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE")).rows;
        // One transaction for all the invoices. It is committed before any worker starts, as other
        // sessions cannot see uncommitted rows.
        c->startTransaction();
        for (const QVariantList &customer : customers) {
            if (d.invoices.size() == kMostSessions)
                break;
            auto q = fatura::AbreCandidatos(customer.at(0).toDouble());
            QList<double> ctes;
            // A CT-e may come up in more than one candidate row, so repeats are passed over until
            // ten different ones are found.
            for (q->first(); !q->eof() && ctes.size() < 10; q->next())
                if (!ctes.contains(q->fieldByName(QStringLiteral("ID_CTE")).asFloat()))
                    ctes << q->fieldByName(QStringLiteral("ID_CTE")).asFloat();
            // Customers with fewer than ten CT-e are left out, and the search goes on with the
            // next one.
            if (ctes.size() < 10)
                continue;
            // Gives 900000 to 900007. Six digits matter: the id goes to the worker through
            // QString::number(double), which keeps six significant digits.
            const double id = 900000 + d.invoices.size();
            // Nine values for ten columns: :3 is used twice, as issue date and as creation date.
            c->exec(QStringLiteral(
                        "INSERT INTO KORVA_FIS.CTE_FATURA (ID_CTE_FATURA, NUMERO_FATURA, DATA_EMISSAO, DATA_VENCIMENTO, "
                        "DATA_CRIACAO, USUARIO_CRIACAO, CODIGO_EMPRESA, SITUACAO, ID_ENTIDADE_TOMADOR, CONTA_BANCARIA, "
                        "CODIGO_INSTRUCAO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, DESCONTA_QUEBRA_PESO) "
                        "VALUES (:1, :2, :3, :4, :3, 'KORVA', 1, 'A', :5, :6, :7, :8, :9, 0)"),
                    {id, fatura::numeroFatura(id, kBase), model.at(0), model.at(1), customer.at(0), model.at(2),
                     model.at(3), model.at(4), model.at(5)});
            fatura::InsereItens(id, ctes);
            d.invoices << id;
        }
        c->commit();
        db.close();
        // With fewer invoices the run with eight sessions would index past the end of the list.
        if (d.invoices.size() < kMostSessions)
            qFatal("only %lld invoices could be made", qint64(d.invoices.size()));
        return d;
    }();
    return made;
}

void BM_SessionsCloseReopen(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    const SessionsDatabase &d = sessionsDatabase();
    QTemporaryDir dir;
    // A fresh folder for each run, so the file cannot exist before the workers are waiting for it.
    const QString go = dir.filePath(QStringLiteral("go"));
    int calls = 0;
    QStringList failures;
    double seconds = 0;
    for (auto _ : state) {
        QList<QProcess *> workers;
        for (int i = 0; i < sessions; ++i) {
            auto *p = new QProcess;
            // Worker errors go to the console and stay out of the standard output parsed below.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--worker"), d.uri, go, QString::number(d.invoices.at(i)), QString::number(kSeconds)});
            if (!p->waitForStarted(10000))
                qFatal("worker did not start");
            workers << p;
        }
        QThread::msleep(1500);  // every worker connected and waiting
        QElapsedTimer t;
        t.start();
        // The empty file is the signal; the workers look for its existence and not for its
        // content.
        QFile(go).open(QIODevice::WriteOnly);
        // Waiting in order costs nothing, because the workers run side by side and stop at about
        // the same time.
        for (QProcess *p : workers) {
            if (!p->waitForFinished(120000))
                qFatal("worker did not finish");
            const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            // "1240 some error" gives 1240 calls and the failure "some error". Trimming has
            // removed the lone space a clean run prints, so its failure part is empty.
            calls += out.section(QLatin1Char(' '), 0, 0).toInt();
            if (const QString why = out.section(QLatin1Char(' '), 1); !why.isEmpty())
                failures << why;
            delete p;
        }
        // The nominal time and not the measured one, so that starting the processes and the pause
        // of 1.5 s do not lower the rate.
        seconds += double(kSeconds);
        benchmark::DoNotOptimize(t.elapsed());
    }
    // Nothing lost or doubled: every invoice back open with no live title, and the invariants hold.
    Connection *c = openSession(d.uri);
    // Takes the first column of the first row; the statements passed to it return a count.
    const auto count = [c](const QString &sql) { return c->exec(sql).rows.front().front().toDouble(); };
    QStringList ids;
    for (double id : d.invoices)
        ids << QString::number(qint64(id));
    if (const double notOpen = count(QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA IN (%1) "
                                                    "AND SITUACAO <> 'A'").arg(ids.join(QLatin1Char(','))));
        notOpen != 0)
        failures << QStringLiteral("%1 invoices not open").arg(notOpen);
    // Each invariant's statement counts the rows that break it, so anything but 0 is a failure
    // under the rule's name.
    for (const auto &[rule, sql] : korva::test::invoiceInvariants())
        if (count(sql) != 0)
            failures << rule;
    Session::defaultSession().closeConnection(c);
    if (!failures.isEmpty())
        state.SkipWithError(qPrintable(failures.join(QStringLiteral("; "))));
    // Calls of all workers together: eight workers with 500 calls each in 5 s give 800.
    state.counters["calls_per_s"] = double(calls) / seconds;
    state.counters["failed"] = double(failures.size());
}
// One iteration, since the go file would already be there for a second. Real time, because the
// work is done in other processes and the server, which this process's CPU time does not show.
BENCHMARK(BM_SessionsCloseReopen)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --- the candidate search at scale ---------------------------------------------------------------------

QString scaleDatabase(int ctes)
{
    // The number of CT-e is part of the name, so each size has a database of its own.
    const QString name = QStringLiteral("korva_bench_cte_%1").arg(ctes);
    const QString uri = databaseUri(name);
    bool ready = false;
    try {
        // The table's presence counts as a database ready for use. A kept one is not refreshed, so
        // changed demo data shows after the database has been dropped.
        ready = Connection::fileHasTable(uri, QStringLiteral("korva_fis.cte"));
    } catch (const korva::DatabaseError &) {
        // no such database yet
    }
    if (!ready) {
        // Created afresh even if a database of this name exists without the table.
        serverDatabase(name, true);
        korva::erp::DemoOptions options;
        // Must be the same day as the base in BM_CteCandidates, or the search over 30 days would
        // miss the period the data was made for.
        options.baseDate = QDate(2024, 6, 14);
        QElapsedTimer t;
        t.start();
        korva::erp::createDemoDatabase(uri, options, ctes, true);
        std::fprintf(stderr, "init-db --scale %d on the server: %.1f s\n", ctes, double(t.elapsed()) / 1000.0);
    }
    return uri;
}

// Arguments: CT-e in the database, 1 to search over the last 30 days.
void BM_CteCandidates(benchmark::State &state)
{
    const int ctes = int(state.range(0));
    const bool withPeriod = state.range(1) != 0;
    const QString uri = scaleDatabase(ctes);
    Connection *c = openSession(uri);
    const QDate base(2024, 6, 14);
    // From 2024-05-15 00:00 to 2024-06-14 23:59. Without a period both stay invalid QVariants,
    // meaning no date is given.
    const QVariant from = withPeriod ? QVariant(QDateTime(base.addDays(-30), QTime())) : QVariant();
    const QVariant to = withPeriod ? QVariant(QDateTime(base, QTime(23, 59))) : QVariant();
    // Positional: the order has to match the parameters of cteCandidateSql().
    const QVariantList params{102, 0, QStringLiteral("<TODOS>"), from, to};
    qint64 rows = 0;
    for (auto _ : state) {
        rows = qint64(c->exec(korva::test::cteCandidateSql(), params).rows.size());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    Session::defaultSession().closeConnection(c);
}
// Both sizes without a period, then both with it, so that neighbouring results show the effect of
// the size.
BENCHMARK(BM_CteCandidates)->Args({10000, 0})->Args({1000000, 0})->Args({10000, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Before anything else: a worker gets its URI as an argument, and its arguments are not meant
    // for the benchmark library.
    if (args.value(1) == QLatin1String("--worker"))
        return runWorker(args);
    if (server().isEmpty()) {
        std::fprintf(stderr, "bench_pg: set KORVA_TEST_PG to a PostgreSQL server's URI to run it\n");
        return 0;
    }
    // Opened once and dropped, to report an unreachable server here instead of letting the
    // exception escape from a benchmark.
    try {
        korva::db::openEngine(nullptr, server());
    } catch (const korva::DatabaseError &e) {
        std::fprintf(stderr, "bench_pg: the server cannot be reached: %s\n", qPrintable(e.message()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
