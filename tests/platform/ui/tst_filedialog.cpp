// The open-file dialog must not read files: closing any descriptor of a database file in this process
// drops the locks SQLite holds on it, and the next program to open and close the database then deletes
// the WAL this process is still writing to.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/ui/filedialog.h"
#include "tests/support/modaldriver.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva;

// Checks two sides of one rule: browsing a folder leaves the locks of a database open in this
// process alone, and the session can tell which files belong to its open databases. The first test
// opens a database, browses its folder in the modal dialog, lets a second process open and close
// the file, then writes again and counts the rows from outside. The second asks the session about
// paths, before and after the connection is closed.
class TstFileDialog : public QObject
{
    Q_OBJECT

    // Another program opens and closes the database, as a second clerk or the mail sender would.
    static void otherProgramOpensAndCloses(const QString &path)
    {
        // This has to be another process: the file locks belong to a process, so a connection made
        // here would not meet them as a stranger's.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                                      "c.execute('select count(*) from t').fetchall(); c.close()"),
                 path});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
    }

private slots:
    void browsingTheDatabaseFolderKeepsItsLocks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dados.db"));
        db::Connection *c = db::Session::defaultSession().openConnection(path);
        c->exec(QStringLiteral("CREATE TABLE t (a NUMBER)"));
        c->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        // The same check after the other program has run means something only if the WAL is there
        // now.
        QVERIFY(QFile::exists(path + QStringLiteral("-wal")));

        test::ModalDriver driver;
        // Registered first, because getOpenFileName blocks until this script rejects the dialog.
        driver.expect([&](QWidget *w) {
            auto *dialog = static_cast<QFileDialog *>(w);
            dialog->setDirectory(dir.path());
            auto *model = dialog->findChild<QFileSystemModel *>();
            QVERIFY(model);
            // Listed, typed and drawn: everything the dialog would read is read by now.
            QTRY_COMPARE(model->rowCount(model->index(dir.path())), 3);
            // The three rows are the database with its -wal and -shm files. Column 2 is the type
            // text and column 0 carries the icon, so both lookups are forced for each file.
            for (int i = 0; i < 3; ++i) {
                const QModelIndex ix = model->index(i, 2, model->index(dir.path()));
                QVERIFY(!model->data(ix).toString().isEmpty());
                model->data(ix.siblingAtColumn(0), Qt::DecorationRole);
            }
            QTest::qWait(300);
            test::rejectWindow(w);
        });
        QCOMPARE(ui::getOpenFileName(nullptr, QStringLiteral("Anexar"), QStringLiteral("*.*")), QString());
        // A script left over would mean that the dialog never appeared.
        QCOMPARE(driver.pendingScripts(), 0);

        otherProgramOpensAndCloses(path);
        QVERIFY2(QFile::exists(path + QStringLiteral("-wal")), "the WAL was taken away: this process lost its locks");
        c->exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        db::Session::defaultSession().closeConnection(c);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from "
                                "t').fetchone()[0])"),
                 path});
        QVERIFY(p.waitForFinished(30000));
        // Both inserts are there, the one before the other program ran and the one after.
        QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("2"));
    }

    void openDatabaseFilesAreKnown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dados.db"));
        db::Connection *c = db::Session::defaultSession().openConnection(path);
        c->exec(QStringLiteral("CREATE TABLE t (a NUMBER)"));
        // A file in the same folder shows that the folder alone does not decide.
        QFile outro(dir.filePath(QStringLiteral("outro.pdf")));
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.close();
        QVERIFY(db::Session::isOpenDatabaseFile(path));
        QVERIFY(db::Session::isOpenDatabaseFile(path + QStringLiteral("-wal")));
        // Another spelling of the same path must match too.
        QVERIFY(db::Session::isOpenDatabaseFile(dir.path() + QStringLiteral("/./dados.db")));
        QVERIFY(!db::Session::isOpenDatabaseFile(outro.fileName()));
        QVERIFY(!db::Session::isOpenDatabaseFile(dir.filePath(QStringLiteral("nada.db"))));
        db::Session::defaultSession().closeConnection(c);
        QVERIFY(!db::Session::isOpenDatabaseFile(path));
    }
};

QTEST_MAIN(TstFileDialog)
#include "tst_filedialog.moc"
