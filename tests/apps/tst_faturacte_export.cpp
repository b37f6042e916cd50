// faturacte export: the rows of a demo database query as a spreadsheet, read back cell by cell against the
// same query run here, and as a PDF listing read back with pdftotext; statements other than one read-only
// query refused.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "tests/platform/report/reportfiles.h"
#include "tests/support/demodatabases.h"
#include "tests/support/testfiles.h"
#include "tests/support/xlsxsheet.h"

#include <QTemporaryDir>
#include <QtTest>

using korva::test::XlsxSheet;

// Runs the built command line program on a demo database and judges it from outside, by its exit
// code, its two output streams and the files it writes. initTestCase creates the one database that
// the tests share, so it has to succeed first. The two export tests run a query here as well and
// compare its rows with the spreadsheet cells or the PDF text. The progress test reads the
// counters on stderr, and the refusal test compares figures taken from the database before and
// after a rejected command.
class TstFaturacteExport : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Declared before databases because members are initialised in declaration order and databases
    // takes dir.path(). Destruction runs the other way, so the folder outlives the object that
    // uses it.
    QTemporaryDir dir;
    korva::test::DemoDatabases databases{dir.path()};
    QString db;

    using Run = korva::test::ToolRun;
    Run run(const QStringList &args) { return korva::test::runTool(tool, args); }

private slots:
    void initTestCase()
    {
        // The PDF listing runs on Qt's offscreen platform, which warns on stderr without a runtime folder.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        db = databases.create("demo.db");
        // A failure in initTestCase makes QtTest skip the test functions, so they don't run on a
        // database that was not filled.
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
        // The expected rows come from running the same SQL text in this process, so the test holds
        // no fixed demo figures that would need updating.
        const auto expected = c->exec(sql);
        korva::db::Session::defaultSession().closeConnection(c);
        // Guards the loop below, which would check nothing and pass if the query returned no rows.
        QVERIFY(expected.rows.size() > 5);
        // The reported count covers the data rows without the title row, so it is one less than
        // the sheet's row count.
        QVERIFY(r.out.contains(QStringLiteral("(%1 rows, 6 columns)").arg(expected.rows.size())));

        const XlsxSheet sheet(out);
        QVERIFY2(sheet.error().isEmpty(), qPrintable(sheet.error()));
        QCOMPARE(sheet.sheetName(), QStringLiteral("Relatório"));
        // One row more than the query because row 0 holds the titles: 6 query rows would give 7
        // sheet rows.
        QCOMPARE(sheet.rowCount(), int(expected.rows.size()) + 1);
        const QStringList titles{
            "ID_CTE",      "NUMERO_DOCUMENTO", "DATA_EMISSAO", "REMETENTE_CIDADE", "VALOR_PRESTACAO_SERVICO_TOTAL",
            "CHAVE_ACESSO"};
        for (int col = 0; col < titles.size(); ++col) {
            QCOMPARE(sheet.cell(0, col).value, titles[col]);
            QVERIFY(sheet.cell(0, col).bold);
        }
        for (int row = 0; row < int(expected.rows.size()); ++row) {
            // Query row n sits in sheet row n + 1, below the titles, hence the row + 1 in the
            // checks that follow.
            const QVariantList &values = expected.rows[size_t(row)];
            for (int col : {0, 1, 4}) { // numbers
                QVERIFY(sheet.cell(row + 1, col).isNumber());
                // Compared as doubles, where QCOMPARE accepts a tiny relative difference, so the
                // cell need not spell the number as the query does.
                QCOMPARE(sheet.cell(row + 1, col).value.toDouble(), values[col].toDouble());
            }
            // dates: the stored day number (from March 1900 the sheet's serial is the same), in a date format
            QVERIFY(sheet.cell(row + 1, 2).isNumber());
            QCOMPARE(sheet.cell(row + 1, 2).value.toDouble(), values[2].toDouble());
            // startsWith leaves room for a longer format, such as one that goes on with the time
            // of day.
            QVERIFY(sheet.cell(row + 1, 2).numberFormat.startsWith(QStringLiteral("dd/mm/yyyy")));
            for (int col : {3, 5}) { // texts, or empty cells for nulls
                // Checks both directions: a cell where the query gave null fails, and so does a
                // missing cell where it gave a text.
                QCOMPARE(sheet.isPresent(row + 1, col), !values[col].isNull());
                if (!values[col].isNull()) {
                    QVERIFY(sheet.cell(row + 1, col).isText());
                    QCOMPARE(sheet.cell(row + 1, col).value, values[col].toString());
                }
            }
        }
    }

    void exportsAListingPdf()
    {
        const QString sql = "SELECT ID_CTE, NUMERO_DOCUMENTO, DATA_EMISSAO, REMETENTE_CIDADE FROM KORVA_FIS.CTE "
                            "ORDER BY ID_CTE";
        const QString out = QDir(korva::test::reportDir()).filePath("faturacte_export_cte.pdf");
        // This file goes to the report folder and not to the temporary one, so a copy from an
        // earlier run may be there. Removing it first ensures that the pages read below were
        // written by this run.
        QFile::remove(out);
        const Run r = run({"export", "--db", db, "--sql", sql, "--out", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.err.isEmpty());
        korva::test::saveFirstPagePng(out, "faturacte_export_cte");

        korva::erp::registerRoutines();
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
        // The raw date value is a day number, as the spreadsheet test shows, while the listing
        // prints a date as text. TO_CHAR gives the expected text in the listing's day/month/year
        // form.
        const auto expected = c->exec("SELECT ID_CTE, NUMERO_DOCUMENTO, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), "
                                      "REMETENTE_CIDADE FROM KORVA_FIS.CTE ORDER BY ID_CTE");
        korva::db::Session::defaultSession().closeConnection(c);
        QVERIFY(expected.rows.size() > 5);
        // The page count is taken from the PDF itself, so the summary printed by the tool is
        // checked against the real file.
        const QStringList pages = korva::test::pdfPages(out);
        QVERIFY2(r.out.contains(
                     QStringLiteral("(%1 rows, 4 columns, %2 pages)").arg(expected.rows.size()).arg(pages.size())),
                 qPrintable(r.out));
        for (const QString &page : pages) {
            // The title line ends with the output file's name without its extension, and it must
            // appear on every page together with the column titles.
            QVERIFY(page.contains("Listagem faturacte_export_cte"));
            QVERIFY(
                page.contains(QRegularExpression("ID_CTE\\s+NUMERO_DOCUMENTO\\s+DATA_EMISSAO\\s+REMETENTE_CIDADE")));
        }
        // Each row on a line of its own, in the query's order.
        const QString all = pages.join('\n');
        // Search position in the joined text. It moves forward with each match, so a row printed
        // before its predecessor is not found and the test fails.
        qsizetype from = 0;
        for (const QVariantList &row : expected.rows) {
            // The values are escaped before they become part of a pattern, since a city name or a
            // date may hold characters that have a meaning in regular expressions. The optional
            // time is added after the escaping, or it would be matched literally.
            QStringList cells;
            for (const QVariant &v : row)
                cells << QRegularExpression::escape(v.toString());
            cells[2] += QStringLiteral("(?: \\d\\d:\\d\\d:\\d\\d)?"); // the time of day, when there is one
            // Line breaks at both ends tie the pattern to whole entries: a row with ID 1 can't be
            // found inside the entry that starts with 11.
            const QRegularExpression line(QStringLiteral("\\n\\s*") + cells.join(QStringLiteral("\\s+")) +
                                          QStringLiteral("\\s*\\n"));
            const QRegularExpressionMatch m = line.match(all, from);
            QVERIFY2(m.hasMatch(), qPrintable(cells.join(' ')));
            // The line break that ends this row is also the one that must open the next row's
            // match. Stepping back one character leaves it available; without that, a row directly
            // below would not be found.
            from = m.capturedEnd() - 1;
        }
    }

    void bigExportReportsProgress_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("rowsLine");  // how the rewritten row count ends
        QTest::addColumn<QString>("pagesLine"); // how the rewritten page count ends, empty when none
        QTest::newRow("xlsx") << "xlsx"
                              << " rows"
                              << "";
        QTest::newRow("pdf") << "pdf"
                             << " rows laid out"
                             << " pages written";
    }

    void bigExportReportsProgress()
    {
        QFETCH(QString, extension);
        QFETCH(QString, rowsLine);
        QFETCH(QString, pagesLine);
        // pairs of CT-e: more rows than the progress threshold
        const QString out = dir.filePath("pares." + extension);
        // The join has no condition between A and B, so the row count is the product of the two
        // sides. If B supplies 30 rows, A needs at least 334 to pass the 10000 checked below (334
        // * 30 = 10020).
        const Run r = run({"export", "--db", db, "--sql",
                           "SELECT A.ID_CTE, B.ID_CTE AS OUTRO FROM KORVA_FIS.CTE A, KORVA_FIS.CTE B "
                           "WHERE B.ID_CTE <= 30",
                           "--out", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        // Rewriting a count in place uses a carriage return and no line feed, so however many
        // updates there are they stay in one line. The spreadsheet has one such line, the PDF a
        // second one for its pages.
        QCOMPARE(lines.size(), pagesLine.isEmpty() ? 1 : 2); // the row count rewritten in place
        // The last piece between carriage returns is the final state of the counter. From "export:
        // 5000/12000 rows" followed by "export: 12000/12000 rows" it takes the second.
        const QString last = lines.first().split('\r', Qt::SkipEmptyParts).last();
        QVERIFY2(last.startsWith("export: ") && last.endsWith(rowsLine), qPrintable(last));
        // Drops the 8 characters of "export: " and the expected ending, leaving for instance
        // "12000/12000". Both halves must be equal, so the last update has to report the full
        // total.
        const QStringList counts = last.mid(8).chopped(rowsLine.size()).split('/');
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0], counts[1]);
        // Makes sure the query is still big enough for this test; a smaller demo database fails
        // here.
        QVERIFY(counts[1].toInt() >= 10000);
        if (extension == "xlsx") {
            QCOMPARE(XlsxSheet(out).rowCount(), counts[1].toInt() + 1);
        } else {
            // the page count rewritten in place as the pages are written
            const QString written = lines[1].split('\r', Qt::SkipEmptyParts).last();
            QVERIFY2(written.startsWith("export: ") && written.endsWith(pagesLine), qPrintable(written));
            const QStringList pageCounts = written.mid(8).chopped(pagesLine.size()).split('/');
            QCOMPARE(pageCounts.size(), 2);
            QCOMPARE(pageCounts[0], pageCounts[1]);
            // The final page count is used twice: it must be large enough for a long listing, and
            // the summary on stdout has to repeat it.
            const int pages = pageCounts[1].toInt();
            QVERIFY(pages > 100);
            // 595 by 842 points is an upright A4 page.
            QCOMPARE(korva::test::pdfPageSizePoints(out), QSize(595, 842));
            QVERIFY(r.out.contains(QStringLiteral(", %1 pages)").arg(pages)));
        }
    }

    void refusals_data()
    {
        // The args follow "export --db DB" on the command line, and {dir} in them and in the
        // message is replaced by the temporary folder when the row runs. Code 2 goes with rejected
        // arguments or statement kinds, code 1 with the ORA errors.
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
        // Starts with SELECT like a plain query, but NEXTVAL advances the sequence, so it is
        // refused as not read-only.
        QTest::newRow("a sequence") << QStringList{"--sql", "SELECT KORVA_FIS.SQ_CTE_FATURA.NEXTVAL FROM DUAL", "--out",
                                                   "{dir}/x.xlsx"}
                                    << 2 << only;
        QTest::newRow("parameter") << QStringList{"--sql", "SELECT * FROM KORVA_FIS.CTE WHERE ID_CTE = :ID", "--out",
                                                  "{dir}/x.xlsx"}
                                   << 1
                                   << "faturacte export: ORA-01008: not all variables bound (:ID; this command binds "
                                      "no values)";
        QTest::newRow("delete, to pdf") << QStringList{"--sql", "DELETE FROM KORVA_FIS.CTE", "--out", "{dir}/x.pdf"}
                                        << 2 << only;
        QTest::newRow("update, to pdf") << QStringList{"--sql", "UPDATE KORVA_FIS.CTE SET SERIE = 9", "--out",
                                                       "{dir}/x.pdf"}
                                        << 2 << only;
        // the engine, not the text, says whether a statement changes data
        const QString readOnly = "faturacte export: ORA-01456: may not perform insert/delete/update operation inside a "
                                 "READ ONLY transaction";
        // Both WITH rows aim at tables that refusals() measures: a delete that went through would
        // lower the item count, and an update would alter the sum of VALOR.
        QTest::newRow("with, delete")
            << QStringList{"--sql", "WITH x AS (SELECT 1 FROM DUAL) DELETE FROM KORVA_FIS.CTE_FATURA_ITEM", "--out",
                           "{dir}/x.xlsx"}
            << 1 << readOnly;
        QTest::newRow("with, update, to pdf")
            << QStringList{"--sql", "WITH x AS (SELECT 1 FROM DUAL) UPDATE KORVA_FIN.TITULO_RECEBER SET VALOR = 0.01",
                           "--out", "{dir}/x.pdf"}
            << 1 << readOnly;
        QTest::newRow("other extension") << QStringList{"--sql", "SELECT 1 FROM DUAL", "--out", "{dir}/x.csv"} << 2
                                         << "faturacte export: --out must name a .xlsx or .pdf file: {dir}/x.csv";
        QTest::newRow("no statement") << QStringList{"--out", "{dir}/x.xlsx"} << 2
                                      << "faturacte export: usage: faturacte export --db DB --sql \"STATEMENT\" "
                                         "--out FILE.xlsx|FILE.pdf";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        args.replaceInStrings("{dir}", dir.path());
        message.replace("{dir}", dir.path());
        // Three figures in one tab-separated row: the CT-e, the invoice items and the sum of the
        // titles. They are read with the sql command before and after the refused export.
        const QStringList data{
            "sql", "--db", db,
            "SELECT (SELECT COUNT(*) FROM KORVA_FIS.CTE) C, (SELECT COUNT(*) FROM "
            "KORVA_FIS.CTE_FATURA_ITEM) I, (SELECT SUM(VALOR) FROM KORVA_FIN.TITULO_RECEBER) V FROM DUAL"};
        // trimmed() removes the final line feed; otherwise last() would return an empty string and
        // not the row of figures.
        const QString before = run(data).out.trimmed().split('\n').last();
        const Run r = run(QStringList{"export", "--db", db} + args);
        QCOMPARE(r.code, code);
        // The whole of stderr is compared, so an extra warning or a second message also fails.
        QCOMPARE(r.err.trimmed(), message);
        // Both names are checked whatever the row asked for. The other tests write different
        // names, so a file found here comes from a refused export.
        QVERIFY(!QFile::exists(dir.filePath("x.xlsx")));
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
        QCOMPARE(run(data).out.trimmed().split('\n').last(), before);
        // Shows that there was something to lose: with empty tables, equal figures before and
        // after would prove nothing. For "12\t30\t900" the two sections are 12 and 30.
        QVERIFY2(before.section('\t', 0, 0).toInt() > 0 && before.section('\t', 1, 1).toInt() > 0, qPrintable(before));
    }
};

QTEST_GUILESS_MAIN(TstFaturacteExport)
#include "tst_faturacte_export.moc"
