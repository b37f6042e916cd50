// faturacte slip-file: a title's newest stored slip written back to a file, byte for byte.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "tests/support/demodatabases.h"
#include "tests/support/testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

// Stores two slips for one title directly in a demo database, then has slip-file write one back
// and compares the bytes. initTestCase leaves the path in db and the title's key in titulo, which
// the tests pass to the tool. The refusals use an output name of their own and require that no
// file appears under it.
class TstFaturacteSlipFile : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Comes before databases, which is built from its path.
    QTemporaryDir dir;
    korva::test::DemoDatabases databases{dir.path()};
    QString db;
    qint64 titulo = 0;

    using Run = korva::test::ToolRun;
    Run run(const QStringList &args) { return korva::test::runTool(tool, args); }

private slots:
    void initTestCase()
    {
        db = databases.create("demo.db");
        QCOMPARE(run({"init-db", "--demo", db}).code, 0);
        korva::erp::registerRoutines();
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
        // Any existing title will do; the lowest key is simply a definite choice.
        titulo = c->exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER").rows[0][0].toLongLong();
        // The second slip has both the higher id and the later date. Its newline and the bytes
        // 0x01 and 0xff would show a text conversion on the way. The content is passed as a C
        // string, so it must not contain a zero byte.
        for (const auto &[id, quando, pdf] : {std::tuple{1, "01/03/2026", "%PDF-antigo"}, std::tuple{2, "02/03/2026", "%PDF-novo\n\x01\xff"}})
            c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, "
                    "NOME_ARQUIVO, BOLETO_IMPRESSO, DATA_CRIACAO) VALUES (?1, ?2, 'boleto.pdf', ?3, TO_DATE(?4, 'DD/MM/YYYY'))",
                    {id, titulo, QByteArray(pdf), QString::fromLatin1(quando)});
        // Closed here so that this connection is not open while the tool uses the file.
        korva::db::Session::defaultSession().closeConnection(c);
    }

    void writesTheNewestStoredSlip()
    {
        const QString out = dir.filePath("saida.pdf");
        const Run r = run({"slip-file", "--db", db, "--title", QString::number(titulo), "--out", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Read without text mode, so the comparison covers the bytes exactly as they are on disk.
        QCOMPARE(f.readAll(), QByteArray("%PDF-novo\n\x01\xff"));
        // The message gives the name kept in the database row, which differs from the output
        // file's name, saida.pdf.
        QVERIFY(r.out.contains("stored as \"boleto.pdf\""));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        // Code 1 is for a valid request that finds no slip; the two rows below have a faulty
        // command line and give 2.
        QTest::newRow("no stored slip") << QStringList{"--title", "999999"} << 1 << "has no stored slip";
        QTest::newRow("bad title") << QStringList{"--title", "x1"} << 2 << "--title must be a positive whole number";
        QTest::newRow("no title") << QStringList{} << 2 << "usage: faturacte slip-file";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        const QString out = dir.filePath("nada.pdf");
        // The row's arguments come last, so the row without any lacks just --title.
        const Run r = run(QStringList{"slip-file", "--db", db, "--out", out} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // The name nada.pdf is used nowhere else here, so a file found under it would come from a
        // refused run.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TstFaturacteSlipFile)
#include "tst_faturacte_slipfile.moc"
