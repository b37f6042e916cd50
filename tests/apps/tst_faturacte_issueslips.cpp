// faturacte issue-slips: two sessions issuing the same titles at once draw each nosso número once; a run
// killed half way leaves only whole titles, and the next run finishes the rest; the batch file holds each
// title's slip in the run's order. On a SQLite file, and with
// KORVA_TEST_ENGINE=postgresql on the test server.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "platform/slipkit/febraban.h"
#include "tests/support/demodatabases.h"
#include "tests/support/testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Drives the faturacte tool in child processes against demo databases and judges it by its
// tab-separated output, the rows it stored and the PDFs it wrote. prepara fills a database and
// returns the keys of the open titles, a test passes those keys to issue-slips, and estado reads
// back what was stored for them. Both helpers close their connection before they return, so the
// tool does not run against a connection they left open. The issuing tests create databases of
// their own, while refusals reuses the one named in duas when that is set.
class TstFaturacteIssueSlips : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Has to stay above databases: members are initialised in declaration order and databases
    // takes dir.path(). They are destroyed in reverse, so the folder is removed last.
    QTemporaryDir dir;
    korva::test::DemoDatabases databases{dir.path()};
    QString duas;  // the database of the two sessions, which the refusals use too

    using Run = korva::test::ToolRun;
    Run run(const QStringList &args) { return korva::test::runTool(tool, args); }

    // A fresh demo database with `extra` more open Bradesco titles; returns the open bank-collection titles.
    QStringList prepara(const QString &db, int extra)
    {
        // QCOMPARE returns without a value on failure, which does not compile in a function
        // returning QStringList; the lambda gives it a void function to return from.
        [&] { QCOMPARE(run({"init-db", "--demo", db}).code, 0); }();
        korva::erp::registerRoutines();
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
        const double base = c->exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER WHERE CODIGO_BANCO = 237 "
                                    "AND NUMERO_TITULO_BANCO IS NULL AND DATA_BAIXA IS NULL").rows[0][0].toDouble();
        // Taken over the whole table, not just the open titles, so that the new keys cannot
        // collide: with a highest key of 50 and extra 3, the copies get 51, 52 and 53.
        const double ultimo = c->exec("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER").rows[0][0].toDouble();
        // Copies differ in key, number and value: for i = 0 a title X of 100 becomes X-1 of 101.
        // The bank number and payment date are not in the column list, so they are not carried
        // over. The name :i occurs twice in the statement but is bound once, as the second value.
        for (int i = 0; i < extra; ++i)
            c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_EMISSAO, "
                    "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, "
                    "ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, SITUACAO_APROVACAO) "
                    "SELECT :novo, NUMERO_TITULO || '-' || :i, VALOR + :i, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                    "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, 'A' "
                    "FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :base",
                    {ultimo + i + 1, i + 1, base});
        QStringList titulos;
        // Selects by collection type, not by bank, so the list can hold more than the Bradesco
        // titles. Tests therefore count with titulos.size() and not with extra. The keys come in
        // ascending order, which becomes the order of the --titles argument.
        for (const QVariantList &r :
             c->exec("SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIN.TITULO_RECEBER T JOIN KORVA_FIN.ESPECIE_COBRANCA E "
                     "ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA WHERE E.TIPO = 'CO' AND T.DATA_BAIXA IS NULL "
                     "AND T.NUMERO_TITULO_BANCO IS NULL ORDER BY 1").rows)
            titulos << r[0].toString();
        korva::db::Session::defaultSession().closeConnection(c);
        return titulos;
    }

    // Per title: (stored slips, nosso número drawn, digitable line set). Whole means (1,1,1) or (0,0,0).
    QMap<QString, QString> estado(const QString &db, const QStringList &titulos)
    {
        korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
        QMap<QString, QString> r;
        for (const QString &t : titulos) {
            const QVariantList row =
                c->exec("SELECT (SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO B WHERE B.SEQUENCIAL_TITULO_RECEBER = "
                        "T.SEQUENCIAL_TITULO_RECEBER), CASE WHEN NUMERO_TITULO_BANCO IS NULL THEN 0 ELSE 1 END, "
                        "CASE WHEN LINHA_DIGITAVEL_BOLETO IS NULL THEN 0 ELSE 1 END "
                        "FROM KORVA_FIN.TITULO_RECEBER T WHERE SEQUENCIAL_TITULO_RECEBER = ?1",
                        {t})
                    .rows[0];
            // The first digit is a real count, so a title with two stored slips reads 211 and
            // fails wherever 111 is expected; the other two digits are plain flags.
            r[t] = QStringLiteral("%1%2%3").arg(row[0].toInt()).arg(row[1].toInt()).arg(row[2].toInt());
        }
        korva::db::Session::defaultSession().closeConnection(c);
        return r;
    }

private slots:
    // Child processes inherit this, so their temporary files land in the test's own folder. That
    // folder already exists by now, having been made with the member.
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(dir.path())); }

    void twoSessionsAtOnceDrawEachNumberOnce()
    {
        const QString db = duas = databases.create("duas.db");
        QStringList titulos;
        // An exception from the database calls would otherwise leave the test function; here its
        // text becomes the failure message.
        try {
            titulos = prepara(db, 6);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        // Six copies plus at least two titles of the demo data, enough for the sessions to meet on
        // several titles.
        QVERIFY(titulos.size() >= 8);
        const QStringList args{"issue-slips", "--db", db, "--titles", titulos.join(',')};
        QProcess a, b;
        // start returns without waiting, so both processes work on the same list together. Waiting
        // for a before starting b would let b find the slips already stored and test no
        // contention.
        a.start(tool, args);
        b.start(tool, args);
        QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
        const QString errA = QString::fromUtf8(a.readAllStandardError()), errB = QString::fromUtf8(b.readAllStandardError());
        QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0, qPrintable(errA + errB));
        const QString outA = QString::fromUtf8(a.readAllStandardOutput()), outB = QString::fromUtf8(b.readAllStandardOutput());
        for (const QString &t : titulos) {
            // one session issued it, the other found it stored; both report the same digitable line
            const QRegularExpression linha(QStringLiteral("^%1\\t(issued|stored)\\t(\\S+)\\t(.+)$").arg(t),
                                           QRegularExpression::MultilineOption);
            const auto ma = linha.match(outA), mb = linha.match(outB);
            QVERIFY2(ma.hasMatch() && mb.hasMatch(), qPrintable(t + "\n" + outA + outB));
            // Compared as sets because either session may win a title. If both had issued it, the
            // set would shrink to one element and differ.
            QCOMPARE(QSet<QString>({ma.captured(1), mb.captured(1)}), QSet<QString>({"issued", "stored"}));
            QCOMPARE(ma.captured(2), mb.captured(2));
            QCOMPARE(ma.captured(3), mb.captured(3));
        }
        for (const QString &s : estado(db, titulos))
            QCOMPARE(s, QStringLiteral("111"));
    }

    void aKilledRunLeavesWholeTitles()
    {
        const QString db = databases.create("morta.db");
        // Four hundred extra titles keep the run going long enough to be killed part way.
        const QStringList titulos = prepara(db, 400);
        QProcess p;
        p.start(tool, {"issue-slips", "--db", db, "--titles", titulos.join(',')});
        QVERIFY(p.waitForStarted());
        // waitForReadyRead watches the current read channel, which is standard output by default,
        // while the progress lines come on standard error.
        p.setReadChannel(QProcess::StandardError);
        // kill -9 once a few titles are done, in the middle of the run
        QByteArray err;
        // Output is accumulated because the marker may arrive split over two reads. The prefix
        // keeps 15/ from passing for 5/. The state test ends the loop if the tool stops early.
        while (!err.contains("issue-slips: 5/") && p.state() == QProcess::Running) {
            p.waitForReadyRead(5000);
            err += p.readAllStandardError();
        }
        QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be killed");
        p.kill();
        // Waits until the process is really gone, so that estado does not read while it is still
        // writing.
        p.waitForFinished();
        const QMap<QString, QString> depois = estado(db, titulos);
        int inteiros = 0;
        for (auto it = depois.begin(); it != depois.end(); ++it) {
            QVERIFY2(it.value() == QLatin1String("111") || it.value() == QLatin1String("000"),
                     qPrintable(it.key() + ": " + it.value()));
            inteiros += it.value() == QLatin1String("111");
        }
        // Both bounds matter: at least the five titles reported as done must be whole, and fewer
        // than all, or the kill came too late to interrupt anything.
        QVERIFY2(inteiros >= 5 && inteiros < titulos.size(), qPrintable(QStringLiteral("%1 of %2").arg(inteiros).arg(titulos.size())));

        const Run resto = run({"issue-slips", "--db", db, "--titles", titulos.join(','), "--out", dir.filePath("todos.pdf")});
        QVERIFY2(resto.code == 0, qPrintable(resto.err));
        // With 7 whole titles out of 405, the second run must report 7 stored and 398 issued:
        // finished work is reused and the rest is completed.
        QCOMPARE(resto.out.count(QStringLiteral("\tstored\t")), inteiros);
        QCOMPARE(resto.out.count(QStringLiteral("\tissued\t")), titulos.size() - inteiros);
        for (const QString &s : estado(db, titulos))
            QCOMPARE(s, QStringLiteral("111"));
        QProcess info;
        info.start("pdfinfo", {dir.filePath("todos.pdf")});
        info.waitForFinished();
        // The word boundary stops a page count of 405 from matching 4051. Reused slips count too,
        // so the file has a page for each title and not just for the newly issued ones.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(
            QStringLiteral("Pages:\\s+%1\\b").arg(titulos.size()))));
    }

    // The batch file of a run that reuses some stored slips and issues the others: one page per title in the
    // run's order, each page's bar code that of the title's digitable line, and the fonts written once.
    void theBatchFileHoldsEachTitlesSlipInOrder()
    {
        const QString db = databases.create("lote.db");
        const QStringList titulos = prepara(db, 3);
        QVERIFY(titulos.size() >= 6);
        // Issues the first half beforehand, rounded down: of 7 titles, 3 are stored here and 4 are
        // left for the batch run.
        const Run antes = run({"issue-slips", "--db", db, "--titles", titulos.mid(0, titulos.size() / 2).join(',')});
        QVERIFY2(antes.code == 0, qPrintable(antes.err));
        const QString lote = dir.filePath("lote.pdf");
        const Run todos = run({"issue-slips", "--db", db, "--titles", titulos.join(','), "--out", lote});
        QVERIFY2(todos.code == 0, qPrintable(todos.err));
        QCOMPARE(todos.out.count(QStringLiteral("\tstored\t")), titulos.size() / 2);
        QStringList esperados;
        // Title lines have four tab-separated fields and other output is skipped. The digitable
        // line loses its dots and blanks before its digits are turned into the bar code's.
        for (const QString &l : todos.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList c = l.split('\t');
            if (c.size() == 4)
                esperados << korva::slipkit::febraban::barcodeFromLineDigits(QString(c[3]).remove(QRegularExpression("\\D")));
        }
        QCOMPARE(esperados.size(), titulos.size());

        const QString paginas = dir.filePath("lote-paginas");
        QVERIFY(QDir().mkpath(paginas));
        QCOMPARE(korva::test::runTool("pdftoppm", {"-png", "-r", "300", "-gray", lote, paginas + "/p"}).code, 0);
        QStringList imagens;
        // pdftoppm pads page numbers with zeros to equal width, so sorting by name gives page
        // order.
        for (const QString &f : QDir(paginas).entryList({"p-*.png"}, QDir::Files, QDir::Name))
            imagens << QDir(paginas).filePath(f);
        QCOMPARE(imagens.size(), titulos.size());
        QStringList lidos;
        // With --raw, zbarimg prints the decoded digits without the symbol type in front. A page
        // that cannot be read gives an empty entry, which fails the comparison below.
        for (const QString &imagem : imagens)
            lidos << korva::test::runTool("zbarimg", {"--raw", "-q", imagem}).out.trimmed();
        QCOMPARE(lidos, esperados);

        // pdffonts lists each font object once: two for the whole batch, not two per slip
        const Run fontes = korva::test::runTool("pdffonts", {lote});
        // The first two lines pdffonts prints are the column titles and a rule, hence the
        // subtraction.
        QCOMPARE(fontes.out.split('\n', Qt::SkipEmptyParts).size() - 2, 2);
    }

    // Two companies' databases whose first Bradesco titles draw the same nosso número, issued at once: each
    // stores (and would e-mail) its own customer's slip, and the runs leave nothing in the temporary folder.
    void twoDatabasesKeepTheirOwnSlips()
    {
        // A folder of its own, because dir also holds the databases and PDFs; the check at the end
        // can then demand that it is empty.
        const QString scratch = dir.filePath("scratch");
        QVERIFY(QDir().mkpath(scratch));
        QStringList bases, titulos;
        for (const char *nome : {"A", "B"}) {
            const QString db = databases.create(QStringLiteral("empresa%1.db").arg(QLatin1String(nome)));
            prepara(db, 0);
            korva::db::Connection *c = korva::db::Session::defaultSession().openConnection(db);
            // The subquery pins one title, so both MIN calls run over a single row and the
            // customer is that title's own.
            const QVariantList t = c->exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER), MIN(CODIGO_CLIENTE) FROM KORVA_FIN.TITULO_RECEBER "
                                           "WHERE CODIGO_BANCO = 237 AND NUMERO_TITULO_BANCO IS NULL AND DATA_BAIXA IS NULL AND "
                                           "SEQUENCIAL_TITULO_RECEBER = (SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM "
                                           "KORVA_FIN.TITULO_RECEBER WHERE CODIGO_BANCO = 237 AND NUMERO_TITULO_BANCO IS NULL "
                                           "AND DATA_BAIXA IS NULL)").rows[0];
            // Gives the customer a name that says which database it belongs to, so the slip's text
            // later shows whose it is.
            c->exec("UPDATE KORVA_FIN.CLIENTE SET RAZAO_SOCIAL = ?1 WHERE CODIGO_CLIENTE = ?2",
                    {QStringLiteral("Cliente Exclusivo da Base %1 Ltda").arg(QLatin1String(nome)), t[1]});
            korva::db::Session::defaultSession().closeConnection(c);
            bases << db;
            titulos << t[0].toString();
        }
        QList<QProcess *> runs;
        for (int i = 0; i < 2; ++i) {
            // Parented to the test object, so the processes are still deleted when a failing check
            // returns early.
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TMPDIR", scratch);
            p->setProcessEnvironment(env);
            p->start(tool, {"issue-slips", "--db", bases[i], "--titles", titulos[i]});
            runs << p;
        }
        QStringList numeros;
        for (QProcess *p : runs) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            // The third tab field of the output is the nosso número, as each run was given one
            // title.
            numeros << QString::fromUtf8(p->readAllStandardOutput()).section('\t', 2, 2);
        }
        // A precondition for the rest: with different numbers the two runs would have nothing to
        // mix up, and the checks below would prove little.
        QCOMPARE(numeros[0], numeros[1]); // the same bank and nosso número in both
        for (int i = 0; i < 2; ++i) {
            const QString pdf = dir.filePath(QStringLiteral("guardado%1.pdf").arg(i));
            QCOMPARE(run({"slip-file", "--db", bases[i], "--title", titulos[i], "--out", pdf}).code, 0);
            const QString texto = korva::test::runTool("pdftotext", {pdf, "-"}).out;
            const QString meu = QStringLiteral("Cliente Exclusivo da Base %1 Ltda").arg(i == 0 ? 'A' : 'B');
            const QString outro = QStringLiteral("Cliente Exclusivo da Base %1 Ltda").arg(i == 0 ? 'B' : 'A');
            QVERIFY2(texto.contains(meu) && !texto.contains(outro), qPrintable(texto));
        }
        // Hidden entries are listed too, so a leftover dot file also fails.
        QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("erro");
        QTest::newRow("no titles") << QStringList{"issue-slips", "--db", "x.db"} << "usage:";
        QTest::newRow("not a number") << QStringList{"issue-slips", "--db", "x.db", "--titles", "1,a"} << "positive whole";
        QTest::newRow("unknown title") << QStringList{"issue-slips", "--db", "DB", "--titles", "999999"}
                                       << "Não há boletos a serem impressos!";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, erro);
        const QString db = duas.isEmpty() ? databases.create("duas.db") : duas;
        // DB in a row stands for the real path, which is unknown when the rows are built. The
        // anchors limit the change to an argument that is exactly DB; rows naming x.db are refused
        // for their arguments.
        args.replaceInStrings(QRegularExpression("^DB$"), db);
        const Run r = run(args);
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(erro), qPrintable(r.err));
    }
};

// The test needs no GUI application object, since drawing and reading of pages happen in child
// processes.
QTEST_GUILESS_MAIN(TstFaturacteIssueSlips)
#include "tst_faturacte_issueslips.moc"
