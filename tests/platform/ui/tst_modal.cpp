// The modal runner: the real, blocking backend for dialogs and plain windows, and the modal driver
// that replaces it in tests.
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "tests/support/modaldriver.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace korva::ui;
using korva::test::ModalDriver;

class TestModal : public QObject
{
    Q_OBJECT

private slots:
    void realRunnerReturnsDialogResult();
    void realRunnerWaitsForPlainWindow();
    void realRunnerSurvivesDeletedWindow();
    void driverRunsScriptsInOrderAndNested();
    void driverRejectsUnexpectedWindows();
};

void TestModal::realRunnerReturnsDialogResult()
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] { dialog.done(7); });
    QCOMPARE(runModal(&dialog), 7);
}

void TestModal::realRunnerWaitsForPlainWindow()
{
    QWidget window;
    bool modalWhileRunning = false;
    QTimer::singleShot(0, &window, [&] {
        modalWhileRunning = window.isVisible() && window.isModal();
        setModalResult(&window, 3);
        window.close();
    });
    QCOMPARE(runModal(&window), 3);
    QVERIFY(modalWhileRunning);
    QVERIFY(!window.isVisible());
}

void TestModal::realRunnerSurvivesDeletedWindow()
{
    auto *window = new QWidget;
    QTimer::singleShot(0, window, [window] { delete window; });
    QCOMPARE(runModal(window), 0);
}

// A dialog whose button opens a nested modal dialog: the nested one takes the next script.
void TestModal::driverRunsScriptsInOrderAndNested()
{
    ModalDriver driver;
    QDialog outer;
    outer.setObjectName(QStringLiteral("Outer"));
    auto *open = new QPushButton(QStringLiteral("&Abre"), &outer);
    int nestedResult = -1;
    QObject::connect(open, &QPushButton::clicked, &outer, [&] {
        QDialog inner(&outer);
        inner.setObjectName(QStringLiteral("Inner"));
        nestedResult = runModal(&inner);
    });

    driver
        .expect(QStringLiteral("Outer"),
                [](QWidget *window) {
                    QVERIFY(window->isVisible());
                    QVERIFY(korva::test::clickButton(window, QStringLiteral("Abre")));
                    korva::test::acceptWindow(window);
                })
        .expect(QStringLiteral("Inner"), [](QWidget *window) { static_cast<QDialog *>(window)->done(5); });

    QCOMPARE(runModal(&outer), int(QDialog::Accepted));
    QCOMPARE(nestedResult, 5);
    QCOMPARE(driver.windows(), (QStringList{"Outer", "Inner"}));
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(!outer.isVisible());
}

void TestModal::driverRejectsUnexpectedWindows()
{
    ModalDriver driver;
    QDialog first;
    first.setObjectName(QStringLiteral("First"));
    bool scriptRan = false;
    driver.expect(QStringLiteral("Other"), [&](QWidget *) { scriptRan = true; });
    QCOMPARE(runModal(&first), int(QDialog::Rejected));
    QVERIFY(!scriptRan);

    // No script left at all: a message box through the real backend is rejected with its escape answer.
    QCOMPARE(showMessage(MsgKind::Confirmation, QStringLiteral("Excluir?"), MsgButtons::YesNo), MsgAnswer::No);
    QCOMPARE(driver.unexpected(), (QStringList{"First", "MessageDialog"}));
    QVERIFY(!first.isVisible());
}

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
