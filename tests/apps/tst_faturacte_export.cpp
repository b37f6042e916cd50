// faturacte export: the rows of a demo database query as a spreadsheet, read back cell by cell against the
// same query run here; statements other than one read-only query, and PDF output, refused.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "tests/support/testfiles.h"
#include "tests/support/xlsxsheet.h"

#include <QTemporaryDir>
#include <QtTest>

using korva::test::XlsxSheet;

class TstFaturacteExport : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    QTemporaryDir dir;
    QString db;

    using Run = korva::test::ToolRun;
    Run run(const QStringList &args) { return korva::test::runTool(tool, args); }

private slots:
    void initTestCase()
    {
        db = dir.filePath("demo.db");
        QCOMPARE(run({"init-db", "--demo", db}).code, 0);
    }

    void exportsTheQueryRows()
    {
        const QString sql = "SELECT ID_CTE, NUMERO_DOCUMENTO, DATA_EMISSAO, REMETENTE_CIDADE, "
                            "VALOR_PRESTACAO_SERVICO_TOTAL, CHAVE_ACESSO FROM KORVA_FIS.CTE ORDER BY ID_CTE";
        const QString out = dir.filePath("cte.xlsx");
        const Run r = run({"export", "--db", db, "--sql", sql, "--out", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.err.isEmpty()); // a small export reports no progress

        korva::erp::registerRoutines();
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
        const auto expected = c->exec(sql);
        korva::db::Session::defaultSession().closeConnection(c);
        QVERIFY(expected.rows.size() > 5);
        QVERIFY(r.out.contains(QStringLiteral("(%1 rows, 6 columns)").arg(expected.rows.size())));

        const XlsxSheet sheet(out);
        QVERIFY2(sheet.error().isEmpty(), qPrintable(sheet.error()));
        QCOMPARE(sheet.sheetName(), QStringLiteral("Relatório"));
        QCOMPARE(sheet.rowCount(), int(expected.rows.size()) + 1);
        const QStringList titles{
            "ID_CTE",      "NUMERO_DOCUMENTO", "DATA_EMISSAO", "REMETENTE_CIDADE", "VALOR_PRESTACAO_SERVICO_TOTAL",
            "CHAVE_ACESSO"};
        for (int col = 0; col < titles.size(); ++col) {
            QCOMPARE(sheet.cell(0, col).value, titles[col]);
            QVERIFY(sheet.cell(0, col).bold);
        }
        for (int row = 0; row < int(expected.rows.size()); ++row) {
            const QVariantList &values = expected.rows[size_t(row)];
            for (int col : {0, 1, 4}) { // numbers
                QVERIFY(sheet.cell(row + 1, col).isNumber());
                QCOMPARE(sheet.cell(row + 1, col).value.toDouble(), values[col].toDouble());
            }
            // dates: the stored day number (from March 1900 the sheet's serial is the same), in a date format
            QVERIFY(sheet.cell(row + 1, 2).isNumber());
            QCOMPARE(sheet.cell(row + 1, 2).value.toDouble(), values[2].toDouble());
            QVERIFY(sheet.cell(row + 1, 2).numberFormat.startsWith(QStringLiteral("dd/mm/yyyy")));
            for (int col : {3, 5}) { // texts, or empty cells for nulls
                QCOMPARE(sheet.isPresent(row + 1, col), !values[col].isNull());
                if (!values[col].isNull()) {
                    QVERIFY(sheet.cell(row + 1, col).isText());
                    QCOMPARE(sheet.cell(row + 1, col).value, values[col].toString());
                }
            }
        }
    }

    void bigExportReportsProgress()
    {
        // pairs of CT-e: more rows than the progress threshold
        const QString out = dir.filePath("pares.xlsx");
        const Run r = run({"export", "--db", db, "--sql",
                           "SELECT A.ID_CTE, B.ID_CTE AS OUTRO FROM KORVA_FIS.CTE A, KORVA_FIS.CTE B "
                           "WHERE B.ID_CTE <= 30",
                           "--out", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1); // one line, rewritten in place
        const QString last = lines.first().split('\r', Qt::SkipEmptyParts).last();
        QVERIFY2(last.startsWith("export: ") && last.endsWith(" rows"), qPrintable(last));
        const QStringList counts = last.mid(8).chopped(5).split('/');
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0], counts[1]);
        QVERIFY(counts[1].toInt() >= 10000);
        QCOMPARE(XlsxSheet(out).rowCount(), counts[1].toInt() + 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString only = "faturacte export: only one read-only query (SELECT or WITH) is accepted";
        QTest::newRow("delete") << QStringList{"--sql", "DELETE FROM KORVA_FIS.CTE", "--out", "{dir}/x.xlsx"} << 2
                                << only;
        QTest::newRow("update") << QStringList{"--sql", "UPDATE KORVA_FIS.CTE SET SERIE = 9", "--out", "{dir}/x.xlsx"}
                                << 2 << only;
        QTest::newRow("second statement")
            << QStringList{"--sql", "SELECT 1 FROM DUAL; DELETE FROM KORVA_FIS.CTE", "--out", "{dir}/x.xlsx"} << 1
            << "faturacte export: ORA-00933: SQL command not properly ended (one statement at a time; several need "
               "a BEGIN ... END; block)";
        QTest::newRow("block") << QStringList{"--sql", "BEGIN DELETE FROM KORVA_FIS.CTE; END;", "--out", "{dir}/x.xlsx"}
                               << 2 << only;
        QTest::newRow("a sequence") << QStringList{"--sql", "SELECT KORVA_FIS.SQ_CTE_FATURA.NEXTVAL FROM DUAL", "--out",
                                                   "{dir}/x.xlsx"}
                                    << 2 << only;
        QTest::newRow("parameter") << QStringList{"--sql", "SELECT * FROM KORVA_FIS.CTE WHERE ID_CTE = :ID", "--out",
                                                  "{dir}/x.xlsx"}
                                   << 1
                                   << "faturacte export: ORA-01008: not all variables bound (:ID; this command binds "
                                      "no values)";
        QTest::newRow("pdf") << QStringList{"--sql", "SELECT 1 FROM DUAL", "--out", "{dir}/x.pdf"} << 2
                             << "faturacte export: PDF export is not available yet from the command line; use --out "
                                "FILE.xlsx";
        QTest::newRow("other extension") << QStringList{"--sql", "SELECT 1 FROM DUAL", "--out", "{dir}/x.csv"} << 2
                                         << "faturacte export: --out must name a .xlsx file: {dir}/x.csv";
        QTest::newRow("no statement") << QStringList{"--out", "{dir}/x.xlsx"} << 2
                                      << "faturacte export: usage: faturacte export --db FILE --sql \"STATEMENT\" "
                                         "--out FILE.xlsx";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        args.replaceInStrings("{dir}", dir.path());
        message.replace("{dir}", dir.path());
        const int before =
            run({"sql", "--db", db, "SELECT COUNT(*) FROM KORVA_FIS.CTE"}).out.trimmed().split('\n').last().toInt();
        const Run r = run(QStringList{"export", "--db", db} + args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.err.trimmed(), message);
        QVERIFY(!QFile::exists(dir.filePath("x.xlsx")));
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
        QCOMPARE(
            run({"sql", "--db", db, "SELECT COUNT(*) FROM KORVA_FIS.CTE"}).out.trimmed().split('\n').last().toInt(),
            before);
        QVERIFY(before > 0);
    }
};

QTEST_GUILESS_MAIN(TstFaturacteExport)
#include "tst_faturacte_export.moc"
