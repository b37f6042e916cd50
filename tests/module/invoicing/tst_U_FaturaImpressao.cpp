// The invoice print's rows: the staged invoices of the company, one line per CT-e trip order, the tariff cut
// per tonne, the options passing values through or zeroing them, the customer chosen by the CT-e's payer role.
#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/invoicing/U_FaturaImpressaoSQL.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/support/erpfixture.h"

#include <QtTest>

using namespace korva;

// Runs the invoice print query against a database fixture and checks its rows by changing stored
// data and reading the result back. Most tests pick a trip order or CT-e of invoice 5, update it
// with SQL, then open the query through the shared helper, which stages the invoice ids first. The
// fixture lives for the whole run and the updates are not rolled back, so each test has to set the
// columns it depends on. Data-driven tests get their values from the matching _data slot.
class TstFaturaImpressao : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;

    // Valid only between initTestCase and cleanupTestCase, since it dereferences the fixture
    // pointer.
    db::Connection &c() { return *fixture->connection; }
    QVariant scalar(const QString &sql, const QVariantList &v = {})
    {
        // Only the first column of the first row counts; an empty result gives an invalid
        // QVariant, which toInt() turns into 0.
        const db::ResultSet r = c().exec(sql, v);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    std::unique_ptr<db::Query> abre(const QList<int> &faturas, const fatura::OpcoesImpressao &opcoes = {},
                                    int empresa = 1)
    {
        // List 1 is cleared first, otherwise invoices staged by an earlier call would still be in
        // it. The ids reach the query only through this list, so it must be filled before the
        // query opens.
        LimpaClausulaIn(1);
        for (int f : faturas)
            InsereClausulaIn(1, f);
        auto q = ConsultaTemporaria(fatura::sqlImpressaoFatura());
        fatura::AbreImpressaoFatura(*q, opcoes, empresa);
        return q;
    }
    // A copy of invoice 5's first trip order, to change freely.
    int viagem()
    {
        // The lowest id is taken so that repeated calls reach the same row. Updates made through
        // it stay for the data rows and tests that follow.
        return scalar("SELECT MIN(V.ID_CTE_VIAGEM_PEDIDO) FROM KORVA_FIS.CTE_VIAGEM_PEDIDO V JOIN KORVA_FIS.CTE_FATURA_ITEM I "
                      "ON I.ID_CTE = V.ID_CTE WHERE I.ID_CTE_FATURA = 5").toInt();
    }

private slots:
    void initTestCase() { fixture = std::make_unique<test::ModuleDatabase>(); }
    void cleanupTestCase() { fixture.reset(); }

    void oneLinePerTripOrderOfTheCompanysInvoices()
    {
        // The LEFT JOIN counts a CT-e without trip orders as one line, and one with three trip
        // orders as three.
        const int esperadas = scalar("SELECT COUNT(*) FROM KORVA_FIS.CTE_FATURA_ITEM I LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO V "
                                     "ON V.ID_CTE = I.ID_CTE WHERE I.ID_CTE_FATURA IN (5, 6)").toInt();
        // Makes sure the data has a CT-e with several trip orders; without one, a query printing
        // one line per CT-e would pass too.
        QVERIFY(esperadas > scalar("SELECT COUNT(*) FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA IN (5, 6)").toInt());
        auto q = abre({5, 6});
        QCOMPARE(q->recordCount(), esperadas);
        // grouped by invoice, in issue-date order
        QList<int> ordem;
        // An id is added only when it differs from the previous row's. Rows 5, 5, 6 give two
        // entries, while interleaved rows 5, 6, 5 would give three and fail the size check.
        for (q->first(); !q->eof(); q->next())
            if (ordem.isEmpty() || ordem.last() != q->fieldByName("ID_CTE_FATURA").asInteger())
                ordem << q->fieldByName("ID_CTE_FATURA").asInteger();
        QCOMPARE(ordem.size(), 2);
        QCOMPARE(abre({5, 6}, {}, 2)->recordCount(), 0); // another company's list prints none of them
        c().exec("UPDATE KORVA_FIS.CTE_FATURA SET SEQUENCIAL_CONTA_CORRENTE = NULL WHERE ID_CTE_FATURA = 6");
        QCOMPARE(abre({6})->recordCount(), 0); // no account to pay into: no rows
        // Puts an account back, because the database is shared with the later tests.
        c().exec("UPDATE KORVA_FIS.CTE_FATURA SET SEQUENCIAL_CONTA_CORRENTE = 2 WHERE ID_CTE_FATURA = 6");
        QCOMPARE(abre({6})->fieldByName("NOME_BANCO").asString(), QStringLiteral("341 - Itaú Unibanco S.A."));
    }

    // The tariff per unit; kilograms printed per tonne and cut (not rounded) to cents.
    void tariff_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<double>("taxa");
        QTest::newRow("0,0456 per kg") << 456.0 << 10000.0 << "01" << 45.60;
        // 456.78 / 10000 = 0.045678 per kg, or 45.678 per tonne, cut to 45.67; rounding would give
        // 45.68.
        QTest::newRow("0,045678 per kg") << 456.78 << 10000.0 << "01" << 45.67;
        // With unit 02 there is no factor of 1000: 0.045678 is cut to 0.04, where rounding would
        // give 0.05.
        QTest::newRow("per tonne, cut") << 456.78 << 10000.0 << "02" << 0.04;
        // A zero quantity must not divide: the value itself is the rate, and unit 01 still
        // multiplies it by 1000.
        QTest::newRow("no quantity: the whole value") << 1234.567 << 0.0 << "01" << 1234567.0;
    }
    void tariff()
    {
        QFETCH(double, valor);
        QFETCH(double, quantidade);
        QFETCH(QString, unidade);
        QFETCH(double, taxa);
        const int v = viagem();
        c().exec("UPDATE KORVA_FIS.CTE_VIAGEM_PEDIDO SET VALOR_CTE_UTILIZADO = ?1, QUANTIDADE_CARGA = ?2 "
                 "WHERE ID_CTE_VIAGEM_PEDIDO = ?3", {valor, quantidade, v});
        // The unit is stored on the order, not on the trip order, so it is reached through
        // ID_CTE_PEDIDO.
        c().exec("UPDATE KORVA_FIS.CTE_PEDIDO SET CODIGO_UNIDADE_MEDIDA_CTE = ?1 WHERE ID_CTE_PEDIDO = "
                 "(SELECT ID_CTE_PEDIDO FROM KORVA_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE_VIAGEM_PEDIDO = ?2)", {unidade, v});
        const int cte = scalar("SELECT ID_CTE FROM KORVA_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE_VIAGEM_PEDIDO = ?1", {v}).toInt();
        auto q = abre({5});
        bool achou = false;
        for (q->first(); !q->eof(); q->next())
            if (q->fieldByName("ID_CTE").asInteger() == cte) {
                QCOMPARE(q->fieldByName("TAXA").asFloat(), taxa);
                achou = true;
            }
        // The comparison sits inside a conditional loop, so without this flag a result lacking the
        // CT-e would pass unchecked.
        QVERIFY(achou);
    }

    // Options off: the values are 0 and the net total no longer deducts them.
    void options_data()
    {
        QTest::addColumn<bool>("ligadas");
        QTest::addColumn<double>("quebraGuardada");
        QTest::newRow("all on") << true << 7.25;
        QTest::newRow("all on, the loss kept negative") << true << -7.25;
        QTest::newRow("all off") << false << -7.25;
    }
    void options()
    {
        QFETCH(bool, ligadas);
        QFETCH(double, quebraGuardada);
        const int v = viagem();
        c().exec("UPDATE KORVA_FIS.CTE_VIAGEM_PEDIDO SET VALOR_DESPESAS_SEGURO = 12.5, PESO_CHEGADA = NULL "
                 "WHERE ID_CTE_VIAGEM_PEDIDO = ?1", {v});
        // Values bind by number, not by place in the text: ?1 is the trip order and ?2 the loss.
        c().exec("UPDATE KORVA_FIS.CTE SET VALOR_QUEBRA_PESO = ?2 WHERE ID_CTE = "
                 "(SELECT ID_CTE FROM KORVA_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE_VIAGEM_PEDIDO = ?1)", {v, quebraGuardada});
        const fatura::OpcoesImpressao opcoes{ligadas, ligadas, ligadas, ligadas, false};
        auto q = abre({5}, opcoes);
        bool achou = false;
        for (q->first(); !q->eof(); q->next()) {
            const auto f = [&](const char *n) { return q->fieldByName(QLatin1String(n)).asFloat(); };
            // Holds for both settings: when on, 7.25 and 12.5 are deducted from the changed row;
            // when off, both are 0 and net equals gross.
            QCOMPARE(f("TOTAL_LIQUIDO"), f("TOTAL_BRUTO") - f("QUEBRA") - f("SEGURO"));
            if (!ligadas)
                QVERIFY(f("PESO") == 0 && f("PESO_CHEGADA") == 0 && f("QUEBRA") == 0 && f("SEGURO") == 0);
            // With the options on, the changed row is recognised by its insurance of 12.5. With
            // them off that column is 0, so the CT-e id is used instead.
            if (f("SEGURO") == 12.5 || (!ligadas && q->fieldByName("ID_CTE").asInteger() ==
                                                        scalar("SELECT ID_CTE FROM KORVA_FIS.CTE_VIAGEM_PEDIDO WHERE "
                                                               "ID_CTE_VIAGEM_PEDIDO = ?1", {v}).toInt())) {
                achou = true;
                if (ligadas) {
                    // Expected for a stored 7.25 and a stored -7.25 alike: the loss prints as
                    // positive, so the net total always subtracts it.
                    QCOMPARE(f("QUEBRA"), 7.25);
                    QCOMPARE(f("PESO_CHEGADA"), f("PESO")); // no arrival weight: the loaded one
                }
            }
        }
        QVERIFY(achou);
    }

    // The customer is the party the CT-e names as payer.
    void customerByPayerRole_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("sender") << 0 << "REMETENTE_ID_ENTIDADE";
        QTest::newRow("shipper") << 1 << "EXPEDIDOR_ID_ENTIDADE";
        QTest::newRow("receiver") << 2 << "RECEBEDOR_ID_ENTIDADE";
        QTest::newRow("consignee") << 3 << "DESTINATARIO_ID_ENTIDADE";
        QTest::newRow("explicit payer") << 4 << "TOMADOR_ID_ENTIDADE";
    }
    void customerByPayerRole()
    {
        QFETCH(int, papel);
        QFETCH(QString, coluna);
        const int cte = scalar("SELECT MIN(ID_CTE) FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = 5").toInt();
        // five distinct entities in the five roles
        const db::ResultSet ent = c().exec("SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
        // The loop below indexes rows 0 to 4, so fewer than five entities would read past the end.
        QVERIFY(ent.rows.size() >= 5);
        // Same order as the role codes 0 to 4 in the data rows.
        const QStringList colunas{"REMETENTE_ID_ENTIDADE", "EXPEDIDOR_ID_ENTIDADE", "RECEBEDOR_ID_ENTIDADE",
                                  "DESTINATARIO_ID_ENTIDADE", "TOMADOR_ID_ENTIDADE"};
        QString esperado;
        // All five columns are filled with different entities, so a query reading the wrong role's
        // column picks another entity. For role 2 the third entity's name is expected.
        for (int i = 0; i < colunas.size(); ++i) {
            c().exec(QStringLiteral("UPDATE KORVA_FIS.CTE SET %1 = ?1 WHERE ID_CTE = ?2").arg(colunas[i]),
                     {ent.rows[size_t(i)][0], cte});
            if (colunas[i] == coluna)
                esperado = ent.rows[size_t(i)][1].toString();
        }
        c().exec("UPDATE KORVA_FIS.CTE SET TOMADOR_PAPEL = ?1 WHERE ID_CTE = ?2", {papel, cte});
        auto q = abre({5});
        for (q->first(); !q->eof(); q->next())
            if (q->fieldByName("ID_CTE").asInteger() == cte)
                QCOMPARE(q->fieldByName("TOMADOR").asString(), esperado);
    }
};

// Supplies a main() without a GUI application. The .moc include is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstFaturaImpressao)
#include "tst_U_FaturaImpressao.moc"
