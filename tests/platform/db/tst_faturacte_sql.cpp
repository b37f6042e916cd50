// faturacte sql, run as a user would.
#include <QtTest>

class TstFaturacteSql : public QObject
{
    Q_OBJECT
    QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    QTemporaryDir dir;

    int run(const QStringList &args, QString *out, QString *err = nullptr)
    {
        QProcess p;
        p.start(exe, args);
        p.waitForFinished(60000);
        *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void printsRowsAsTabSeparatedText()
    {
        const QString db = dir.filePath("t.db");
        QString out, err;
        QFile f(db);  // an empty file is a valid empty database
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(run({"sql", "--db", db, "create table korva.t (n number, d date, s varchar2(10))"}, &out), 0);
        QCOMPARE(out, QString());
        QCOMPARE(run({"sql", "--db", db,
                      "insert into korva.t values (2.35, to_date('05/01/2025 10:20:30','DD/MM/YYYY HH24:MI:SS'), '')"},
                     &out),
                 0);
        QCOMPARE(run({"sql", "--db", db, "select n, d, s, n * 2 dobro from korva.t"}, &out), 0);
        QCOMPARE(out, QStringLiteral("N\tD\tS\tDOBRO\n2.35\t05/01/2025 10:20:30\t\t4.7\n"));
        QCOMPARE(run({"sql", "--db", db, "select n from korva.t where 1 = 0"}, &out), 0);
        QCOMPARE(out, QStringLiteral("N\n"));
    }

    void badInputGivesOneLineAndNonZeroExit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing file") << QStringList{"sql", "--db", "/nonexistent/x.db", "select 1 from dual"};
        QTest::newRow("unknown option") << QStringList{"sql", "--nope", "1"};
        QTest::newRow("no db") << QStringList{"sql", "select 1 from dual"};
        QTest::newRow("sql error") << QStringList{"sql", "--db", "@DB@", "select nada from korva.naoexiste"};
    }

    void badInputGivesOneLineAndNonZeroExit()
    {
        QFETCH(QStringList, args);
        const QString db = dir.filePath("e.db");
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        args.replaceInStrings("@DB@", db);
        QString out, err;
        const int rc = run(args, &out, &err);
        QVERIFY(rc > 0);
        const QStringList lines = err.split('\n', Qt::SkipEmptyParts).filter("faturacte");
        QCOMPARE(lines.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstFaturacteSql)
#include "tst_faturacte_sql.moc"
