// korva-host as a user starts it: creates the demo database, opens the module's list, closes by itself.
#include <QtTest>

class TstKorvaHost : public QObject
{
    Q_OBJECT
    QString bin = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/korva-host";

    int run(const QStringList &args, QString *err)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(bin, args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            return -1;
        }
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    void modalRunWritesAScreenshotAndExits_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("nonModal");
        QTest::newRow("pt modal") << "1" << false;
        QTest::newRow("en non-modal") << "3" << true;
    }

    void modalRunWritesAScreenshotAndExits()
    {
        QFETCH(QString, lang);
        QFETCH(bool, nonModal);
        QTemporaryDir dir;
        const QString db = dir.filePath("erp.db");
        const QString shots = dir.filePath("shots");
        QStringList args{"--db", db, "--lang", lang, "--screenshot", shots, "--auto-exit", "2"};
        if (nonModal)
            args << "--non-modal";
        QString err;
        QCOMPARE(run(args, &err), 0);
        QVERIFY2(QFileInfo::exists(db), qPrintable(err));
        QVERIFY2(QFileInfo::exists(shots + "/TF_Fatura_CTe.png"), qPrintable(err));
        // kept for people to look at
        const QString keep = qEnvironmentVariable("KORVA_BUILD_DIR") + "/screenshots";
        QDir().mkpath(keep);
        const QString name = keep + QStringLiteral("/korva-host_TF_Fatura_CTe_%1.png").arg(lang == "3" ? "en" : "pt");
        QFile::remove(name);
        QFile::copy(shots + "/TF_Fatura_CTe.png", name);
    }

    void badDatabaseFailsCleanly()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString err;
        QVERIFY(run({"--db", blocker.fileName() + "/erp.db", "--auto-exit", "1"}, &err) > 0);
        QVERIFY(err.contains("korva-host"));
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
        const QString db = dir.filePath("erp.db");
        QString err;
        if (kill) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            p.setProcessEnvironment(env);
            p.start(bin, {"--db", db, "--screenshot", dir.filePath("shots"), "--auto-exit", "60"});
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("shots/TF_Fatura_CTe.png")), 60000);
            p.kill();
            p.waitForFinished(10000);
        } else {
            QCOMPARE(run({"--db", db, "--module", dir.filePath("missing.so"), "--auto-exit", "1"}, &err), 1);
            QVERIFY2(err.contains("cannot load the module"), qPrintable(err));
        }
        QCOMPARE(run({"--db", db, "--auto-exit", "1"}, &err), 0);
        QVERIFY2(!err.contains("constraint"), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TstKorvaHost)
#include "tst_korvahost.moc"
