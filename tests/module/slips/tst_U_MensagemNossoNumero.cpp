// The nosso-número range check: the boundaries of "ran out" and "running out", the account's wish not to
// be warned, and the text of the warning window.
#include "module/slips/U_MensagemNossoNumero.h"

#include "platform/db/connection.h"
#include "tests/support/erpfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QLabel>
#include <QtTest>

using namespace korva;

// Checks VerificarFaixaNossoNumero against a module database whose bank and account rows are
// rewritten for each case. The data rows give the numbering kind, the limit and the warning flag;
// the test writes them with UPDATE, then compares the returned value and the text of the modal
// window. The window is answered by a ModalDriver script that has to be registered before the
// call. Bank, account and their display names are read once and shared by the tests.
class TstMensagemNossoNumero : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    QVariant banco, conta;
    QString nomeBanco, nomeConta;

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<test::ModuleDatabase>();
        // ORDER BY 2 takes the account with the lowest key, so each run works on the same one. The
        // fourth column builds the account's display text, which later stands in for %3 in the
        // expected message.
        const QVariantList r = fixture->connection
                                   ->exec("SELECT B.CODIGO_BANCO, CC.SEQUENCIAL_CONTA_CORRENTE, B.NOME, "
                                          "CC.NUMERO_CONTA || '-' || CC.DIGITO || '(' || CC.NOME || ')' "
                                          "FROM KORVA_FIN.CONTA_CORRENTE CC JOIN KORVA_FIN.AGENCIA AG ON "
                                          "AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA JOIN KORVA_FIN.BANCO B ON "
                                          "B.CODIGO_BANCO = AG.CODIGO_BANCO ORDER BY 2")
                                   .rows.front();
        banco = r[0];
        conta = r[1];
        nomeBanco = r[2].toString();
        nomeConta = r[3].toString();
    }
    void cleanupTestCase() { fixture.reset(); }

    void boundaries_data()
    {
        QTest::addColumn<QString>("tipo");      // the bank's numbering: B (bank) or C (account)
        QTest::addColumn<QVariant>("fim");      // NOSSO_NUMERO_FIM; the current number is 1000
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("esgotada");
        QTest::addColumn<QString>("aviso");     // empty: no window
        // Only %1 is filled while the rows are built. %2 and %3 stay in the text until the test
        // body puts in the names read from the database.
        const QString fim = "\rNosso-Número:  Atual  -> 1001 Limite -> %1\rEntre em contato com o Banco %2, para obter uma nova faixa.";
        // The flag is 1 here: the window already says the range ended, yet the function returns
        // false because 1001 can still be used.
        QTest::newRow("limit is the next number") << "B" << QVariant(1001) << 1 << false
                                                  << "A faixa de nosso-número acabou!" + fim.arg(1001);
        // With the limit at 1000 nothing is left, so the window appears even though the flag is 0.
        QTest::newRow("limit is the current number") << "B" << QVariant(1000) << 0 << true
                                                     << "A faixa de nosso-número acabou!" + fim.arg(1000);
        QTest::newRow("account numbering") << "C" << QVariant(999) << 0 << true
                                           << "A faixa de nosso-número da conta corrente %3 acabou!" + fim.arg(999);
        // The margin is 10: 1010 - 1000 = 10 still warns, while 1011 leaves 11 and stays silent.
        QTest::newRow("within the warning margin") << "B" << QVariant(1010) << 1 << false
                                                   << "A faixa de nosso-número atual está acabando!!" + fim.arg(1010);
        QTest::newRow("margin, warning switched off") << "B" << QVariant(1010) << 0 << false << "";
        QTest::newRow("past the margin") << "B" << QVariant(1011) << 1 << false << "";
        QTest::newRow("no limit") << "B" << QVariant() << 1 << false << "";
    }
    void boundaries()
    {
        QFETCH(QString, tipo);
        QFETCH(QVariant, fim);
        QFETCH(int, flag);
        QFETCH(bool, esgotada);
        QFETCH(QString, aviso);
        db::Connection &c = *fixture->connection;
        // The current number 1000 goes only into the table that tipo selects and the other gets 5.
        // Reading the wrong counter would find 5, far below the limit, and the case would fail.
        c.exec("UPDATE KORVA_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = ?1, NUMERO_BOLETO = ?2 WHERE CODIGO_BANCO = ?3",
               {tipo, tipo == "B" ? 1000 : 5, banco});
        c.exec("UPDATE KORVA_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = ?1, NOSSO_NUMERO_FIM = ?2, FLAG_MENSAGEM = ?3, "
               "QUANTIDADE_RESTA_MSG = 10 WHERE SEQUENCIAL_CONTA_CORRENTE = ?4",
               {tipo == "C" ? 1000 : 5, fim, flag, conta});
        test::ModalDriver driver;
        QString mostrado;
        if (!aviso.isEmpty())
            driver.expect("F_MensagemNossoNumero", [&](QWidget *w) {
                // The text is copied while the window is open, before B_Sair is clicked below.
                mostrado = static_cast<TF_MensagemNossoNumero *>(w)->lblMensagem->text();
                if (tipo == "C")
                    QVERIFY(!test::saveScreenshot(w, "TF_MensagemNossoNumero").isEmpty());
                test::clickButton(w, "B_Sair");
            });
        QCOMPARE(VerificarFaixaNossoNumero(banco, conta), esgotada);
        // No script may be left over: that would mean an expected window never opened.
        QCOMPARE(driver.pendingScripts(), 0);
        QCOMPARE(driver.windows().size(), aviso.isEmpty() ? 0 : 1);
        // The expected text is written with carriage returns but the label shows line feeds, hence
        // the last replace.
        QCOMPARE(mostrado, aviso.isEmpty() ? QString() : QString(aviso).replace("%2", nomeBanco).replace("%3", nomeConta).replace('\r', '\n'));
    }

    void unknownAccountIsNoWarning()
    {
        test::ModalDriver driver;
        // No account has the key -1, so the result is false and no window opens.
        QVERIFY(!VerificarFaixaNossoNumero(banco, -1));
        QVERIFY(driver.windows().isEmpty());
    }
};

QTEST_MAIN(TstMensagemNossoNumero)
#include "tst_U_MensagemNossoNumero.moc"
