// The amount-in-words, PDF-merge and output-file behaviour of faturacte, run as a user would.
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

// Each test starts the real program and judges it by its exit code, its two output streams and the
// files it leaves. No database is set up, so the commands run here have to work without one.
class TstFaturacteCli : public QObject
{
    Q_OBJECT
    QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";

    // Both streams are trimmed, so a final line feed doesn't count in comparisons. A crash gives
    // -1 and can't pass for success; err may be left out when a test doesn't look at it.
    int run(const QStringList &args, QString *out, QString *err = nullptr)
    {
        QProcess p;
        p.start(exe, args);
        p.waitForFinished(60000);
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The painter is declared after the writer and so is destroyed first, which ends the page
    // before the writer goes. The file is complete when the function returns.
    static void onePagePdf(const QString &path, const QString &text)
    {
        QPdfWriter w(path);
        QPainter p(&w);
        p.drawText(QRect(0, 0, 4000, 1000), text);
    }

private slots:
    // The exit code tells two kinds of failure apart: 1 for a valid amount that has no wording, 2
    // for arguments that can't be understood. Either way stdout stays empty.
    void extenso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");  // the one line on stderr, when the command fails
        QTest::newRow("comma") << QStringList{"extenso", "1234,56"} << 0
                               << "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos" << "";
        QTest::newRow("dot") << QStringList{"extenso", "2.01"} << 0 << "dois reais e um centavo" << "";
        QTest::newRow("currency") << QStringList{"extenso", "1.50", "--currency", "dolar,dolares,cent,cents"} << 0
                                  << "um dolar e cinquenta cents" << "";
        // The amount is rounded to cents before the words are chosen: 1,999 becomes 2,00, so
        // neither "um" nor any cents may appear.
        QTest::newRow("rounds up to two") << QStringList{"extenso", "1,999"} << 0 << "dois reais" << "";
        // 0,999 becomes 1,00, and the singular "real" has to follow the rounded value.
        QTest::newRow("rounds up to one") << QStringList{"extenso", "0,999"} << 0 << "um real" << "";
        const QString noWords = QStringLiteral(" cannot be put in words (it rounds to 0,00 or is one trillion or more)");
        QTest::newRow("zero") << QStringList{"extenso", "0"} << 1 << "" << "faturacte extenso: 0" + noWords;
        // 0,004 is not zero as typed but rounds to 0,00, so it fails as a plain 0 does. The
        // message repeats the amount as it was given.
        QTest::newRow("rounds to zero") << QStringList{"extenso", "0,004"} << 1 << ""
                                        << "faturacte extenso: 0,004" + noWords;
        QTest::newRow("one trillion") << QStringList{"extenso", "1000000000000"} << 1 << ""
                                      << "faturacte extenso: 1000000000000" + noWords;
        QTest::newRow("not a number") << QStringList{"extenso", "abc"} << 2 << ""
                                      << "faturacte extenso: invalid amount 'abc'";
        QTest::newRow("bad currency") << QStringList{"extenso", "1", "--currency", "a,b"} << 2 << ""
                                      << "faturacte extenso: --currency needs four words: unit,units,fraction,fractions";
    }

    void extenso()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QString gotOut, gotErr;
        QCOMPARE(run(args, &gotOut, &gotErr), rc);
        QCOMPARE(gotOut, out);
        QCOMPARE(gotErr, err);
    }

    // Every command listed by --help answers --help with its own usage on stdout and exit 0, before any check
    // of what it would need (no database, no file, no display).
    void everyCommandHelp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("synopsis");
        QString out;
        QCOMPARE(run({"--help"}, &out), 0);
        // The rows come from the program's own help, so a new command is tested as soon as it is
        // listed there. The minimum of 15 catches a changed heading, which would otherwise leave
        // no rows and nothing tested.
        const QStringList lines = out.section("commands:\n", 1).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 15);
        for (const QString &line : lines) {
            const QString synopsis = line.trimmed();
            QTest::newRow(qPrintable(synopsis.section(' ', 0, 0))) << synopsis.section(' ', 0, 0) << synopsis;
        }
    }
    void everyCommandHelp()
    {
        QFETCH(QString, command);
        QFETCH(QString, synopsis);
        // In the list, three or more blanks separate the synopsis from its description. Only the
        // part before them has to appear in the command's usage line.
        const QString usage = "Usage: faturacte " + synopsis.section(QRegularExpression("\\s{3,}"), 0, 0);
        // The last form names a database that doesn't exist: --help has to win before the command
        // tries to open it.
        for (const QStringList &args : {QStringList{command, "--help"}, QStringList{command, "-h"},
                                        QStringList{command, "--db", "/nonexistent/x.db", "--help"}}) {
            QString out, err;
            QCOMPARE(run(args, &out, &err), 0);
            QCOMPARE(err, QString());
            QCOMPARE(out.section('\n', 0, 0), usage);
        }
    }

    void mergePdfKeepsPageOrder()
    {
        QTemporaryDir dir;
        onePagePdf(dir.filePath("a.pdf"), "PRIMEIRA");
        onePagePdf(dir.filePath("b.pdf"), "SEGUNDA");
        QString out;
        const QString merged = dir.filePath("m.pdf");
        // a.pdf is given twice, so the result also shows that a repeated input is merged again and
        // not skipped.
        QCOMPARE(run({"merge-pdf", merged, dir.filePath("a.pdf"), dir.filePath("b.pdf"), dir.filePath("a.pdf")}, &out), 0);
        QProcess text;
        text.start("pdftotext", {merged, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so the split leaves an empty last piece,
        // which is skipped.
        const QStringList pages = all.split(QChar('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[0].contains("PRIMEIRA") && pages[1].contains("SEGUNDA") && pages[2].contains("PRIMEIRA"));
        QVERIFY(run({"merge-pdf", merged, dir.filePath("missing.pdf")}, &out) != 0);
    }

    // {dir} in the arguments stands for a folder holding a.pdf, text.pdf (not a PDF), unissuable.json (a slip of a
    // bank without a layout), bad.json (not JSON) and the output out.pdf from an earlier run.
    void failedCommandKeepsOutput_data()
    {
        // The rows are made before the test function creates its folder, so the arguments carry
        // {dir} until it is known. Each row has out.pdf as its output.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("merge, missing input") << QStringList{"merge-pdf", "{dir}/out.pdf", "{dir}/a.pdf", "{dir}/no.pdf"};
        QTest::newRow("merge, input not a PDF")
            << QStringList{"merge-pdf", "{dir}/out.pdf", "{dir}/a.pdf", "{dir}/text.pdf"};
        QTest::newRow("slip that cannot be issued")
            << QStringList{"slip-pdf", "--json", "{dir}/unissuable.json", "--out", "{dir}/out.pdf"};
        QTest::newRow("slip not JSON") << QStringList{"slip-pdf", "--json", "{dir}/bad.json", "--out", "{dir}/out.pdf"};
    }

    void failedCommandKeepsOutput()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        onePagePdf(dir.filePath("a.pdf"), "ANTERIOR");
        // The output already exists as a valid PDF, so a command that truncated it before failing
        // would be noticed.
        QVERIFY(QFile::copy(dir.filePath("a.pdf"), dir.filePath("out.pdf")));
        // These three with a.pdf and out.pdf make the five files counted at the end; another input
        // has to raise that count.
        const QList<QPair<QString, QByteArray>> inputs = {
            {"text.pdf", "plain text"},
            {"bad.json", "{ nope"},
            {"unissuable.json", R"({"Cedente.ContaBancaria.Banco.Codigo": "604", "Cedente.ContaBancaria.CodigoAgencia":
                "0352", "Cedente.ContaBancaria.NumeroConta": "0087654", "Carteira": "09", "NossoNumero": "12345",
                "ValorDocumento": "250.00", "DataVencimento": "2025-06-15", "Sacado.Nome": "Cliente Teste"})"}};
        for (const auto &[name, bytes] : inputs) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QFile before(dir.filePath("out.pdf"));
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray original = before.readAll();
        before.close();
        args.replaceInStrings("{dir}", dir.path());
        QString out, err;
        QVERIFY(run(args, &out, &err) != 0);
        QVERIFY(!err.isEmpty());
        QFile after(dir.filePath("out.pdf"));
        QVERIFY(after.open(QIODevice::ReadOnly));
        // Compared byte for byte, since a file rewritten with the same page would still mean that
        // the failed command had touched it.
        QVERIFY(after.readAll() == original);
        // No temporary file is left behind beside the output.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);
    }
};

// Unlike the bank file tests, this one draws text through QPainter, which needs the fonts of a GUI
// application object.
QTEST_MAIN(TstFaturacteCli)
#include "tst_faturacte_cli.moc"
