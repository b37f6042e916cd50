// The CT-e selection of an invoice: its candidate statement on small fixtures, and the window driven as a
// user would, on the demo database.
#include "module/invoicing/U_FaturaCTeDetalheCTe.h"
#include "module/invoicing/U_FaturaCTeDetalhe.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_Fatura_CTe.h"

#include "module/framework/NumEdit.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using ui::MsgKind;

namespace {

// Inserts a customer, an open invoice and some CT-e into the demo database, then looks at what the
// selection offers. Part of the tests run the candidate statement directly through candidatos and
// compare its rows; the others open the list and the selection window with abre, show it through
// mostra and press its buttons. Both ways use one connection, so the window sees rows that have
// not been committed, and cleanup rolls them back. The fixture helpers are called before the
// window is shown, because showing it already runs the search.
const double kCliente = 9001; // the fixture's customer, with no CT-e of the demo data
const double kFatura = 99001; // its open invoice, the list's current row

// The candidates' columns by name, one map per row.
QList<QVariantMap> porNome(const db::ResultSet &r)
{
    // Names are put in upper case so that lookups do not depend on how the connection reports
    // them. Rows keep their order, which the ordering test relies on.
    QList<QVariantMap> rows;
    for (const auto &row : r.rows) {
        QVariantMap m;
        for (int i = 0; i < r.columns.size(); ++i)
            m.insert(r.columns.at(i).toUpper(), row.at(size_t(i)));
        rows << m;
    }
    return rows;
}

} // namespace

// init and cleanup enclose each test in a transaction and also fail it for a message box or an
// exception nobody expected. A test that does expect a message puts its own recorder in place
// around the step that shows it.
class TstFaturaCTeDetalheCTe : public QObject
{
    Q_OBJECT
    db::Connection *c = nullptr;
    // The "Data_Base" that the windows' queries name. It is attached to c, so they run inside the
    // test's transaction.
    std::unique_ptr<db::Database> database;
    // Exceptions that reach the user interface's handler end up here, and cleanup fails the test
    // if there are any.
    QStringList errors;
    std::unique_ptr<test::MessageRecorder> unexpected;
    // Added to 900000 for the keys of titles, trip orders, freight letters and invoice items. It
    // is shared by all of them and not reset between tests, so a key is not used twice.
    int nextRow = 1;

    // Days count from the fixture's base date, not from the real one: dia(-5) is five days before
    // it at 9:00.
    QDateTime dia(int dias, QTime hora = QTime(9, 0)) const
    {
        return QDateTime(test::erpFixtureBaseDate().addDays(dias), hora);
    }
    // A CT-e of the fixture's customer (as explicit payer) with its own open title.
    void cte(double id, double numero, QDateTime emissao, const QVariant &produto, double total,
             const QVariant &receber, const QString &situacao = QStringLiteral("A"), double serie = 1)
    {
        // The long origin city is there to be cut in ORIGEM_VIAGEM. With tomador_papel 4 the
        // customer is taken from tomador_id_entidade, so changing that column is enough to give
        // the CT-e to someone else.
        c->exec("insert into korva_fis.cte (id_cte, id_cte_viagem, modelo_documento_fiscal, especie, serie, "
                "numero_documento, data_emissao, situacao, tomador_papel, tomador_id_entidade, remetente_cidade, "
                "remetente_uf, recebedor_cidade, recebedor_uf, produto_predominante, valor_prestacao_servico_total, "
                "valor_prestacao_serv_receber, codigo_empresa) values (:id, :viagem, 57, 'CTE', :serie, :numero, "
                ":emissao, :situacao, 4, :tomador, 'Primavera do Leste Norte', 'MT', 'Santos', 'SP', :produto, "
                ":total, :receber, 1)",
                {id, id - 900000, serie, numero, emissao, situacao, kCliente, produto, total, receber});
        // A CT-e is offered only while it has an unsettled title, so each one starts with one.
        titulo(id, QVariant());
    }
    // An empty baixa leaves the title open, a date settles it. Calling this again for the same
    // CT-e adds a second title beside the first.
    void titulo(double idCte, const QVariant &baixa)
    {
        // Taken once, because the title and the row that links it to the CT-e must carry the same
        // key.
        const double seq = 900000 + nextRow++;
        c->exec("insert into korva_fin.titulo_receber (sequencial_titulo_receber, numero_titulo, valor, data_emissao, "
                "data_vencimento, data_baixa, codigo_empresa, codigo_cliente) values (:s, :n, 100, :e, :v, :b, 1, :c)",
                {seq, QStringLiteral("FX%1").arg(seq), dia(-10), dia(20), baixa, kCliente});
        c->exec("insert into korva_fis.cte_titulo_receber (id_cte, sequencial_titulo_receber) values (:c, :s)",
                {idCte, seq});
    }
    // Each call adds one trip order, and the candidate statement returns one row for each, so two
    // calls make the CT-e appear twice.
    void viagem(double idCte, const QVariant &quantidade, const QVariant &usado, const QVariant &seguro)
    {
        c->exec("insert into korva_fis.cte_viagem_pedido (id_cte_viagem_pedido, id_cte, quantidade_carga, "
                "valor_cte_utilizado, carta_frete_seguro_valor) values (:i, :c, :q, :u, :s)",
                {900000 + nextRow++, idCte, quantidade, usado, seguro});
    }
    // The weighing number is what the TICKET column shows. An empty one is still a freight letter,
    // which is different from having none.
    void carta(double idCte, const QVariant &pesagem)
    {
        c->exec("insert into korva_fis.cte_carta_frete (id_cte_carta_frete, id_cte, numero_pesagem) values (:i, :c, "
                ":p)",
                {900000 + nextRow++, idCte, pesagem});
    }
    // With idCte 0 the invoice has no items. Otherwise the CT-e is put in it, and situacao decides
    // whether that keeps the CT-e from being offered.
    void novaFatura(double id, const QString &situacao, double idCte)
    {
        c->exec("insert into korva_fis.cte_fatura (id_cte_fatura, numero_fatura, codigo_empresa, situacao, "
                "id_entidade_tomador, data_emissao) values (:i, :n, 1, :s, :t, :d)",
                {id, QStringLiteral("%1/24").arg(id), situacao, kCliente, dia(-1)});
        if (idCte)
            c->exec("insert into korva_fis.cte_fatura_item (id_cte_fatura_item, id_cte_fatura, id_cte) values (:i, "
                    ":f, :c)",
                    {900000 + nextRow++, id, idCte});
    }
    // Four CT-e that between them show every computed column's cases.
    void ctesCalculados()
    {
        // Total and receivable differ so that a test can tell which one a column uses, and
        // 2999.999 shows whether an amount is cut or rounded.
        cte(990001, 71001, dia(-5), QStringLiteral("SOJA EM GRÃOS"), 3000.5, 2999.999);
        viagem(990001, 30000, 2000, 12.349);
        // The second trip order has no quantity, value or insurance. It gives the row with weight
        // 0 in the tests, where the rate and net total fall back to the CT-e's own amounts.
        viagem(990001, 0, QVariant(), QVariant());
        carta(990001, 9);
        // Tickets 9 and 10 differ in order as numbers and as text: as text "9" is the greater.
        carta(990001, 10);
        // The bare case: no product, no receivable amount, no trip order and no freight letter.
        cte(990002, 71002, dia(-4), QVariant(), 150.25, QVariant());
        cte(990003, 71003, dia(-3), QStringLiteral("MILHO EM GRÃOS"), 800, 800.017);
        viagem(990003, 25000, QVariant(), 0.509);
        // The empty ticket is inserted before the number here and after it in the last CT-e, so
        // the result cannot depend on the order of the rows.
        carta(990003, QVariant());
        carta(990003, 7);
        cte(990004, 71004, dia(-2), QStringLiteral("MILHO EM GRÃOS"), 640, 640);
        carta(990004, 123456);
        carta(990004, QVariant());
    }
    db::ResultSet candidatos(double numero = 0, const QString &produto = QStringLiteral("<TODOS>"),
                             const QVariant &de = QVariant(), const QVariant &ate = QVariant())
    {
        // The values are bound in this order: customer, number, product, start and end of the
        // period.
        return c->exec(fatura::sqlSelecionaCte().join('\n'), {kCliente, numero, produto, de, ate});
    }
    // Keeps the order and the repeats, so a CT-e with two trip orders is listed twice.
    QList<double> ids(const db::ResultSet &r)
    {
        QList<double> out;
        for (const QVariantMap &m : porNome(r))
            out << m.value("ID_CTE").toDouble();
        return out;
    }

    // The list standing on the fixture's invoice, and the selection owned by its detail.
    struct Janelas
    {
        // The list owns the windows below it, so selecao is a plain pointer that holds only while
        // lista is alive. Callers keep the whole struct for that reason.
        std::unique_ptr<TF_Fatura_CTe> lista;
        TF_FaturaCTeDetalheCTe *selecao = nullptr;
    };
    Janelas abre()
    {
        Janelas j;
        j.lista = std::make_unique<TF_Fatura_CTe>();
        j.lista->show();
        // Narrows the list to the fixture's customer and open invoices, then searches, so that the
        // invoice can be found in it.
        j.lista->edtEmitente->setValue(kCliente);
        j.lista->cbAbertas->setChecked(true);
        j.lista->B_Localiza->click();
        // QVERIFY leaves its function with a plain return, which does not compile in one that
        // returns a Janelas, hence the lambda.
        [&] { QVERIFY(j.lista->MainTable->locate("ID_CTE_FATURA", kFatura)); }();
        j.selecao = new TF_FaturaCTeDetalheCTe(j.lista.get(), j.lista->F_FaturaCTeDetalhe);
        return j;
    }
    // Shown as the invoice detail shows it: NovoRegistro on a placeholder of the detail's CT-e items.
    template <typename F> void mostra(TF_FaturaCTeDetalheCTe *s, F &&script)
    {
        // Its condition matches no invoice, so it opens empty, and with cached updates the row
        // NovoRegistro inserts stays in memory.
        db::Query itens;
        itens.setDatabaseName("Data_Base");
        itens.setCachedUpdates(true);
        itens.setSql({"SELECT ID_CTE FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = -1"});
        itens.open();
        test::ModalDriver modal;
        // Registered before NovoRegistro, which does not return until the window closes. The
        // script therefore runs while the window is open, and the rejection afterwards ends the
        // call.
        modal.expect("F_FaturaCTeDetalheCTe", [&](QWidget *w) {
            QCOMPARE(itens.state(), db::DataSetState::Insert);
            script();
            test::rejectWindow(w);
        });
        s->NovoRegistro(&itens);
        // Also fails if a second window appeared or none did.
        QCOMPARE(modal.windows(), QStringList{"F_FaturaCTeDetalheCTe"});
        QCOMPARE(itens.state(), db::DataSetState::Browse); // closing without saving drops the placeholder
        QCOMPARE(itens.recordCount(), 0);
    }
    // Reads the cells by row number, counted from 0, without moving the current record, so looking
    // at the marks does not disturb the state under test.
    static QList<int> marcadas(TF_FaturaCTeDetalheCTe *s)
    {
        QList<int> rows;
        db::Query *q = s->qrySelecionaCte;
        for (int row = 0; row < q->recordCount(); ++row)
            if (q->cellValue(row, q->fieldByName("SEL").index()).toInt() == 1)
                rows << row;
        return rows;
    }

private slots:
    void initTestCase()
    {
        c = test::openErpFixture();
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        // Attaching runs no after-connect statements, so the company is set by hand on the next
        // line.
        database->attach(c);
        c->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;", {1});
        // Exceptions thrown in the windows' event handlers are collected instead of being shown,
        // so that cleanup can report them.
        ui::setExceptionHandler([this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    }
    void cleanupTestCase()
    {
        // Released first, since it is attached to the connection that the next line closes.
        database.reset();
        test::closeErpFixture(c);
    }
    // Every test builds its fixture in a transaction that is rolled back afterwards.
    void init()
    {
        errors.clear();
        // Catches messages outside the scope of a test's own recorder; one that arrives here makes
        // cleanup fail.
        unexpected = std::make_unique<test::MessageRecorder>();
        c->startTransaction();
        c->exec("insert into korva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_pessoa, ativa) values "
                "(:i, :i, 'Cerealista Fixture Ltda', 'J', 1)",
                {kCliente});
        c->exec("insert into korva_fin.cliente (codigo_cliente, id_entidade, razao_social) values (:i, :i, "
                "'Cerealista Fixture Ltda')",
                {kCliente});
        // The open invoice that abre looks for. It has no items, so it keeps no CT-e from being
        // offered.
        novaFatura(kFatura, "A", 0);
    }
    void cleanup()
    {
        // Comes before the checks, because a failed check returns at once and would leave the
        // transaction open for the next test.
        c->rollback();
        const QStringList shown = unexpected->texts();
        unexpected.reset();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    void computedColumns_data()
    {
        QTest::addColumn<double>("cte");
        QTest::addColumn<double>("peso"); // tells the rows of one CT-e apart
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected");
        // 2000 used over 30000 gives 66.666... per thousand, cut to 66.66; rounding would give
        // 66.67.
        QTest::newRow("taxa per tonne, truncated") << 990001.0 << 30000.0 << "TAXA" << QVariant(66.66);
        // With quantity 0 there is nothing to divide by, so the rate is the CT-e's total, 3000.5.
        QTest::newRow("taxa without quantity") << 990001.0 << 0.0 << "TAXA" << QVariant(3000.5);
        // The trip order has no used value, so the total takes its place: 800 over 25000 is 32 per
        // thousand. The receivable 800.017 plays no part.
        QTest::newRow("taxa from the CT-e's total") << 990003.0 << 25000.0 << "TAXA" << QVariant(32.0);
        QTest::newRow("taxa without trip order") << 990002.0 << 0.0 << "TAXA" << QVariant(150.25);
        QTest::newRow("seguro truncated") << 990001.0 << 30000.0 << "SEGURO" << QVariant(12.34);
        QTest::newRow("seguro below a cent") << 990003.0 << 25000.0 << "SEGURO" << QVariant(0.5);
        QTest::newRow("bruto truncated") << 990001.0 << 30000.0 << "TOTAL_BRUTO" << QVariant(2999.99);
        // 2999.999 + 12.349 = 3012.348, cut to 3012.34. Adding the amounts already cut, 2999.99 +
        // 12.34, would give 3012.33.
        QTest::newRow("liquido truncated") << 990001.0 << 30000.0 << "TOTAL_LIQUIDO" << QVariant(3012.34);
        QTest::newRow("liquido of the other trip") << 990001.0 << 0.0 << "TOTAL_LIQUIDO" << QVariant(2999.99);
        // 800.017 + 0.509 = 800.526, cut to 800.52, where cutting first would give 800.51.
        QTest::newRow("liquido sums before cutting") << 990003.0 << 25000.0 << "TOTAL_LIQUIDO" << QVariant(800.52);
        QTest::newRow("bruto empty") << 990002.0 << 0.0 << "TOTAL_BRUTO" << QVariant(0.0);
        QTest::newRow("quebra") << 990003.0 << 25000.0 << "QUEBRA" << QVariant(0.0);
        // The tickets are 9 and 10, and the greatest is taken by text, so the answer is "9".
        QTest::newRow("greatest ticket as text") << 990001.0 << 0.0 << "TICKET" << QVariant("9");
        QTest::newRow("ticket beside an empty one") << 990003.0 << 25000.0 << "TICKET" << QVariant("7");
        // N/A means no freight letter at all; a letter whose ticket is empty gives "0" instead.
        QTest::newRow("no freight letter") << 990002.0 << 0.0 << "TICKET" << QVariant("N/A");
        QTest::newRow("ticket and an empty one") << 990004.0 << 0.0 << "TICKET" << QVariant("123456");
        QTest::newRow("no product") << 990002.0 << 0.0 << "PRODUTO_PREDOMINANTE" << QVariant("CTe Complementar");
        // The first 15 characters, counting blanks, are "Primavera do Le"; the state is added
        // after the cut.
        QTest::newRow("origin cut to 15") << 990001.0 << 0.0 << "ORIGEM_VIAGEM" << QVariant("Primavera do Le/MT");
        QTest::newRow("destination") << 990001.0 << 0.0 << "DESTINO_VIAGEM" << QVariant("Santos/SP");
        QTest::newRow("customer by role") << 990001.0 << 0.0 << "TOMADOR" << QVariant("Cerealista Fixture Ltda");
    }
    void computedColumns()
    {
        QFETCH(double, cte);
        QFETCH(double, peso);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        ctesCalculados();
        const QList<QVariantMap> rows = porNome(candidatos());
        QCOMPARE(rows.size(), 5); // two trip orders give two rows
        QVariantMap row;
        // The CT-e's number alone is not enough: 990001 has two rows, told apart by weights 30000
        // and 0. An empty weight also reads as 0.
        for (const QVariantMap &m : rows)
            if (m.value("ID_CTE").toDouble() == cte && m.value("PESO").toDouble() == peso)
                row = m;
        QVERIFY(!row.isEmpty());
        const QVariant actual = row.value(column);
        // Amounts are compared with a tiny tolerance because they are binary fractions. Other
        // values are compared as text.
        if (expected.typeId() == QMetaType::Double)
            QVERIFY2(qAbs(actual.toDouble() - expected.toDouble()) < 1e-9, qPrintable(actual.toString()));
        else
            QCOMPARE(actual.toString(), expected.toString());
    }

    void ticketWithoutNumberIsZero()
    {
        // The only freight letter has no number, so no other ticket can hide the "0".
        cte(990005, 71005, dia(-1), QStringLiteral("SOJA EM GRÃOS"), 10, 10);
        carta(990005, QVariant());
        const QList<QVariantMap> rows = porNome(candidatos());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("TICKET").toString(), QStringLiteral("0"));
    }

    void orderedByIssue()
    {
        ctesCalculados();
        // Inserted last but issued first, so it must head the list. The two rows of 990001 stay
        // together.
        cte(990006, 70999, dia(-9), QStringLiteral("SOJA EM GRÃOS"), 10, 10);
        QCOMPARE(ids(candidatos()), (QList<double>{990006, 990001, 990001, 990002, 990003, 990004}));
    }

    void exclusions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("offered");
        QTest::newRow("open title") << "plain" << true;
        QTest::newRow("cancelled CT-e") << "cancelled" << false;
        QTest::newRow("own title settled") << "settled" << false;
        // One unsettled title is enough to keep the CT-e on offer.
        QTest::newRow("one title settled, another open") << "settled and open" << true;
        QTest::newRow("in an open invoice") << "invoice A" << false;
        QTest::newRow("in a closed invoice") << "invoice F" << false;
        // A cancelled invoice releases its CT-e, while an open or closed one holds it.
        QTest::newRow("in a cancelled invoice") << "invoice C" << true;
        QTest::newRow("another customer's") << "other customer" << false;
    }
    void exclusions()
    {
        QFETCH(QString, kind);
        QFETCH(bool, offered);
        const double id = 990010;
        cte(id, 72001, dia(-3), QStringLiteral("SOJA EM GRÃOS"), 100, 100,
            kind == "cancelled" ? QStringLiteral("C") : QStringLiteral("A"));
        // Matches both "settled" and "settled and open". The update settles whatever titles the
        // CT-e has, so the second, open title has to be added after it.
        if (kind.startsWith("settled")) {
            c->exec("update korva_fin.titulo_receber set data_baixa = :d where sequencial_titulo_receber in "
                    "(select sequencial_titulo_receber from korva_fis.cte_titulo_receber where id_cte = :c)",
                    {dia(-1), id});
            if (kind == "settled and open")
                titulo(id, QVariant());
        } else if (kind.startsWith("invoice")) {
            // The last letter of the kind is the invoice's situacao: "invoice F" gives F.
            novaFatura(99002, kind.right(1), id);
        } else if (kind == "other customer") {
            c->exec("update korva_fis.cte set tomador_id_entidade = 102 where id_cte = :c", {id});
        }
        QCOMPARE(ids(candidatos()), offered ? QList<double>{id} : QList<double>{});
    }

    void filters_data()
    {
        QTest::addColumn<double>("numero");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("all") << 0.0 << "<TODOS>" << QList<double>{990001, 990001, 990002, 990003, 990004};
        QTest::newRow("one product") << 0.0 << "MILHO EM GRÃOS" << QList<double>{990003, 990004};
        // The text 0 asks for CT-e without a product, which is why 990002 is found.
        QTest::newRow("0 is the empty product") << 0.0 << "0" << QList<double>{990002};
        // The label exists only in the result; the filter compares the stored product, which is
        // empty here.
        QTest::newRow("the shown label is no product") << 0.0 << "CTe Complementar" << QList<double>{};
        QTest::newRow("empty text matches nothing") << 0.0 << "" << QList<double>{};
        QTest::newRow("number") << 71001.0 << "<TODOS>" << QList<double>{990001, 990001};
        // The filters must all hold: 71003 exists, but its product is maize.
        QTest::newRow("number and product") << 71003.0 << "SOJA EM GRÃOS" << QList<double>{};
    }
    void filters()
    {
        QFETCH(double, numero);
        QFETCH(QString, produto);
        QFETCH(QList<double>, expected);
        ctesCalculados();
        QCOMPARE(ids(candidatos(numero, produto)), expected);
    }

    void firstShowing()
    {
        ctesCalculados();
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        s->edtNumCTE->setValue(71001); // left from an earlier showing
        mostra(s, [&] {
            QCOMPARE(s->windowTitle(), QStringLiteral("Detalhes Fatura Selecionar CTe"));
            // A selection is always started by the invoice detail, so the window does not offer a
            // new record of its own.
            QVERIFY(!s->B_Novo->isEnabled());
            QVERIFY(!s->Novo1->isEnabled());
            QCOMPARE(s->txtTomador->text(), QStringLiteral("Cerealista Fixture Ltda"));
            QCOMPARE(s->edtNumCTE->Value(), 0.0);
            QCOMPARE(s->cbxProduto->currentText(), QStringLiteral("<TODOS>"));
            QVERIFY(!s->ckbPeriodo->isChecked());
            // No search button was pressed: showing the window has already run the search with its
            // filters reset.
            QCOMPARE(s->qrySelecionaCte->recordCount(), 5);
            QStringList produtos;
            for (int i = 0; i < s->cbxProduto->count(); ++i)
                produtos << s->cbxProduto->itemText(i);
            QStringList esperados;
            for (const auto &r : c->exec("select descricao from korva_ven.produto").rows)
                esperados << r.at(0).toString();
            std::sort(esperados.begin(), esperados.end());
            esperados.prepend("<TODOS>");
            QCOMPARE(produtos, esperados);
            QCOMPARE(s->cxgSelecionaCTe->dataModel()->columnCount(), 19);
            QCOMPARE(s->cxgSelecionaCTe->dataModel()->column(6).fieldName, QStringLiteral("TICKET"));
        });
    }

    void notFoundMessages_data()
    {
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("period") << true << "Não foi possivél localizar documento(s) no periodo informado!"
                                << "edtDataInicial";
        QTest::newRow("no period") << false << "Não foi possivél Localizar Documento(s)"
                                   << "";
    }
    void notFoundMessages()
    {
        QFETCH(bool, periodo);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        // Forty days old: found by the open search on showing, which therefore stays silent, but
        // outside a period of today only.
        cte(990020, 73001, dia(-40), QStringLiteral("SOJA EM GRÃOS"), 100, 100);
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        mostra(s, [&] {
            QCOMPARE(s->qrySelecionaCte->recordCount(), 1);
            s->activateWindow();
            // Keyboard focus can only be checked in an active window.
            QVERIFY(QTest::qWaitForWindowActive(s));
            // Puts the focus somewhere else first, so that finding it on the start date proves the
            // search moved it.
            s->cbxProduto->setFocus();
            if (periodo) {
                s->ckbPeriodo->click(); // today only: the CT-e is older
            } else {
                s->edtNumCTE->setValue(73002);
            }
            // Created after the window is shown, so it counts only the message of this search and
            // keeps it away from the recorder cleanup checks.
            test::MessageRecorder messages;
            s->B_Localizar->click();
            QCOMPARE(messages.count(), 1);
            QCOMPARE(int(messages.last().kind), int(MsgKind::Information));
            QCOMPARE(messages.last().text, text);
            QCOMPARE(s->qrySelecionaCte->recordCount(), 0);
            if (!focus.isEmpty())
                QCOMPARE(s->focusWidget() ? s->focusWidget()->objectName() : QString(), focus);
        });
    }

    void nothingToOfferOnShowing()
    {
        Janelas j = abre();
        // In place before the window is shown, because the message comes from the search that
        // showing runs.
        test::MessageRecorder messages;
        mostra(j.selecao, [&] { QCOMPARE(j.selecao->qrySelecionaCte->recordCount(), 0); });
        QCOMPARE(messages.texts(), QStringList{"Não foi possivél Localizar Documento(s)"});
    }

    // With the server's day on both sides the period ends at its midnight: a CT-e issued that morning is out.
    void periodOfToday()
    {
        // Issued today at 0:00, today at 8:30 and yesterday at 9:00. The period from today 0:00 to
        // today 0:00 holds only the first.
        cte(990030, 74001, dia(0, QTime(0, 0)), QStringLiteral("SOJA EM GRÃOS"), 100, 100);
        cte(990031, 74002, dia(0, QTime(8, 30)), QStringLiteral("SOJA EM GRÃOS"), 100, 100);
        cte(990032, 74003, dia(-1), QStringLiteral("SOJA EM GRÃOS"), 100, 100);
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        mostra(s, [&] {
            QCOMPARE(s->qrySelecionaCte->recordCount(), 3);
            QVERIFY(!s->edtDataInicial->isEnabled());
            QVERIFY(s->edtDataInicial->isReadOnly());
            // Ticking the box enables both dates and fills them with the server's day, so the
            // search can be run at once.
            s->ckbPeriodo->click();
            for (ui::DateEdit *d : {s->edtDataInicial, s->edtDataFinal}) {
                QVERIFY(d->isEnabled());
                QVERIFY(!d->isReadOnly());
                QCOMPARE(d->date(), test::erpFixtureBaseDate());
            }
            s->B_Localizar->click();
            QCOMPARE(s->qrySelecionaCte->recordCount(), 1);
            QCOMPARE(s->qrySelecionaCte->fieldByName("ID_CTE").asFloat(), 990030.0);
            s->edtDataInicial->setText(QString()); // an empty bound leaves its side open
            s->B_Localizar->click();
            // Without a start, all up to today 0:00 qualifies: the midnight CT-e and yesterday's,
            // but not the one from 8:30.
            QCOMPARE(s->qrySelecionaCte->recordCount(), 2);
            // Unticking undoes everything: the dates are blanked as well as locked, so no old
            // bound is left behind.
            s->ckbPeriodo->click();
            for (ui::DateEdit *d : {s->edtDataInicial, s->edtDataFinal}) {
                QVERIFY(!d->isEnabled());
                QVERIFY(d->isReadOnly());
                QVERIFY(d->isBlank());
            }
        });
    }

    // Two rows of one CT-e (two trip orders) and another CT-e of the same number in another series.
    void markButtons()
    {
        ctesCalculados();
        // Issued last of all, so it is row 5. It shares number 71001 with 990001 but has its own
        // id, and it must be counted separately.
        cte(990040, 71001, dia(-1), QStringLiteral("SOJA EM GRÃOS"), 100, 100, "A", 2);
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        mostra(s, [&] {
            db::Query *q = s->qrySelecionaCte;
            QCOMPARE(q->recordCount(), 6);
            s->b_SelecionarTodos->click();
            QCOMPARE(marcadas(s), (QList<int>{0, 1, 2, 3, 4, 5}));
            // Six rows are marked but five CT-e result, since both rows of 990001 stand for one.
            QCOMPARE(s->CtesMarcados(), (QList<double>{990001, 990002, 990003, 990004, 990040}));
            s->b_DesmarcarTodos->click();
            QCOMPARE(marcadas(s), QList<int>{});
            QVERIFY(s->CtesMarcados().isEmpty());
            ui::DataSetModel *m = s->cxgSelecionaCTe->dataModel();
            // Rows count from 0, and column 0 holds the tick.
            m->setChecked(1, 0, true);
            m->setChecked(5, 0, true);
            s->b_InverterSelecao->click();
            // The complement of rows 1 and 5 among six; inverting again brings back those two.
            QCOMPARE(marcadas(s), (QList<int>{0, 2, 3, 4}));
            s->b_InverterSelecao->click();
            QCOMPARE(marcadas(s), (QList<int>{1, 5}));
            // the mark buttons search again: a CT-e invoiced meanwhile is gone
            novaFatura(99003, "A", 990002);
            s->b_SelecionarTodos->click();
            // Only the single row of 990002 has gone. The other five are marked, and they make
            // four CT-e.
            QCOMPARE(q->recordCount(), 5);
            QCOMPARE(s->CtesMarcados(), (QList<double>{990001, 990003, 990004, 990040}));
        });
    }

    void tickedCtesOncePostingAPendingTick()
    {
        ctesCalculados();
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        mostra(s, [&] {
            db::Query *q = s->qrySelecionaCte;
            ui::DataSetModel *m = s->cxgSelecionaCTe->dataModel();
            // Ticked out of order on purpose; the result still comes in the order of the rows.
            m->setChecked(4, 0, true);
            m->setChecked(0, 0, true);
            m->setChecked(1, 0, true); // the other trip order of the same CT-e
            // Record numbers start at 1, so this is row 3, CT-e 990003.
            q->setRecNo(4);
            // The tick is set but not posted, as when the user leaves the cell in edit mode.
            // CtesMarcados has to post it, or 990003 would be missing; the Browse state afterwards
            // shows that it did.
            q->edit();
            q->fieldByName("SEL").setValue(1);
            QCOMPARE(s->CtesMarcados(), (QList<double>{990001, 990003, 990004}));
            QCOMPARE(q->state(), db::DataSetState::Browse);
        });
    }

    void ticketColours()
    {
        ctesCalculados();
        // Supplies the row with ticket "0", which the shared fixtures do not have.
        cte(990005, 71005, dia(-1), QStringLiteral("SOJA EM GRÃOS"), 10, 10);
        carta(990005, QVariant());
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        mostra(s, [&] {
            ui::DataSetModel *m = s->cxgSelecionaCTe->dataModel();
            const int ticket = m->columnOfField("TICKET");
            QCOMPARE(ticket, 6);
            int vistos = 0;
            // Requires exactly two digits after the last separator, whether that is a point or a
            // comma.
            const QRegularExpression centavos(QStringLiteral("^[0-9.,]*[0-9][.,][0-9]{2}$"));  // in any locale
            for (int row = 0; row < m->rowCount(); ++row) {
                // amounts read as amounts, "Seguro" as the others
                for (const char *valor : {"QUEBRA", "SEGURO"})
                    QVERIFY2(centavos.match(m->text(row, m->columnOfField(valor))).hasMatch(),
                             qPrintable(m->text(row, m->columnOfField(valor))));
                const QString t = m->text(row, ticket);
                const QVariant bg = m->data(m->index(row, ticket), Qt::BackgroundRole);
                const QVariant fg = m->data(m->index(row, ticket), Qt::ForegroundRole);
                // The neighbouring cell must have no background, so the colour belongs to the
                // ticket cell and not to the row.
                const QVariant other = m->data(m->index(row, ticket - 1), Qt::BackgroundRole);
                QVERIFY(!other.isValid());
                if (t == "N/A") {
                    QVERIFY(!bg.isValid() && !fg.isValid());
                } else if (t == "0") {
                    // Text and background are both red, so the 0 itself cannot be read and the
                    // cell appears as a red block.
                    QCOMPARE(bg.value<QBrush>().color(), QColor(Qt::red));
                    QCOMPARE(fg.value<QBrush>().color(), QColor(Qt::red));
                } else {
                    QCOMPARE(bg.value<QBrush>().color(), QColor(0, 128, 0));
                    QCOMPARE(fg.value<QBrush>().color(), QColor(Qt::white));
                }
                // One bit for each kind of ticket. A sum of 7 proves that all three branches ran,
                // so none passed merely because no row reached it.
                vistos |= t == "N/A" ? 1 : t == "0" ? 2 : 4;
            }
            QCOMPARE(vistos, 7);
        });
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("pt") << int(ui::Portuguese) << "Detalhes Fatura Selecionar CTe";
        QTest::newRow("en") << int(ui::English) << "Invoice Details Select CT-e";
        QTest::newRow("es") << int(ui::Spanish) << "Detalles Factura Seleccionar CTe";
    }
    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        ctesCalculados();
        // Accented capitals, a fractional weight and an empty ticket give the picture a row that
        // exercises text, numbers and colour.
        cte(990005, 71005, dia(-1), QStringLiteral("AÇÚCAR VHP"), 4321.5, 4321.5);
        viagem(990005, 42500.5, QVariant(), 25.9);
        carta(990005, QVariant());
        // The texts of both catalogues are registered before the language is changed.
        ui::LanguageDispatcher::instance().addCatalogue("invoicing");
        ui::LanguageDispatcher::instance().addCatalogue("framework");
        // Its destructor puts Portuguese back even when a check returns early. It is declared
        // before the windows, so it runs after they are destroyed.
        struct Back
        {
            ~Back() { ui::LanguageDispatcher::instance().setActiveLanguage(ui::Portuguese); }
        } back;
        Janelas j = abre();
        TF_FaturaCTeDetalheCTe *s = j.selecao;
        // Switched after the window has been built, so the caption checked below has to follow the
        // change of language.
        ui::LanguageDispatcher::instance().setActiveLanguage(language);
        // Shown outside the modal runner, which would fit it to the small test screen: every column at once.
        s->resize(1600, 560);
        s->show();
        QCOMPARE(s->windowTitle(), caption);
        // Showing alone fills the list, without NovoRegistro: five rows from the shared fixtures
        // and the one added here.
        QVERIFY(s->qrySelecionaCte->recordCount() >= 6);
        ui::DataSetModel *m = s->cxgSelecionaCTe->dataModel();
        m->setChecked(0, 0, true);
        m->setChecked(3, 0, true);
        // Record 2 is row 1, which is not ticked, so the picture shows the current row apart from
        // the ticked rows 0 and 3.
        s->qrySelecionaCte->setRecNo(2);
        QVERIFY(!test::saveScreenshot(s, "TF_FaturaCTeDetalheCTe").isEmpty());
        s->close();
    }
};

// The windows, focus and screenshots need the application object that this main provides.
QTEST_MAIN(TstFaturaCTeDetalheCTe)
#include "tst_U_FaturaCTeDetalheCTe.moc"
