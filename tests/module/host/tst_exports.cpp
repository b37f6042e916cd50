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
        QTest::newRow("korvacnab") << "lib/libkorvacnab.so" << "korva::cnab::readReturn(QByteArray const&)";
        QTest::newRow("korvareport") << "lib/libkorvareport.so" << "korva::report::Report::render()";
    }

    void platformApiOnly()
    {
        QFETCH(QString, library);
        QFETCH(QString, oneApiSymbol);
        QVERIFY2(exported(library, true).contains(oneApiSymbol), qPrintable(oneApiSymbol));
        // Mangled names: a demangled template function starts with its return type, which may be anything.
        // Allowed: names whose outermost scope is korva (members, vtables, type information, thunks, guard
        // variables, function-local statics); never one in a korva::<library>::detail namespace.
        static const QRegularExpression api(QStringLiteral("^_Z(TV|TT|TC|TI|TS|GVZ|GV|Z|Th[^N]*|Tv[^N]*)?N[KRVO]*5korva"));
        static const QRegularExpression detail(QStringLiteral("^_Z[A-Za-z0-9_]*?N[KRVO]*5korva[0-9]+[A-Za-z_]+6detail"));
        for (const QString &symbol : exported(library, false)) {
            QVERIFY2(api.match(symbol).hasMatch(), qPrintable(symbol));
            QVERIFY2(!detail.match(symbol).hasMatch(), qPrintable(symbol));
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
