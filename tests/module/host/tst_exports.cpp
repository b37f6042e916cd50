// The module library as the host sees it: exactly its three entry points are exported.
#include <QProcess>
#include <QtTest>

class TstExports : public QObject
{
    Q_OBJECT
private slots:
    void onlyEntryPoints_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("libfaturacte") << "lib/libfaturacte.so" << QStringList{"DBSync", "Ex_F_Fatura_CTe", "LibExit"};
    }

    void onlyEntryPoints()
    {
        QFETCH(QString, library);
        QFETCH(QStringList, symbols);
        const QString path = qEnvironmentVariable("KORVA_BUILD_DIR") + '/' + library;
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QProcess nm;
        nm.start("nm", {"-D", "--defined-only", "--format=just-symbols", path});
        QVERIFY(nm.waitForFinished(60000));
        QCOMPARE(nm.exitCode(), 0);
        QStringList got = QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        got.sort();
        QCOMPARE(got, symbols);
    }
};

QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
