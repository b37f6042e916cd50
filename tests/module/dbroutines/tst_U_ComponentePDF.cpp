// Component installation and registration: copies kept, registrar arguments, messages.
#include "module/dbroutines/U_ComponentePDF.h"

#include "tests/platform/system/recordingprogram.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testfiles.h"

#include <QtTest>

using korva::test::MessageRecorder;
using korva::test::RecordingProgram;
using korva::test::readFile;
using korva::test::writeFile;
using korva::ui::MsgKind;

// Exercises component registration and installation with a recording program in place of the
// elevation tool, so the registrar's arguments can be read back afterwards. init names that
// program in KORVA_ELEVATE_PROGRAM, and the tests then compare its recorded invocations with the
// messages gathered by a MessageRecorder. The table-driven test makes one registration call per
// row, while instalaTwice follows three installs in a row that share one recorder and one message
// list, so its counts add up.
class tst_U_ComponentePDF : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void registra_data();
    void registra();
    void registrarFailsToStart();
    void instalaTwice();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RecordingProgram> m_registrar;
};

// QtTest calls this before each test function and data row, so the list of runs starts empty and
// the path broken by registrarFailsToStart is replaced.
void tst_U_ComponentePDF::init()
{
    m_registrar = std::make_unique<RecordingProgram>();
    qputenv("KORVA_ELEVATE_PROGRAM", QFile::encodeName(m_registrar->path()));
}

void tst_U_ComponentePDF::registra_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("registrar");
    QTest::addColumn<bool>("avisar");
    QTest::addColumn<QStringList>("registrarArgs"); // empty: registrar not run
    QTest::addColumn<bool>("success");
    const QString component = QStringLiteral(FAKE_COMPONENT);
    QTest::newRow("register") << component << true << true << QStringList{"regsvr32", "/s", component} << true;
    // Unregistering passes /u where registering passes /s, and with avisar off no message is
    // expected although the registrar runs.
    QTest::newRow("unregister, quiet") << component << false << false << QStringList{"regsvr32", "/u", component}
                                       << false;
    // A library that loads but has nothing to register is still reported as registered, without a
    // registrar run.
    QTest::newRow("loads, no entry point") << "libc.so.6" << true << true << QStringList{} << true;
    // A library that cannot be loaded ends silently: no run and no message, even with avisar on.
    QTest::newRow("does not load") << "/nonexistent/PDFSplitMerge.DLL" << true << true << QStringList{} << false;
}

void tst_U_ComponentePDF::registra()
{
    QFETCH(QString, library);
    QFETCH(bool, registrar);
    QFETCH(bool, avisar);
    QFETCH(QStringList, registrarArgs);
    QFETCH(bool, success);
    MessageRecorder messages;
    RegistraDLL(library, registrar, avisar);
    const QList<QStringList> runs = m_registrar->invocations();
    // A failed QCOMPARE leaves the function, so runs.first() below is reached with exactly one run
    // in the list.
    QCOMPARE(runs.size(), registrarArgs.isEmpty() ? 0 : 1);
    if (!registrarArgs.isEmpty())
        QCOMPARE(runs.first(), registrarArgs);
    QCOMPARE(messages.count(), success ? 1 : 0);
    if (success) {
        QCOMPARE(messages.last().kind, MsgKind::Information);
        QCOMPARE(messages.last().text, QStringLiteral("DLL %1 registrada com sucesso!").arg(library));
    }
}

void tst_U_ComponentePDF::registrarFailsToStart()
{
    qputenv("KORVA_ELEVATE_PROGRAM", "/nonexistent/pkexec");
    MessageRecorder messages;
    RegistraDLL(QStringLiteral(FAKE_COMPONENT), true, true); // does not throw
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, MsgKind::Error);
    // The comparison stops at the line break, leaving the reason that follows it open.
    QVERIFY(messages.last().text.startsWith(
        QStringLiteral("Atenção não foi possível registrar a DLL %1\n").arg(QStringLiteral(FAKE_COMPONENT))));
}

void tst_U_ComponentePDF::instalaTwice()
{
    const QString source = m_dir.filePath(QStringLiteral("host"));
    const QString common = m_dir.filePath(QStringLiteral("common"));
    QVERIFY(QDir().mkpath(source));
    // Moves the common data folder into the temporary directory. Just the source folder has been
    // created, so the install has to create the target path itself.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(common));
    QVERIFY(QFile::copy(QStringLiteral(FAKE_COMPONENT), source + QStringLiteral("/PDFSplitMerge.DLL")));
    QVERIFY(writeFile(source + QStringLiteral("/pdfkit.dll"), "first"));
    const QString target = common + QStringLiteral("/Talvenor");
    const QString installed = target + QStringLiteral("/PDFSplitMerge.DLL");

    MessageRecorder messages;
    InstalaComponentePDF(true, source);
    // The source is pdfkit.dll and the copy pdfkit.DLL, two different names on a case-sensitive
    // file system.
    QCOMPARE(readFile(target + QStringLiteral("/pdfkit.DLL")), QByteArray("first"));
    QCOMPARE(readFile(installed), readFile(QStringLiteral(FAKE_COMPONENT)));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("DLL %1 registrada com sucesso!").arg(installed)});

    // Second run: the first copies stay, registration runs again, no message when quiet.
    QVERIFY(writeFile(source + QStringLiteral("/pdfkit.dll"), "second"));
    InstalaComponentePDF(false, source);
    QCOMPARE(readFile(target + QStringLiteral("/pdfkit.DLL")), QByteArray("first"));
    // The one message is still that of the first run.
    QCOMPARE(messages.count(), 1);
    const QStringList expected{QStringLiteral("regsvr32"), QStringLiteral("/s"), installed};
    QCOMPARE(m_registrar->invocations(), (QList<QStringList>{expected, expected}));

    // Nothing to copy: no registration, no message, no error.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("empty"))));
    InstalaComponentePDF(true, m_dir.filePath(QStringLiteral("nowhere")));
    QCOMPARE(messages.count(), 1);
    // Two runs are those of the earlier installs; the third added none.
    QCOMPARE(m_registrar->invocations().size(), 2);
}

QTEST_MAIN(tst_U_ComponentePDF)
#include "tst_U_ComponentePDF.moc"
