// The windows that show files, pointed at the database's own folder, must not open the database's files:
// closing any descriptor of them drops the locks SQLite holds (POSIX locks belong to the process), and the
// next program on the database then deletes the WAL this one still writes into. Runs with the openwatch
// library preloaded, which records every open of those files made from outside SQLite.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/report/document.h"
#include "platform/report/printerdevice.h"
#include "platform/ui/filedialog.h"
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>

using namespace korva;

namespace {

using WatchFn = void (*)(const char *);
using HitsFn = int (*)(char *, size_t);

// Lists the folder in a file dialog and asks for every name's type and icon, then closes it.
void browse(QFileDialog *dialog, const QString &folder)
{
    dialog->setProperty("browsed", true);
    dialog->setNameFilter(QStringLiteral("*")); // every file listed, whatever the window asks for
    dialog->setDirectory(folder);
    auto *model = dialog->findChild<QFileSystemModel *>();
    QVERIFY(model);
    QTRY_VERIFY(model->rowCount(model->index(folder)) >= 3);
    for (int i = 0; i < model->rowCount(model->index(folder)); ++i) {
        const QModelIndex ix = model->index(i, 2, model->index(folder));
        model->data(ix);
        model->data(ix.siblingAtColumn(0), Qt::DecorationRole);
    }
    QTest::qWait(300);
    dialog->reject();
}

// Qt's own static file dialog runs its own event loop, outside the modal runner.
class StrayDialogCloser : public QObject
{
public:
    explicit StrayDialogCloser(QString folder) : m_folder(std::move(folder))
    {
        m_timer.callOnTimeout(this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w);
                    d && d->isVisible() && !d->property("browsed").toBool() && !m_busy) {
                    m_busy = true;
                    ++m_closed;
                    browse(d, m_folder);
                    m_busy = false;
                }
        });
        m_timer.start(100);
    }
    int closed() const { return m_closed; }

private:
    QString m_folder;
    QTimer m_timer;
    bool m_busy = false;
    int m_closed = 0;
};

} // namespace

class TstDatabaseFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    db::Connection *m_connection = nullptr;
    WatchFn m_watch = nullptr;
    HitsFn m_hits = nullptr;

    static QByteArray python(const QString &script, const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return "failed: " + p.readAllStandardError();
        return p.readAllStandardOutput().trimmed();
    }

private slots:
    void initTestCase()
    {
        m_watch = reinterpret_cast<WatchFn>(dlsym(RTLD_DEFAULT, "korva_openwatch_watch"));
        m_hits = reinterpret_cast<HitsFn>(dlsym(RTLD_DEFAULT, "korva_openwatch_hits"));
        QVERIFY2(m_watch && m_hits, "run with LD_PRELOAD naming libkorva_openwatch.so");

        // The watch sees what Qt opens.
        const QString probe = m_dir.filePath(QStringLiteral("probe.db"));
        m_watch(QFile::encodeName(probe).constData());
        QFile f(probe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(m_hits(nullptr, 0), 1);
        QVERIFY(f.remove());

        // Qt's print dialog lists the home folder as soon as it is built: make that the database's folder too.
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        m_path = m_dir.filePath(QStringLiteral("dados.db"));
        m_watch(QFile::encodeName(m_path).constData());
        m_connection = db::Session::defaultSession().openConnection(m_path);
        m_connection->exec(QStringLiteral("CREATE TABLE t (a NUMBER)"));
        m_connection->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        QVERIFY(QFile::exists(m_path + QStringLiteral("-wal")));
        QCOMPARE(m_hits(nullptr, 0), 0); // the engine's own opens are not counted
    }

    void windowsShowingTheFolder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("print dialog: output file typed") << "print-typed";
        QTest::newRow("print dialog: output file browsed") << "print-browsed";
        QTest::newRow("attachment") << "open";
        QTest::newRow("export") << "save";
    }
    void windowsShowingTheFolder()
    {
        QFETCH(QString, window);
        m_watch(QFile::encodeName(m_path).constData());
        const QString folder = m_dir.path();
        test::ModalDriver driver;
        StrayDialogCloser stray(folder);
        auto browseScript = [&](QWidget *w) { browse(qobject_cast<QFileDialog *>(w), folder); };

        if (window.startsWith(QLatin1String("print"))) {
            driver.expect(QStringLiteral("PrintDialog"), [&](QWidget *w) {
                auto *field = w->findChild<QLineEdit *>(QStringLiteral("filename"));
                QVERIFY(field);
                if (window == QLatin1String("print-typed")) {
                    field->setFocus();
                    field->clear();
                    QCompleter *completer = field->completer();
                    QVERIFY(completer);
                    // Each folder is read in the background: type as a person does, a folder at a time.
                    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                        QTest::keyClicks(field, QLatin1Char('/') + part);
                        QTest::qWait(300);
                    }
                    QTest::keyClick(field, Qt::Key_Slash);
                    QTest::qWait(300);
                    QTest::keyClick(field, Qt::Key_D);
                    // dados.db, dados.db-shm, dados.db-wal offered
                    QTRY_COMPARE(completer->completionCount(), 3);
                    for (int i = 0; i < completer->completionModel()->rowCount(); ++i)
                        completer->completionModel()->index(i, 0).data(Qt::DecorationRole);
                } else {
                    auto *browseButton = w->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
                    QVERIFY(browseButton);
                    driver.expect(browseScript);
                    browseButton->click();
                }
                test::rejectWindow(w);
            });
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_dir.filePath(QStringLiteral("saida.pdf")));
            QVERIFY(!report::printWithDialog(report::Document(), printer));
        } else if (window == QLatin1String("open")) {
            driver.expect(browseScript);
            QCOMPARE(ui::getOpenFileName(nullptr, QStringLiteral("Anexar"), QStringLiteral("*.*")), QString());
        } else {
            driver.expect(browseScript);
            QCOMPARE(
                ui::getSaveFileName(nullptr, QStringLiteral("Salvar"), QStringLiteral("*"), QStringLiteral("xlsx")),
                QString());
        }
        QTest::qWait(300); // the file model's gatherer thread
        QByteArray seen(8192, 0);
        const int opens = m_hits(seen.data(), size_t(seen.size()));
        QVERIFY2(opens == 0, seen.constData());
        QCOMPARE(driver.pendingScripts(), 0);
        QCOMPARE(stray.closed(), 0); // no file dialog of Qt's own
    }

    // After all that browsing another program opens, writes and closes the database: this process must
    // still hold its locks, so the WAL stays and both writes survive this process's close.
    void otherProgramAfterwards()
    {
        QCOMPARE(python(QStringLiteral("import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                       "c.execute('insert into t values (2)'); c.commit(); c.close()"),
                        m_path),
                 QByteArray());
        QVERIFY2(QFile::exists(m_path + QStringLiteral("-wal")), "the WAL was taken away: this process lost its locks");
        m_connection->exec(QStringLiteral("INSERT INTO t VALUES (3)"));
        db::Session::defaultSession().closeConnection(m_connection);
        m_connection = nullptr;
        QCOMPARE(python(QStringLiteral("import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("
                                       "'select count(*) from t').fetchone()[0])"),
                        m_path),
                 QByteArray("3"));
    }
};

QTEST_MAIN(TstDatabaseFiles)
#include "tst_databasefiles.moc"
