// The slip run on the ERP stand-in: payable slips of six banks (bar code read back from the page), stored
// with their lines, the title's digitable line, the customer's e-mail; a second run reuses them; a title that
// fails half way leaves nothing; the run's stops.
#include "module/dbroutines/U_ClausulaIn.h"
#include "module/slips/U_EdocImpressaoBoleto.h"
#include "module/slips/U_GeracaoBoleto.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/slipkit/febraban.h"
#include "tests/platform/system/recordingprogram.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/serverdatabase.h"

#include <QProcess>
#include <QSet>
#include <QProgressDialog>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva;

namespace {

// Runs an external tool to its end, for up to a minute, and returns what it wrote to standard
// output. Neither the exit code nor standard error is passed on: a tool that is not installed
// gives an empty string, which then fails the caller's comparison.
QString executa(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The bar code (interleaved 2 of 5) zbarimg reads on the first page rendered at 300 dpi; a hybrid slip's Pix
// QR code beside it is not read.
QString leCodigoDeBarras(const QString &pdf, const QString &png)
{
    // With -singlefile, pdftoppm adds ".png" to the output name itself, so the four characters of
    // the extension are cut off first: "boleto_33.png" is passed as "boleto_33". The path given in
    // png must therefore end in ".png".
    executa(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                         QStringLiteral("-gray"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                         png.chopped(4)});
    // The order of the -S options matters: the first turns every symbology off, the second turns
    // interleaved 2 of 5 back on. With --raw the digits come without the symbology's name before
    // them, and trimmed() drops the line end.
    return executa(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                               QStringLiteral("-Si25.enable"), png})
        .trimmed();
}

} // namespace

// The tests share one database and run in the order they are declared. The first one counts all
// stored slips, so it has to stay ahead of the tests that store more. The later ones make their
// own copies of the titles in porBanco, and put back the account settings they change.
class TstGeracaoBoleto : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    QTemporaryDir tmp;
    test::RecordingProgram printer;
    QMap<int, double> porBanco; // bank → an open title of it

    db::Connection &c() { return *fixture->connection; }
    // First column of the first row. No row gives an invalid QVariant, which isNull() reports just
    // like an SQL NULL, so a null check alone does not prove that the row exists.
    QVariant scalar(const QString &sql, const QVariantList &v = {})
    {
        const db::ResultSet r = c().exec(sql, v);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    // A copy of title `base` under a new sequence, collected through (especie, account, bank).
    double copia(double base, int especie, int conta, int banco)
    {
        // All columns are read, so the copy keeps the customer, company, amount and dates of the
        // base title except where the loop below replaces a value.
        const db::ResultSet r =
            c().exec("SELECT * FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {base});
        QVariantList valores = r.rows.at(0);
        const double novo = scalar("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) + 1 FROM KORVA_FIN.TITULO_RECEBER").toDouble();
        QStringList marcas;
        // Builds one numbered placeholder per column, in column order, so that names, placeholders
        // and values line up: three columns give "?1,?2,?3". The bank number and the digitable
        // line are emptied so that the copy starts as a title without a slip.
        for (int i = 0; i < r.columns.size(); ++i) {
            marcas << QStringLiteral("?%1").arg(i + 1);
            const QString col = r.columns.at(i);
            if (col == QLatin1String("SEQUENCIAL_TITULO_RECEBER"))
                valores[i] = novo;
            else if (col == QLatin1String("ID_ESPECIE_COBRANCA"))
                valores[i] = especie;
            else if (col == QLatin1String("SEQUENCIAL_CONTA_CORRENTE"))
                valores[i] = conta;
            else if (col == QLatin1String("CODIGO_BANCO"))
                valores[i] = banco;
            else if (col == QLatin1String("NUMERO_TITULO_BANCO") || col == QLatin1String("LINHA_DIGITAVEL_BOLETO") ||
                     col == QLatin1String("ID_CTE_FATURA"))
                valores[i] = QVariant();
        }
        // The two texts go in through a single arg() call, which replaces both markers in one pass
        // and does not search the inserted column list for further markers.
        c().exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_RECEBER (%1) VALUES (%2)")
                     .arg(r.columns.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                 valores);
        return novo;
    }
    // The run receives no list of titles as a parameter; it finds them staged under key 10.
    // Clearing first keeps the titles of an earlier test out of this run.
    void estagia(const QList<double> &titulos)
    {
        LimpaClausulaIn(10);
        for (double t : titulos)
            InsereClausulaIn(10, t);
    }
    // What a test looks at after a run: the returned result, the files handed over for printing,
    // the number range warnings and the slip data of the titles done.
    struct Execucao
    {
        bool resultado = false;
        QStringList impressos, avisos;
        QList<boleto::BoletoDoTitulo> boletos;
    };
    // One run over the staged titles, with the surroundings replaced by recorders. Exceptions
    // reach the caller, since several tests expect one. Without progresso the hook stays an empty
    // function and the run goes on without asking.
    Execucao roda(bool regerar, std::function<bool(int, int)> progresso = {})
    {
        Execucao e;
        boleto::Ambiente amb;
        amb.progresso = progresso;
        // Errors go through the ordinary message function so that a test's MessageRecorder can see
        // them; the tests that expect none check that its list is empty.
        amb.erro = [](const QString &t) { ui::showMessage(ui::MsgKind::Error, t); };
        amb.avisoFaixa = [&e](const QString &t, const QVariant &) { e.avisos << t; };
        // Takes the place of printing: the file list is only kept and success is reported, so no
        // print program is started from here.
        amb.imprime = [&e](const QStringList &a) {
            e.impressos = a;
            return true;
        };
        boleto::GeracaoBoleto g({QString(), QStringLiteral("METODO_C"), QStringLiteral("METODO_A")}, amb);
        boleto::ParametrosGeracao p;
        // The fixture's fixed date is used instead of today, which keeps due date results the same
        // on every day the test runs. The invalid QTime makes QDateTime start at midnight.
        p.dataBase = QDateTime(test::erpFixtureBaseDate(), QTime());
        p.regerar = regerar;
        try {
            e.resultado = g.GerarBoleto(p);
        } catch (...) {
            e.boletos = g.boletos();
            throw;
        }
        e.boletos = g.boletos();
        return e;
    }

private slots:
    void initTestCase()
    {
        // Both variables are set before the fixture and any run exist. Temporary files then land
        // in tmp, which is removed with the test object, and print jobs go to the recording
        // program.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("KORVA_PRINT_PROGRAM", QFile::encodeName(printer.path()));
        fixture = std::make_unique<test::ModuleDatabase>();
        // one open title of each bank collection the demo has, and copies for the two it lacks
        const db::ResultSet r = c().exec(
            "SELECT T.CODIGO_BANCO, MIN(T.SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER T JOIN "
            "KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA WHERE E.TIPO = 'CO' "
            "AND T.DATA_BAIXA IS NULL AND T.NUMERO_TITULO_BANCO IS NULL GROUP BY T.CODIGO_BANCO");
        // The query gives one row per bank, holding the lowest sequence among its open titles that
        // have no bank number yet.
        for (const QVariantList &row : r.rows)
            porBanco[row[0].toInt()] = row[1].toDouble();
        // These three are the bases for the copies made later. Reading a missing bank with
        // porBanco[...] would quietly insert 0 as its title, so their presence is checked first.
        QVERIFY2(porBanco.contains(1) && porBanco.contains(341) && porBanco.contains(237), "demo banks");
        // a bank the kit has no layout for, whose titles go through a correspondent
        c().exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (604, 'Banco Industrial')");
        // The arguments after the base are the collection kind, the current account and the bank;
        // the three have to belong together in the demo data.
        porBanco[33] = copia(porBanco[1], 4, 4, 33);
        porBanco[104] = copia(porBanco[1], 5, 7, 104);
        // Bank 756 is copied only when the demo has no open title of it, while 33 and 104 are set
        // to a copy whatever the query found.
        if (!porBanco.contains(756))
            porBanco[756] = copia(porBanco[1], 6, 8, 756);
    }
    // Members are destroyed in reverse order of declaration, which would remove tmp before the
    // database. Resetting here closes the database while the directory still exists.
    void cleanupTestCase() { fixture.reset(); }

    void issuesPayableSlipsOfSixBanksOnce()
    {
        test::MessageRecorder mensagens;
        const QList<double> titulos = porBanco.values();
        estagia(titulos);
        // Counted before the run, because the table may already hold notifications; only the
        // increase is compared further down.
        const double notificacoesAntes = scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toDouble();
        const Execucao e = roda(true);
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join('\n')));
        QVERIFY(e.resultado);
        QCOMPARE(e.boletos.size(), titulos.size());
        QCOMPARE(e.impressos.size(), titulos.size());

        // the server's run (beside this one under ctest) writes and reads back its own copies
        const QString relatorios = qEnvironmentVariable("KORVA_BUILD_DIR", tmp.path())
                                   + (test::runsOnServer() ? QStringLiteral("/reports/pg/slips") : QStringLiteral("/reports/slips"));
        // Without KORVA_BUILD_DIR the copies go below tmp and disappear with it; with it they
        // remain for a look at the pages.
        QDir().mkpath(relatorios);
        for (const boleto::BoletoDoTitulo &b : e.boletos) {
            // True means the slip was made in this run; the second run below expects false for the
            // same titles.
            QVERIFY(b.gerado);
            const QString banco = scalar("SELECT CODIGO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                         "SEQUENCIAL_TITULO_RECEBER = ?1", {b.titulo}).toString();
            // stored once, with the file's bytes, the title's amount and eight lines of at most 70 characters
            const db::ResultSet guardado =
                c().exec("SELECT NOME_ARQUIVO, BOLETO_IMPRESSO, VALOR_BOLETO, LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_8, "
                         "ORIGEM, USUARIO_CRIACAO FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1",
                         {b.titulo});
            QCOMPARE(int(guardado.rows.size()), 1);
            const QVariantList &g = guardado.rows[0];
            QFile pdf(b.caminho);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(g[1].toByteArray(), pdf.readAll());
            QCOMPARE(g[0].toString(), QFileInfo(b.caminho).fileName());
            QVERIFY(!g[3].toString().isEmpty() && g[3].toString().size() <= 70);
            QCOMPARE(g[5].toString(), QStringLiteral("M"));
            QCOMPARE(g[6].toString(), QStringLiteral("KORVA"));
            // The due date on the slip depends on the kind of collection: with 'O' it is the
            // original one, otherwise the current one. It is fetched as text so that the
            // comparison does not depend on how the driver returns dates.
            const db::ResultSet tr = c().exec(
                "SELECT T.NUMERO_TITULO_BANCO, T.LINHA_DIGITAVEL_BOLETO, T.VALOR, TO_CHAR(DECODE(E.IMPRESSAO_VENCIMENTO_FAT, "
                "'O', T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO), 'DD/MM/YYYY') FROM KORVA_FIN.TITULO_RECEBER T JOIN "
                "KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
                "WHERE T.SEQUENCIAL_TITULO_RECEBER = ?1",
                {b.titulo});
            const QVariantList &t = tr.rows[0];
            QCOMPARE(t[0].toString(), b.nossoNumero);
            QCOMPARE(t[1].toString(), b.linhaDigitavel);
            QCOMPARE(g[2].toDouble(), t[2].toDouble());
            // the line and the bar code on the page agree with each other, the amount and the due date
            const slipkit::febraban::CodeCheck linha = slipkit::febraban::checkCode(b.linhaDigitavel, test::erpFixtureBaseDate());
            QVERIFY2(linha.ok, qPrintable(banco + ": " + linha.error));
            // The code carries the bank as three digits, so the table's 33 has to be compared as
            // "033".
            QCOMPARE(linha.bank, banco.rightJustified(3, QLatin1Char('0')));
            // Rounded and not cut off, because the product may fall just short of the whole
            // number: 0.29 * 100 gives 28.999999999999996, which a cast would turn into 28 cents.
            QCOMPARE(linha.cents, qint64(std::llround(t[2].toDouble() * 100)));
            QCOMPARE(linha.dueDate, QDate::fromString(t[3].toString(), QStringLiteral("dd/MM/yyyy")));
            const QString copia = QDir(relatorios).filePath(QStringLiteral("boleto_%1.pdf").arg(banco));
            // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
            // The result is not checked, as there may be no such file.
            QFile::remove(copia);
            QVERIFY(QFile::copy(b.caminho, copia));
            // Compares two independent paths: the digits read from the rendered picture, and the
            // bar code rebuilt from the digitable line.
            QCOMPARE(leCodigoDeBarras(copia, copia.chopped(4) + QStringLiteral(".png")), linha.barcode);
        }
        // the e-mails of company 1's titles carry their slips
        const db::ResultSet anexos = c().exec(
            "SELECT N.CHAVE, N.ASSUNTO, A.ANEXO, B.BOLETO_IMPRESSO FROM KORVA.NOTIFICACAO N JOIN KORVA.NOTIFICACAO_ANEXO A "
            "ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO JOIN KORVA_FIN.TITULO_RECEBER_BOLETO B ON "
            "TO_CHAR(B.SEQUENCIAL_TITULO_RECEBER) = N.CHAVE WHERE N.TABELA = 'KORVA_FIN.TITULO_RECEBER'");
        // Without this check an empty result would let the loop below pass without comparing
        // anything.
        QVERIFY(!anexos.rows.empty());
        // Each new e-mail should bring one joined row. An e-mail without a slip, or one with two
        // attachments, would upset the total.
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toDouble(), notificacoesAntes + double(anexos.rows.size()));
        for (const QVariantList &a : anexos.rows) {
            QCOMPARE(a[2].toByteArray(), a[3].toByteArray());
            QVERIFY2(!a[1].toString().contains(QLatin1Char('<')), qPrintable(a[1].toString()));
        }
        // the Sicoob account near the end of its range warned
        QVERIFY2(e.avisos.join(' ').contains(QStringLiteral("está acabando!!")), qPrintable(e.avisos.join('\n')));

        // a second run reuses every stored slip: no number drawn, nothing written
        const QVariant contadores = scalar("SELECT SUM(NUMERO_BOLETO) FROM KORVA_FIN.CONTA_CORRENTE");
        // A slip number may be counted on the account or on the bank, so both sums are noted after
        // the first run and must not move in the second.
        const QVariant bancos = scalar("SELECT SUM(NUMERO_BOLETO) FROM KORVA_FIN.BANCO");
        // The titles are not staged again: the list under key 10 outlives a run, and this one goes
        // over the same titles in the same order.
        const Execucao segunda = roda(false);
        QCOMPARE(segunda.boletos.size(), titulos.size());
        for (int i = 0; i < segunda.boletos.size(); ++i) {
            QVERIFY(!segunda.boletos[i].gerado);
            QCOMPARE(segunda.boletos[i].nossoNumero, e.boletos[i].nossoNumero);
            QCOMPARE(segunda.boletos[i].linhaDigitavel, e.boletos[i].linhaDigitavel);
        }
        // Counts the whole table, which works because no earlier test has stored a slip.
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO").toInt(), int(titulos.size()));
        QCOMPARE(scalar("SELECT SUM(NUMERO_BOLETO) FROM KORVA_FIN.CONTA_CORRENTE"), contadores);
        QCOMPARE(scalar("SELECT SUM(NUMERO_BOLETO) FROM KORVA_FIN.BANCO"), bancos);
    }

    // A slip the kit cannot encode (an amount beyond ten digits) stops the run at that title: the titles
    // before it stay done; of it, no number drawn, no slip, no line, no e-mail.
    void aTitleThatFailsLeavesNothing()
    {
        test::MessageRecorder mensagens;
        const double bom = copia(porBanco[237], 3, 5, 237);
        const double ruim = copia(porBanco[1], 1, 1, 1);
        const double depois = copia(porBanco[1], 1, 1, 1);
        // In cents this is 12345678901250, fourteen digits where the bar code has room for ten.
        c().exec("UPDATE KORVA_FIN.TITULO_RECEBER SET VALOR = 123456789012.5 WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {ruim});
        // Both the failing title and the one after it use account 1, so this counter shows whether
        // either of them drew a number.
        const QVariant contaAntes = scalar("SELECT NUMERO_BOLETO FROM KORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
        const double notificacoes = scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toDouble();
        estagia({bom, ruim, depois});
        QVERIFY_THROWS_EXCEPTION(korva::Error, roda(true));
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {bom}).toInt(), 1);
        for (double t : {ruim, depois}) {
            QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).toInt(), 0);
            // NVL returns the bank number or, failing that, the digitable line, so a null result
            // proves that both are empty.
            QVERIFY(scalar("SELECT NVL(NUMERO_TITULO_BANCO, LINHA_DIGITAVEL_BOLETO) FROM KORVA_FIN.TITULO_RECEBER "
                           "WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).isNull());
        }
        QCOMPARE(scalar("SELECT NUMERO_BOLETO FROM KORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 1"), contaAntes);
        // The key is converted through an integer because QString::number writes a double with six
        // significant digits: 1234567 would become "1.23457e+06" and match no key.
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO WHERE CHAVE = ?1", {QString::number(qint64(ruim))}).toInt(), 0);
        // The good title may have produced an e-mail of its own, so the total is allowed to grow.
        QVERIFY(scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toDouble() >= notificacoes);
    }

    // An account that uses the outside component: its slip is printed at once and the run ends there; the
    // number drawn for the printed slip is kept, nothing is stored, later titles wait for the next run.
    void theOutsideComponentPrintsAndEndsTheRun()
    {
        test::MessageRecorder mensagens;
        const double t = copia(porBanco[237], 3, 5, 237);
        const double depois = copia(porBanco[237], 3, 5, 237);
        c().exec("UPDATE KORVA_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 5");
        c().exec("UPDATE KORVA_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = 'C:\\Boletos' WHERE CODIGO_EMPRESA IN (1, 2)");
        // The recorder keeps the calls of all the tests, so only the difference from this number
        // counts.
        const qsizetype impressos = printer.invocations().size();
        estagia({t, depois});
        QVERIFY_THROWS_EXCEPTION(korva::Abort, roda(true));
        // Put back before the checks, since a failed check leaves the method at once and later
        // tests issue slips through account 5.
        c().exec("UPDATE KORVA_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 0 WHERE SEQUENCIAL_CONTA_CORRENTE = 5");
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join('\n')));
        // The print program runs as a process of its own and may report after the run has ended,
        // hence the wait; qWaitFor keeps events going meanwhile.
        QVERIFY(QTest::qWaitFor([&] { return printer.invocations().size() == impressos + 1; }, 60000));
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER IN (?1, ?2)",
                        {t, depois}).toInt(), 0);
        // The two titles are told apart by their numbers: the first has drawn one although no slip
        // is stored, the second has not been reached.
        QVERIFY(!scalar("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).isNull());
        QVERIFY(scalar("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {depois}).isNull());
    }

    // Inside a caller's transaction the titles join it: the caller's rollback takes the slips with it.
    void joinsTheCallersTransaction()
    {
        const double t = copia(porBanco[237], 3, 5, 237);
        estagia({t});
        // The rollback has to come first. It leaves the title without slip or number, so the
        // second pass can start from the same state; after a commit the slip would already be
        // there.
        for (const bool confirma : {false, true}) {
            fixture->database->startTransaction();
            roda(true);
            confirma ? fixture->database->commit() : fixture->database->rollback();
            QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).toInt(),
                     confirma ? 1 : 0);
            // The number drawn for the title must follow the transaction just as the slip does.
            QCOMPARE(scalar("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).isNull(),
                     !confirma);
        }
    }

    // Cancelled between titles: the titles done stay done, the rest is untouched, nothing is printed.
    void cancelBetweenTitles()
    {
        const double primeiro = copia(porBanco[237], 3, 5, 237);
        const double segundo = copia(porBanco[237], 3, 5, 237);
        estagia({primeiro, segundo});
        QList<int> chamadas;
        // The hook is asked before each title with the number done and the total. With two titles
        // it is called as (0, 2) and lets the first one through, then as (1, 2), where false ends
        // the run.
        const Execucao e = roda(true, [&chamadas](int feitos, int total) {
            chamadas << feitos;
            return !(feitos == 1 && total == 2);
        });
        // A cancelled run returns false and does not throw, unlike the stops and refusals tested
        // elsewhere.
        QVERIFY(!e.resultado);
        QCOMPARE(chamadas, (QList<int>{0, 1}));
        QVERIFY(e.impressos.isEmpty());
        QCOMPARE(e.boletos.size(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {primeiro}).toInt(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {segundo}).toInt(), 0);
        QVERIFY(scalar("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {segundo}).isNull());
    }

    // The window's run of several titles shows a progress dialog whose Cancel stops it before the next title.
    void theProgressDialogCancels()
    {
        const QList<double> titulos{copia(porBanco[237], 3, 5, 237), copia(porBanco[237], 3, 5, 237),
                                    copia(porBanco[237], 3, 5, 237)};
        estagia(titulos);
        TF_eDocImpressaoBoleto form;
        bool visto = false;
        // GerarBoleto does not return until the run is over, so the dialog has to be reached from
        // inside it. The timer fires as soon as the run lets events through, finds the dialog
        // among the form's children and cancels it.
        QTimer::singleShot(0, &form, [&] {
            for (QProgressDialog *d : form.findChildren<QProgressDialog *>()) {
                // Noted in a variable so that the test cannot pass when no dialog appeared; the
                // maximum has to be the number of titles staged.
                visto = d->isVisible() && d->maximum() == 3;
                d->cancel();
            }
        });
        QVERIFY(!form.GerarBoleto("M", "V", 0, QDateTime(test::erpFixtureBaseDate(), QTime()), QString(), true, true, false));
        QVERIFY(visto);
        // The cancel arrives before the first title is done, so none of the three may have a slip.
        for (double t : titulos)
            QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).toInt(), 0);
    }

    // What a bank and a payer need on a registered slip: the beneficiary's legal name and CNPJ (from the company
    // where the account names none), the payer's name and document; one slip per title however many rows the
    // title query gives it (two instruction complements of the customer).
    void slipCarriesWhatTheBankNeeds()
    {
        test::MessageRecorder mensagens;
        const double comNome = copia(porBanco[341], 2, 2, 341);
        const double semNome = copia(porBanco[1], 1, 6, 1); // account 6 has no NOME
        // The customer is read from the copied title, so that the two instruction rows really
        // belong to the payer of the first slip.
        const QVariant cliente = scalar("SELECT CODIGO_CLIENTE FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1",
                                        {comNome});
        for (int i = 0; i < 2; ++i)
            c().exec("INSERT INTO KORVA_FIN.INSTRUCAO_CLIENTE (ID_INSTRUCAO_CLIENTE, CODIGO_CLIENTE, COMPLEMENTO) "
                     "VALUES ((SELECT NVL(MAX(ID_INSTRUCAO_CLIENTE), 0) + 1 FROM KORVA_FIN.INSTRUCAO_CLIENTE), ?1, ?2)",
                     {cliente, QStringLiteral("complemento %1").arg(i)});
        estagia({comNome, semNome});
        const Execucao e = roda(true);
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join('\n')));
        // Three files here would mean that the title with two instruction rows was issued once per
        // row. The set in the next check catches one file listed twice in place of the other.
        QCOMPARE(e.impressos.size(), 2);
        QCOMPARE(QSet<QString>(e.impressos.begin(), e.impressos.end()).size(), 2);
        for (double t : {comNome, semNome}) {
            const db::ResultSet dados = c().exec(
                "SELECT EMP.RAZAO_SOCIAL, EMP.CGC, CLI.RAZAO_SOCIAL, CLI.CGC FROM KORVA_FIN.TITULO_RECEBER T "
                "JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
                "JOIN KORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE WHERE T.SEQUENCIAL_TITULO_RECEBER = ?1",
                {t});
            // The bytes come from the database and are written to a file for pdftotext, so it is
            // the stored slip that gets checked, not the file left by the run.
            const QString pdf = tmp.filePath(QStringLiteral("beneficiario_%1.pdf").arg(qint64(t)));
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(scalar("SELECT BOLETO_IMPRESSO FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1",
                           {t}).toByteArray());
            f.close();
            // The "-" sends the text to standard output, where executa collects it; -layout keeps
            // words that stand side by side on the page on one line of text.
            const QString texto = executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            for (int col = 0; col < 4; ++col)
                QVERIFY2(texto.contains(dados.rows[0][col].toString()),
                         qPrintable(dados.rows[0][col].toString() + QStringLiteral(" not in:\n") + texto));
        }
        // The customer is shared with other titles, so the extra rows are taken away for the tests
        // that follow.
        c().exec("DELETE KORVA_FIN.INSTRUCAO_CLIENTE WHERE COMPLEMENTO LIKE 'complemento %'");
    }

    // Every refusal of the run names the title, in Portuguese; nothing of that title is stored.
    void refusalsNameTheTitle_data()
    {
        // Each row holds an SQL change, with the title's sequence as ?1, and the reason that the
        // error text has to contain.
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("mensagem");
        // The bar code holds the due date as a four-digit count of days, which cannot reach that
        // far ahead. Both date columns are changed because the kind of collection decides which
        // one goes on the slip.
        QTest::newRow("due date the bar code cannot carry")
            << "UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TO_DATE('15/06/2050', 'DD/MM/YYYY'), "
               "DATA_VENCIMENTO_ORIGINAL = TO_DATE('15/06/2050', 'DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER = ?1"
            << "a data de vencimento 15/06/2050 está fora do período que o código de barras representa";
        // Bank 604 was added to the bank table in initTestCase, so the refusal is about its layout
        // and not about an unknown bank.
        QTest::newRow("bank without layout nor correspondent")
            << "UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_BANCO = 604 WHERE SEQUENCIAL_TITULO_RECEBER = ?1"
            << "o banco 604 não tem leiaute de boleto; seus boletos devem ser emitidos por um banco correspondente";
    }
    void refusalsNameTheTitle()
    {
        QFETCH(QString, ajuste);
        QFETCH(QString, mensagem);
        test::MessageRecorder mensagens;
        const double t = copia(porBanco[237], 3, 5, 237);
        c().exec(ajuste, {t});
        estagia({t});
        // Written as a try block and not with the exception macro, because the text of the error
        // has to be examined.
        try {
            roda(true);
            QFAIL("the slip was issued");
        } catch (const korva::Error &e) {
            const QString numero =
                scalar("SELECT NUMERO_TITULO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).toString();
            // The message gives both the number users know and the internal key; the latter goes
            // through qint64 so that a large key is not written with an exponent.
            QVERIFY2(e.message().startsWith(QStringLiteral("O boleto do título %1 (chave %2) não pôde ser gerado: ")
                                                .arg(numero).arg(qint64(t))),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(mensagem), qPrintable(e.message()));
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).toInt(), 0);
    }

    // A bank without a layout of its own issues through its correspondent: the correspondent's bank, agency
    // and account in the code; an empty cedente code reads as 0.
    void correspondentIssuesInItsLayout()
    {
        test::MessageRecorder mensagens;
        const double t = copia(porBanco[237], 3, 5, 237);
        // The title itself is of bank 604, while account 5, given as the correspondent's, is the
        // one used for the 237 titles.
        c().exec("UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_BANCO = 604, BANCO_CORRESPONDENTE = 237, "
                 "SEQ_CONTA_CORRESPONDENTE = 5 WHERE SEQUENCIAL_TITULO_RECEBER = ?1",
                 {t});
        c().exec("UPDATE KORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 5");
        estagia({t});
        const Execucao e = roda(true);
        // Restored before the checks, so that a failure here does not leave account 5 without its
        // code for later tests.
        c().exec("UPDATE KORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '0098231' WHERE SEQUENCIAL_CONTA_CORRENTE = 5");
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join('\n')));
        QCOMPARE(e.boletos.size(), 1);
        // The digitable line begins with the issuing bank's number, so 237 here and not 604 shows
        // that the correspondent's layout was used.
        QVERIFY(e.boletos[0].linhaDigitavel.startsWith(QStringLiteral("237")));
        QVERIFY(slipkit::febraban::checkCode(e.boletos[0].linhaDigitavel, test::erpFixtureBaseDate()).ok);
    }

    // Conditions that end the run with a message on screen and an Abort, whereas the refusals
    // above carry their text in the Error itself. An empty ajuste stands for a run with nothing
    // staged.
    void stops_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("nothing staged") << QString() << "Não há boletos a serem impressos!";
        QTest::newRow("not approved") << "UPDATE KORVA_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = 'P' WHERE SEQUENCIAL_TITULO_RECEBER = ?1"
                                      << "Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de "
                                         "Saída não autorizada!";
        // The message is compared whole, so the two spaces after "nota" are part of the expected
        // text.
        QTest::newRow("no bank") << "UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = ?1"
                                 << "O título referente a nota  não esta relacionado a nenhum banco!";
    }
    void stops()
    {
        QFETCH(QString, ajuste);
        QFETCH(QString, mensagem);
        test::MessageRecorder mensagens;
        const double t = copia(porBanco[1], 1, 1, 1);
        if (ajuste.isEmpty()) {
            // Clearing is still needed, because the titles staged by the previous test would
            // otherwise be issued.
            LimpaClausulaIn(10);
        } else {
            c().exec(ajuste, {t});
            estagia({t});
        }
        QVERIFY_THROWS_EXCEPTION(korva::Abort, roda(true));
        // Comparing the whole list also proves that the message was shown only once and that no
        // other came with it.
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).toInt(), 0);
        QVERIFY(scalar("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {t}).isNull());
    }
};

// The macro provides the main function with the application object that the form and the progress
// dialog need. The moc output is included after it because a class with Q_OBJECT declared in a
// .cpp file has no header for moc to work from.
QTEST_MAIN(TstGeracaoBoleto)
#include "tst_U_GeracaoBoleto.moc"
