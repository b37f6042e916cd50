// korva-host as a user starts it: creates the default demo database on first use, opens the module's list,
// closes by itself; refuses a named database that is missing or not an ERP database.
#include <QtTest>

// Starts the built korva-host as a child process and judges it from outside, by its exit code, its
// output and the files it leaves. Apart from the help and version check, the tests build the
// child's environment with environment(), so the default database lands in a temporary folder.
// run() covers starts that are expected to end by themselves; its negative results stand for a run
// that gave no usable exit code. The killed-host case handles its own QProcess because it has to
// act while the host is still running.
class TstKorvaHost : public QObject
{
    Q_OBJECT
    QString bin = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/korva-host";

    // The default database lives under XDG_DATA_HOME, which each test points at its own folder.
    static QProcessEnvironment environment(const QString &dataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", dataHome);
        return env;
    }

    // Returns the exit code, -1 if the process did not start or finish in time, or -2 if it
    // crashed. `err` is assigned only after the process has finished, so on -1 it keeps its
    // earlier content.
    int run(const QStringList &args, QString *err, const QString &dataHome)
    {
        QProcess p;
        p.setProcessEnvironment(environment(dataHome));
        p.start(bin, args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            return -1;
        }
        *err = QString::fromUtf8(p.readAllStandardError());
        // exitCode() means something only after a normal exit. The -2 keeps a crash from matching
        // either `== 0` or `> 0` in the callers.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    // Asked over ssh, with no display at all.
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        // Adjacent literals are joined by the compiler, so KORVA_VERSION has to be a string
        // literal.
        QTest::newRow("version") << "--version" << "korva-host " KORVA_VERSION;
        QTest::newRow("help") << "--help" << "--db <DB>";
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        // environment() is not used here because it would set the offscreen platform. Removing the
        // three variables leaves the child with no display to connect to.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(bin, {option});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).contains(expected), qPrintable(p.readAllStandardError()));
    }

    void modalRunWritesAScreenshotAndExits_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("window");
        QTest::newRow("pt modal") << "1" << "" << "TF_Fatura_CTe";
        QTest::newRow("en non-modal") << "3" << "--non-modal" << "TF_Fatura_CTe";
        QTest::newRow("pt menu") << "1" << "--menu" << "ErpMainWindow";
    }

    void modalRunWritesAScreenshotAndExits()
    {
        QFETCH(QString, lang);
        QFETCH(QString, mode);
        QFETCH(QString, window);
        QTemporaryDir dir;
        // This path is not passed to the host: it follows from XDG_DATA_HOME being dir.path(), and
        // its existence shows that the default database was created there.
        const QString db = dir.filePath("korva/erp-demo.db");
        const QString shots = dir.filePath("shots");
        QStringList args{"--lang", lang, "--screenshot", shots, "--auto-exit", "2"};
        if (!mode.isEmpty())
            args << mode;
        QString err;
        QCOMPARE(run(args, &err, dir.path()), 0);
        QVERIFY2(QFileInfo::exists(db), qPrintable(err));
        QVERIFY2(QFileInfo::exists(shots + "/" + window + ".png"), qPrintable(err));
        // kept for people to look at
        const QString keep = qEnvironmentVariable("KORVA_BUILD_DIR") + "/screenshots";
        QDir().mkpath(keep);
        const QString name = keep + QStringLiteral("/korva-host_%1_%2.png").arg(window, lang == "3" ? "en" : "pt");
        // QFile::copy() refuses to overwrite, so the picture of an earlier run has to go first.
        // The first row, for example, ends up as korva-host_TF_Fatura_CTe_pt.png.
        QFile::remove(name);
        QFile::copy(shots + "/" + window + ".png", name);
    }

    // A database named with --db is never created: a missing or foreign file is one line on stderr and a
    // non-zero exit, and the file is left as it was.
    void badDatabaseFailsCleanly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // written to `name` first unless null
        QTest::addColumn<QString>("error");
        QTest::newRow("missing folder") << "missing/x.db" << QByteArray() << "database file not found";
        QTest::newRow("missing file") << "x.db" << QByteArray() << "database file not found";
        QTest::newRow("under a file") << "blocker/x.db" << QByteArray() << "database file not found";
        // QByteArray("") is empty but not null, so a zero-byte file is written; the rows above
        // pass a null array and write no file.
        QTest::newRow("empty file") << "x.db" << QByteArray("") << "is not an ERP database";
        QTest::newRow("text file") << "x.db" << QByteArray("not a database at all, just text") << "not a database";
    }

    void badDatabaseFailsCleanly()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString db = dir.filePath(name);
        if (!content.isNull()) {
            // The inner scope closes the file, and so flushes it, before the host opens it.
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // The folder is also the host's data folder, so a default database created as a fallback
        // would show up here as a new entry.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QString err;
        // Greater than zero, not just non-zero: the -1 and -2 of run() would otherwise let a hang
        // or a crash pass as a refusal.
        QVERIFY(run({"--db", db, "--auto-exit", "1"}, &err, dir.path()) > 0);
        const QStringList lines = err.split('\n', Qt::SkipEmptyParts).filter("korva-host");
        QVERIFY2(lines.size() == 1 && lines.first().startsWith("korva-host: ") && lines.first().contains(error),
                 qPrintable(err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (!content.isNull()) {
            QFile f(db);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll() == content);
        }
    }

    // The session rows of a host that died before handing them to the module must not block the next start.
    void hostThatDiedDoesNotBlockTheNextStart_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("module missing") << false;
        QTest::newRow("killed with the window open") << true;
    }
    void hostThatDiedDoesNotBlockTheNextStart()
    {
        QFETCH(bool, kill);
        QTemporaryDir dir;
        QString err;
        if (kill) {
            // run() would block until the host ends, so the process is started here and left
            // running.
            QProcess p;
            p.setProcessEnvironment(environment(dir.path()));
            p.start(bin, {"--screenshot", dir.filePath("shots"), "--auto-exit", "60"});
            // The screenshot file is the sign that the window is up; killing earlier would test a
            // different moment.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("shots/TF_Fatura_CTe.png")), 60000);
            p.kill();
            // The killed process must be gone before the next start opens the same database.
            p.waitForFinished(10000);
        } else {
            QCOMPARE(run({"--module", dir.filePath("missing.so"), "--auto-exit", "1"}, &err, dir.path()), 1);
            QVERIFY2(err.contains("cannot load the module"), qPrintable(err));
        }
        QCOMPARE(run({"--auto-exit", "1"}, &err, dir.path()), 0);
        QVERIFY2(!err.contains("constraint"), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TstKorvaHost)
#include "tst_korvahost.moc"
