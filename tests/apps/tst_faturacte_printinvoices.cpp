// faturacte print-invoices: the invoices given, printed by the windows' layout into a PDF, one page group per
// invoice in issue-date order with the watermark on the cancelled one only; the option flags choose the
// columns; refusals leave an existing file as it was.
#include "tests/platform/report/reportfiles.h"
#include "tests/support/demodatabases.h"
#include "tests/support/testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs print-invoices on one demo database, made once in initTestCase and shared by the tests, and
// checks the result through the text extracted from the PDF, the exit code and standard error. The
// two data-driven tests append their row's arguments to a fixed command, so a row states just what
// differs. Output goes to the temporary folder, where the refusal test first plants a file to see
// whether it survives.
class TstFaturactePrintInvoices : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Declared before databases, whose initialiser uses its path.
    QTemporaryDir dir;
    korva::test::DemoDatabases databases{dir.path()};
    QString db;

    using Run = korva::test::ToolRun;
    Run run(const QStringList &args) { return korva::test::runTool(tool, args); }

private slots:
    void initTestCase()
    {
        // If this function fails, QtTest skips the test functions, so they can rely on db being
        // filled.
        db = databases.create("demo.db");
        QCOMPARE(run({"init-db", "--demo", db}).code, 0);
    }

    void printsEachInvoiceOnItsOwnPages()
    {
        const QString out = dir.filePath("faturas.pdf");
        // 5 is closed, 10 cancelled (issued earlier, so printed first)
        const Run r = run({"print-invoices", "--db", db, "--ids", "5,10", "--out", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("(2 invoices, 2 pages)"));
        const QStringList pages = korva::test::pdfPages(out);
        // The watermark is looked for in this second text, where gaps between its letters cannot
        // hide the word.
        const QStringList raw = korva::test::pdfPagesWithoutBlanks(out);
        QCOMPARE(pages.size(), 2);
        // The invoice number is padded to six digits, so id 10 shows as 000010/, and the slash
        // marks where the number ends.
        QVERIFY(pages[0].contains("000010/") && pages[1].contains("000005/"));
        QVERIFY(raw[0].contains("Cancelado"));
        QVERIFY(!raw[1].contains("Cancelado"));
        for (const QString &p : pages) {
            QVERIFY(p.contains("Página 1 de 1"));
            QVERIFY(p.contains("Peso Origem") && !p.contains("ICMS")); // the form's defaults
        }
        // Keeps a copy outside the temporary folder, which is deleted with the test object.
        QFile::copy(out, korva::test::reportDir() + "/invoice_cli.pdf");
    }

    // A shell without XDG_RUNTIME_DIR (root, a service) gets the command's own lines on stderr and nothing else.
    void quietWithoutARuntimeFolder()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        // Removed as well, so the tool has to choose its platform plugin itself and does not
        // inherit a choice made for the test run.
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(tool, {"print-invoices", "--db", db, "--ids", "5", "--out", dir.filePath("quieto.pdf")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // A null QString equals an empty one, so this passes exactly when nothing was written.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    }

    // Naming any option prints exactly the options named.
    void optionFlags_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // No flags gives four columns without ICMS. The next row shows that flags replace this set
        // and do not add to it: --icms alone hides all four.
        QTest::newRow("none: the defaults") << QStringList{} << QStringList{"Peso Origem", "Peso Destino", "Quebra", "Seguro"}
                                           << QStringList{"ICMS"};
        QTest::newRow("ICMS alone") << QStringList{"--icms"} << QStringList{"ICMS"}
                                    << QStringList{"Peso Origem", "Peso Destino", "Quebra", "Seguro"};
        QTest::newRow("weights") << QStringList{"--peso-origem", "--peso-destino"}
                                 << QStringList{"Peso Origem", "Peso Destino"} << QStringList{"ICMS", "Quebra", "Seguro"};
    }
    void optionFlags()
    {
        QFETCH(QStringList, flags);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        const QString out = dir.filePath("opcoes.pdf");
        // The flags go last, after a complete command, so the empty list of the first row leaves a
        // valid call.
        const Run r = run(QStringList{"print-invoices", "--db", db, "--ids", "5", "--out", out} + flags);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString page = korva::test::pdfPages(out).value(0);
        // the column captions' line
        const QString captions = page.split('\n').filter("Valor Frete").value(0);
        for (const QString &s : shown)
            QVERIFY2(captions.contains(s), qPrintable(s + " | " + captions));
        for (const QString &h : hidden)
            QVERIFY2(!captions.contains(h), qPrintable(h + " | " + captions));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Code 2 goes with a command line that is wrong in itself, code 1 with a well-formed
        // request the data cannot satisfy.
        QTest::newRow("not a pdf") << QStringList{"--ids", "5", "--out", "x.xlsx"} << 2 << "must name a .pdf";
        QTest::newRow("bad list") << QStringList{"--ids", "5,a", "--out", "OUT"} << 2 << "positive whole numbers";
        // Invoice 5 is printable by itself; one unknown id is enough to refuse the whole list.
        QTest::newRow("unknown invoice") << QStringList{"--ids", "5,999", "--out", "OUT"} << 1 << "no invoice with id 999";
        QTest::newRow("two companies") << QStringList{"--ids", "5,12", "--out", "OUT"} << 1 << "more than one company";
        QTest::newRow("no CT-e attached") << QStringList{"--ids", "4", "--out", "OUT"} << 1 << "nothing to print";
        QTest::newRow("unknown option") << QStringList{"--ids", "5", "--out", "OUT", "--logo"} << 2 << "unknown option";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString out = dir.filePath("existing.pdf");
        // Written anew for each row, so a file damaged by one row cannot affect the next.
        QVERIFY(korva::test::writeFile(out, "kept"));
        // OUT is replaced where it is a whole argument, so x.xlsx in the first row stays as it is.
        args.replaceInStrings(QRegularExpression("^OUT$"), out);
        const Run r = run(QStringList{"print-invoices", "--db", db} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Comparing the content, not just the existence, also catches a tool that truncates the
        // file before it finds the error.
        QCOMPARE(korva::test::readFile(out), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TstFaturactePrintInvoices)
#include "tst_faturacte_printinvoices.moc"
