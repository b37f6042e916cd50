// The slip run on a database file: 1000 titles, each drawing its nosso número, filling, rendering, storing
// and queuing the e-mail in its own transaction; beside it the kit's render-only rate of the same slips. The
// same run writing the batch file of `issue-slips --out`, and the reprint of the stored slips into one.
#include "module/dbroutines/U_ClausulaIn.h"
#include "module/host/U_Datamodule_Library.h"
#include "module/slips/U_GeracaoBoleto.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "platform/system/pdfmerge.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kTitulos = 1000;

// A demo database file with kTitulos open Bradesco and Banco do Brasil titles; returns their sequences.
QList<double> preparaBase(const QString &arquivo)
{
    QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/faturacte"),
                      {QStringLiteral("init-db"), QStringLiteral("--demo"), arquivo});
    korva::erp::registerRoutines();
    korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(arquivo);
    QList<double> bases;
    for (const QVariantList &r : c->exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                         "CODIGO_BANCO IN (1, 237) AND NUMERO_TITULO_BANCO IS NULL AND DATA_BAIXA IS NULL "
                                         "GROUP BY CODIGO_BANCO").rows)
        bases << r[0].toDouble();
    double seq = c->exec("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER").rows[0][0].toDouble();
    QList<double> titulos;
    for (int i = 0; i < kTitulos; ++i) {
        c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_EMISSAO, "
                "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, "
                "ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, SITUACAO_APROVACAO) "
                "SELECT :novo, NUMERO_TITULO || '-' || :i, VALOR + :i, DATA_EMISSAO, DATA_VENCIMENTO, "
                "DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, "
                "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, 'A' FROM KORVA_FIN.TITULO_RECEBER "
                "WHERE SEQUENCIAL_TITULO_RECEBER = :base",
                {++seq, i, bases.at(i % bases.size())});
        titulos << seq;
    }
    korva::db::Session::defaultSession().closeConnection(c);
    return titulos;
}

enum Modo { SemArquivo, ComArquivo, Reimpressao };

// The run as `faturacte issue-slips` makes it: `--out` joins the run's slips into one batch file.
bool executa(const QString &saida, korva::slipkit::TgbTitulo *ultimo = nullptr)
{
    boleto::Ambiente ambiente;
    if (!saida.isEmpty())
        ambiente.imprime = [&saida](const QStringList &arquivos) {
            korva::sys::mergePdf(arquivos, saida);
            return true;
        };
    boleto::GeracaoBoleto run({QString(), QStringLiteral("METODO_C"), QStringLiteral("METODO_A")}, ambiente);
    boleto::ParametrosGeracao p;
    p.dataBase = QDateTime(QDate::currentDate(), QTime());
    p.regerar = false;
    run.GerarBoleto(p);
    if (ultimo)
        *ultimo = run.gbBoleto;
    return run.boletos().size() == kTitulos;
}

// Mode SemArquivo: a first run (draw, fill, render, store, queue, commit per title) without a batch file, and
// the kit's render-only rate of the same slips; ComArquivo: the same run with the batch file; Reimpressao: a
// second run over the same titles (every slip stored), with the batch file.
void BM_SlipRun(benchmark::State &state)
{
    const auto modo = Modo(state.range(0));
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString lote = modo == SemArquivo ? QString() : dir.filePath(QStringLiteral("lote.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString arquivo = dir.filePath(QStringLiteral("run.db"));
        QFile::remove(arquivo);
        const QList<double> titulos = preparaBase(arquivo);
        korva::db::Database db;
        db.setDatabaseName(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("SERVER NAME=") + arquivo, QStringLiteral("USER NAME=KORVA")});
        db.afterConnect = TDataModule_Library::Database1AfterConnect;
        db.open();
        LimpaClausulaIn(10);
        for (double t : titulos)
            InsereClausulaIn(10, t);
        if (modo == Reimpressao && !executa(QString()))
            state.SkipWithError("not every title got its slip");
        state.ResumeTiming();
        korva::slipkit::TgbTitulo slip;
        if (!executa(lote, &slip))
            state.SkipWithError("not every title got its slip");
        state.PauseTiming();
        if (!lote.isEmpty())
            state.counters["batch_bytes_per_slip"] = double(QFileInfo(lote).size()) / kTitulos;
        if (modo == SemArquivo) {
            // the kit alone on the same slips: fill once, render each
            QElapsedTimer relogio;
            relogio.start();
            for (int i = 0; i < kTitulos; ++i) {
                slip.NossoNumero = QString::number(237000 + i);
                QString caminho;
                QStringList linhas;
                slip.GerarPDF(QStringLiteral("K"), QStringLiteral("M"), caminho, linhas);
            }
            state.counters["kit_render_only_per_s"] = kTitulos / (relogio.nsecsElapsed() / 1e9);
        }
        state.ResumeTiming();
    }
    state.counters["titles_per_s"] = benchmark::Counter(double(kTitulos) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlipRun)->ArgName("mode")->Arg(SemArquivo)->Arg(ComArquivo)->Arg(Reimpressao)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
