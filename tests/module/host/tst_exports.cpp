// What each library shows the dynamic linker: the module exactly its three entry points, each platform
// library its API in namespace korva (no Qt or standard-library template code, no internal helpers).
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
        QStringList got = exported(library, false);
        got.sort();
        QCOMPARE(got, symbols);
    }

    void platformApiOnly_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("oneApiSymbol");
        QTest::newRow("korvadb") << "lib/libkorvadb.so" << "korva::db::Query::open()";
        QTest::newRow("korvaerp") << "lib/libkorvaerp.so" << "korva::erp::registerRoutines()";
        QTest::newRow("korvasys") << "lib/libkorvasys.so" << "korva::sys::tempFolder()";
        QTest::newRow("korvaui") << "lib/libkorvaui.so" << "korva::ui::DataSource::staticMetaObject";
        QTest::newRow("korvaslipkit") << "lib/libkorvaslipkit.so" << "typeinfo for korva::slipkit::SlipError";
    }

    void platformApiOnly()
    {
        QFETCH(QString, library);
        QFETCH(QString, oneApiSymbol);
        const QStringList got = exported(library, true);
        QVERIFY2(got.contains(oneApiSymbol), qPrintable(oneApiSymbol));
        static const QRegularExpression api(
            "^((vtable|VTT|typeinfo|typeinfo name|guard variable|(non-)?virtual thunk) (for|to) )?korva::");
        for (const QString &symbol : got) {
            QVERIFY2(api.match(symbol).hasMatch(), qPrintable(symbol));
            QVERIFY2(!symbol.contains("::detail::"), qPrintable(symbol));
        }
    }

private:
    // The names a library exports, demangled or not.
    static QStringList exported(const QString &library, bool demangle)
    {
        const QString path = qEnvironmentVariable("KORVA_BUILD_DIR") + '/' + library;
        if (!QFileInfo::exists(path))
            qFatal("missing %s", qPrintable(path));
        QStringList args{"-D", "--defined-only", "--format=just-symbols", path};
        if (demangle)
            args.prepend("-C");
        QProcess nm;
        nm.start("nm", args);
        if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
            qFatal("nm failed on %s", qPrintable(path));
        return QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
};

QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
