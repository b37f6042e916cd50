// The modal runner: the real, blocking backend for dialogs and plain windows, and the modal driver
// that replaces it in tests.
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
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
    void boxShownOverItsOwner_data();
    void boxShownOverItsOwner();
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

namespace {

// Asks a question when the watched window hides or when the watched control loses the focus.
class AskOn : public QObject
{
public:
    AskOn(QEvent::Type type, std::function<void()> ask) : m_type(type), m_ask(std::move(ask)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type && m_ask) {
            const auto ask = std::exchange(m_ask, nullptr);
            ask();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_ask;
};

} // namespace

void TestModal::boxShownOverItsOwner_data()
{
    QTest::addColumn<int>("event");
    QTest::newRow("while the active window goes away") << int(QEvent::Hide);
    QTest::newRow("during a focus change") << int(QEvent::FocusOut);
}

// A question asked while another window has the focus, or while the focus moves, is a mapped window over a visible
// owner, centred on it, active and holding the keyboard; otherwise it blocks a window the clerk cannot leave.
void TestModal::boxShownOverItsOwner()
{
    QFETCH(int, event);
    QWidget owner;
    owner.setGeometry(80, 60, 700, 500);
    auto *layout = new QVBoxLayout(&owner);
    auto *first = new QLineEdit(&owner);
    layout->addWidget(first);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QWidget other;
    other.setGeometry(850, 600, 240, 160);
    auto *otherEdit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    otherEdit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    bool visible = false, parentVisible = false, active = false, focused = false;
    QPoint centre;
    MsgAnswer answer = MsgAnswer::Ok;
    const auto ask = [&] {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // the window system's own activation changes are still arriving
            QTest::qWaitFor([box] { return box->isActiveWindow(); });
            visible = box->isVisible();
            parentVisible = box->parentWidget() && box->parentWidget()->window()->isVisible();
            active = box->isActiveWindow();
            focused = QApplication::focusWidget() && QApplication::focusWidget()->window() == box;
            centre = box->frameGeometry().center();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
            if (box->isVisible()) // the key went elsewhere: end the box anyway, the checks above tell
                box->reject();
        });
        answer = showMessage(MsgKind::Confirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                             MsgButtons::YesNoCancel);
    };
    AskOn asker(QEvent::Type(event), ask);
    if (event == QEvent::Hide) {
        other.installEventFilter(&asker);
        other.hide();
    } else {
        otherEdit->installEventFilter(&asker);
        owner.activateWindow();
        first->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return visible; }));
    }
    QVERIFY(visible);
    QVERIFY(parentVisible);
    QVERIFY(active);
    QVERIFY(focused);
    QCOMPARE(answer, MsgAnswer::Cancel);
    if (event == QEvent::Hide)
        QVERIFY2((centre - owner.frameGeometry().center()).manhattanLength() < 60,
                 qPrintable(QStringLiteral("box centre %1,%2").arg(centre.x()).arg(centre.y())));
}

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
