// The exception guard: exceptions thrown in slots and event overrides reach the installed handler,
// the silent abort shows nothing, and nothing ever escapes into Qt.
#include "platform/errors.h"
#include "platform/ui/guard.h"
#include "tests/support/messagerecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace korva;
using namespace korva::ui;

namespace {

// Restores the default handler after each test, and collects what reaches an installed one.
struct HandlerProbe
{
    HandlerProbe()
    {
        // The handler captures this, so it must not outlast the probe; the destructor takes it out
        // before seen is destroyed.
        setExceptionHandler([this](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
    }
    ~HandlerProbe() { setExceptionHandler({}); }
    QStringList seen;
};

// A widget whose event override throws what the test asks for.
class ThrowingWidget : public QWidget
{
public:
    std::function<void()> onPress;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // The guard sits inside the override, because the caller is Qt's event code and an
        // exception must not pass through it. onPress must be set before a press.
        runGuarded([this] { onPress(); });
    }
};

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT

private slots:
    void clickedHandlerExceptionReachesHandler_data();
    void clickedHandlerExceptionReachesHandler();
    void abortShowsNothing();
    void defaultHandlerShowsTechnicalMessage();
    void failingHandlerFallsBackToErrorBox();
    void guardPassesSignalArguments();
    void eventOverrideIsGuarded();
};

void TestGuard::clickedHandlerExceptionReachesHandler_data()
{
    QTest::addColumn<std::function<void()>>("thrower");
    QTest::addColumn<QString>("expected");
    // The lambda is wrapped in std::function explicitly, since a row's values must have exactly
    // the column's type and a bare lambda has its own.
    QTest::newRow("database error") << std::function<void()>([] {
        throw DatabaseError(QStringLiteral("ORA-20001: Fatura já fechada"));
    }) << QStringLiteral("ORA-20001: Fatura já fechada");
    QTest::newRow("std exception") << std::function<void()>([] { throw std::runtime_error("disk full"); })
                                   << QStringLiteral("disk full");
    // An int has no what(), so the guard has to supply a text of its own.
    QTest::newRow("unknown exception") << std::function<void()>([] { throw 42; })
                                       << QStringLiteral("Unknown exception");
}

void TestGuard::clickedHandlerExceptionReachesHandler()
{
    QFETCH(std::function<void()>, thrower);
    QFETCH(QString, expected);
    HandlerProbe probe;
    test::MessageRecorder recorder;
    // Stays false if the exception leaves the slot at the throw; the guard catches it but does not
    // resume the body.
    bool after = false;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, guard([&] {
        thrower();
        after = true;
    }));
    button.click();
    QCOMPARE(probe.seen, QStringList{expected});
    QVERIFY(!after);
    QCOMPARE(recorder.count(), 0); // the installed handler decides what to show, not the guard
}

void TestGuard::abortShowsNothing()
{
    HandlerProbe probe;
    test::MessageRecorder recorder;
    QPushButton button;
    // Abort is caught like the others but reaches neither the probe nor, on the second click, a
    // message box.
    QObject::connect(&button, &QPushButton::clicked, guard([] { throw Abort(); }));
    button.click();
    QVERIFY(probe.seen.isEmpty());

    setExceptionHandler({}); // and the default handler stays quiet too
    button.click();
    QCOMPARE(recorder.count(), 0);
}

void TestGuard::defaultHandlerShowsTechnicalMessage()
{
    // No probe here, so the error goes to the default handler, which shows the text unchanged in
    // one error box with an OK button.
    test::MessageRecorder recorder;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked,
                     guard([] { throw DatabaseError(QStringLiteral("ORA-01400: não é possível inserir NULL")); }));
    button.click();
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().kind, MsgKind::Error);
    QCOMPARE(recorder.last().buttons, MsgButtons::Ok);
    QCOMPARE(recorder.last().text, QStringLiteral("ORA-01400: não é possível inserir NULL"));
}

void TestGuard::failingHandlerFallsBackToErrorBox()
{
    test::MessageRecorder recorder;
    // This handler throws while it deals with the first error. The guard must catch that too, show
    // the second error in a box and still return false.
    setExceptionHandler([](const std::exception &) { throw DatabaseError(QStringLiteral("ORA-03113: end-of-file")); });
    const bool completed = runGuarded([] { throw std::runtime_error("first"); });
    // Comes before the checks: a failed check returns at once and would leave the throwing handler
    // to later tests.
    setExceptionHandler({});
    QVERIFY(!completed);
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("ORA-03113: end-of-file")});
}

void TestGuard::guardPassesSignalArguments()
{
    HandlerProbe probe;
    QLineEdit edit;
    QString received;
    QObject::connect(&edit, &QLineEdit::textChanged, guard([&](const QString &text) {
        received = text;
        // Only this text throws, so the first setText shows that the argument gets through and the
        // second that the guard still catches.
        if (text == QLatin1String("x"))
            throw Error(QStringLiteral("rejected x"));
    }));
    edit.setText(QStringLiteral("ação"));
    QCOMPARE(received, QStringLiteral("ação"));
    QVERIFY(probe.seen.isEmpty());
    edit.setText(QStringLiteral("x"));
    QCOMPARE(probe.seen, QStringList{QStringLiteral("rejected x")});
}

void TestGuard::eventOverrideIsGuarded()
{
    HandlerProbe probe;
    ThrowingWidget widget;
    widget.resize(50, 50);
    widget.onPress = [] { throw Error(QStringLiteral("press failed")); };
    // Sends a press and a release; only the press is overridden, so one entry is expected.
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCOMPARE(probe.seen, QStringList{QStringLiteral("press failed")});
}

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
