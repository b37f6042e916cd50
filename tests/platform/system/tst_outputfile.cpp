// Output files, durable and scratch: the target changes only on commit, in one step; a cancelled or failed
// job leaves the target as it was and no stray temporary file beside it.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/errors.h"
#include "platform/system/outputfile.h"

#include <QDir>

#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

using korva::sys::OutputFile;

// Drives OutputFile and writeFile on files in temporary folders and reads the results back from
// disk. The tests for committing and for a missing folder run once for each kind of file and share
// their data rows. The last test opens a database through the default session, tries to write over
// it under several names, and repeats the write once the connection is closed.
class TstOutputFile : public QObject
{
    Q_OBJECT
    static QByteArray conteudo(const QString &path)
    {
        // The marker keeps a missing file apart from an empty one in the comparisons.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void replacesOnlyOnCommit_data()
    {
        QTest::addColumn<OutputFile::Kind>("kind");
        QTest::newRow("durable") << OutputFile::Kind::Durable;
        QTest::newRow("scratch") << OutputFile::Kind::Scratch;
    }
    void replacesOnlyOnCommit()
    {
        QFETCH(OutputFile::Kind, kind);
        QTemporaryDir dir;
        const QString alvo = dir.filePath("slip.pdf");
        korva::sys::writeFile(alvo, "old");
        {
            OutputFile f(alvo, kind);
            f.write("new ");
            QCOMPARE(conteudo(alvo), QByteArray("old")); // a reader never sees half a file
            f.write("content");
            f.commit();
        }
        QCOMPARE(conteudo(alvo), QByteArray("new content"));
        {
            OutputFile f(alvo, kind);
            f.write("dropped");
            f.cancel();
            // Cancelling is final: a later commit must throw rather than quietly do nothing, and
            // the target still holds the content from the block before.
            QVERIFY_THROWS_EXCEPTION(korva::Error, f.commit());
        }
        {
            OutputFile f(alvo, kind);
            f.write("abandoned"); // destroyed without commit
        }
        QCOMPARE(conteudo(alvo), QByteArray("new content"));
        // Hidden files are listed too, since a leftover temporary file could have a name that
        // starts with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"slip.pdf"});
    }

    void aFolderThatIsNotThereIsNamed_data() { replacesOnlyOnCommit_data(); }
    void aFolderThatIsNotThereIsNamed()
    {
        QFETCH(OutputFile::Kind, kind);
        try {
            OutputFile f(QStringLiteral("/nonexistent-folder/slip.pdf"), kind);
            // Reached only if the constructor did not throw, so a missing error fails the test
            // instead of passing unnoticed.
            QFAIL("opened a file in a folder that does not exist");
        } catch (const korva::Error &e) {
            QVERIFY2(e.message().contains("/nonexistent-folder/slip.pdf"), qPrintable(e.message()));
        }
    }

    // The open database's files, by any of their names, are never replaced; once closed they may be.
    void refusesTheOpenDatabasesFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("the file") << "erp.db";
        QTest::newRow("its write-ahead log") << "erp.db-wal";
        QTest::newRow("a symbolic link to it") << "link.db";
        QTest::newRow("a hard link to it") << "hard.db";
        QTest::newRow("through a linked folder") << "folder/erp.db";
    }
    void refusesTheOpenDatabasesFiles()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString db = dir.filePath("erp.db");
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
        c->exec("CREATE TABLE T (X NUMBER)");
        c->exec("INSERT INTO T VALUES (42)");
        QVERIFY(QFile::link(db, dir.filePath("link.db")));
        // QFile::link makes symbolic links on Unix, so the hard link needs the system call.
        // Resolving paths cannot unmask a hard link; it takes a comparison of the files
        // themselves.
        QVERIFY(::link(QFile::encodeName(db).constData(), QFile::encodeName(dir.filePath("hard.db")).constData()) == 0);
        QVERIFY(QFile::link(dir.path(), dir.filePath("folder")));
        try {
            OutputFile f(dir.filePath(name));
            QFAIL("a writer opened a file of the open database");
        } catch (const korva::Error &e) {
            QVERIFY2(e.message().contains("open database"), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(korva::Error, korva::sys::writeFile(dir.filePath(name), "report"));
        // Reading the row back through the open connection shows that the refused writes left the
        // database intact.
        QCOMPARE(c->exec("SELECT X FROM T").rows[0][0].toInt(), 42);
        korva::db::Session::defaultSession().closeConnection(c);
        korva::sys::writeFile(dir.filePath("erp.db"), "a report now"); // closed: the file is anybody's again
        QCOMPARE(conteudo(db), QByteArray("a report now"));
    }
};

QTEST_GUILESS_MAIN(TstOutputFile)
#include "tst_outputfile.moc"
