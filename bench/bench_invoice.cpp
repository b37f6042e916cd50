// Month-end closing as `faturacte invoice close` runs it: 1000 open invoices of 10 CT-e each on a file
// database, closed one transaction each through the shared invoice routines. A second run closes another
// 1000 with the package call alone (its own transaction, nothing read before or written after), so the
// package's share of a close is the ratio of the two rates.
#include "module/dbroutines/U_Consultas.h"
#include "module/host/U_Datamodule_Library.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_FaturaOperacoes.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/erp/erp.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Prepares 2000 open invoices on a file database and closes them in two benchmarks, half through
// FecharReabrir and half through ChamaFecharReabrir alone. batch builds everything on its first
// call, and main makes that call before the benchmarks so the preparation is not timed. Closing
// changes an invoice for good, so the two lists share no id and each benchmark runs exactly one
// iteration; a second would meet invoices already closed.
constexpr int kInvoices = 1000;  // per run
constexpr int kCtesPerInvoice = 10;

struct Batch {
    QList<double> full;     // closed through FecharReabrir
    QList<double> package;  // closed through the package call alone
};

QTemporaryDir &folder()
{
    // Created before the static database inside batch and therefore destroyed after it, so the
    // database is gone before its folder is removed.
    static QTemporaryDir d;
    return d;
}

// The demo with 150 000 further CT-e, 2 x 1000 open invoices of company 1 holding 10 candidate CT-e each.
Batch &batch()
{
    static Batch b = [] {
        const QString path = folder().filePath(QStringLiteral("bench.db"));
        korva::erp::createDemoDatabase(path, korva::erp::DemoOptions{QDate(2026, 6, 15), {}}, 150000);
        korva::erp::registerRoutines();
        static korva::db::Database db;
        db.setDatabaseName(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=KORVA")});
        // Assigned before open, so the handler is in place when the connection is made.
        db.afterConnect = TDataModule_Library::Database1AfterConnect;
        db.open();
        korva::db::Connection *c = db.connection();
        // The first open invoice of company 1 that has a current account is the model: the new
        // invoices copy its dates, bank account, instruction, current account and kind of
        // collection, in the order of this select.
        const QVariantList modelo = c->exec(QStringLiteral(
            "SELECT F.DATA_EMISSAO, F.DATA_VENCIMENTO, F.CONTA_BANCARIA, F.CODIGO_INSTRUCAO, F.SEQUENCIAL_CONTA_CORRENTE, "
            "F.ID_ESPECIE_COBRANCA FROM KORVA_FIS.CTE_FATURA F WHERE F.CODIGO_EMPRESA = 1 AND F.SITUACAO = 'A' "
            "AND F.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL ORDER BY F.ID_CTE_FATURA")).rows.at(0);
        const auto clientes = c->exec(QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE")).rows;
        Batch made;
        // Incremented before use, so the first invoice is 900001. The range must stay clear of the
        // ids the demo uses.
        double id = 900000;
        c->startTransaction();
        for (const QVariantList &cliente : clientes) {
            auto q = fatura::AbreCandidatos(cliente.at(0).toDouble());
            // Each CT-e is kept once, in the order of its first appearance, so a row that repeats
            // one cannot put it on an invoice twice.
            QList<double> ctes;
            for (q->first(); !q->eof(); q->next())
                if (!ctes.contains(q->fieldByName(QStringLiteral("ID_CTE")).asFloat()))
                    ctes << q->fieldByName(QStringLiteral("ID_CTE")).asFloat();
            // Takes full groups only: a customer with 37 CT-e yields three invoices and the last 7
            // are left out. The list full is filled first and package second, so a complete
            // package means that both are complete.
            for (qsizetype i = 0; i + kCtesPerInvoice <= ctes.size() && made.package.size() < kInvoices; i += kCtesPerInvoice) {
                ++id;
                // :3 stands twice in the values, so the creation date equals the issue date and
                // nine parameters serve the ten places.
                c->exec(QStringLiteral("INSERT INTO KORVA_FIS.CTE_FATURA (ID_CTE_FATURA, NUMERO_FATURA, DATA_EMISSAO, "
                                       "DATA_VENCIMENTO, DATA_CRIACAO, USUARIO_CRIACAO, CODIGO_EMPRESA, SITUACAO, "
                                       "ID_ENTIDADE_TOMADOR, CONTA_BANCARIA, CODIGO_INSTRUCAO, SEQUENCIAL_CONTA_CORRENTE, "
                                       "ID_ESPECIE_COBRANCA, DESCONTA_QUEBRA_PESO) VALUES (:1, :2, :3, :4, :3, 'KORVA', 1, "
                                       "'A', :5, :6, :7, :8, :9, 0)"),
                        {id, fatura::numeroFatura(id, QDate(2026, 6, 15)), modelo.at(0), modelo.at(1), cliente.at(0),
                         modelo.at(2), modelo.at(3), modelo.at(4), modelo.at(5)});
                fatura::InsereItens(id, ctes.mid(i, kCtesPerInvoice));
                (made.full.size() < kInvoices ? made.full : made.package) << id;
            }
            // Leaves the customer loop too, which saves searching candidates for the remaining
            // customers.
            if (made.package.size() >= kInvoices)
                break;
        }
        c->commit();
        // With fewer invoices the two rates would rest on different amounts of work, so the run
        // stops here.
        if (made.package.size() < kInvoices)
            qFatal("only %lld invoices of %d CT-e could be made", qint64(made.full.size() + made.package.size()),
                   kCtesPerInvoice);
        return made;
    }();
    return b;
}

void BM_CloseBatch(benchmark::State &state)
{
    const QList<double> ids = batch().full;
    for (auto _ : state) {
        for (double id : ids)
            fatura::FecharReabrir(id, QStringLiteral("F"), [](const QString &) { return false; });
    }
    // The number of ids is the total for the run, since there is a single iteration.
    state.counters["invoices/s"] = benchmark::Counter(double(ids.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CloseBatch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageCallOnly(benchmark::State &state)
{
    const QList<double> ids = batch().package;
    for (auto _ : state) {
        for (double id : ids) {
            state.PauseTiming();
            // Reading the invoice supplies the arguments of the call but is kept out of the
            // measured time.
            const fatura::Fatura f = fatura::LeFatura(id);
            state.ResumeTiming();
            // Opened with the timer running again, so starting and committing the transaction
            // count towards the package's share.
            fatura::Transacao t;
            fatura::ChamaFecharReabrir(QStringLiteral("F"), 0, f.vencimento, f.codigoInstrucao, f.id);
            t.commit();
        }
    }
    state.counters["invoices/s"] = benchmark::Counter(double(ids.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PackageCallOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Placed after Initialize, which ends the program itself for a request such as --help, so the
    // long preparation is not run for nothing.
    batch();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
