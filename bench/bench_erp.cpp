// The ERP stand-in at scale: how long init-db --scale takes, and whether the CT-e candidate search of one
// customer stays flat from 10 000 to 1 000 000 CT-e (it must walk indexes, never the CT-e table), for a
// customer of ordinary size and for one that holds 5 % of all CT-e.
// The databases go to $KORVA_BENCH_DIR (default: the system's temporary folder) and are reused.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/translator.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"
#include "tests/support/erpqueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <benchmark/benchmark.h>


#include <cstdio>
#include <stdexcept>

namespace {

const QDate kBase(2024, 6, 14);
const double kCustomer = 102; // a demo customer; the scale data spreads CT-e over it as over the others

QString databasePath(int ctes, const QString &variant = QString())
{
    const QString dir = qEnvironmentVariable("KORVA_BENCH_DIR", QDir::tempPath());
    return QDir(dir).filePath(QStringLiteral("bench_erp_%1%2.db").arg(ctes).arg(variant));
}

void createDatabase(int ctes)
{
    korva::erp::DemoOptions options;
    options.baseDate = kBase;
    korva::erp::createDemoDatabase(databasePath(ctes), options, ctes, true);
}

void BM_InitDbScale(benchmark::State &state)
{
    const int ctes = int(state.range(0));
    for (auto _ : state)
        createDatabase(ctes);
    state.counters["ctes"] = ctes;
}
BENCHMARK(BM_InitDbScale)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

// EXPLAIN is not part of the dialect: the translated statement is explained by the engine itself.
QString queryPlan(korva::db::Connection &c, const QVariantList &params)
{
    const auto tr = korva::db::translate(korva::test::cteCandidateSql());
    const QByteArray sql = "EXPLAIN QUERY PLAN " + tr->statements.front().sql;
    QString plan;
    try {
        auto st = c.engine().prepare(sql);
        st->bind(params);
        while (st->step())
            plan += st->value(3).toString() + QLatin1Char('\n');
    } catch (const korva::DatabaseError &e) {
        return QStringLiteral("(no plan: %1)").arg(e.message());
    }
    return plan;
}

const QString kConcentrated = QStringLiteral("_5pct");

// The scale data spreads CT-e evenly; a real database has customers far above the rest. Every twentieth
// CT-e goes to the first generated customer as explicit payer.
double bigCustomer(korva::db::Connection &c)
{
    return c.exec(QStringLiteral("SELECT MIN(ID_ENTIDADE) FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE >= 1000"))
        .rows.front()
        .front()
        .toDouble();
}

void createConcentrated(int ctes)
{
    if (!QFileInfo::exists(databasePath(ctes)))
        createDatabase(ctes);
    const QString path = databasePath(ctes, kConcentrated);
    QFile::remove(path);
    if (!QFile::copy(databasePath(ctes), path))
        throw std::runtime_error("cannot copy the scale database");
    korva::erp::registerRoutines();
    auto &session = korva::db::Session::defaultSession();
    korva::db::Connection *c = session.openConnection(path);
    c->exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    c->exec(QStringLiteral("PRAGMA synchronous = OFF"));
    c->exec(QStringLiteral("UPDATE KORVA_FIS.CTE SET TOMADOR_PAPEL = 4, TOMADOR_ID_ENTIDADE = :c "
                           "WHERE MOD(ID_CTE, 20) = 7"),
            {bigCustomer(*c)});
    c->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    session.closeConnection(c);
}

// Arguments: CT-e in the database, 1 to search over the last 30 days, 1 for the customer with 5 % of them.
void BM_CteCandidates(benchmark::State &state)
{
    const int ctes = int(state.range(0));
    const bool withPeriod = state.range(1) != 0;
    const bool concentrated = state.range(2) != 0;
    const QString path = databasePath(ctes, concentrated ? kConcentrated : QString());
    if (!QFileInfo::exists(path))
        concentrated ? createConcentrated(ctes) : createDatabase(ctes);
    korva::erp::registerRoutines();
    auto &session = korva::db::Session::defaultSession();
    korva::db::Connection *c = session.openConnection(path);
    const double customer = concentrated ? bigCustomer(*c) : kCustomer;
    const QVariant from = withPeriod ? QVariant(QDateTime(kBase.addDays(-30), QTime())) : QVariant();
    const QVariant to = withPeriod ? QVariant(QDateTime(kBase, QTime(23, 59))) : QVariant();
    const QVariantList params{customer, 0, QStringLiteral("<TODOS>"), from, to};
    const QString plan = queryPlan(*c, params);
    // The CT-e table must be reached through an index (SEARCH), never read whole (SCAN C).
    if (plan.contains(QLatin1String("SCAN C")) && !plan.contains(QLatin1String("SCAN C USING"))) {
        state.SkipWithError("the candidate query scans the CT-e table");
    }
    static QSet<QString> shown;
    if (!shown.contains(plan)) {
        shown.insert(plan);
        std::fprintf(stderr, "plan (%d CT-e):\n%s", ctes, qPrintable(plan));
    }
    qint64 rows = 0;
    for (auto _ : state) {
        rows = qint64(c->exec(korva::test::cteCandidateSql(), params).rows.size());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["customerCtes"] =
        c->exec(QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CTE WHERE DECODE(TOMADOR_PAPEL, 0, "
                               "REMETENTE_ID_ENTIDADE, 1, EXPEDIDOR_ID_ENTIDADE, 2, "
                               "RECEBEDOR_ID_ENTIDADE, 3, DESTINATARIO_ID_ENTIDADE, "
                               "TOMADOR_ID_ENTIDADE) = :c"),
                {customer})
            .rows.front()
            .front()
            .toDouble();
    session.closeConnection(c);
}
BENCHMARK(BM_CteCandidates)
    ->Args({10000, 0, 0})
    ->Args({1000000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({10000, 1, 1})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
