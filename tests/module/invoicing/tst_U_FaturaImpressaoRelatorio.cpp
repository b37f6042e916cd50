// The printed invoice: its text against a reviewed copy with the options on and off, one page group per invoice
// with its own page numbers, sums and words, the watermark on cancelled invoices only, the footer's user, and
// the print form's preview over the staged invoices.
#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/framework/C_Preview.h"
#include "module/invoicing/U_FaturaImpressaoRelatorio.h"
#include "module/invoicing/U_Fatura_Cte_Impressao.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "tests/platform/report/reportfiles.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testfiles.h"

#include <QCheckBox>
#include <QToolButton>
#include <QtTest>

using namespace korva;

Q_DECLARE_METATYPE(fatura::OpcoesImpressao)

namespace {

const QDateTime kImpressoEm(QDate(2026, 11, 30), QTime(14, 5));

// pdftotext -layout with each line's blanks collapsed and empty lines dropped: the words and their order on
// each line, not the exact spacing.
QString textoNormalizado(const QString &pdf)
{
    QStringList linhas;
    for (const QString &pagina : test::pdfPages(pdf)) {
        for (const QString &linha : pagina.split(QLatin1Char('\n'))) {
            if (!linha.simplified().isEmpty())
                linhas << linha.simplified();
        }
        linhas << QStringLiteral("<page>");
    }
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// One row of an invoice as the statement gives it (only what these cases look at).
QVariantMap linha(int fatura, const QString &situacao, double bruto, double liquido, int cte)
{
    return {{"ID_CTE_FATURA", fatura},
            {"NUMERO_FATURA", QStringLiteral("%1/26").arg(fatura, 6, 10, QLatin1Char('0'))},
            {"SITUACAO", situacao},
            {"TOMADOR", QStringLiteral("Cliente %1").arg(fatura)},
            {"NUMERO_DOCUMENTO", cte},
            {"TOTAL_BRUTO", bruto},
            {"TOTAL_LIQUIDO", liquido},
            {"QUEBRA", bruto - liquido},
            {"SEGURO", 0.0}};
}

} // namespace

class TstFaturaImpressaoRelatorio : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;

    QString renderiza(const QList<int> &faturas, const fatura::OpcoesImpressao &opcoes, const QString &nome)
    {
        LimpaClausulaIn(1);
        for (int f : faturas)
            InsereClausulaIn(1, f);
        auto q = ConsultaTemporaria(fatura::sqlImpressaoFatura());
        fatura::AbreImpressaoFatura(*q, opcoes, 1);
        auto r = fatura::RelatorioFatura(opcoes, {QImage(), UsuarioBanco()});
        r->printTime = kImpressoEm;
        report::QueryDataSource linhas(*q);
        r->setDataSource(&linhas);
        return test::savePdf(r->render(), nome);
    }

    // Rows of our own; `devidos` stands for the invoice package's owed amount per invoice id.
    QString renderiza(const QList<QVariantMap> &linhas, const QString &nome, const QString &usuario = "KORVA",
                      const QMap<double, double> &devidos = {})
    {
        auto r = fatura::RelatorioFatura({}, {QImage(), usuario, [devidos](double id) { return devidos.value(id); }});
        r->printTime = kImpressoEm;
        report::ListDataSource dados(linhas);
        r->setDataSource(&dados);
        return test::savePdf(r->render(), nome);
    }

private slots:
    void initTestCase()
    {
        // Amounts and dates as a Portuguese session prints them.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        fixture = std::make_unique<test::ModuleDatabase>();
    }
    void cleanupTestCase() { fixture.reset(); }

    // Two invoices of the demo data, compared with the reviewed text; KORVA_UPDATE_GOLDEN=1 writes it anew.
    void printedText_data()
    {
        QTest::addColumn<fatura::OpcoesImpressao>("opcoes");
        QTest::addColumn<QString>("nome");
        QTest::newRow("the form's defaults") << fatura::OpcoesImpressao{} << "fatura_5_6_padrao";
        QTest::newRow("weights, loss and insurance off, ICMS on")
            << fatura::OpcoesImpressao{false, false, false, false, true} << "fatura_5_6_invertidas";
    }
    void printedText()
    {
        QFETCH(fatura::OpcoesImpressao, opcoes);
        QFETCH(QString, nome);
        const QString texto = textoNormalizado(renderiza({5, 6}, opcoes, "invoice_" + nome));
        const QString golden = QStringLiteral(KORVA_SOURCE_DIR "/tests/module/invoicing/golden/%1.txt").arg(nome);
        if (qEnvironmentVariableIntValue("KORVA_UPDATE_GOLDEN") == 1)
            QVERIFY(test::writeFile(golden, texto.toUtf8()));
        const QString esperado = QString::fromUtf8(test::readFile(golden));
        QVERIFY2(!esperado.isEmpty(), qPrintable("no reviewed text at " + golden));
        const QStringList a = texto.split('\n'), b = esperado.split('\n');
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            QVERIFY2(a[i] == b[i], qPrintable(QStringLiteral("line %1:\n  printed: %2\n expected: %3").arg(i + 1).arg(a[i], b[i])));
        QCOMPARE(a.size(), b.size());
    }

    // Each invoice starts a page and numbers its own pages; its sums and words are its own; only the
    // cancelled one carries the watermark, on each of its pages.
    void pageGroupsPerInvoice()
    {
        QList<QVariantMap> linhas;
        for (int i = 0; i < 100; ++i) // long enough for three pages
            linhas << linha(7, "F", 100.0, 90.0, 1000 + i);
        linhas << linha(8, "C", 250.5, 250.5, 2000) << linha(8, "C", 100.0, 99.99, 2001);
        linhas << linha(9, "A", 10.0, 10.0, 3000);
        // 7 deducts its loss of 1.000,00; 8 its second row's loss of 0,01
        const QString pdf = renderiza(linhas, "invoice_page_groups", "KORVA", {{7, 9000.0}, {8, 350.49}, {9, 10.0}});
        const QStringList paginas = test::pdfPages(pdf);
        const QStringList crus = test::pdfPagesWithoutBlanks(pdf);
        QCOMPARE(paginas.size(), 5);
        const QStringList numeros{"Página 1 de 3", "Página 2 de 3", "Página 3 de 3", "Página 1 de 1", "Página 1 de 1"};
        const QList<int> faturas{7, 7, 7, 8, 9};
        for (int p = 0; p < paginas.size(); ++p) {
            QVERIFY2(paginas[p].contains(numeros[p]), qPrintable(QString::number(p)));
            QCOMPARE(crus[p].contains("Cancelado"), faturas[p] == 8);
            // the header once per invoice, on its first page
            QCOMPARE(paginas[p].contains(QStringLiteral("Cliente %1").arg(faturas[p])), p != 1 && p != 2);
        }
        const QString ultimaDa7 = paginas[2].simplified();
        QVERIFY(ultimaDa7.contains("Total Frete (+) 10.000,00"));
        QVERIFY(ultimaDa7.contains("Total Liquido: 9.000,00"));
        QVERIFY(paginas[0].simplified().contains("(nove mil reais)"));
        QVERIFY(paginas[3].simplified().contains("Total Liquido: 350,49"));
        QVERIFY(paginas[3].simplified().contains("(trezentos e cinquenta reais e quarenta e nove centavos)"));
        QVERIFY(paginas[4].simplified().contains("Total Liquido: 10,00"));
    }

    // The words are of the invoice's net total: nothing for zero, the absolute value when negative.
    void amountInWords_data()
    {
        QTest::addColumn<double>("liquido");
        QTest::addColumn<QString>("palavras");
        QTest::newRow("zero") << 0.0 << "()";
        QTest::newRow("negative") << -1234.5 << "(um mil, duzentos e trinta e quatro reais e cinquenta centavos)";
        QTest::newRow("a sum's binary tail") << 0.1 + 0.2 << "(trinta centavos)";
        QTest::newRow("one real") << 1.0 << "(um real)";
    }
    void amountInWords()
    {
        QFETCH(double, liquido);
        QFETCH(QString, palavras);
        QCOMPARE(fatura::ValorPorExtenso(liquido), palavras);
        const QString pdf = renderiza({linha(1, "F", liquido, liquido, 1)}, "invoice_words", "KORVA", {{1, liquido}});
        QVERIFY(test::pdfPages(pdf).value(0).simplified().contains(palavras));
    }

    void footerUser_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("named") << " MARIA " << "TALVENOR Software MARIA Impresso em: 30/11/2026 14:05";
        QTest::newRow("blank") << "   " << "TALVENOR Software - Impresso em: 30/11/2026 14:05";
    }
    void footerUser()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, legenda);
        const QString pdf = renderiza({linha(1, "F", 5, 5, 1)}, "invoice_user", usuario);
        QVERIFY2(test::pdfPages(pdf).value(0).simplified().contains(legenda), qPrintable(test::pdfPages(pdf).value(0)));
    }

    // The session company's logo fills the letterhead's box; without one the box stays empty.
    void letterheadLogo_data()
    {
        QTest::addColumn<bool>("comLogo");
        QTest::newRow("a logo") << true;
        QTest::newRow("none") << false;
    }
    void letterheadLogo()
    {
        QFETCH(bool, comLogo);
        QImage logo;
        if (comLogo) {
            logo = QImage(400, 170, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
        }
        auto r = fatura::RelatorioFatura({}, {logo, "KORVA"});
        report::ListDataSource dados({linha(1, "F", 5, 5, 1)});
        r->setDataSource(&dados);
        const QString pdf = test::savePdf(r->render(), comLogo ? "invoice_logo" : "invoice_no_logo");
        // pdfimages -list: two heading lines, then one line per image
        const QStringList images = test::toolOutput("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, comLogo ? 1 : 0);
    }

    // The form reads its options at each command: the preview shows the staged invoices of the list's company,
    // in issue-date order, with the columns the boxes ask for; the query is closed when the preview goes; Esc
    // closes the form.
    void formPreviewsTheStagedInvoices()
    {
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 5);
        InsereClausulaIn(1, 6);
        InsereClausulaIn(1, 12); // another company's: not printed from company 1's list
        db::Query lista;
        lista.setDatabaseName("Data_Base");
        TF_Fatura_Cte_Impressao form(&lista);
        QCOMPARE(form.windowTitle(), QStringLiteral("Impressão Fatura CTe"));
        QVERIFY(form.CB_PesoOrigem->isChecked() && form.CB_Seguro->isChecked() && !form.CB_ValorICMS->isChecked());
        QVERIFY(!form.B_Exportar->isVisible() && !form.B_Envia->isVisible());
        form.show();
        for (const QString ordem : {"ASC", "DESC"}) {
            lista.close();
            lista.setSql({"SELECT CODIGO_EMPRESA, ID_CTE_FATURA FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA IN (5, 6)",
                          "ORDER BY ID_CTE_FATURA " + ordem});
            lista.open();
            // the statement's order (issue date, then id), whatever the list's
            const QStringList esperadas = {"000005/24", "000006/24"};
            for (bool icms : {false, true}) {
                form.CB_ValorICMS->setChecked(icms);
                QStringList paginas;
                test::ModalDriver modal;
                modal.expect([&](QWidget *w) {
                    auto *preview = qobject_cast<TF_Preview *>(w);
                    QVERIFY(preview);
                    QTRY_VERIFY(preview->Viewer1->document().pageCount() > 0);
                    const QString pdf = test::savePdf(preview->Viewer1->document(), "invoice_form_preview");
                    paginas = test::pdfPages(pdf);
                    w->close();
                });
                form.B_Visualiza->click();
                QCOMPARE(modal.windows().size(), 1);
                QCOMPARE(paginas.size(), 2);
                for (int p = 0; p < 2; ++p) {
                    QVERIFY2(paginas[p].contains(esperadas[p]), qPrintable(ordem + QString::number(p)));
                    QCOMPARE(paginas[p].contains("ICMS"), icms);
                }
                QVERIFY(!form.qryFatura->active());
            }
        }
        // nothing of the list's company staged: no preview, no message
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 12);
        test::MessageRecorder mensagens;
        test::ModalDriver modal;
        form.B_Visualiza->click();
        QVERIFY(modal.windows().isEmpty());
        QVERIFY(mensagens.texts().isEmpty());

        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.CB_Quebra->setFocus();
        QTest::keyClick(form.CB_Quebra, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
};


QTEST_MAIN(TstFaturaImpressaoRelatorio)
#include "tst_U_FaturaImpressaoRelatorio.moc"
