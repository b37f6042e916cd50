// The single form: Enter moves on as Tab would (but not in a memo or a grid), Esc closes from anywhere,
// captions follow the active language.
#include "module/framework/C_Form5.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/languagedispatcher.h"
#include "tests/support/screenshot.h"

using korva::ui::LanguageDispatcher;

namespace {

// A single form with the controls the Enter convention treats differently, in tab order.
class FormTeste : public TF_Single_Form5
{
public:
    // Qt's default tab order follows the order in which the children are created, so creating
    // edt1, memo, grid and edt2 in that order makes the Tab chain the Enter tests rely on. The
    // layout loop repeats the same order on screen but does not set the chain.
    FormTeste()
    {
        auto *layout = new QVBoxLayout(clientArea());
        edt1 = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        grid = new QTableView(clientArea());
        edt2 = new QLineEdit(clientArea());
        model.setRowCount(3);
        model.setColumnCount(3);
        grid->setModel(&model);
        for (QWidget *w : {static_cast<QWidget *>(edt1), static_cast<QWidget *>(memo), static_cast<QWidget *>(grid),
                           static_cast<QWidget *>(edt2)})
            layout->addWidget(w);
    }
    // Counts before handing on to the base class, which does the closing. A window that vanished
    // without coming through here would leave the counter at 0, so the tests can tell a close
    // through B_SairClick from any other.
    void B_SairClick(QObject *Sender) override
    {
        ++sairClicks;
        TF_Single_Form5::B_SairClick(Sender);
    }
    QLineEdit *edt1, *edt2;
    QPlainTextEdit *memo;
    QTableView *grid;
    // Held by value, so it is destroyed before the base class deletes the grid that shows it; a Qt
    // item view lets go of a model that is destroyed first.
    QStandardItemModel model;
    int sairClicks = 0;
};

// QApplication::focusWidget() is null while no window of the application is active, so every focus
// check needs this wait before it. Call it before setFocus().
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Each test builds its own form on the stack, so the one thing carried from test to test is the
// active language in LanguageDispatcher.
class TestCForm5 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LanguageDispatcher::instance().addCatalogue(QStringLiteral("framework"))); }
    // Runs after every data row as well. Without it the English captions of one row would still be
    // active in sairButtonAndAccelerator, which expects the Portuguese text and its Alt+S.
    void cleanup() { LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese); }

    void enterMovesToNextControlAsTab()
    {
        FormTeste form;
        showActive(&form);
        form.edt1->setFocus();
        // The text is there to show that Enter moves the focus without changing what was typed.
        form.edt1->setText(QStringLiteral("abc"));
        QTest::keyClick(form.edt1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.memo);
        QCOMPARE(form.edt1->text(), QStringLiteral("abc"));
        // Keypad Enter is the same character.
        form.edt2->setFocus();
        // edt2 is last in the chain, so the move wraps round to edt1. That also shows that no
        // other control of the form is a stop between the two.
        QTest::keyClick(form.edt2, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), form.edt1);
    }

    void enterInMemoBreaksTheLine()
    {
        FormTeste form;
        showActive(&form);
        form.memo->setFocus();
        QTest::keyClicks(form.memo, QStringLiteral("um"));
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClicks(form.memo, QStringLiteral("dois"));
        QCOMPARE(QApplication::focusWidget(), form.memo);
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("um\ndois"));
    }

    void enterInGridMovesColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // -1 means that no column is hidden; any other value is the index of the column to hide
        // before the form is shown.
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("expected");
        QTest::newRow("first to second") << 1 << 0 << -1 << 1;
        // From row 2, column 2 the expected cell is row 2, column 0: the wrap stays in the same
        // row and does not go down a line.
        QTest::newRow("last wraps to first") << 2 << 2 << -1 << 0;
        // With column 1 hidden, Enter in column 0 has to land on 2, because a current cell in a
        // hidden column could not be seen.
        QTest::newRow("hidden column skipped") << 0 << 0 << 1 << 2;
    }
    void enterInGridMovesColumn()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, hidden);
        QFETCH(int, expected);
        FormTeste form;
        if (hidden >= 0)
            form.grid->setColumnHidden(hidden, true);
        showActive(&form);
        form.grid->setFocus();
        form.grid->setCurrentIndex(form.model.index(row, column));
        QTest::keyClick(form.grid, Qt::Key_Return);
        // The focus has to stay in the grid: Enter is used up by the cell move and must not also
        // act as Tab.
        QCOMPARE(QApplication::focusWidget(), form.grid);
        QCOMPARE(form.grid->currentIndex().row(), row);
        QCOMPARE(form.grid->currentIndex().column(), expected);
    }

    void otherKeysAndKeyPreviewOff()
    {
        FormTeste form;
        showActive(&form);
        form.edt1->setFocus();
        QTest::keyClicks(form.edt1, QStringLiteral("x1"));
        QCOMPARE(form.edt1->text(), QStringLiteral("x1"));
        // With the preview off the form no longer turns Enter into Tab, and a line edit does not
        // move the focus on Return by itself, so edt1 keeps it.
        form.setKeyPreview(false);
        QTest::keyClick(form.edt1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.edt1);
    }

    void escClosesThroughSair_data()
    {
        // The rows carry object names because the widgets do not exist yet when the data is built;
        // the test gives its controls these names and looks the target up with findChild.
        QTest::addColumn<QString>("focus");
        QTest::newRow("line edit") << QStringLiteral("edt1");
        QTest::newRow("memo") << QStringLiteral("memo");
        QTest::newRow("grid") << QStringLiteral("grid");
    }
    void escClosesThroughSair()
    {
        QFETCH(QString, focus);
        FormTeste form;
        form.edt1->setObjectName(QStringLiteral("edt1"));
        form.memo->setObjectName(QStringLiteral("memo"));
        form.grid->setObjectName(QStringLiteral("grid"));
        showActive(&form);
        QWidget *target = form.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // Checked at once, since the key press is handled before keyClick returns. The form is a
        // local that is still read after closing, so closing may hide it but must not delete it.
        QVERIFY(!form.isVisible());
        // Esc reaches a descendant's own B_SairClick.
        QCOMPARE(form.sairClicks, 1);
    }

    void sairButtonAndAccelerator()
    {
        FormTeste form;
        showActive(&form);
        QCOMPARE(form.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(form.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(form.B_Sair->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(form.B_Sair->autoRaise());
        form.edt1->setFocus();
        // The accelerator comes from the ampersand in the Portuguese caption, so this key is tied
        // to the active language. Sending it from edt1 shows that it works while a text field has
        // the focus.
        QTest::keyClick(form.edt1, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!form.isVisible()); // a mnemonic animates the click
        QCOMPARE(form.sairClicks, 1);
    }

    void captionsFollowLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("sair");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("title");
        // The literals go into QString columns, which Qt Test reads as UTF-8, so this source has
        // to stay saved as UTF-8 for the accented titles to match.
        QTest::newRow("pt") << 1 << "&Sair"
                            << "Fechar a tela"
                            << "<Inserir um Título>";
        QTest::newRow("es") << 2 << "&Salir"
                            << "Cerrar la pantalla"
                            << "<Insertar un Título>";
        QTest::newRow("en") << 3 << "E&xit"
                            << "Close the screen"
                            << "<Insert a Title>";
    }
    void captionsFollowLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, sair);
        QFETCH(QString, hint);
        QFETCH(QString, title);
        TF_Single_Form5 form;
        form.show();
        // Switched after show() on purpose: the test covers a form that is already open and has to
        // retranslate itself, not one built in the new language.
        LanguageDispatcher::instance().setActiveLanguage(language);
        QCOMPARE(form.B_Sair->text(), sair);
        QCOMPARE(form.B_Sair->toolTip(), hint);
        QCOMPARE(form.Sair1->text(), sair);
        QCOMPARE(form.windowTitle(), title);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("en") << 3;
    }
    void screenshots()
    {
        QFETCH(int, language);
        LanguageDispatcher::instance().setActiveLanguage(language);
        TF_Single_Form5 single;
        QVERIFY(!korva::test::saveScreenshot(&single, QStringLiteral("TF_Single_Form5")).isEmpty());
        TF_Global_Form5 global;
        QVERIFY(!korva::test::saveScreenshot(&global, QStringLiteral("TF_Global_Form5")).isEmpty());
    }
};

QTEST_MAIN(TestCForm5)
#include "tst_C_Form5.moc"
