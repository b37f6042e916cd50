// faturacte's outputs on a full disk (a small tmpfs, filled): the command fails with a non-zero exit, the
// earlier file is kept as it was, and nothing half written is left in the folder. Needs root to mount.
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Mounts a tiny tmpfs, fills it up and runs two faturacte commands that must write there.
// initTestCase mounts the disk and prepares the database, which stays outside it, and
// cleanupTestCase unmounts. The test starts each data row by emptying the disk, then puts the
// earlier file in place, fills the rest and runs the command. That order matters, because the
// earlier file could not be written once the disk is full.
class TstFaturacteFullDisk : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    QTemporaryDir dir;
    QString db, disk;
    // Set once the mount has succeeded. cleanupTestCase also runs after a skip, and this keeps it
    // from unmounting a folder where nothing was mounted.
    bool mounted = false;

    using Run = korva::test::ToolRun;

    // Fills what is left of the disk with one file.
    static bool fill(const QString &folder)
    {
        QFile filler(QDir(folder).filePath("filler"));
        // Unbuffered, so that write() reports what the disk accepted. With a buffer, a block could
        // count as written while it was still in memory.
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        // The first short or failed write ends the loop and is the expected outcome; the function
        // returns false just when the file can't be opened.
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("mounting the small tmpfs that plays the full disk needs root");
        disk = dir.filePath("disk");
        QVERIFY(QDir().mkpath(disk));
        QProcess mount;
        // 64k keeps the filling short: at most 128 blocks of 512 bytes.
        mount.start("mount", {"-t", "tmpfs", "-o", "size=64k,mode=0700", "tmpfs", disk});
        if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
            QSKIP(qPrintable("cannot mount a tmpfs here: " + QString::fromLocal8Bit(mount.readAllStandardError())));
        mounted = true;
        // The database lies beside the mount point and not on it, so the full disk affects the
        // command's output and not its data.
        db = dir.filePath("demo.db");
        const Run init = korva::test::runTool(tool, {"init-db", "--demo", "--base-date", "2026-03-10", db});
        QVERIFY2(init.code == 0, qPrintable(init.err));
        // One message queued, the slip of an open title: notificacao-1.eml
        const Run queued = korva::test::runTool(
            tool, {"sql", "--db", db,
                   "INSERT INTO KORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
                   "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, "
                   "CODIGO_EMPRESA) SELECT KORVA.SQ_NOTIFICACAO.NEXTVAL, 1, SYSDATE, 'KORVA', 'E', "
                   "'financeiro@serraazul.example', 'cliente@transportes.example', 'Boleto', 'Segue o boleto.', 0, "
                   "'KORVA_FIN.TITULO_RECEBER', (SELECT TO_CHAR(MIN(SEQUENCIAL_TITULO_RECEBER)) FROM "
                   "KORVA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NULL), 1 FROM DUAL"});
        QVERIFY2(queued.code == 0, qPrintable(queued.err));
    }

    void cleanupTestCase()
    {
        // Has to happen before the QTemporaryDir member is destroyed, since a folder can't be
        // removed while something is mounted on it.
        if (mounted)
            QProcess::execute("umount", {disk});
    }

    void fullDiskFailsAndKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("earlier"); // a file there before, relative to the disk
        QTest::newRow("spreadsheet") << "export"
                                     << "x.xlsx";
        QTest::newRow("e-mail files") << "send-mail"
                                      << "eml/notificacao-1.eml";
    }
    void fullDiskFailsAndKeepsTheEarlierFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, earlier);
        // The data rows share one mount, so the filler of the previous row must go before there is
        // room for the next earlier file. Hidden entries are included.
        for (const QFileInfo &f : QDir(disk).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY(f.isDir() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath()));
        // The folder the command writes to: the disk itself for x.xlsx, its eml subfolder for
        // eml/notificacao-1.eml.
        const QString folder = QFileInfo(QDir(disk).filePath(earlier)).path();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(korva::test::writeFile(QDir(disk).filePath(earlier), "the earlier file"));
        QVERIFY(fill(disk));

        // The export is given the file to replace, while send-mail is given the folder and picks
        // the file name itself.
        const QStringList args = command == "export"
                                     ? QStringList{"export",
                                                   "--db",
                                                   db,
                                                   "--sql",
                                                   "SELECT * FROM KORVA_FIS.CTE",
                                                   "--out",
                                                   QDir(disk).filePath(earlier)}
                                     : QStringList{"send-mail", "--db", db, "--dry-run", "--out", folder};
        const Run r = korva::test::runTool(tool, args);
        QVERIFY2(r.code != 0, qPrintable(r.out));
        // Ties the failure to the full disk; another error with a non-zero exit would not pass.
        QVERIFY2(r.err.contains("No space left on device"), qPrintable(r.err));
        QCOMPARE(korva::test::readFile(QDir(disk).filePath(earlier)), QByteArray("the earlier file"));
        // Hidden files are listed too, so a temporary file with a leading dot is noticed. The
        // filler can turn up here in the spreadsheet row, where the folder is the disk itself.
        const QFileInfoList left = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo &f : left)
            QVERIFY2(f.fileName() == QFileInfo(earlier).fileName() || f.fileName() == "filler",
                     qPrintable("left behind: " + f.fileName()));
    }
};

QTEST_GUILESS_MAIN(TstFaturacteFullDisk)
#include "tst_faturacte_fulldisk.moc"
