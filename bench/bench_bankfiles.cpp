// Bank files: reading a 100 000-record return, a remittance of 10 000 registrations, and a return of 10 000
// liquidations applied, on a database file.
#include "platform/cnab/layout.h"
#include "platform/cnab/record.h"
#include "platform/cnab/returnfile.h"
#include "platform/collection/remittance.h"
#include "platform/collection/returnimport.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "platform/slipkit/bankrules.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Builds Bradesco return files in memory and measures two things: parsing alone, and a full cycle
// in which titles are registered and then settled. For the cycle, prepare makes a database with
// kTitles titles, writeRemittance sends their registrations, and importReturn applies a return for
// the same titles. The two sides must agree by hand: nosso números run from 1 to kTitles in both,
// and the amount is 123.45 in the titles and 12345 cents in the return. The QCoreApplication in
// main must exist before prepare runs, because its directory path locates the program that creates
// the demo.
constexpr int kRead = 100000;
constexpr int kTitles = 10000;

// A Bradesco CNAB 400 return of `n` liquidations of the nosso números first, first + 1, ...
QByteArray bradescoReturn(int n, qint64 first, qint64 cents)
{
    const korva::cnab::Layout &l = *korva::cnab::findLayout(QStringLiteral("237"), 400);
    QList<QByteArray> recs;
    // The header is laid out by hand over 400 spaces. Each replace swaps a piece for one of equal
    // length at a 0-based offset, so the record keeps its 400 bytes.
    QByteArray head(400, ' ');
    head.replace(0, 11, "02RETORNO01");
    head.replace(76, 3, "237");
    head.replace(394, 6, "000001");
    recs << head;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < n; ++i) {
        korva::cnab::RecordWriter d(l, QStringLiteral("return-detail"));
        d.set(QStringLiteral("nosso_numero"), first + i).set(QStringLiteral("movement"), 6);
        d.set(QStringLiteral("occurrence_date"), today).set(QStringLiteral("credit_date"), today);
        d.set(QStringLiteral("due_date"), today.addDays(20)).set(QStringLiteral("face_value"), cents);
        // The header is record 1, so detail i carries i + 2. With n = 3 the details are numbered
        // 2, 3 and 4, and the trailer gets n + 2 = 5.
        d.set(QStringLiteral("paid_value"), cents).set(QStringLiteral("sequence"), i + 2);
        recs << d.bytes();
    }
    korva::cnab::RecordWriter t(l, QStringLiteral("return-trailer"));
    t.set(QStringLiteral("bank"), 237).set(QStringLiteral("simple_count"), n).set(QStringLiteral("sequence"), n + 2);
    recs << t.bytes();
    return korva::cnab::joinRecords(recs);
}

void BM_ReturnRead(benchmark::State &state)
{
    // The bytes are built once before the loop, so the measured time is that of readReturn alone.
    const QByteArray bytes = bradescoReturn(kRead, 1, 12345);
    for (auto _ : state) {
        const auto f = korva::cnab::readReturn(bytes);
        benchmark::DoNotOptimize(f.items.size());
    }
    // kIsRate divides the total by the elapsed time, which is wall time here because of
    // UseRealTime.
    state.counters["records_per_s"] =
        benchmark::Counter(double(kRead) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReturnRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// A demo database with kTitles Bradesco titles on account 5 whose slips are out (their digitable lines are the
// kit's for nosso números 1..kTitles), each with its pending registration.
QString prepare(const QString &folder)
{
    const QString file = folder + QStringLiteral("/bank.db");
    // execute blocks until the child process ends, so the child is done with the file before it is
    // opened below.
    QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/faturacte"),
                      {QStringLiteral("init-db"), QStringLiteral("--demo"), file});
    korva::erp::registerRoutines();
    korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(file);
    // The lowest billing title of the demo is the template row from which the inserts below take
    // their customer code.
    const double base = c->exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER WHERE ORIGEM = 'FAT'")
                            .rows[0][0]
                            .toDouble();
    // The highest number over titles of every origin, so that ++seq yields numbers not yet taken.
    double seq = c->exec("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER").rows[0][0].toDouble();
    c->startTransaction();
    // These slip fields must match the columns inserted below (bank 237, 123.45, due in 20 days),
    // since the digitable line is computed from them.
    korva::slipkit::TgbTitulo t;
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("237");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("2271");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("0098231");
    t.Carteira = QStringLiteral("09");
    t.ValorDocumento = 123.45;
    t.DataVencimento = QDateTime(QDate::currentDate().addDays(20), QTime());
    for (int i = 1; i <= kTitles; ++i) {
        t.NossoNumero = QString::number(i);
        const QString line = korva::slipkit::encodeSlip(t).linhaDigitavel;
        c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_EMISSAO, "
                "DATA_VENCIMENTO, CODIGO_EMPRESA, CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
                "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, LINHA_DIGITAVEL_BOLETO, ORIGEM) "
                "SELECT :s, 'B' || :s, 123.45, TRUNC(SYSDATE), TRUNC(SYSDATE) + 20, 2, CODIGO_CLIENTE, 3, 237, 5, :nn, "
                ":linha, 'FAT' FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :base",
                {++seq, i, line, base});
        // seq was already advanced by the insert above, so this instruction belongs to the title
        // just written.
        c->exec("INSERT INTO KORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
                "CODIGO_INSTRUCAO_COBRANCA, DATA_CRIACAO) VALUES (KORVA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :s, 1, SYSDATE)",
                {seq});
    }
    c->commit();
    korva::db::Session::defaultSession().closeConnection(c);
    return file;
}

void BM_RemittanceThenReturn(benchmark::State &state)
{
    QTemporaryDir dir;
    // Temporary files that follow TMPDIR land in the same folder and disappear with it.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    double remittanceS = 0, returnS = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs titles that are neither registered nor settled, so the database is made
        // anew with the timer stopped.
        QFile::remove(dir.filePath(QStringLiteral("bank.db")));
        const QString file = prepare(dir.path());
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(file);
        const QByteArray ret = bradescoReturn(kTitles, 1, 12345);
        state.ResumeTiming();
        // The benchmark's own timer covers both steps together; this clock splits them.
        QElapsedTimer clock;
        clock.start();
        const auto r = korva::collection::writeRemittance(*c, 5, 400, dir.filePath(QStringLiteral("r.rem")));
        remittanceS += clock.nsecsElapsed() / 1e9;
        clock.restart();
        const auto applied = korva::collection::importReturn(*c, ret, QStringLiteral("r.ret"), false);
        returnS += clock.nsecsElapsed() / 1e9;
        // More instructions than kTitles are accepted, but the return names exactly kTitles
        // titles, so settled has to match that number.
        if (r.instructions < kTitles || applied.settled != kTitles)
            state.SkipWithError("not every title went through");
        state.PauseTiming();
        korva::db::Session::defaultSession().closeConnection(c);
        state.ResumeTiming();
    }
    state.counters["remittance_s"] = remittanceS / double(state.iterations());
    // Divides by the import time alone; the remittance has its own counter.
    state.counters["liquidations_per_s"] = double(kTitles) * double(state.iterations()) / returnS;
}
// One iteration, because each one has to build a whole database first.
BENCHMARK(BM_RemittanceThenReturn)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
