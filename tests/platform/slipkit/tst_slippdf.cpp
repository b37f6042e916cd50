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

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>

using namespace korva::slipkit;

namespace {

// Writes bank slips to PDF files and judges them with outside programs: pdftotext for the words,
// pdftoppm and zbarimg for the bar code, pdfinfo for the page count. The helpers come first: two
// sample slips, one built on the other, a runner for the programs, and a structure check that
// walks pages and forms through qpdf. The test slots render the slips through GerarPDF or
// SlipPdfWriter and compare what comes back with encodeSlip or with the text put in. Files go into
// subfolders of KORVA_BUILD_DIR, or of the temporary folder when that is unset.
QString buildDir(const QString &sub)
{
    const QString dir = qEnvironmentVariable("KORVA_BUILD_DIR", QDir::tempPath()) + QLatin1Char('/') + sub;
    QDir().mkpath(dir);
    return dir;
}

// Returns what the program wrote to standard output, read as UTF-8. A program that cannot be
// started or runs longer than a minute gives an empty string, and the exit code is not looked at,
// so callers notice a failure only by comparing the output.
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
    // The keys are dotted paths into the slip and the values are all strings, amounts and dates
    // included. The tests rely on several of them literally: 250.00 is searched as "250,00", and
    // the customer's 045678901000195 appears as 45.678.901/0001-95, without its leading zero.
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
    // The order matters to instructionsAreLaidOutInTheBox: a blank entry first, then one too long
    // for a single line, then a short one that must come out unchanged as the last line.
    t.Instrucoes = {QStringLiteral("  "),
                    QStringLiteral("Após o vencimento cobrar multa de 2,00% e mora de R$ 0,17 ao dia. Não receber após "
                                   "30 dias do vencimento. Sujeito a protesto após 05 dias corridos do vencimento."),
                    QStringLiteral("***Ordem de pagamento nao quita o boleto***")};
    return t;
}

// Starts from the slip above and overrides only what differs for bank 104, so a change to the
// shared parties or instructions there shows up here too.
TgbTitulo caixaSlip()
{
    TgbTitulo t = bradescoSlip();
    // The last two settings give this slip its own layout: a delivery receipt, and the digit line
    // repeated on the payer's part. The batch test looks for both on page 2.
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
    // Cuts ".pdf" off and adds the page, so page 2 of slips_batch.pdf becomes slips_batch_p2. With
    // -singlefile pdftoppm adds just ".png" to that, which keeps the name predictable for zbarimg.
    const QString prefix = pdf.chopped(4) + QStringLiteral("_p") + QString::number(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                     QStringLiteral("-gray"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    // With --raw zbarimg prints the bare data without the name of the code type, and trimming
    // removes the line end, so the result can be compared directly with SlipCode::barcode.
    return run(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), prefix + QStringLiteral(".png")})
        .trimmed();
}

// Reads a content stream the way a viewer does: every operator must be one the slip writer uses, with its
// operand count, and every font and form it names must be in `resources`.
class ContentChecker : public QPDFObjectHandle::ParserCallbacks
{
public:
    // Problems are appended to the caller's list through a reference, so that list must outlive
    // the checker. One list collects the findings of many streams.
    ContentChecker(QPDFObjectHandle resources, QStringList &problems) : m_resources(resources), m_problems(problems) {}
    // Resource names, not objects: a form drawn twice under one name counts once. checkPdf
    // resolves the names after parsing.
    std::set<std::string> formsDrawn;

    void handleObject(QPDFObjectHandle obj) override
    {
        // In a content stream the operands come before their operator, so they are collected until
        // the operator arrives.
        if (!obj.isOperator()) {
            m_operands.push_back(obj);
            return;
        }
        // A new operator in the slip writer must be added here, or the structure test reports it.
        // An array counts as one operand, which is why "d" has two: the dash array and the phase.
        static const std::map<std::string, std::size_t> arity = {{"m", 2},  {"l", 2},  {"S", 0},  {"re", 4}, {"f", 0},
                                                                 {"w", 1},  {"J", 1},  {"j", 1},  {"d", 2},  {"BT", 0},
                                                                 {"ET", 0}, {"Tf", 2}, {"Tm", 6}, {"Tj", 1}, {"Do", 1}};
        const std::string op = obj.getOperatorValue();
        const auto known = arity.find(op);
        // The count is checked before the operands are used, so the branches below can call
        // front() knowing that Tf has two operands and Do has one.
        if (known == arity.end() || known->second != m_operands.size())
            m_problems << QStringLiteral("operator %1 with %2 operands")
                              .arg(QString::fromStdString(op))
                              .arg(m_operands.size());
        else if (op == "Tf")
            requireResource("/Font", m_operands.front());
        else if (op == "Do") {
            requireResource("/XObject", m_operands.front());
            formsDrawn.insert(m_operands.front().getName());
        }
        // Cleared after a faulty operator as well, so that one mistake does not distort the count
        // of the next operator.
        m_operands.clear();
    }
    void handleEOF() override
    {
        if (!m_operands.empty())
            m_problems << QStringLiteral("operands left at the end of a stream");
    }

private:
    // The kind is the resource category, "/Font" or "/XObject". The message uses unparse() because
    // it can also print an operand that is not a name.
    void requireResource(const char *kind, QPDFObjectHandle name)
    {
        if (!name.isName() || !m_resources.getKey(kind).hasKey(name.getName()))
            m_problems << QStringLiteral("%1 %2 not in the resources")
                              .arg(QLatin1String(kind), QString::fromStdString(name.unparse()));
    }

    QPDFObjectHandle m_resources;
    QStringList &m_problems;
    std::vector<QPDFObjectHandle> m_operands;
};

struct PdfCheck
{
    int pages = 0;
    // Identified by object number, so a form shared by several pages is one entry, while a copy
    // written again for each page would add more.
    std::set<QPDFObjGen> forms; // the form objects the pages draw
    QStringList problems;
};

// What `qpdf --check` looks at: the cross-reference table and trailer (qpdf warns when it has to rebuild them),
// every stream's data, and the content of every page and form.
PdfCheck checkPdf(const QString &path)
{
    PdfCheck check;
    QPDF pdf;
    // This only keeps the warnings off the error output; qpdf still collects them, and they are
    // fetched at the end.
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(QFile::encodeName(path).constData());
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            ++check.pages;
            // getAttribute also finds resources that a page inherits from its parent in the page
            // tree. The false asks for the dictionary as it is, without a private copy for this
            // page.
            QPDFObjectHandle resources = page.getAttribute("/Resources", false);
            ContentChecker content(resources, check.problems);
            page.parseContents(&content);
            // Each page must draw exactly one form, the fixed part of its layout; everything that
            // varies stays in the page's own content.
            if (content.formsDrawn.size() != 1)
                check.problems
                    << QStringLiteral("page %1 draws %2 forms").arg(check.pages).arg(content.formsDrawn.size());
            for (const std::string &name : content.formsDrawn) {
                QPDFObjectHandle form = resources.getKey("/XObject").getKey(name);
                if (!form.isStream() || form.getDict().getKey("/Subtype").unparse() != "/Form") {
                    check.problems << QStringLiteral("%1 is not a form").arg(QString::fromStdString(name));
                    continue;
                }
                // insert() reports true only for a form not seen before, so a shared form is
                // parsed once and its problems are listed once. It is checked against its own
                // resources, not those of the page.
                if (check.forms.insert(form.getObjGen()).second) {
                    ContentChecker formContent(form.getDict().getKey("/Resources"), check.problems);
                    form.parseAsContents(&formContent);
                }
            }
        }
    } catch (const std::exception &e) {
        // An exception ends the walk, but the pages and problems gathered so far are kept and the
        // cause joins them.
        check.problems << QString::fromLocal8Bit(e.what());
    }
    for (const QPDFExc &w : pdf.getWarnings())
        check.problems << QString::fromStdString(w.what());
    return check;
}

// Extra arguments go before the file name, and "-" sends the text to standard output. finish() has
// to run first, since pdftotext reads the file while the writer still exists.
QString renderToText(const TgbTitulo &t, const QString &name, const QStringList &args = {})
{
    const QString pdf = buildDir(QStringLiteral("reports")) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    SlipPdfWriter writer(pdf);
    writer.addSlip(t);
    writer.finish();
    return run(QStringLiteral("pdftotext"), args + QStringList{pdf, QStringLiteral("-")});
}

} // namespace

class TestSlipPdf : public QObject
{
    Q_OBJECT
private slots:
    void gerarPdfWritesReadableSlip();
    void batchHasOnePagePerSlip();
    void fileStructureIsSound();
    void textKeepsItsCharacters_data();
    void textKeepsItsCharacters();
    void valuesEndAtTheBoxEdge();
    void instructionsAreLaidOutInTheBox();
    void unencodableSlipLeavesNoPage();
    void unwritablePathIsRefused();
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
    // The old copy is removed first because QFile::copy refuses to overwrite, which would fail
    // every run after the first. The file that GerarPDF left in the temporary folder is then
    // deleted.
    const QString pdf = buildDir(QStringLiteral("reports")) + QStringLiteral("/slip_237.pdf");
    QFile::remove(pdf);
    QVERIFY(QFile::copy(path, pdf));
    QFile::remove(path);

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The expected line and bar code come from the encoder, so this test shows that the PDF
    // carries them faithfully, not that the encoding itself is right.
    const SlipCode code = encodeSlip(t);
    QVERIFY2(text.contains(code.linhaDigitavel), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Comércio de Grãos Boa Safra S.A.")));
    QVERIFY(text.contains(QStringLiteral("45.678.901/0001-95")));
    for (const char *caption : {"Local de Pagamento", "Ficha de Compensação", "Recibo do Pagador", "Nosso Número",
                                "09/00000012345-8", "237-2", "Autenticação Mecânica", "Sacador/Avalista"})
        QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
    // The strictest check on the page: the bars must have widths and quiet zones that a reader
    // accepts, besides standing for the right digits.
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
    // The list counts from 0 and PDF pages from 1, so slip 0 is read from page 1. This also proves
    // that the pages keep the order of the addSlip calls.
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

void TestSlipPdf::fileStructureIsSound()
{
    // Both layouts, the first one again after the second: each layout's fixed form is written once and shared.
    const QString pdf = buildDir(QStringLiteral("reports")) + QStringLiteral("/slips_structure.pdf");
    const QList<TgbTitulo> slips = {bradescoSlip(), caixaSlip(), bradescoSlip(), caixaSlip()};
    {
        SlipPdfWriter writer(pdf);
        for (const TgbTitulo &t : slips)
            writer.addSlip(t);
    } // the destructor completes the file
    const PdfCheck check = checkPdf(pdf);
    QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(QLatin1Char('\n'))));
    QCOMPARE(check.pages, 4);
    // Four pages but two layouts: a third form would mean that a layout was written again when it
    // came back on page 3 or 4.
    QCOMPARE(check.forms.size(), std::size_t(2));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("Title:           Boleto")));
    // Page 3 is the first that reuses a form after another layout came between, so its own bar
    // code must still be drawn over the shared part.
    QCOMPARE(decodePage(pdf, 3), encodeSlip(slips.at(2)).barcode);
}

void TestSlipPdf::textKeepsItsCharacters_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("shown");
    QTest::newRow("accents") << QStringLiteral("Ação Çedilha Índio Ômega Ürban Ñandu Lda")
                             << QStringLiteral("Ação Çedilha Índio Ômega Ürban Ñandu Lda");
    // Parentheses and the backslash are special inside a PDF string. The closing one at the end
    // has no partner and would cut the text short if it were not escaped.
    QTest::newRow("string delimiters") << QStringLiteral("Souza (Filial 2) \\ Cia)")
                                       << QStringLiteral("Souza (Filial 2) \\ Cia)");
    // These characters sit in the range 0x80 to 0x9F of Windows-1252, where Latin-1 has only
    // control codes.
    QTest::newRow("windows-1252 extras") << QStringLiteral("Grãos – “Boa” Safra € Š")
                                         << QStringLiteral("Grãos – “Boa” Safra € Š");
    // Each character without a code becomes one question mark, while its neighbours, such as the
    // ó, stay.
    QTest::newRow("outside the encoding") << QStringLiteral("Łódź → Ltda") << QStringLiteral("?ód? ? Ltda");
}

void TestSlipPdf::textKeepsItsCharacters()
{
    QFETCH(QString, nome);
    QFETCH(QString, shown);
    TgbTitulo t = bradescoSlip();
    t.Sacado.Nome = nome;
    const QString text = renderToText(t, QStringLiteral("slip_text"));
    // Including the tax number that follows the name proves that the text after a difficult
    // character survives as well.
    QVERIFY2(text.contains(shown + QStringLiteral(" - CNPJ: 45.678.901/0001-95")), qPrintable(text));
}

void TestSlipPdf::valuesEndAtTheBoxEdge()
{
    // Right-aligned texts are placed with our own copy of the font widths; the viewer measures with its own.
    // Both must agree, or values would stick out of their boxes.
    const TgbTitulo t = bradescoSlip();
    const QString html = renderToText(t, QStringLiteral("slip_bbox"), {QStringLiteral("-bbox")});
    // Collects the xMax of every word that matches exactly, in points, from the word boxes that
    // pdftotext -bbox writes as HTML.
    const auto rightEdges = [&](const QString &word) {
        QList<double> edges;
        const QRegularExpression re(
            QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(word)));
        for (auto it = re.globalMatch(html); it.hasNext();)
            edges << it.next().captured(1).toDouble();
        return edges;
    };
    // Points per millimetre, about 2.835. The amounts should end at 198.8 mm, or 563.5 points, and
    // the tolerance of 0.3 points is about a tenth of a millimetre.
    const double mm = 72 / 25.4;
    const QList<double> amounts = rightEdges(QStringLiteral("250,00")); // receipt and ficha, 1.2 mm inside
    QCOMPARE(amounts.size(), 2);
    for (const double x : amounts)
        QVERIFY2(qAbs(x - 198.8 * mm) < 0.3, qPrintable(QString::number(x)));
    // "Recibo do Pagador" is bold and ends at the right margin; the captions "Pagador" lie further left.
    const QList<double> pagador = rightEdges(QStringLiteral("Pagador"));
    // Must come before max_element, whose result may not be dereferenced for an empty list.
    QVERIFY(!pagador.isEmpty());
    const double rightmost = *std::max_element(pagador.begin(), pagador.end());
    QVERIFY2(qAbs(rightmost - 200 * mm) < 0.3, qPrintable(QString::number(rightmost)));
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
    // Leaves out the blank first line and the last entry; joining the rest with single spaces must
    // give back the long sentence exactly.
    QCOMPARE(linhas.mid(1, linhas.size() - 2).join(QLatin1Char(' ')), t.Instrucoes.at(1));
    // More entries than the box holds: the box keeps its ten lines.
    t.Instrucoes = QStringList(20, QStringLiteral("Linha"));
    // The same list is passed in again still filled, so a size of ten also shows that GerarPDF
    // replaces its content instead of appending.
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
    // A bank code the module refuses. The error must leave the writer usable, with the page added
    // before it intact and finish() still able to complete the file.
    bad.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("453");
    QVERIFY_THROWS_EXCEPTION(SlipError, writer.addSlip(bad));
    writer.finish();
    QCOMPARE(writer.pageCount(), 1);
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

void TestSlipPdf::unwritablePathIsRefused()
{
    // The constructor itself must throw, so a caller learns of a bad path before any slip is
    // added.
    QVERIFY_THROWS_EXCEPTION(SlipError, SlipPdfWriter(QStringLiteral("/nonexistent-folder/slip.pdf")));
}

QTEST_MAIN(TestSlipPdf)
#include "tst_slippdf.moc"
