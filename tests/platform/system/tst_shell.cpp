// Starting programs: argument lists only (no shell), nothing for a missing file, elevated runs that wait
// with the event loop running and stop waiting when the application quits.
#include "platform/system/shell.h"
#include "tests/platform/system/recordingprogram.h"

#include <QtTest>

#include <csignal>

using korva::test::RecordingProgram;

// Starts programs through korva::sys with a RecordingProgram in place of the real one, then
// compares the argument lists it recorded. The KORVA_*_PROGRAM environment variables choose the
// program, and they belong to the whole process, so a value set by one test is seen by the next
// until it is set again or removed. Calls that do not wait for the program are followed by a
// polling check, calls that wait by a direct one.
class tst_shell : public QObject
{
    Q_OBJECT
private slots:
    void defaultPrograms();
    void openAndPrint_data();
    void openAndPrint();
    void openCheckedReportsTheOpener_data();
    void openCheckedReportsTheOpener();
    void openCheckedLeavesARunningOpener();
    void desktopApplicationForAType_data();
    void desktopApplicationForAType();
    void spreadsheetProgram();
    void elevatedWaitsWithEventLoop();
    void elevatedStartFailure();
    // Leaves the application quitting: keep it last.
    void elevatedReturnsWhenQuitting();
};

void tst_shell::defaultPrograms()
{
    // An override inherited from the caller's environment would hide the built-in names.
    qunsetenv("KORVA_OPEN_PROGRAM");
    qunsetenv("KORVA_PRINT_PROGRAM");
    qunsetenv("KORVA_ELEVATE_PROGRAM");
    QCOMPARE(korva::sys::openProgram(), QStringLiteral("xdg-open"));
    QCOMPARE(korva::sys::printProgram(), QStringLiteral("lp"));
    QCOMPARE(korva::sys::elevateProgram(), QStringLiteral("pkexec"));
}

void tst_shell::openAndPrint_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("open") << QByteArray("KORVA_OPEN_PROGRAM") << QStringLiteral("boleto 1.pdf");
    QTest::newRow("print") << QByteArray("KORVA_PRINT_PROGRAM") << QStringLiteral("boleto 1.pdf");
    QTest::newRow("open, shell characters")
        << QByteArray("KORVA_OPEN_PROGRAM") << QStringLiteral("a;touch pwned $(touch pwned2) `x`.pdf");
    // The argument is the full path, so the dash comes after the directory and the program is not
    // handed something that begins like an option.
    QTest::newRow("print, option-like name") << QByteArray("KORVA_PRINT_PROGRAM") << QStringLiteral("-d lixo.pdf");
}

void tst_shell::openAndPrint()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, fileName);
    RecordingProgram program;
    qputenv(variable.constData(), QFile::encodeName(program.path()));
    // Both functions have the same type, so one body tests the two; the variable's name picks the
    // function that reads it.
    auto run = variable == "KORVA_OPEN_PROGRAM" ? &korva::sys::openFile : &korva::sys::printFile;

    QTemporaryDir files;
    const QString existing = files.filePath(fileName);
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // Refused without starting anything: a start here would add a second entry to the record
    // checked below.
    QVERIFY(!run(files.filePath(QStringLiteral("missing.pdf"))));
    QVERIFY(!run(files.path())); // a folder is not a file
    QVERIFY(run(existing));
    // The program is not waited for, so its record can appear after the call has returned.
    QTRY_COMPARE(program.invocations().size(), 1);
    // One entry for the whole path. Split at the space, "boleto 1.pdf" would arrive as two
    // arguments.
    QCOMPARE(program.invocations().first(), QStringList{existing});
    QVERIFY(!QFile::exists(files.filePath(QStringLiteral("pwned"))));
    // A shell reading the file name would run its touch in the current directory, so the marker is
    // looked for there.
    QVERIFY(!QFile::exists(QStringLiteral("pwned2")));
    qunsetenv(variable.constData());
}

void tst_shell::openCheckedReportsTheOpener_data()
{
    QTest::addColumn<QString>("exit"); // shell line after recording; "" when the opener cannot be started
    QTest::addColumn<bool>("opened");
    QTest::newRow("success") << "exit 0" << true;
    QTest::newRow("no application for the type") << "exit 3" << false;
    QTest::newRow("the application failed") << "exit 4" << false;
    // In a shell script $$ is its own process id, so the opener dies by a signal and leaves no
    // exit code to read.
    QTest::newRow("killed") << "kill -9 $$" << false;
    QTest::newRow("opener missing") << "" << false;
}

void tst_shell::openCheckedReportsTheOpener()
{
    QFETCH(QString, exit);
    QFETCH(bool, opened);
    RecordingProgram program(exit);
    // An empty script marks the row without an opener: the variable then names a path that does
    // not exist, and the recorder is expected to stay empty.
    qputenv("KORVA_OPEN_PROGRAM", exit.isEmpty() ? QByteArray("/nonexistent/xdg-open") : QFile::encodeName(program.path()));
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("planilha.xlsx"));
    QVERIFY(!korva::sys::openFileChecked(file)); // missing: nothing started
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(korva::sys::openFileChecked(file), opened);
    // Finished when it returns: the record is complete without waiting.
    QCOMPARE(program.invocations(), exit.isEmpty() ? QList<QStringList>{} : QList<QStringList>{{file}});
    qunsetenv("KORVA_OPEN_PROGRAM");
}

void tst_shell::openCheckedLeavesARunningOpener()
{
    // Without a desktop session xdg-open runs the application itself: past the wait it counts as opened.
    RecordingProgram program(QStringLiteral("exec sleep 30"));
    qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(program.path()));
    QTemporaryFile file;
    QVERIFY(file.open());
    // The second argument bounds the wait. The program sleeps for 30 seconds, so success here does
    // not rest on an exit code.
    QVERIFY(korva::sys::openFileChecked(file.fileName(), 200));
    QTRY_COMPARE(program.invocations().size(), 1);
    // The script's exec lets sleep take over the shell's process, so the signals below reach the
    // running program itself and no child is left behind.
    const qint64 pid = program.lastPid();
    QVERIFY(pid > 0);
    // Signal 0 delivers nothing; a result of 0 means that the process still exists.
    QCOMPARE(::kill(pid, 0), 0);
    ::kill(pid, SIGTERM);
    qunsetenv("KORVA_OPEN_PROGRAM");
}

void tst_shell::spreadsheetProgram()
{
    qunsetenv("KORVA_SPREADSHEET_PROGRAM");
    // The order counts in this comparison: libreoffice comes before soffice.
    QCOMPARE(korva::sys::spreadsheetPrograms(), (QStringList{QStringLiteral("libreoffice"), QStringLiteral("soffice")}));
    RecordingProgram program;
    qputenv("KORVA_SPREADSHEET_PROGRAM", QFile::encodeName(program.path()));
    QTemporaryDir files;
    // The leading dash must not turn the name into an option: the file goes as a full path after
    // --calc.
    const QString file = files.filePath(QStringLiteral("-planilha.xlsx"));
    QVERIFY(!korva::sys::startSpreadsheetProgram(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(korva::sys::startSpreadsheetProgram(file));
    QTRY_COMPARE(program.invocations(), (QList<QStringList>{{QStringLiteral("--calc"), file}}));
    // The override replaces both default names, so the start has to fail even where LibreOffice is
    // installed.
    qputenv("KORVA_SPREADSHEET_PROGRAM", "/nonexistent/soffice");
    QVERIFY(!korva::sys::startSpreadsheetProgram(file));
    qunsetenv("KORVA_SPREADSHEET_PROGRAM");
}

void tst_shell::elevatedWaitsWithEventLoop()
{
    RecordingProgram program(QStringLiteral("sleep 0.3"));
    qputenv("KORVA_ELEVATE_PROGRAM", QFile::encodeName(program.path()));
    bool timerRan = false;
    // A zero timer fires only once events are processed, and it is set before the call that
    // blocks. That timerRan is true afterwards shows that runElevated kept the event loop going
    // during the 0.3 seconds.
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    // The program to elevate becomes the first argument of the elevating one, and its own
    // arguments follow unchanged, with the space in "/a b/x.so" kept.
    QVERIFY(korva::sys::runElevated(QStringLiteral("regsvr32"), {QStringLiteral("/s"), QStringLiteral("/a b/x.so")}));
    // Finished when it returns: the record is complete without waiting.
    QCOMPARE(program.invocations(),
             (QList<QStringList>{{QStringLiteral("regsvr32"), QStringLiteral("/s"), QStringLiteral("/a b/x.so")}}));
    QVERIFY(timerRan);
}

void tst_shell::elevatedStartFailure()
{
    qputenv("KORVA_ELEVATE_PROGRAM", "/nonexistent/pkexec");
    QVERIFY(!korva::sys::runElevated(QStringLiteral("true"), {}));
}

void tst_shell::elevatedReturnsWhenQuitting()
{
    RecordingProgram program(QStringLiteral("exec sleep 60"));
    qputenv("KORVA_ELEVATE_PROGRAM", QFile::encodeName(program.path()));
    // Quit once the program is running.
    QTimer poll;
    // exit() ends event loops that are running at that moment, so it has to wait for the first
    // record, when runElevated is already inside its wait.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!program.invocations().isEmpty())
            QCoreApplication::exit(0);
    });
    poll.start(20);
    // True although the program has 60 seconds to go: quitting ends the wait, not the program.
    QVERIFY(korva::sys::runElevated(QStringLiteral("prog"), {}));
    const qint64 pid = program.lastPid();
    QVERIFY(pid > 0);
    // Left running.
    QCOMPARE(::kill(pid, 0), 0);
    ::kill(pid, SIGTERM);
}

// The desktop's answer for the file's type decides (a stand-in xdg-mime first on PATH); an opener of our own
// (KORVA_OPEN_PROGRAM) or no answer leaves the decision to the opener.
void tst_shell::desktopApplicationForAType_data()
{
    QTest::addColumn<QString>("answer");  // the stand-in's script after recording its arguments
    QTest::addColumn<bool>("ownOpener");
    QTest::addColumn<bool>("expected");
    QTest::newRow("a viewer") << "echo org.gnome.Evince.desktop" << false << true;
    // echo prints an empty line, which is an answer that names no application, so the result is
    // false. The next row fails with code 5 instead; that is no answer, and the result is true.
    QTest::newRow("none") << "echo" << false << false;
    QTest::newRow("no answer") << "exit 5" << false << true;
    QTest::newRow("none, but our own opener") << "echo" << true << true;
}

void tst_shell::desktopApplicationForAType()
{
    QFETCH(QString, answer);
    QFETCH(bool, ownOpener);
    QFETCH(bool, expected);
    RecordingProgram xdgMime(answer);
    // Programs on PATH are found by file name, so the recorder has to carry the name of the real
    // tool.
    QVERIFY(QFile::rename(xdgMime.path(), xdgMime.dir() + "/xdg-mime"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(xdgMime.dir()) + ":" + path);
    if (ownOpener)
        qputenv("KORVA_OPEN_PROGRAM", "/bin/true");
    else
        qunsetenv("KORVA_OPEN_PROGRAM");
    QCOMPARE(korva::sys::desktopHasApplicationFor("/tmp/boleto 1.pdf"), expected);
    qputenv("PATH", path);
    qunsetenv("KORVA_OPEN_PROGRAM");
}

// No test opens a window, so an application object without a GUI is enough; it still provides the
// event loop the elevated runs need.
QTEST_GUILESS_MAIN(tst_shell)
#include "tst_shell.moc"
