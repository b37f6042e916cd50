// The print dialogs' base: a double click runs the report once, errors clear the running mark, the edited
// field lets go before the report runs, Enter moves on (not in a memo), captions, and the preview's release.
#include "module/framework/C_Print_Form5.h"
#include "module/framework/C_Preview.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/report/report.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

using korva::ui::LanguageDispatcher;

namespace {

// A print dialog whose two commands share one handler, as the invoice print does.
class ImpressaoTeste : public TF_Print_Form5
{
public:
    ImpressaoTeste()
    {
        setWindowTitle(QStringLiteral("Impressão de teste"));
        auto *layout = new QVBoxLayout(clientArea());
        // Creation order is Qt's default tab order, so Enter is expected to lead from edt1 to the
        // memo. Creating the fields in another order would break that test.
        edt1 = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        edt2 = new QLineEdit(clientArea());
        layout->addWidget(edt1);
        layout->addWidget(memo);
        layout->addWidget(edt2);
    }
    void B_VisualizaClick(QObject *Sender) override { imprime(Sender); }
    void B_ImprimeClick(QObject *Sender) override { imprime(Sender); }

    void imprime(QObject *sender)
    {
        // Noted before events are let through, so a second run starting inside the first would
        // show up as an extra entry.
        senders << sender->objectName();
        // Taken at the very start of the run, to show where the focus was when the base class
        // called the handler.
        focusAtRun = QApplication::focusWidget();
        // A report lets window events through while it renders: a second click arrives in the middle.
        QCoreApplication::processEvents();
        // Thrown after the events have been processed, as a report failing midway would. An empty
        // text means the run succeeds.
        if (!failure.isEmpty())
            throw korva::Error(failure);
    }

    // Owned by the client area through Qt's parent link, so nothing here deletes them.
    QLineEdit *edt1, *edt2;
    QPlainTextEdit *memo;
    QStringList senders;
    QWidget *focusAtRun = nullptr;
    QString failure;
};

// The focus checks need this: QApplication::focusWidget() gives null while no window of the
// program is active.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A real double click: both clicks queued, the second delivered while the first one's handler runs.
void postDoubleClick(QWidget *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    // The order in which Qt reports a double click: the second press arrives as a DblClick event,
    // and each of the two releases completes a click.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // buttons() describes the state after the event, so a release carries no held button while
        // a press carries the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // Posting queues the event and takes ownership of it. The first release starts the
        // handler, whose processEvents() then delivers the second pair in the middle of the run;
        // sending them directly would run the two clicks one after the other.
        QCoreApplication::postEvent(button, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

} // namespace

// The tests watch the base class through ImpressaoTeste, whose handler records who called it and
// where the focus was. Each test makes its own form; the language is shared and reset after each
// one.
class TstCPrintForm5 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LanguageDispatcher::instance().addCatalogue(QStringLiteral("framework"))); }
    void cleanup() { LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese); }

    void doubleClickRunsTheReportOnce()
    {
        korva::test::MessageRecorder messages;
        ImpressaoTeste form;
        showActive(&form);
        postDoubleClick(form.B_Visualiza);
        // The clicks are only queued so far. Waiting here runs the event loop that delivers them.
        QTRY_COMPARE(form.senders.size(), 1);
        // Flushes whatever is still queued, so that a late second run would be caught by the next
        // comparison.
        QCoreApplication::processEvents();
        QCOMPARE(form.senders, QStringList{"B_Visualiza"});
        // The mark that blocks a second run has to be down again, or the command after this one
        // would be ignored.
        QVERIFY(!form.BotaoClicado);
        QVERIFY(messages.messages().isEmpty());
        // Once it has finished, the next command runs, and the handler tells the buttons apart.
        form.B_Imprime->click();
        QCOMPARE(form.senders, (QStringList{"B_Visualiza", "B_Imprime"}));
    }

    void anErrorReachesTheUserAndClearsTheMark()
    {
        korva::test::MessageRecorder messages;
        ImpressaoTeste form;
        showActive(&form);
        form.failure = QStringLiteral("ORA-00942: table or view does not exist");
        // The handler throws, yet click() returns normally: the error ends up as a message and
        // does not reach this test.
        form.B_Imprime->click();
        QCOMPARE(messages.texts(), QStringList{form.failure});
        QVERIFY(!form.BotaoClicado);
        form.failure.clear();
        form.B_Imprime->click();
        // Two entries, the failed run and the good one, show that the buttons still work after an
        // error.
        QCOMPARE(form.senders.size(), 2);
    }

    void theEditedFieldLetsGoBeforeTheReport()
    {
        ImpressaoTeste form;
        showActive(&form);
        form.edt2->setFocus();
        QTest::keyClicks(form.edt2, QStringLiteral("12"));
        int leaves = 0;
        // Connected after the typing, so what it counts comes from the command alone.
        connect(form.edt2, &QLineEdit::editingFinished, &form, [&leaves] { ++leaves; });
        // click() doesn't move the focus by itself, so it is the form that has to take it away
        // from the field. Losing it makes the line edit emit editingFinished, where a field's
        // value is usually taken over.
        form.B_Visualiza->click();
        QVERIFY(form.focusAtRun != form.edt2);
        QCOMPARE(leaves, 1);
    }

    void enterMovesOnExceptInAMemo()
    {
        ImpressaoTeste form;
        showActive(&form);
        form.edt1->setFocus();
        QTest::keyClicks(form.edt1, QStringLiteral("abc"));
        QTest::keyClick(form.edt1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.memo);
        // Enter must only move the focus and leave the typed text as it was.
        QCOMPARE(form.edt1->text(), QStringLiteral("abc"));
        QVERIFY(form.senders.isEmpty()); // no command ran
        QTest::keyClicks(form.memo, QStringLiteral("um"));
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClicks(form.memo, QStringLiteral("dois"));
        QCOMPARE(QApplication::focusWidget(), form.memo);
        // In the memo the same key makes a line break, so "um", Enter, "dois" gives two lines and
        // the focus stays.
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("um\ndois"));
    }

    void sairCloses()
    {
        ImpressaoTeste form;
        showActive(&form);
        form.B_Sair->click();
        QVERIFY(!form.isVisible());
    }

    // The preview is released when it closes, and when it fails.
    void previewIsReleased_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("closed") << false;
        QTest::newRow("failed") << true;
    }
    void previewIsReleased()
    {
        QFETCH(bool, fails);
        ImpressaoTeste form;
        korva::report::Report report;
        korva::test::ModalDriver driver;
        // A QPointer turns null when its widget is destroyed, which tells a deleted preview from
        // one that is only hidden.
        QPointer<QWidget> seen;
        bool wasShared = false;
        driver.expect("F_Preview", [&](QWidget *w) {
            seen = w;
            // Checked while the preview is open: the global F_Preview has to point to this very
            // window.
            wasShared = F_Preview == w;
            if (fails)
                throw korva::Error(QStringLiteral("falhou"));
            w->close();
        });
        // The error thrown in the script has to come out of Preview() to the caller, and the
        // release checks below apply on this path too.
        if (fails)
            QVERIFY_THROWS_EXCEPTION(korva::Error, form.Preview(form.B_Visualiza, report));
        else
            form.Preview(form.B_Visualiza, report);
        QVERIFY(wasShared);
        QVERIFY(seen.isNull());
        // The global must be reset along with the deletion, or later code would follow a dangling
        // pointer.
        QCOMPARE(F_Preview, nullptr);
    }

    void captionsFollowLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions"); // Visualiza, Imprime, Exportar, Envia, Sair
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QString>("title");
        // The accelerators differ within each row: V, I, X, E, S here and in Spanish, and V, P, T,
        // E, X in English. A new caption should keep them apart.
        QTest::newRow("pt") << 1 << QStringList{"&Visualiza", "&Imprime", "E&xportar", "&Envia", "&Sair"}
                            << QStringList{"Exibir o relatório em vídeo", "Imprimir o relatório", "Exportar",
                                           "Enviar E-mail", "Fechar a janela"}
                            << "Relatorio";
        QTest::newRow("es") << 2 << QStringList{"&Visualiza", "&Imprime", "E&xportar", "&Envía", "&Salir"}
                            << QStringList{"Mostrar el informe en pantalla", "Imprimir el informe", "Exportar",
                                           "Enviar correo electrónico", "Cerrar la ventana"}
                            << "Informe";
        QTest::newRow("en") << 3 << QStringList{"&View", "&Print", "Expor&t", "S&end", "E&xit"}
                            << QStringList{"Show the report on screen", "Print the report", "Export", "Send e-mail",
                                           "Close the window"}
                            << "Report";
    }
    void captionsFollowLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, hints);
        QFETCH(QString, title);
        // Set before the form is built, so this covers the captions a new form starts with.
        LanguageDispatcher::instance().setActiveLanguage(language);
        TF_Print_Form5 form;
        // Listed in the order of the captions and hints columns, which the loop matches by index.
        const QList<QToolButton *> buttons = {form.B_Visualiza, form.B_Imprime, form.B_Exportar, form.B_Envia,
                                              form.B_Sair};
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->text(), captions[i]);
            QCOMPARE(buttons[i]->toolTip(), hints[i]);
            QCOMPARE(buttons[i]->width(), TF_Print_Form5::ToolButtonWidth);
        }
        QCOMPARE(form.windowTitle(), title);
        // The form was never shown, so isVisible() would be false for every button. isHidden() is
        // true just for those hidden explicitly, which here are the two that still get captions.
        QVERIFY(form.B_Exportar->isHidden() && form.B_Envia->isHidden());
        QCOMPARE(form.Panel_ToolBar->height(), 37);
        QVERIFY(korva::test::saveScreenshot(&form, QStringLiteral("TF_Print_Form5")).size() > 0);
    }
};

// Generates main(); the moc output follows in the same source file because the test class is
// declared here.
QTEST_MAIN(TstCPrintForm5)
#include "tst_C_Print_Form5.moc"
