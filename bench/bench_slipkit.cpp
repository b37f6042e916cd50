// Slip PDF throughput: 1000 slips into one PDF, as a batch run issues them (goal: 2000 slips/s, 10 KB a slip);
// and 1000 stored one-slip files joined into one batch file, as a reprint prints them.
#include "platform/slipkit/slippdfwriter.h"
#include "platform/slipkit/tituloproperties.h"
#include "platform/system/pdfmerge.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korva::slipkit;

namespace {

// Builds slip i of the batch. Bank, amounts, dates and address are the same for all; the fields
// set after the JSON vary with i, so the slips differ in text. For i = 7: NossoNumero "100007",
// document "FAT-7", payer "Cliente 7 Comércio de Grãos S.A.".
TgbTitulo sampleSlip(int i)
{
    TgbTitulo t;
    setTituloProperties(t, QJsonObject{{"Cedente.ContaBancaria.Banco.Codigo", "237"},
                                       {"Cedente.ContaBancaria.CodigoAgencia", "0352"},
                                       {"Cedente.ContaBancaria.NumeroConta", "0087654"},
                                       {"Carteira", "09"},
                                       {"ValorDocumento", "1250.37"},
                                       {"DataVencimento", "2025-06-15"},
                                       {"DataDocumento", "2025-05-30"},
                                       {"DataProcessamento", "2025-05-30"},
                                       {"EspecieDocumento", "edDuplicataMercantil"},
                                       {"Cedente.Nome", "Transportadora Andorinha Ltda"},
                                       {"Cedente.TipoInscricao", "tiPessoaJuridica"},
                                       {"Cedente.NumeroCPFCGC", "011222333000181"},
                                       {"Sacado.TipoInscricao", "tiPessoaJuridica"},
                                       {"Sacado.NumeroCPFCGC", "045678901000195"},
                                       {"Sacado.Endereco.Rua", "Avenida Brasil 2500"},
                                       {"Sacado.Endereco.Bairro", "Jardim América"},
                                       {"Sacado.Endereco.Cidade", "Londrina"},
                                       {"Sacado.Endereco.Estado", "PR"},
                                       {"Sacado.Endereco.CEP", "86010000"}});
    // The base of 100000 keeps the number six digits long for a whole run of 1000: 100000 to
    // 100999.
    t.NossoNumero = QString::number(100000 + i);
    t.NumeroDocumento = QStringLiteral("FAT-%1").arg(i);
    t.Sacado.Nome = QStringLiteral("Cliente %1 Comércio de Grãos S.A.").arg(i);
    t.Instrucoes = {QStringLiteral("Após o vencimento cobrar multa de 2,00% e mora de R$ 0,42 ao dia."),
                    QStringLiteral("Sujeito a protesto após 05 dias do vencimento."),
                    QStringLiteral("***Ordem de pagamento nao quita o boleto***")};
    return t;
}

void BM_ThousandSlipsIntoOnePdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    // The slips are built before the timed loop, so the figures cover the writing alone and not
    // the property parsing in sampleSlip.
    std::vector<TgbTitulo> slips;
    for (int i = 0; i < count; ++i)
        slips.push_back(sampleSlip(i));
    const QString path = QDir::temp().filePath(QStringLiteral("bench_slipkit.pdf"));
    for (auto _ : state) {
        // A new writer for each iteration, so creating and finishing the file count in the time,
        // spread over all its slips.
        SlipPdfWriter writer(path);
        for (const TgbTitulo &t : slips)
            writer.addSlip(t);
        writer.finish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    // kIsRate divides the total by the elapsed time, which is wall time because of UseRealTime.
    // Three iterations of 1000 slips in 1.5 s give 2000 slips/s.
    state.counters["slips/s"] = benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate);
    // A plain value, not a rate: the size of the file left by the last iteration over its slips,
    // so it must be read before the file is removed. 10,000,000 bytes for 1000 slips show as
    // 10,000.
    state.counters["bytes/slip"] = double(QFileInfo(path).size()) / count;
    QFile::remove(path);
}
BENCHMARK(BM_ThousandSlipsIntoOnePdf)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batch of a reprint: every slip rendered alone (as the run stores it), then the files joined.
void BM_JoinStoredSlips(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Removes itself and the files in it when the function returns, so nothing is deleted by hand
    // here; it has to outlive the timed loop, which reads from it.
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // The list keeps the order of the slips, and the same list goes to every merge.
        files << dir.filePath(QStringLiteral("slip%1.pdf").arg(i));
        SlipPdfWriter writer(files.last(), true);
        writer.addSlip(sampleSlip(i));
        writer.finish();
    }
    // The output lies beside the inputs but is not in the list, so no iteration merges an earlier
    // batch.
    const QString path = dir.filePath(QStringLiteral("batch.pdf"));
    for (auto _ : state)
        korva::sys::mergePdf(files, path);
    state.counters["slips/s"] = benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate);
    state.counters["bytes/slip"] = double(QFileInfo(path).size()) / count;
}
BENCHMARK(BM_JoinStoredSlips)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the slip PDF needs no fonts from the system
    // Takes the benchmark flags it knows out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
