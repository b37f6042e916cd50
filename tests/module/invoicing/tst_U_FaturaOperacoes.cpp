// An invoice's life through the routines the windows and the command line share, checked in the database
// after each step: items, state, title, the CT-e titles it settles, and the cancellation checks.
#include "module/invoicing/U_FaturaOperacoes.h"

#include "platform/db/connection.h"
#include "tests/support/erpfixture.h"
#include "tests/support/erpqueries.h"

#include <QtTest>

using namespace korva;

// Demo invoices: 1 open with three CT-e (92, 300, 304), 4 open without CT-e, 5 closed (title never at
// the bank), 8 closed with its title registered at the bank, 9 closed, registered and withdrawn (the
// cancellation instruction 9 sent), 10 cancelled.
class TstFaturaOperacoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    // Taken from the fixture in init() and replaced with each new fixture, so a case must not keep
    // it, or anything read through it, for the next one.
    db::Connection *c = nullptr;

    // Gives the first column of the first row. A query without rows gives a null QVariant, which
    // reads as 0 or as empty text, so the helpers built on this do not tell a missing invoice from
    // an empty one.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const db::ResultSet r = c->exec(sql, values);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    QString situacao(int id)
    {
        return scalar("select situacao from korva_fis.cte_fatura where id_cte_fatura = :id", {id}).toString();
    }
    int itens(int id) { return scalar("select count(*) from korva_fis.cte_fatura_item where id_cte_fatura = :id", {id}).toInt(); }
    // 0 stands for no title: nvl covers the null column, and a missing invoice ends at 0 through
    // the null QVariant.
    double titulo(int id)
    {
        return scalar("select nvl(sequencial_titulo_convertido, 0) from korva_fis.cte_fatura where id_cte_fatura = :id", {id})
            .toDouble();
    }
    // Open titles of the invoice's own CT-e (settled while the invoice's title stands for them).
    int titulosCteAbertos(int id)
    {
        // Inner joins from item to CT-e to title: a CT-e without a title adds nothing, and one
        // with two open titles would count twice. Open means that data_baixa is null.
        return scalar("select count(*) from korva_fis.cte_fatura_item i join korva_fis.cte_titulo_receber ct "
                      "on ct.id_cte = i.id_cte join korva_fin.titulo_receber t on t.sequencial_titulo_receber = "
                      "ct.sequencial_titulo_receber where i.id_cte_fatura = :id and t.data_baixa is null",
                      {id})
            .toInt();
    }
    // Each entry pairs a rule's name with a query whose first value must be 0. QVERIFY2 returns
    // only from this helper, so after a broken rule the calling case runs on, already marked as
    // failed.
    void invariants()
    {
        for (const auto &[rule, sql] : test::invoiceInvariants())
            QVERIFY2(scalar(sql).toInt() == 0, qPrintable(rule));
    }
    // Turns the outcome of a call into text that can be compared: empty when it succeeds, the bare
    // message when the routine itself refuses, and the message behind "database: " when the error
    // is of the general kind. The prefix lets a case assert who refused, not only the wording.
    static QString refusal(const std::function<void()> &fn)
    {
        try {
            fn();
        } catch (const fatura::Recusa &e) {
            return e.message();
        } catch (const korva::Error &e) {
            return QStringLiteral("database: ") + e.message();
        }
        return {};
    }

private slots:
    // Runs before each case and each data row, so the cases close, cancel and update invoices
    // without putting them back.
    void init()
    {
        fixture = std::make_unique<test::ModuleDatabase>();
        c = fixture->connection;
    }
    void cleanup()
    {
        // Asked while the connection still exists. It also catches a routine that refused
        // correctly but left its transaction open.
        QVERIFY(!c->inTransaction());
        fixture.reset();
    }

    // Takes invoice 1 through 3, 2 and 3 items, then closed and open again. The invariants are
    // checked at each stage, because a later step could hide what an earlier one left wrong.
    void removeAddCloseReopenCycle()
    {
        fatura::RemoveCtes(1, {304});
        QCOMPARE(itens(1), 2);
        // Listed twice (two ticked rows of one CT-e): one item.
        QCOMPARE(fatura::AdicionaCtes(1, {304, 304}), 1);
        QCOMPARE(itens(1), 3);
        invariants();

        // The callback answers yes to whatever is asked, and the returned letter is the state the
        // invoice ended in.
        QCOMPARE(fatura::FecharReabrir(1, "F", [](const QString &) { return true; }), QStringLiteral("F"));
        QCOMPARE(situacao(1), QStringLiteral("F"));
        QVERIFY(titulo(1) > 0);
        QCOMPARE(titulosCteAbertos(1), 0);
        invariants();

        // The same yes turns invoice 9 into "C" in fullCancellationAnsweredBothWays. Getting "A"
        // here shows that reopening an invoice whose title never went to the bank is not taken for
        // a cancellation.
        QCOMPARE(fatura::FecharReabrir(1, "A", [](const QString &) { return true; }), QStringLiteral("A"));
        QCOMPARE(situacao(1), QStringLiteral("A"));
        QCOMPARE(titulo(1), 0.0);
        // One open title for each of the three CT-e: reopening undoes the settlement that closing
        // made.
        QCOMPARE(titulosCteAbertos(1), 3);
        invariants();
    }

    // Every row works with CT-e 304, which belongs to open invoice 1. Removing it from closed
    // invoice 5 must therefore report the state and not the foreign CT-e, which fixes the order of
    // the two checks.
    void refusals_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("invoice");
        QTest::addColumn<QString>("expected");
        const QString fechada = "OPERAÇÃO NÃO PERMITIDA! A Fatura já foi Fechada. Por favor verifique.";
        const QString cancelada = "OPERAÇÃO NÃO PERMITIDA! A Fatura está Cancelada. Por favor verifique.";
        QTest::newRow("add to closed") << "add" << 5 << fechada;
        QTest::newRow("add to cancelled") << "add" << 10 << cancelada;
        QTest::newRow("remove from closed") << "remove" << 5 << fechada;
        QTest::newRow("close cancelled") << "close" << 10 << cancelada;
        QTest::newRow("close closed") << "close" << 5 << "A Fatura 000005/24 já está Fechada.";
        // This refusal carries the database prefix, unlike its neighbours, because it comes out of
        // the database and not from the routine's own checks.
        QTest::newRow("close without CT-e") << "close" << 4
                                            << "database: ORA-20008: A Fatura 000004/24 não possui CT-e para faturar.";
        QTest::newRow("remove foreign CT-e") << "remove" << 4 << "O CT-e 304 não pertence à fatura 000004/24.";
        QTest::newRow("add CT-e of a live invoice")
            << "add" << 4
            << "O CT-e 304 não está disponível para a fatura 000004/24: é de outro tomador, está cancelado, sem título "
               "em aberto ou já pertence a outra fatura.";
        QTest::newRow("missing invoice") << "close" << 999 << "Fatura 999 não encontrada.";
    }
    void refusals()
    {
        QFETCH(QString, operation);
        QFETCH(int, invoice);
        QFETCH(QString, expected);
        // State and item count are taken first, to prove that a refusal changes nothing. For
        // missing invoice 999 they are empty text and 0 both times.
        const QString before = situacao(invoice);
        const int items = itens(invoice);
        const QString got = refusal([&] {
            if (operation == "add")
                fatura::AdicionaCtes(invoice, {304});
            else if (operation == "remove")
                fatura::RemoveCtes(invoice, {304});
            else
                fatura::FecharReabrir(invoice, "F", [](const QString &) { return true; });
        });
        QCOMPARE(got, expected);
        QCOMPARE(situacao(invoice), before);
        QCOMPARE(itens(invoice), items);
        invariants();
    }

    // The package refuses the invoice after the items went in: the items go too.
    void failedPackageCallLeavesNoItems()
    {
        // Puts the due date one day before the issue date, which makes the add below fail in the
        // database. The removal in between still has to succeed, as the final count of 2 depends
        // on it.
        c->exec("update korva_fis.cte_fatura set data_vencimento = data_emissao - 1 where id_cte_fatura = 1");
        fatura::RemoveCtes(1, {304});
        const QString got = refusal([] { fatura::AdicionaCtes(1, {304}); });
        QVERIFY2(got.startsWith("database: ORA-20003"), qPrintable(got));
        QCOMPARE(itens(1), 2);
    }

    // Closing or reopening checks the title's bank state first, in the order a clerk must fix things.
    void cancellationChecks_data()
    {
        // The expected text has three forms: "offered" when the check returns true, empty when it
        // returns false without refusing, and otherwise the refusal's message.
        QTest::addColumn<int>("invoice");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("expected");
        const QString noBanco = "ATENÇÃO. O Titulo foi gerado boleto e enviado a banco. Não é possível cancelar uma "
                                "Fatura com Titulo no Banco, \r\n";
        const QString semBaixa = "update korva_ven.parametros set codigo_baixa_cancelamento_nota = null";
        const QString semInstrucao = "update korva_ven.parametros set codigo_instrucao_cancelamento = null";
        QTest::newRow("never at the bank") << 5 << QStringList{} << "";
        QTest::newRow("withdrawn: offered") << 9 << QStringList{} << "offered";
        // Both parameters are missing, yet only the write-off type is reported, so that check has
        // to stay ahead of the instruction's.
        QTest::newRow("no write-off type, checked first")
            << 9 << QStringList{semBaixa, semInstrucao}
            << "ATENÇÃO: É necessário informar o Tipo de Baixa de Cancelamento nos Parametros de Vendas, Abas "
               "Faturamento / Cancelamento Nota! Por favor, verifique!";
        QTest::newRow("no cancellation instruction")
            << 9 << QStringList{semInstrucao}
            << "ATENÇÃO: É necessário informar a Instrução de Cancelamento nos Parametros de Vendas, Abas Faturamento "
               "/ Cancelamento Nota! Por favor, verifique!";
        QTest::newRow("instruction not of character type")
            << 9 << QStringList{"update korva_fin.instrucao_cobranca set tipo_complemento = 'N' where codigo_instrucao_cobranca = 9"}
            << "ATENÇÃO: A instrução de cancelamento parametrizada dentro do Parâmetro de Vendas tem que ser do tipo "
               "Caracter.!";
        QTest::newRow("registered, not withdrawn")
            << 8 << QStringList{}
            << noBanco + "para efetuar o Cancelamento é necessário fazer a retirada desse titulo no banco e gerar uma "
                         "instrução de Cancelamento no Cadastro do Titulo a Receber. Por Favor Verifique!";
        QTest::newRow("withdrawal not sent")
            << 9 << QStringList{"update korva_fin.instrucao_titulo set sequencial_remessa = null where codigo_instrucao_cobranca = 9"}
            << noBanco + "para efetuar o Cancelamento é necessário gerar uma remessa para banco com a instrução de "
                         "cancelamento programa Arquivo de Remessa Bancária. Por Favor Verifique!";
        QTest::newRow("withdrawal not sent to a bank that takes it by phone")
            << 9
            << QStringList{"update korva_fin.instrucao_titulo set sequencial_remessa = null where codigo_instrucao_cobranca = 9",
                           "update korva_fin.titulo_receber set banco_correspondente = 756 where sequencial_titulo_receber = 425"}
            << "offered";
    }
    void cancellationChecks()
    {
        QFETCH(int, invoice);
        QFETCH(QStringList, setup);
        QFETCH(QString, expected);
        for (const QString &sql : setup)
            c->exec(sql);
        // Stays false when the call throws, so a refusal is compared by its message. A plain false
        // leaves both unset and compares as empty text, as for invoice 5.
        bool offered = false;
        const QString got = refusal([&] { offered = fatura::CancelamentoPossivel(fatura::LeFatura(invoice)); });
        QCOMPARE(offered ? QStringLiteral("offered") : got, expected);
    }

    void fullCancellationAnsweredBothWays_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("state");
        QTest::newRow("yes: cancelled") << true << "C";
        QTest::newRow("no: reopened") << false << "A";
    }
    // Reopening invoice 9 puts the question to the caller, and the answer decides between
    // cancelled and open. The title is detached in both outcomes.
    void fullCancellationAnsweredBothWays()
    {
        QFETCH(bool, yes);
        QFETCH(QString, state);
        QString asked;
        // Keeps the question's text. If it were never asked, the text would stay empty and the
        // comparison below would fail.
        const QString got = fatura::FecharReabrir(9, "A", [&](const QString &q) {
            asked = q;
            return yes;
        });
        QCOMPARE(asked, fatura::PerguntaCancelamento());
        QCOMPARE(got, state);
        QCOMPARE(situacao(9), state);
        QCOMPARE(titulo(9), 0.0);
        invariants();
    }

    void cancelStoresTheReason()
    {
        fatura::Cancela(1, "Cliente desistiu");
        QCOMPARE(situacao(1), QStringLiteral("C"));
        QCOMPARE(scalar("select cancelamento_motivo from korva_fis.cte_fatura where id_cte_fatura = 1").toString(),
                 QStringLiteral("Cliente desistiu"));
        // Its CT-e are free for another invoice of the customer.
        c->exec("insert into korva_fis.cte_fatura (id_cte_fatura, numero_fatura, data_emissao, data_vencimento, "
                "data_criacao, usuario_criacao, codigo_empresa, situacao, id_entidade_tomador, conta_bancaria, "
                "codigo_instrucao, sequencial_conta_corrente, id_especie_cobranca, desconta_quebra_peso) "
                "select 9001, '009001/24', data_emissao, data_vencimento, data_criacao, usuario_criacao, "
                "codigo_empresa, 'A', id_entidade_tomador, conta_bancaria, codigo_instrucao, "
                "sequencial_conta_corrente, id_especie_cobranca, 0 from korva_fis.cte_fatura where id_cte_fatura = 1");
        // Both CT-e were on invoice 1. The new invoice copies that one's customer because a CT-e
        // of another customer is refused, and a result of 2 means that neither was held back by
        // the cancelled invoice.
        QCOMPARE(fatura::AdicionaCtes(9001, {304, 92}), 2);
        invariants();
    }
};

// Runs with a core application only, so no case here may create a widget.
QTEST_GUILESS_MAIN(TstFaturaOperacoes)
#include "tst_U_FaturaOperacoes.moc"
