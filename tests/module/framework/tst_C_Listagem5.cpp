// The automatic listing: the landscape turn and the columns left out, the page header and footer, the browse
// form's print command with its preview and the export of the listing as PDF. Checked on the written PDFs.
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_Listagem5.h"
#include "module/framework/C_Preview.h"
#include "module/framework/U_RelatorioExportar.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/report/datasource.h"
#include "platform/report/viewer.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/platform/report/reportfiles.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testfiles.h"

#include <QComboBox>
#include <QProgressDialog>
#include <QTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// A4 in points, and the 10 mm margin.
constexpr double kA4Short = 595.28, kA4Long = 841.89, kMargin = 28.35;

// Matches whole words exactly and returns the first in list order, so "1" does not hit "10:30".
// The pointer refers into the list passed in and is valid only as long as that list; null means
// the word is not on the page.
const test::PdfWord *findWord(const QList<test::PdfWord> &words, const QString &text)
{
    for (const test::PdfWord &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// A list window as a descendant builds one: a grid on DS_MainTable with a column it does not show.
class ListaTeste : public TF_EntryGrid5
{
public:
    // This initializer runs after the base class constructor, so clientArea() already exists. The
    // client area owns the grid as its Qt parent.
    ui::DBGrid *grid = new ui::DBGrid(clientArea());
    ListaTeste()
    {
        setWindowTitle("Itens");
        MainTable->setSql({"select id, nome, valor, criado, 'x' oculta from korva_fis.item", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "order by id"});
        grid->setDataSource(DS_MainTable);
        ui::GridColumn oculta{"Oculta", "OCULTA"};
        // Hidden in the grid but still given a width and a field, so that a listing which ignores
        // the flag can print it. browseFormPrintsItsGrid expects that for some of the form's grid
        // members and not for others.
        oculta.visible = false;
        oculta.width = 60;
        grid->setColumns({{"Código", "ID", 60},
                          {"Nome", "NOME", 160},
                          {"Valor", "VALOR", 90, "#,##0.00"},
                          {"Criado", "CRIADO", 90, "dd/mm/yyyy"},
                          oculta});
        grid->resize(600, 200);
    }
};

} // namespace

class TstListagem5 : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> database;
    // One folder for the whole run, removed with the test object. The export tests share it, so
    // each uses its own name in it.
    QTemporaryDir dir;

    // The listing's PDF as the browse form's print command shows it; runs `inPreview` while it is open.
    void printFromBrowseForm(ListaTeste &form, const std::function<void(TF_Preview &)> &inPreview)
    {
        // Has to be set up before B_Print is clicked: the click does not return until the preview
        // has closed, so the script for the preview runs inside it.
        test::ModalDriver modal;
        modal.expect("F_Preview", [&](QWidget *w) {
            auto *preview = static_cast<TF_Preview *>(w);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            // The preview can be on screen before its report has run, so this polls; the report
            // and its pages are read only afterwards.
            QTRY_VERIFY(preview->Executed);
            QVERIFY(F_Listagem5 != nullptr);
            // While the preview is open the global F_Listagem5 points to the listing being shown.
            // After the click it has to be null again, so inPreview must take what it needs from
            // the report before it returns.
            QCOMPARE(preview->report(), static_cast<report::Report *>(F_Listagem5));
            inPreview(*preview);
            // Closing the preview ends its modal loop and lets the click on B_Print return.
            w->close();
        });
        form.B_Print->click();
        QCOMPARE(modal.unexpected(), QStringList());
        // A script still waiting means that the preview never opened, in which case none of the
        // checks inside it would have run.
        QCOMPARE(modal.pendingScripts(), 0);
        QCOMPARE(F_Listagem5, nullptr);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ui::LanguageDispatcher::instance().addCatalogue("framework"));
        ui::LanguageDispatcher::instance().setActiveLanguage(ui::Portuguese); // Brazilian number format
        for (const char *flag :
             {"korva.pkg_korva.get_no_insert", "korva.pkg_korva.get_no_update", "korva.pkg_korva.get_no_delete"})
            db::routines::add(flag, 0, 0, [](db::Connection &, const QVariantList &) { return QVariant(0); });
    }

    // Every test row starts on a new in-memory database with the same two items, so the rows
    // exportStoppedKeepsTheEarlierFile inserts do not reach any other test.
    void init()
    {
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setParams({"SERVER NAME=:memory:"});
        db::Connection *c = database->connection();
        c->exec("create table korva_fis.item (id number primary key, nome varchar2(40), valor number, criado date)");
        // 1234.5 is chosen to show both a thousands separator and the filling up to two decimals,
        // which a value such as 7 shows only in part. The date is given with its own mask, so it
        // does not depend on a session setting.
        c->exec("insert into korva_fis.item values (1, 'Parafuso sextavado', 1234.5, to_date('02/01/2025', "
                "'DD/MM/YYYY'))");
        c->exec("insert into korva_fis.item values (2, 'Arruela lisa', 7, to_date('15/03/2025', 'DD/MM/YYYY'))");
    }

    void cleanup()
    {
        // The forms are locals of the test functions, so they and their queries are already gone
        // when the database is released here.
        database.reset();
        ui::LanguageDispatcher::instance().setActiveLanguage(ui::Portuguese);
    }

    void landscapeOnceAndColumnsLeftOut_data()
    {
        QTest::addColumn<QList<int>>("widths"); // px, columns A, B, C, ...
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("printed"); // letters of the columns on the page
        // Portrait holds 718 px, landscape 1047 px; columns start at 1 px, 10 px apart.
        QTest::newRow("fits portrait") << QList<int>{300, 300, 90} << false << "ABC";
        // The column starts at pixel 1, so 1 + 717 = 718 still fits. One pixel more ends at 719
        // and turns the page.
        QTest::newRow("ends on portrait's last pixel") << QList<int>{717} << false << "A";
        QTest::newRow("one pixel more") << QList<int>{718} << true << "A";
        // 1 + 300 + 10 + 300 + 10 + 300 = 921, over the 718 of portrait and within the 1047 of
        // landscape.
        QTest::newRow("turns landscape") << QList<int>{300, 300, 300} << true << "ABC";
        // A and B end at 1 + 400 + 10 + 400 = 811. C would start at 821 and end at 1221, past
        // 1047, so it is left out.
        QTest::newRow("too wide even landscape") << QList<int>{400, 400, 400} << true << "AB";
        // A column left out takes no room: D starts at 821, where C would have, and ends at 1021,
        // within 1047.
        QTest::newRow("a narrow one after it still fits") << QList<int>{400, 400, 400, 200} << true << "ABD";
        // A would end at 1101 and is left out. B alone ends at 301 and would fit portrait, yet the
        // page is expected to stay landscape: the turn is not undone once it has been made.
        QTest::newRow("the first is too wide") << QList<int>{1100, 300} << true << "B";
    }

    void landscapeOnceAndColumnsLeftOut()
    {
        QFETCH(QList<int>, widths);
        QFETCH(bool, landscape);
        QFETCH(QString, printed);
        QList<framework::ListingColumn> columns;
        QVariantMap row;
        for (int i = 0; i < widths.size(); ++i) {
            // The letter ends the caption, the field name and the value alike, so one character is
            // enough to identify a column in all the comparisons below.
            const QChar letter('A' + i);
            columns.append({QStringLiteral("Coluna%1").arg(letter), QStringLiteral("CAMPO_%1").arg(letter), widths[i]});
            row.insert(QStringLiteral("CAMPO_%1").arg(letter), QStringLiteral("valor%1").arg(letter));
        }
        // Handed to build() by address and read when the listing is rendered, so it has to outlive
        // listagem.render().
        report::ListDataSource rows({row});
        TF_Listagem5 listagem;
        listagem.QRLabel1->text = "ListagemTeste";
        QString leftOut;
        // build() returns the captions of the columns it could not place; the last character of
        // each is the column's letter.
        for (const QString &caption : listagem.build(columns, &rows))
            leftOut += caption.back();

        const QString pdf =
            test::savePdf(listagem.render(), "TF_Listagem5_" + QString(QTest::currentDataTag()).replace(' ', '_'));
        // A4 is 595.28 by 841.89 points, compared here in whole points, with the sides swapped for
        // landscape.
        QCOMPARE(test::pdfPageSizePoints(pdf), landscape ? QSize(842, 595) : QSize(595, 842));
        const QList<QList<test::PdfWord>> pages = test::pdfWords(pdf);
        QCOMPARE(pages.size(), 1);
        QString onPage, valuesOnPage;
        for (int i = 0; i < widths.size(); ++i) {
            const QChar letter('A' + i);
            // Heading and value are looked up separately, so a column that lost its heading but
            // still printed its data, or the reverse, is caught.
            if (findWord(pages[0], QStringLiteral("Coluna%1").arg(letter)))
                onPage += letter;
            if (findWord(pages[0], QStringLiteral("valor%1").arg(letter)))
                valuesOnPage += letter;
        }
        QCOMPARE(onPage, printed);
        QCOMPARE(valuesOnPage, printed);
        // A column is either printed or reported by build(); one that vanished silently would make
        // this sum too small.
        QCOMPARE(leftOut.size() + printed.size(), widths.size());
        // The title keeps to the band's right edge; the footer's right-hand items moved with it.
        const double pageWidth = landscape ? kA4Long : kA4Short;
        const test::PdfWord *title = findWord(pages[0], "ListagemTeste");
        QVERIFY(title);
        QVERIFY2(qAbs(title->box.right() - (pageWidth - kMargin)) < 3, qPrintable(QString::number(title->box.right())));
        const test::PdfWord *pagina = findWord(pages[0], "Página:");
        QVERIFY(pagina);
        // In landscape the label has to start beyond 566.93, where the portrait band ends, which
        // it could not do if it had kept its portrait place. In portrait it has to end before that
        // edge, with the page number to its right.
        QVERIFY(landscape ? pagina->box.left() > kA4Short - kMargin : pagina->box.right() < kA4Short - kMargin);
        // The page number is found as a word of its own, which works because the headings and
        // values of this test contain no separate "1".
        const test::PdfWord *numero = findWord(pages[0], "1");
        QVERIFY(numero);
        QVERIFY(qAbs(numero->box.right() - (pageWidth - kMargin)) < 3);
    }

    void headerAndFooterOnEveryPage()
    {
        QList<QVariantMap> data;
        // Seventy rows are enough to run over onto a second page, and the numbered names let the
        // printed rows be counted. The last value is 70 * 10.5 = 735.
        for (int i = 1; i <= 70; ++i)
            data << QVariantMap{{"NOME", QStringLiteral("linha%1").arg(i)}, {"VALOR", i * 10.5}};
        report::ListDataSource rows(data);
        TF_Listagem5 listagem;
        listagem.QRLabel1->text = "Listagem Itens";
        // A fixed time makes the footer predictable; otherwise it could not be compared with a
        // literal.
        listagem.printTime = QDateTime(QDate(2025, 3, 15), QTime(10, 30));
        listagem.build({{"Nome", "NOME", 200}, {"Valor", "VALOR", 90, Qt::AlignRight, "#,##0.00"}}, &rows);
        const QString pdf = test::savePdf(listagem.render(), "TF_Listagem5_duas_paginas");
        const QStringList pages = test::pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        int printedRows = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QString &text = pages[p];
            QVERIFY(text.contains("Listagem Itens"));
            QVERIFY(text.contains(QRegularExpression("Nome\\s+Valor")));
            QVERIFY(text.contains("KORVA - Sistemas Corporativos"));
            QVERIFY(text.contains(QRegularExpression("Emissão:\\s*15/03/2025 10:30")));
            // The anchor at the end requires the page number to be the last text of the page, so
            // "Página: 1" cannot match a longer number.
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Página:\\s*%1\\s*$").arg(p + 1))),
                     qPrintable(text.right(200)));
            printedRows += int(text.count(QRegularExpression("linha\\d+")));
        }
        // Counted over both pages, so a row lost or printed twice at the page break changes the
        // total.
        QCOMPARE(printedRows, 70);
        QVERIFY(pages[1].contains(QRegularExpression("linha70\\s+735,00")));
    }

    void browseFormPrintsItsGrid_data()
    {
        QTest::addColumn<QString>("member"); // which grid the form sets
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hiddenColumnPrinted");
        // Each row pairs one grid member with one language, so three previews cover three members
        // and three languages. Only the Portuguese title has a blank between its prefix and the
        // window title.
        QTest::newRow("data grid, pt") << "Grid" << int(ui::Portuguese) << "Listagem Itens" << true;
        QTest::newRow("table view, es") << "cxGridTV" << int(ui::Spanish) << "ListadoItens" << true;
        // The banded view is the one case here in which a column hidden in the grid stays off the
        // paper.
        QTest::newRow("banded view, en") << "cxGridBandTV" << int(ui::English) << "ReportItens" << false;
    }

    void browseFormPrintsItsGrid()
    {
        QFETCH(QString, member);
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(bool, hiddenColumnPrinted);
        ui::LanguageDispatcher::instance().setActiveLanguage(language);
        ListaTeste form;
        (member == "Grid" ? form.Grid : member == "cxGridTV" ? form.cxGridTV : form.cxGridBandTV) = form.grid;
        form.show();
        QString pdf;
        printFromBrowseForm(form, [&](TF_Preview &preview) {
            QVERIFY(preview.B_Exportar->isVisible());
            // Saved while the preview is open, because the listing is released once it closes. The
            // path goes out through the captured variable and is read afterwards.
            pdf = test::savePdf(preview.Viewer1->document(),
                                "TF_Listagem5_" + member + "_" + ui::LanguageDispatcher::languageCode(language));
        });
        const QStringList pages = test::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(title), qPrintable(pages[0]));
        QVERIFY(pages[0].contains(QRegularExpression("Código\\s+Nome\\s+Valor\\s+Criado")));
        // Numbers in the session's format (Brazilian in Portuguese, the machine's otherwise).
        QVERIFY(pages[0].contains(QRegularExpression("1\\s+Parafuso sextavado\\s+1[.,]234[.,]50\\s+02/01/2025")));
        QVERIFY(pages[0].contains(QRegularExpression("2\\s+Arruela lisa\\s+7[.,]00\\s+15/03/2025")));
        QCOMPARE(pages[0].contains("Oculta"), hiddenColumnPrinted);
        form.close();
    }

    // The form does have a grid on its client area, but none of the members the print command can
    // use is set to it. The command must then open no window and create no listing, rather than
    // look for a grid by itself.
    void browseFormWithoutGridPrintsNothing()
    {
        ListaTeste form;
        form.show();
        test::ModalDriver modal;
        form.B_Print->click();
        QCOMPARE(modal.windows(), QStringList());
        QCOMPARE(F_Listagem5, nullptr);
        form.close();
    }

    void listingExportedAsPdfGetsTheExtension()
    {
        ListaTeste form;
        form.Grid = form.grid;
        form.show();
        test::MessageRecorder messages;
        // The name has no extension, so the checks below can tell whether the export added ".pdf"
        // or wrote under the bare name.
        const QString bare = dir.filePath("itens");
        printFromBrowseForm(form, [&](TF_Preview &preview) {
            // The export dialog opens on top of the preview while the outer script is still
            // running, so it needs a driver of its own, set up before B_Exportar is clicked.
            test::ModalDriver nested;
            nested.expect("F_RelatorioExportar", [&](QWidget *w) {
                auto *dialog = static_cast<TF_RelatorioExportar *>(w);
                QCOMPARE(dialog->Q_Registro, form.MainTable);
                dialog->cxComboFormaExportar->setCurrentIndex(TF_RelatorioExportar::FormatoPdf);
                dialog->caminho->setText(bare);
                // This click does the export, using the format and path set just before; closing
                // the dialog then lets the click on B_Exportar return.
                dialog->B_Localiza->click();
                w->close();
            });
            preview.B_Exportar->click();
            QCOMPARE(nested.pendingScripts(), 0);
        });
        QCOMPARE(messages.texts(), QStringList{"Relatório exportado com sucesso"});
        QVERIFY(!QFile::exists(bare));
        QVERIFY(QFile::exists(bare + ".pdf"));
        test::saveFirstPagePng(bare + ".pdf", "TF_Listagem5_exportada");
        // The temporary folder disappears with the test object, so a copy goes to the report
        // folder, where it can be looked at after the run.
        QFile::copy(bare + ".pdf", QDir(test::reportDir()).filePath("TF_Listagem5_exportada.pdf"));
        const QStringList pages = test::pdfPages(bare + ".pdf");
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains("Listagem Itens"));
        QVERIFY(pages[0].contains(QRegularExpression("2\\s+Arruela lisa")));
        form.close();
    }

    // Cancelling the progress of a long PDF export keeps the file that was there and announces nothing.
    void exportStoppedKeepsTheEarlierFile()
    {
        db::Connection *c = database->connection();
        // Adds 297 rows to the two from init(), 299 in all, for a listing of at least three pages,
        // which gives the export time to show its progress window and process events.
        for (int i = 3; i < 300; ++i)
            c->exec("insert into korva_fis.item values (:i, :n, :v, null)", {i, QStringLiteral("Peça %1").arg(i), i});
        ListaTeste form;
        form.Grid = form.grid;
        form.MainTable->close();
        form.MainTable->open();
        form.show();
        test::MessageRecorder messages;
        const QString path = dir.filePath("longa");
        // The content is written under the full name that the export will build from the bare
        // path, so it is this file that would be overwritten.
        QVERIFY(test::writeFile(path + ".pdf", "anterior"));
        messages.setDefaultAnswer(ui::MsgAnswer::Yes); // replace the existing file
        bool cancelled = false;
        printFromBrowseForm(form, [&](TF_Preview &preview) {
            QVERIFY(preview.Viewer1->document().pageCount() >= 3);
            test::ModalDriver nested;
            nested.expect("F_RelatorioExportar", [&](QWidget *w) {
                auto *dialog = static_cast<TF_RelatorioExportar *>(w);
                dialog->cxComboFormaExportar->setCurrentIndex(TF_RelatorioExportar::FormatoPdf);
                dialog->caminho->setText(path);
                // the user cancels as soon as the writing lets window events through
                QTimer::singleShot(0, &preview, [&] {
                    // The timer is started before the click because the click blocks; it fires
                    // when the export processes events. The flag is set only if a progress window
                    // was found, so a run that never got to cancel fails on it.
                    if (auto *progress = preview.findChild<QProgressDialog *>()) {
                        progress->cancel();
                        cancelled = true;
                    }
                });
                dialog->B_Localiza->click();
                w->close();
            });
            preview.B_Exportar->click();
        });
        QVERIFY(cancelled);
        QVERIFY(!messages.texts().contains("Relatório exportado com sucesso"));
        // Byte for byte the old content: the export must not touch the earlier file before it has
        // finished.
        QCOMPARE(test::readFile(path + ".pdf"), QByteArray("anterior"));
        form.close();
    }
};

QTEST_MAIN(TstListagem5)
#include "tst_C_Listagem5.moc"
