// The slip gate: a homologation row for the pair lets the slip through, whatever its flag; without one the
// user reads which account and collection type are missing.
#include "module/slips/U_BoletoHomologado.h"

#include "platform/db/connection.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"

#include <QtTest>

using namespace korva;

// Checks BoletoHomologado() against the demo database, both its answer and the warning it shows.
// initTestCase() opens the database once and alters two homologation rows that gate_data() then
// relies on; gate() runs once for each data row, with a recorder catching the messages.
class TstBoletoHomologado : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<test::ModuleDatabase>();
        db::Connection *c = fixture->connection;
        // The demo's homologation of (1, 1) with no flag at all, and (2, 2) marked not homologated.
        c->exec("update korva_fin.homologacao_boleto set homologado = null where id_especie_cobranca = 1 and "
                "sequencial_conta_corrente = 1");
        c->exec("update korva_fin.homologacao_boleto set homologado = 0 where id_especie_cobranca = 2 and "
                "sequencial_conta_corrente = 2");
    }
    void cleanupTestCase() { fixture.reset(); }

    void gate_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<bool>("exibir");
        QTest::addColumn<double>("especie");
        QTest::addColumn<double>("contaCorrente");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("message");
        // Collection type 12 appears padded to five digits, 00012, and the account as the text
        // passed in; the two blanks after the number belong to the message.
        const QString falta = "ATENÇÃO: Não está homologada a impressão de boleto para a conta 1234-5, espécie de "
                              "cobrança 00012  e não será possível a emissão do boleto, por favor, contacte o "
                              "administrador do sistema!";
        QTest::newRow("no row, told") << "1234-5" << true << 12.0 << 1.0 << false << falta;
        // The same missing pair with exibir false: the answer is still false, but nothing is
        // shown.
        QTest::newRow("no row, quiet") << "1234-5" << false << 12.0 << 1.0 << false << "";
        QTest::newRow("flag null") << "28415" << true << 1.0 << 1.0 << true << "";
        // The account text "x" has no effect on the answer; the pair (2, 2) decides, even with its
        // flag at 0.
        QTest::newRow("flag 0") << "x" << true << 2.0 << 2.0 << true << "";
        QTest::newRow("pair reversed") << "x" << false << 6.0 << 1.0 << false << "";
    }
    void gate()
    {
        QFETCH(QString, conta);
        QFETCH(bool, exibir);
        QFETCH(double, especie);
        QFETCH(double, contaCorrente);
        QFETCH(bool, expected);
        QFETCH(QString, message);
        test::MessageRecorder shown;
        QCOMPARE(BoletoHomologado(conta, exibir, especie, contaCorrente), expected);
        // An empty expected message means that nothing may be shown, and there is then no last
        // message to look at.
        if (message.isEmpty()) {
            QCOMPARE(shown.count(), 0);
            return;
        }
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.last().text, message);
        QCOMPARE(shown.last().kind, ui::MsgKind::Warning);
        QCOMPARE(shown.last().caption, QStringLiteral(".:: Advertência ::."));
    }
};

QTEST_MAIN(TstBoletoHomologado)
#include "tst_U_BoletoHomologado.moc"
