// The report preview: rendered once per showing, page navigation by buttons and by the page box's keys,
// zoom choices, status line, print and close commands, captions; screenshots.
#include "module/framework/C_Preview.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "module/framework/NumEdit.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

using korva::report::Viewer;
using korva::ui::LanguageDispatcher;

namespace {

// Five pages of 51 lines, counting its renders.
struct FiveRuledPages
{
    // The report keeps a pointer to these rows, so they are declared before it: members are
    // destroyed in reverse order, and the report goes first.
    korva::report::ListDataSource rows;
    korva::report::Report report;
    // Raised by the beforePrint hook below, so a test can tell a fresh rendering from one that is
    // merely shown again.
    int renders = 0;

    FiveRuledPages()
    {
        QList<QVariantMap> data;
        // 5 * 51 = 255 rows. On a page 297 mm high, the two margins of 10 leave 277, the header
        // (10) and footer (8) leave 259, and 51 detail bands of 5 fit with 4 to spare. Changing a
        // band height or margin changes the page count the tests expect.
        for (int i = 1; i <= 5 * 51; ++i)
            data << QVariantMap{{"NOME", QStringLiteral("Linha %1").arg(i)}};
        rows.setRows(data);
        report.setDataSource(&rows);
        report.page.margins = QMarginsF(10, 10, 10, 10);
        report.pageHeader.height = 10;
        report.pageHeader.add<korva::report::TextItem>(QRectF(0, 0, 100, 6), QStringLiteral("Relatório de teste"));
        report.detail.height = 5;
        report.detail.add<korva::report::FieldItem>(QRectF(0, 0, 60, 5), QStringLiteral("NOME"));
        // Drawn at y = 5, the lower edge of a band 5 high, so every row ends in a rule.
        report.detail.add<korva::report::LineItem>(QRectF(0, 5, 190, 0), Qt::Horizontal);
        report.pageFooter.height = 8;
        // add() hands back the new item, which lets its style be set in the same statement.
        report.pageFooter.add<korva::report::PageNumberItem>(QRectF(100, 2, 90, 5)).style.alignment = Qt::AlignRight;
        // The hook captures this, and the data source is the address of a member, so a fixture
        // must stay where it was built: a copy would still count into the first one.
        report.beforePrint = [this](korva::report::Report &) { ++renders; };
    }
};

// Runs `checks` inside the shown preview once it is active and its report rendered, then closes it.
void runPreview(TF_Preview &preview, korva::report::Report &report, const std::function<void(TF_Preview &)> &checks)
{
    // The script is registered before Execute, because the checks have to run while that call is
    // still showing the preview.
    korva::test::ModalDriver driver;
    driver.expect("F_Preview", [&](QWidget *w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Rendering follows the focus entering the page box, so it may come after activation. This
        // keeps the event loop turning until the flag is set; otherwise checks could see a viewer
        // without pages.
        QTRY_VERIFY(preview.Executed);
        checks(preview);
        w->close();
    });
    preview.Execute(report);
    // Proves that the script was used up. Without it, a preview that never opened would skip the
    // checks and the test would still pass.
    QCOMPARE(driver.pendingScripts(), 0);
}

// Keys and clicks of the navigation table, one token each.
void act(TF_Preview &p, const QString &token)
{
    // Fixed for the whole run and therefore static, while the button table below is built on each
    // call because its pointers belong to the preview passed in.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"PgDn", {Qt::Key_PageDown, Qt::NoModifier}},  {"PgUp", {Qt::Key_PageUp, Qt::NoModifier}},
        {"End", {Qt::Key_End, Qt::NoModifier}},        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"C-End", {Qt::Key_End, Qt::ControlModifier}}, {"C-Home", {Qt::Key_Home, Qt::ControlModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},      {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},    {"Enter", {Qt::Key_Return, Qt::NoModifier}},
    };
    const QHash<QString, QToolButton *> buttons = {
        {"First", p.B_Primeira}, {"Prior", p.B_Anterior}, {"Next", p.B_Proxima}, {"Last", p.B_Ultima}};
    // Tokens are tried as keys, then buttons, then the two special names. Whatever is left is
    // typed as text, so a misspelt token lands in the focused widget instead of failing here.
    if (keys.contains(token)) {
        // Keys go to whichever widget has the focus, as for a user, so an action that moves the
        // focus also changes where the next token lands.
        QTest::keyClick(QApplication::focusWidget(), keys[token].first, keys[token].second);
    } else if (buttons.contains(token)) {
        buttons[token]->click();
    } else if (token == "Leave") {
        p.CB_Zoom->setFocus(); // the page box is left for the zoom list
    } else if (token == "Zoom150") {
        // Ctrl+Z moves the focus from the page box to the zoom list, and End then picks its last
        // entry, 150%.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(p.CB_Zoom, Qt::Key_End);
    } else {
        QTest::keyClicks(QApplication::focusWidget(), token); // a page number typed into the box
    }
}

} // namespace

// Each test builds its own report and preview, so page, zoom and render count start afresh. The
// active language is the one thing they share, and cleanup() resets it.
class TstCPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LanguageDispatcher::instance().addCatalogue(QStringLiteral("framework"))); }
    // The language belongs to the dispatcher singleton and would outlast a test. The status line
    // checks expect Portuguese text, so it is put back after every test and data row.
    void cleanup() { LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese); }

    // Rendered when the page box is first entered, never again while the focus goes back and forth; a new
    // showing renders again.
    void rendersOncePerShowing()
    {
        // Declared before the preview, so the report is still alive when the preview is destroyed.
        FiveRuledPages r;
        TF_Preview preview;
        runPreview(preview, r.report, [&](TF_Preview &p) {
            QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
            QCOMPARE(p.CB_Zoom->currentIndex(), 0);
            QCOMPARE(p.Viewer1->zoomMode(), Viewer::Zoom::PageWidth);
            QCOMPARE(p.Viewer1->pageCount(), 5);
            // Three trips to the zoom list and back enter the page box three more times. If
            // entering it rendered each time, the count below would be 4 instead of 1.
            for (int i = 0; i < 3; ++i) {
                p.CB_Zoom->setFocus();
                QCOMPARE(QApplication::focusWidget(), p.CB_Zoom);
                QTest::keyClick(p.CB_Zoom, Qt::Key_Z, Qt::ControlModifier); // no effect: already there
                QTest::keyClick(p.CB_Zoom, Qt::Key_G, Qt::ControlModifier);
                QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
            }
            QCOMPARE(r.renders, 1);
        });
        // Checked again after closing, which must not render either.
        QCOMPARE(r.renders, 1);
        // The same preview object is shown a second time, so what counts is the call to Execute,
        // not the life of the window.
        runPreview(preview, r.report, [](TF_Preview &) {});
        QCOMPARE(r.renders, 2);
    }

    void navigation_data()
    {
        // Tokens for act(), separated by spaces and played in order.
        QTest::addColumn<QString>("actions");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("position"); // top, bottom, or a number of line steps down
        QTest::newRow("opens on the first page") << "" << 1 << "top";
        QTest::newRow("next button") << "Next" << 2 << "top";
        QTest::newRow("last, prior, first buttons") << "Last Prior" << 4 << "top";
        QTest::newRow("first button") << "Last First" << 1 << "top";
        QTest::newRow("Ctrl+End last page") << "C-End" << 5 << "top";
        QTest::newRow("Ctrl+Home first page") << "C-End C-Home" << 1 << "top";
        QTest::newRow("End scrolls to the bottom") << "End" << 1 << "bottom";
        QTest::newRow("Home scrolls to the top") << "End Home" << 1 << "top";
        // Three steps down and one up leave the bar at 3 - 1 = 2 steps.
        QTest::newRow("Down one step") << "Down Down Down Up" << 1 << "2";
        QTest::newRow("Page Down ten steps") << "PgDn" << 1 << "10";
        // 10 steps down, 1 more, then 10 back: 10 + 1 - 10 = 1.
        QTest::newRow("Page Up ten steps") << "PgDn Down PgUp" << 1 << "1";
        // End only scrolls within page 1. The page changes with the following Page Down, because
        // the bar is already at its maximum.
        QTest::newRow("Page Down at the bottom: next page, top") << "End PgDn" << 2 << "top";
        // Ctrl+End opens page 5 at its top, so Page Up goes back to page 4 and shows its lower
        // end, where reading backwards continues.
        QTest::newRow("Page Up at the top: previous page, bottom") << "C-End PgUp" << 4 << "bottom";
        QTest::newRow("Page Up at the top of the first page") << "PgUp" << 1 << "top";
        // There is no page 6, so the number stays 5 while the bar jumps from the bottom back to
        // the top.
        QTest::newRow("Page Down at the bottom of the last page: its top") << "C-End End PgDn" << 5 << "top";
        QTest::newRow("typed page and Enter") << "4 Enter" << 4 << "top";
        // 9 is cut to the last page, 5. The box is compared with the page too, so it has to show 5
        // afterwards and not the 9 typed.
        QTest::newRow("typed page past the last") << "9 Enter" << 5 << "top";
        // No Enter here: moving the focus to the zoom list is enough to accept the typed number.
        QTest::newRow("typed page, box left") << "3 Leave" << 3 << "top";
    }
    void navigation()
    {
        QFETCH(QString, actions);
        QFETCH(int, page);
        QFETCH(QString, position);
        FiveRuledPages r;
        TF_Preview preview;
        runPreview(preview, r.report, [&](TF_Preview &p) {
            // Skipping empty parts makes the empty action string of the first row play no token at
            // all.
            for (const QString &token : actions.split(' ', Qt::SkipEmptyParts))
                act(p, token);
            QScrollBar *bar = p.Viewer1->verticalScrollBar();
            // The deepest step reached is 11, in "PgDn Down PgUp". With a shorter range the bar
            // would stop at its end and the step counts would no longer add up.
            QVERIFY(bar->maximum() > 12 * bar->singleStep()); // the page is well taller than the window
            // The viewer, the page box and the status line each show the page number, and all
            // three have to agree after any mix of keys and buttons.
            QCOMPARE(p.Viewer1->currentPage(), page);
            QCOMPARE(int(p.NumEdit1->Value()), page);
            QCOMPARE(p.L_Status->text(), QStringLiteral("Página %1 de 5").arg(page));
            // A position that is neither word is a count of line steps: "10" expects a bar value
            // of 10 * singleStep().
            if (position == "top")
                QCOMPARE(bar->value(), bar->minimum());
            else if (position == "bottom")
                QCOMPARE(bar->value(), bar->maximum());
            else
                QCOMPARE(bar->value(), position.toInt() * bar->singleStep());
        });
    }

    void zoomChoices_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Viewer::Zoom>("mode");
        QTest::addColumn<int>("percent"); // of a percentage choice
        // The two fitting modes take their size from the window, so their percent of 0 is a filler
        // that the test doesn't compare.
        QTest::newRow("Largura da Página") << 0 << Viewer::Zoom::PageWidth << 0;
        QTest::newRow("Página Inteira") << 1 << Viewer::Zoom::WholePage << 0;
        // The normal size is not a mode of its own but the percentage mode at 100.
        QTest::newRow("Tamanho Normal") << 2 << Viewer::Zoom::Percentage << 100;
        QTest::newRow("10%") << 3 << Viewer::Zoom::Percentage << 10;
        QTest::newRow("75%") << 6 << Viewer::Zoom::Percentage << 75;
        QTest::newRow("150%") << 8 << Viewer::Zoom::Percentage << 150;
    }
    // A choice from the list applies at once and hands the focus back to the page box.
    void zoomChoices()
    {
        QFETCH(int, index);
        QFETCH(Viewer::Zoom, mode);
        QFETCH(int, percent);
        FiveRuledPages r;
        TF_Preview preview;
        runPreview(preview, r.report, [&](TF_Preview &p) {
            QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), p.CB_Zoom);
            // Each key chooses an entry (the last one, then the first, then down the list).
            QTest::keyClick(p.CB_Zoom, Qt::Key_End);
            // The list opens on entry 0, so Home alone would change nothing. Going to the end
            // first makes entry 0 a real choice as well.
            QTest::keyClick(p.CB_Zoom, Qt::Key_Home);
            // A choice hands the focus to the page box, so these keys are sent to the list
            // directly and not to the focused widget.
            for (int i = 0; i < index; ++i)
                QTest::keyClick(p.CB_Zoom, Qt::Key_Down);
            QCOMPARE(p.CB_Zoom->currentIndex(), index);
            QCOMPARE(p.Viewer1->zoomMode(), mode);
            QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
            if (mode == Viewer::Zoom::Percentage) {
                QCOMPARE(p.Viewer1->zoomPercentage(), percent);
                // Report lengths are in millimetres and 25.4 of them make an inch. At 96 dpi and
                // 150% the scale is 96 / 25.4 * 1.5, about 5.67 pixels per millimetre. The
                // tolerance allows for floating-point rounding.
                QVERIFY(qAbs(p.Viewer1->scale() - p.Viewer1->logicalDpiX() / 25.4 * percent / 100) < 1e-9);
            }
        });
        // The focus came back to the page box after every choice, yet the report was rendered only
        // at the opening.
        QCOMPARE(r.renders, 1);
    }

    void horizontalStepsAtALargeZoom()
    {
        FiveRuledPages r;
        TF_Preview preview;
        runPreview(preview, r.report, [&](TF_Preview &p) {
            act(p, "Zoom150");
            QCOMPARE(p.Viewer1->zoomPercentage(), 150);
            act(p, "Right");
            QScrollBar *bar = p.Viewer1->horizontalScrollBar();
            // Guards the next comparison: without a horizontal range the bar could not move, and
            // Right would have nothing to show.
            QVERIFY(bar->maximum() > 0);
            QCOMPARE(bar->value(), bar->singleStep());
        });
    }

    void printAndCloseCommands_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("buttons") << false;
        QTest::newRow("Ctrl+P and Esc") << true;
    }
    // Printing asks the print dialog first (cancelled here); closing ends the modal run.
    void printAndCloseCommands()
    {
        QFETCH(bool, shortcut);
        FiveRuledPages r;
        TF_Preview preview;
        // runPreview() scripts a single window. Two open here during one Execute, so both scripts
        // are registered on a local driver before the call.
        korva::test::ModalDriver driver;
        int lastPage = 0;
        driver.expect("F_Preview", [&](QWidget *w) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTRY_VERIFY(preview.Executed);
            if (shortcut)
                QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
            else
                preview.B_Imprime->click();
            shortcut ? QTest::keyClick(preview.NumEdit1, Qt::Key_Escape) : preview.B_Sair->click();
        });
        driver.expect("PrintDialog", [&](QWidget *w) {
            // Read inside the script, while the dialog is certain to exist, and compared after
            // Execute. The cast relies on the window with this name being a QPrintDialog.
            lastPage = static_cast<QPrintDialog *>(w)->maxPage();
            korva::test::rejectWindow(w);
        });
        preview.Execute(r.report);
        // The order matters as well: the preview opens first and the print dialog comes from it.
        QCOMPARE(driver.windows(), (QStringList{"F_Preview", "PrintDialog"}));
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(lastPage, 5);
        QVERIFY(!preview.isVisible());
        // Asking to print and cancelling must not render the report a second time.
        QCOMPARE(r.renders, 1);
    }

    void captionsAndScreenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("zoom");
        // The status text is the same in Portuguese and Spanish, so the title and the zoom entry
        // are what tell those two rows apart.
        QTest::newRow("pt") << 1 << "Visualização"
                            << "Página 2 de 5"
                            << "Largura da Página";
        QTest::newRow("es") << 2 << "Vista previa"
                            << "Página 2 de 5"
                            << "Ancho de página";
        QTest::newRow("en") << 3 << "Preview"
                            << "Page 2 of 5"
                            << "Page width";
    }
    void captionsAndScreenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, status);
        QFETCH(QString, zoom);
        FiveRuledPages r;
        TF_Preview preview;
        runPreview(preview, r.report, [&](TF_Preview &p) {
            QCOMPARE(p.L_Status->text(), QStringLiteral("Página 1 de 5"));
            // Switched while the preview is open, so the captions have to change on a live window
            // and not just when one is built.
            LanguageDispatcher::instance().setActiveLanguage(language);
            // Moving to page 2 also shows that a status line written after the switch uses the new
            // language.
            p.B_Proxima->click();
            QCOMPARE(p.windowTitle(), title);
            QCOMPARE(p.L_Status->text(), status);
            QCOMPARE(p.CB_Zoom->itemText(0), zoom);
            // The percentage entries read the same in every language; only the named choices are
            // translated.
            QCOMPARE(p.CB_Zoom->itemText(8), QStringLiteral("150%"));
            QCOMPARE(p.B_Sair->size(), QSize(TF_Preview::ToolButtonWidth, TF_Preview::ToolButtonHeight));
            QVERIFY(!korva::test::saveScreenshot(&p, QStringLiteral("TF_Preview")).isEmpty());
        });
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TstCPreview)
#include "tst_C_Preview.moc"
