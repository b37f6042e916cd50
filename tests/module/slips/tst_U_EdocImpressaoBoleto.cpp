// Stored slips: loading one back into the temporary folder, showing or printing it, printing a run's
// slips merged by the user's preference, and the slip e-mail queued for the customer.
#include "module/slips/U_EdocImpressaoBoleto.h"

#include "platform/db/connection.h"
#include "tests/platform/system/pdffiles.h"
#include "tests/platform/system/recordingprogram.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include "platform/system/folders.h"

#include <QtTest>

using namespace korva;

// Exercises TF_eDocImpressaoBoleto on slips stored in the demo database, with recording programs
// in place of those that open and print files. initTestCase() sets the environment, opens the
// database and picks two titles; init() empties the slip table before each test, and guarda()
// stores the slips a test needs. The opener and printer recorders live as long as the class, so
// their counts carry over from one test to the next.
class TstEdocImpressaoBoleto : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    QTemporaryDir tmp;
    test::RecordingProgram opener, printer;
    double titulo = 0;   // a title of company 1 (slips e-mailed) whose customer has finance addresses
    double semEmail = 0; // a title of company 2 (no slip e-mail)

    db::Connection &c() { return *fixture->connection; }
    // First column of the first row, or an invalid value without rows, which converts to 0 or an
    // empty text.
    QVariant scalar(const QString &sql, const QVariantList &v = {})
    {
        const db::ResultSet r = c().exec(sql, v);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    void guarda(double seq, int id, const QVariant &nome, const QByteArray &pdf, const QString &quando)
    {
        // The placeholders are positional: the row's id comes first in the list and the title
        // second, the reverse of the parameters above. The date is day first, so 01/02/2026 is 1
        // February.
        c().exec("INSERT INTO KORVA_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, "
                 "NOME_ARQUIVO, BOLETO_IMPRESSO, DATA_CRIACAO) VALUES (?1, ?2, ?3, ?4, TO_DATE(?5, 'DD/MM/YYYY HH24:MI'))",
                 {id, seq, nome, pdf, quando});
    }

private slots:
    void initTestCase()
    {
        // Set before the database and the first form, so that code reading these variables finds
        // the scratch folder and the recorders.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(opener.path()));
        qputenv("KORVA_PRINT_PROGRAM", QFile::encodeName(printer.path()));
        fixture = std::make_unique<test::ModuleDatabase>();
        titulo = scalar("SELECT MIN(T.SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER T JOIN "
                        "KORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE WHERE T.CODIGO_EMPRESA = 1 AND "
                        "EXISTS (SELECT 1 FROM KORVA_VEN.ENTIDADE_EMAIL EM WHERE EM.ID_ENTIDADE = CL.ID_ENTIDADE AND "
                        "EM.TIPO_MAIL = 'FI')")
                     .toDouble();
        semEmail = scalar("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER WHERE CODIGO_EMPRESA = 2")
                       .toDouble();
        // MIN over no rows is null and converts to 0, so this stops the run if the demo data lacks
        // a suitable title.
        QVERIFY(titulo > 0 && semEmail > 0);
    }
    void cleanupTestCase() { fixture.reset(); }
    // A file of its own folder inside this process's scratch folder, itself inside TMPDIR.
    bool naPastaDoProcesso(const QString &caminho) const
    {
        // Two steps up: from TMPDIR/korva-x/y/b.pdf the inner call gives TMPDIR/korva-x/y and the
        // outer one TMPDIR/korva-x, which must be the process's folder.
        const QString pasta = QFileInfo(QFileInfo(caminho).absolutePath()).absolutePath();
        return pasta == korva::sys::tempFolder() && pasta.startsWith(tmp.path() + "/korva-");
    }
    // Runs before each data row too, which is why the rows can reuse id 3 and a test can begin
    // with no slip stored.
    void init() { c().exec("DELETE FROM KORVA_FIN.TITULO_RECEBER_BOLETO"); }

    void loadsTheNewestStoredSlip()
    {
        TF_eDocImpressaoBoleto f;
        // Without a stored slip the result is an empty path.
        QCOMPARE(f.carregarBoleto(titulo), QString());
        guarda(titulo, 1, "antigo.pdf", "velho", "01/02/2026 10:00");
        // The outer blanks of the name are dropped and the inner one is kept.
        guarda(titulo, 2, " boleto 77.pdf ", "%PDF novo", "02/02/2026 10:00");
        const QString caminho = f.carregarBoleto(titulo);
        QCOMPARE(QFileInfo(caminho).fileName(), QString("boleto 77.pdf"));
        QVERIFY2(naPastaDoProcesso(caminho), qPrintable(caminho));
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QCOMPARE(arquivo.readAll(), QByteArray("%PDF novo"));
    }

    // A name from the database is only a name; a blank one is made of the title and the clock.
    void storedNamesStayInTheTemporaryFolder_data()
    {
        QTest::addColumn<QVariant>("nome");
        QTest::addColumn<QString>("padrao");
        // Each slash turns into a hyphen, so the two leading ".." stay part of a plain file name.
        QTest::newRow("folders in the name") << QVariant("../../etc/boleto.pdf") << "^\\.\\.-\\.\\.-etc-boleto\\.pdf$";
        QTest::newRow("blank") << QVariant("   ") << "^Tit%1\\d{14}\\.pdf$";
        QTest::newRow("null") << QVariant() << "^Tit%1\\d{14}\\.pdf$";
    }
    void storedNamesStayInTheTemporaryFolder()
    {
        QFETCH(QVariant, nome);
        QFETCH(QString, padrao);
        guarda(titulo, 3, nome, "x", "03/02/2026 10:00");
        TF_eDocImpressaoBoleto f;
        const QFileInfo caminho(f.carregarBoleto(titulo));
        QVERIFY2(naPastaDoProcesso(caminho.absoluteFilePath()), qPrintable(caminho.absoluteFilePath()));
        // The title's number replaces %1: title 77 would give Tit77, 14 digits and .pdf.
        QVERIFY2(QRegularExpression(padrao.arg(qint64(titulo))).match(caminho.fileName()).hasMatch(),
                 qPrintable(caminho.fileName()));
    }

    void showsOrPrintsTheStoredSlip()
    {
        TF_eDocImpressaoBoleto f;
        // Nothing stored means false; a program started for this call would add to the counts
        // below.
        QVERIFY(!f.ImprimeBoletoGerado(titulo, true));
        guarda(titulo, 4, "b.pdf", "%PDF", "04/02/2026 10:00");
        QVERIFY(f.ImprimeBoletoGerado(titulo, true));
        QVERIFY(f.ImprimeBoletoGerado(titulo, false));
        // The programs record their call some time after the form returns, hence the polling. The
        // counts are absolute: no test before this one opens or prints.
        QTRY_COMPARE(opener.invocations().size(), 1);
        QTRY_COMPARE(printer.invocations().size(), 1);
        for (const QStringList &args : {opener.invocations().last(), printer.invocations().last()}) {
            QCOMPARE(QFileInfo(args.value(0)).fileName(), QString("b.pdf"));
            QVERIFY2(args.size() == 1 && naPastaDoProcesso(args.value(0)), qPrintable(args.join(' ')));
        }
    }

    // The demo user KORVA views ("V"); CONSULTA has no employee row and gets the merged slips printed.
    void runSlipsMergedByPreference()
    {
        QTemporaryDir in;
        const QStringList pdfs{test::makePdf(in.filePath("a.pdf"), {"A1"}), test::makePdf(in.filePath("b.pdf"), {"B1", "B2"})};
        const QString mesclado = QDir(korva::sys::tempFolder()).filePath("Merge.pdf");
        const qsizetype abertos = opener.invocations().size();
        const qsizetype impressos = printer.invocations().size();
        {
            // The block ends the form's life before the checks: the merged file has to outlast it.
            TF_eDocImpressaoBoleto f;
            QVERIFY(f.ImprimeBoletosGerados(pdfs));
        }
        QTRY_COMPARE(opener.invocations().size(), abertos + 1);
        QCOMPARE(opener.invocations().last(), QStringList{mesclado});
        QCOMPARE(test::pageTexts(mesclado), (QStringList{"A1", "B1", "B2"}));
        // The preference goes by the connection's user, so the name is changed before a new form
        // is made and put back for the tests that follow.
        c().setUserName("CONSULTA");
        {
            TF_eDocImpressaoBoleto f;
            QVERIFY(f.ImprimeBoletosGerados(pdfs));
        }
        c().setUserName("KORVA");
        QTRY_COMPARE(printer.invocations().size(), impressos + 1);
        QCOMPARE(printer.invocations().last(), QStringList{mesclado});
        TF_eDocImpressaoBoleto f;
        // A list with just a missing file gives false.
        QVERIFY(!f.ImprimeBoletosGerados({in.filePath("nada.pdf")}));
    }

    void slipEmailQueued()
    {
        // Emptied so that the count of 0 and the reads without a WHERE below see this test's rows
        // alone.
        c().exec("DELETE FROM KORVA.NOTIFICACAO_ANEXO");
        c().exec("DELETE FROM KORVA.NOTIFICACAO");
        guarda(titulo, 5, "boleto-titulo.pdf", "%PDF-1.4 boleto", "05/02/2026 10:00");
        test::MessageRecorder messages;
        TF_eDocImpressaoBoleto f;
        // Both skips return true: having nothing to send is not a failure.
        QVERIFY(f.GerarNotificacaoEnvioBoleto(titulo, false));  // not asked to send
        QVERIFY(f.GerarNotificacaoEnvioBoleto(semEmail, true)); // its company does not e-mail slips
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toInt(), 0);
        QVERIFY(f.GerarNotificacaoEnvioBoleto(titulo, true));
        QCOMPARE(messages.count(), 0);
        const QVariantList n = c().exec("SELECT CHAVE, TABELA, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, "
                                        "ID_PROCESSO_NOTIFICACAO FROM KORVA.NOTIFICACAO")
                                   .rows.front();
        // The indexes follow the column order of the SELECT above.
        QCOMPARE(n[0].toString(), QString::number(qint64(titulo)));
        QCOMPARE(n[1].toString(), QStringLiteral("KORVA_FIN.TITULO_RECEBER"));
        QCOMPARE(n[2].toString(), QStringLiteral("financeiro@serraazul.example"));
        QVERIFY(n[3].toString().contains('@'));
        const QString vencimento =
            scalar("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM KORVA_FIN.TITULO_RECEBER WHERE "
                   "SEQUENCIAL_TITULO_RECEBER = ?1",
                   {titulo})
                .toString();
        QVERIFY2(n[4].toString().endsWith("vencimento " + vencimento), qPrintable(n[4].toString()));
        QVERIFY2(!n[5].toString().contains('<'), qPrintable(n[5].toString()));  // every placeholder filled
        QVERIFY(n[5].toString().contains("boleto-titulo.pdf"));
        QCOMPARE(n[6].toInt(), 1);
        QCOMPARE(scalar("SELECT ANEXO FROM KORVA.NOTIFICACAO_ANEXO").toByteArray(), QByteArray("%PDF-1.4 boleto"));
    }
};

QTEST_MAIN(TstEdocImpressaoBoleto)
#include "tst_U_EdocImpressaoBoleto.moc"
