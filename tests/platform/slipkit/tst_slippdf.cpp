// The slip as PDF: text a person and a bank read, and a bar code a scanner reads back.
#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/slippdfwriter.h"
#include "platform/slipkit/tituloproperties.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace korva::slipkit;

namespace {

QString buildDir(const QString &sub)
{
    const QString dir = qEnvironmentVariable("KORVA_BUILD_DIR", QDir::tempPath()) + QLatin1Char('/') + sub;
    QDir().mkpath(dir);
    return dir;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A complete slip of the kind the module issues: a company billing a customer for freight.
TgbTitulo bradescoSlip()
{
    TgbTitulo t;
    setTituloProperties(t, QJsonObject{
                               {"Cedente.ContaBancaria.Banco.Codigo", "237"},
                               {"Cedente.ContaBancaria.CodigoAgencia", "0352"},
                               {"Cedente.ContaBancaria.NumeroConta", "0087654"},
                               {"Carteira", "09"},
                               {"NossoNumero", "00000012345"},
                               {"NumeroDocumento", "FAT-2025-0042"},
                               {"ValorDocumento", "250.00"},
                               {"DataVencimento", "2025-06-15"},
                               {"DataDocumento", "2025-05-30"},
                               {"DataProcessamento", "2025-05-30"},
                               {"EspecieDocumento", "edDuplicataMercantil"},
                               {"Cedente.Nome", "Transportadora Andorinha Ltda"},
                               {"Cedente.TipoInscricao", "tiPessoaJuridica"},
                               {"Cedente.NumeroCPFCGC", "011222333000181"},
                               {"Cedente.EnderecoCedente", "Rua das Palmeiras, 100 - Centro - Curitiba/PR"},
                               {"Sacado.Nome", "Comércio de Grãos Boa Safra S.A."},
                               {"Sacado.TipoInscricao", "tiPessoaJuridica"},
                               {"Sacado.NumeroCPFCGC", "045678901000195"},
                               {"Sacado.Endereco.Rua", "Avenida Brasil 2500"},
                               {"Sacado.Endereco.Bairro", "Jardim América"},
                               {"Sacado.Endereco.Cidade", "Londrina"},
                               {"Sacado.Endereco.Estado", "PR"},
                               {"Sacado.Endereco.CEP", "86010000"},
                           });
    t.Instrucoes = {QStringLiteral("  "),
                    QStringLiteral("Após o vencimento cobrar multa de 2,00% e mora de R$ 0,17 ao dia. Não receber após "
                                   "30 dias do vencimento. Sujeito a protesto após 05 dias corridos do vencimento."),
                    QStringLiteral("***Ordem de pagamento nao quita o boleto***")};
    return t;
}

TgbTitulo caixaSlip()
{
    TgbTitulo t = bradescoSlip();
    setTituloProperties(t, QJsonObject{{"Cedente.ContaBancaria.Banco.Codigo", "104"},
                                       {"Cedente.CodigoCedente", "654321"},
                                       {"NossoNumero", "14000000000012345"},
                                       {"Carteira", ""},
                                       {"ValorDocumento", "300.00"},
                                       {"DataVencimento", "2025-03-31"},
                                       {"ImprimeComprovanteEntrega", "aSim"},
                                       {"Cedente.LinhaDigitavelRecibPagador", "1"}});
    return t;
}

// Renders page `page` of the PDF at 300 dpi and returns what zbarimg reads from it.
QString decodePage(const QString &pdf, int page)
{
    const QString prefix = pdf.chopped(4) + QStringLiteral("_p") + QString::number(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                     QStringLiteral("-gray"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return run(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), prefix + QStringLiteral(".png")})
        .trimmed();
}

} // namespace

class TestSlipPdf : public QObject
{
    Q_OBJECT
private slots:
    void gerarPdfWritesReadableSlip();
    void batchHasOnePagePerSlip();
    void instructionsAreLaidOutInTheBox();
    void unencodableSlipLeavesNoPage();
};

void TestSlipPdf::gerarPdfWritesReadableSlip()
{
    const TgbTitulo t = bradescoSlip();
    QString caminho;
    QStringList linhas;
    const QString path = t.GerarPDF(QStringLiteral("X"), QStringLiteral("M"), caminho, linhas);
    QCOMPARE(caminho, path);
    QVERIFY(path.startsWith(QDir::tempPath()));
    QVERIFY(QFileInfo::exists(path));
    const QString pdf = buildDir(QStringLiteral("reports")) + QStringLiteral("/slip_237.pdf");
    QFile::remove(pdf);
    QVERIFY(QFile::copy(path, pdf));
    QFile::remove(path);

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const SlipCode code = encodeSlip(t);
    QVERIFY2(text.contains(code.linhaDigitavel), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Comércio de Grãos Boa Safra S.A.")));
    QVERIFY(text.contains(QStringLiteral("45.678.901/0001-95")));
    for (const char *caption : {"Local de Pagamento", "Ficha de Compensação", "Recibo do Pagador", "Nosso Número",
                                "09/00000012345-8", "237-2", "Autenticação Mecânica", "Sacador/Avalista"})
        QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
    QCOMPARE(decodePage(pdf, 1), code.barcode);
    // A copy to look at.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"), pdf,
         buildDir(QStringLiteral("screenshots")) + QStringLiteral("/slip_237")});
}

void TestSlipPdf::batchHasOnePagePerSlip()
{
    const QString pdf = buildDir(QStringLiteral("reports")) + QStringLiteral("/slips_batch.pdf");
    const QList<TgbTitulo> slips = {bradescoSlip(), caixaSlip()};
    {
        SlipPdfWriter writer(pdf);
        for (const TgbTitulo &t : slips)
            writer.addSlip(t);
        writer.finish();
        QCOMPARE(writer.pageCount(), 2);
    }
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    for (int i = 0; i < slips.size(); ++i)
        QCOMPARE(decodePage(pdf, i + 1), encodeSlip(slips.at(i)).barcode);
    const QString page2 =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    QVERIFY(page2.contains(QStringLiteral("Comprovante de Entrega")));
    // The receipt shows the line too when the account asks for it: twice on the page.
    QCOMPARE(page2.count(encodeSlip(slips.at(1)).linhaDigitavel), 2);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QStringLiteral("2"), pdf,
         buildDir(QStringLiteral("screenshots")) + QStringLiteral("/slip_104_comprovante")});
}

void TestSlipPdf::instructionsAreLaidOutInTheBox()
{
    TgbTitulo t = bradescoSlip();
    QString caminho;
    QStringList linhas;
    t.GerarPDF(QStringLiteral("X"), QStringLiteral("T"), caminho, linhas);
    QFile::remove(caminho);
    // The blank entry stays an empty line; the long sentence wraps at word boundaries without losing words.
    QVERIFY(linhas.size() >= 4);
    QCOMPARE(linhas.first(), QString());
    QCOMPARE(linhas.last(), t.Instrucoes.last());
    QCOMPARE(linhas.mid(1, linhas.size() - 2).join(QLatin1Char(' ')), t.Instrucoes.at(1));
    // More entries than the box holds: the box keeps its ten lines.
    t.Instrucoes = QStringList(20, QStringLiteral("Linha"));
    t.GerarPDF(QStringLiteral("X"), QStringLiteral("T"), caminho, linhas);
    QFile::remove(caminho);
    QCOMPARE(linhas.size(), 10);
}

void TestSlipPdf::unencodableSlipLeavesNoPage()
{
    const QString pdf = buildDir(QStringLiteral("reports")) + QStringLiteral("/slips_refused.pdf");
    SlipPdfWriter writer(pdf);
    writer.addSlip(bradescoSlip());
    TgbTitulo bad = bradescoSlip();
    bad.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("453");
    QVERIFY_THROWS_EXCEPTION(SlipError, writer.addSlip(bad));
    writer.finish();
    QCOMPARE(writer.pageCount(), 1);
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

QTEST_MAIN(TestSlipPdf)
#include "tst_slippdf.moc"
