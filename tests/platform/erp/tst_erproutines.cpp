// The ERP stand-in's stored routines: effects, refusals and the invoice invariants, on the demo data.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/oradate.h"
#include "platform/db/oraformat.h"
#include "platform/erp/erp.h"
#include "platform/erp/routinehelpers.h"
#include "platform/errors.h"
#include "tests/support/erpfixture.h"
#include "tests/support/erpqueries.h"

#include <QCryptographicHash>
#include <QTest>

using korva::db::Connection;

// Calls the stored routines through SQL text, much as a client would, and checks what they leave
// in the tables or which error they raise. One connection serves the whole class; init opens a
// transaction before each test and cleanup rolls it back, so tests may change the demo data
// freely. State kept in the session instead of the tables, such as the user name, the NLS settings
// and the gathered accounting inconsistencies, is not undone by a rollback and has to be reset by
// hand. The helpers split in two: fechar and cancelar let an error escape and so expect success,
// while errorOf turns a database error into text for the refusal tests.
class TestErpRoutines : public QObject
{
    Q_OBJECT

    Connection *c = nullptr;

    // Gives the first column of the first row. A missing row and a NULL both come back as a null
    // QVariant, so a caller that must tell them apart has to count rows.
    QVariant val(const QString &sql, const QVariantList &v = {})
    {
        const auto rs = c->exec(sql, v);
        return rs.rows.empty() ? QVariant() : rs.rows.front().front();
    }
    // Adds the conversion to val: NULL and no row become 0, which is why tests check that an id is
    // above 0 before using it.
    double num(const QString &sql, const QVariantList &v = {}) { return val(sql, v).toDouble(); }
    // Runs a statement that should fail and gives the error's text. Success gives an empty string,
    // so a later startsWith or contains on an ORA code also fails when the refusal did not happen.
    QString errorOf(const QString &sql, const QVariantList &v = {})
    {
        try {
            c->exec(sql, v);
        } catch (const korva::DatabaseError &e) {
            return e.message();
        }
        return {};
    }
    // Closes ('F') or reopens ('A') an invoice. Without a due date it passes the one already
    // stored, so the call changes the state and not the date. An error is not caught here and ends
    // the test.
    void fechar(double id, const QString &situacao, const QVariant &venc = {})
    {
        // Values are matched to the placeholders by position, in the order the names appear in the
        // block. Changing one list means changing the other.
        c->exec(QStringLiteral("begin\nkorva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id_cte_fatura,:situacao, "
                               ":codigo_instrucao, :data_vencimento, :id_cte);\nend;"),
                {id, situacao, 1,
                 venc.isValid()
                     ? venc
                     : val(QStringLiteral("SELECT DATA_VENCIMENTO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i"),
                           {id}),
                 0});
    }
    void cancelar(double id)
    {
        c->exec(QStringLiteral("begin\nkorva_fis.pkg_cte_fatura.cancelar_fatura(:id_cte_fatura);\nend;"), {id});
    }
    // An open invoice of the company that has live items.
    double openInvoice(int company)
    {
        // MIN without GROUP BY gives one row even when nothing matches, holding NULL, which num
        // turns into 0. Picking the lowest id makes each test use the same invoice.
        return num(QStringLiteral("SELECT MIN(F.ID_CTE_FATURA) FROM KORVA_FIS.CTE_FATURA F WHERE F.SITUACAO = 'A' "
                                  "AND F.CODIGO_EMPRESA = :e AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE_FATURA_ITEM I "
                                  "WHERE I.ID_CTE_FATURA = F.ID_CTE_FATURA)"),
                   {company});
    }
    // The invariants of the invoice tables, whatever state the invoices are in.
    void checkInvariants()
    {
        // Each query measures violations of one rule, so 0 is the passing value, and the rule's
        // text names the broken one in the output.
        for (const auto &[rule, sql] : korva::test::invoiceInvariants())
            QVERIFY2(num(sql) == 0, qPrintable(rule));
        QCOMPARE(korva::test::brokenForeignKeys(*c), 0);
    }
    // Runs the invoice window's candidate search for one payer with its other filters left open,
    // and collects column 6, the CT-e id. The index follows the select list in erpqueries.h and
    // must move with it.
    QList<double> candidates(double tomador)
    {
        QList<double> ids;
        for (const auto &r :
             c->exec(korva::test::cteCandidateSql(), {tomador, 0, QStringLiteral("<TODOS>"), QVariant(), QVariant()})
                 .rows)
            ids << r.at(6).toDouble();
        return ids;
    }

private slots:
    void initTestCase() { c = korva::test::openErpFixture(); }
    void cleanupTestCase() { korva::test::closeErpFixture(c); }
    // Every test runs in a transaction that is rolled back, so each starts from the demo data.
    void init()
    {
        // Set again before each test because sessionPackage changes the user, and a rollback does
        // not bring the old name back.
        c->setUserName(QStringLiteral("KORVA"));
        c->startTransaction();
    }
    void cleanup()
    {
        // A test may have ended the transaction itself, as the online accounting test does with
        // its own rollback.
        if (c->inTransaction())
            c->rollback();
        // The gathered inconsistencies live in the session and survive the rollback, so they are
        // emptied here, or the next test would find them.
        c->exec(QStringLiteral("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    }

    // Gives the baseline: when this passes, a violation found later in another test comes from the
    // routine that test called.
    void demoStartsConsistent() { checkInvariants(); }

    // Takes one invoice through open, closed, open, closed and cancelled, and checks the title,
    // the offered CT-e and the invariants along the way.
    void closeReopenCancelCycle()
    {
        const double id = openInvoice(1);
        QVERIFY(id > 0);
        const double tomador =
            num("SELECT ID_ENTIDADE_TOMADOR FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id});
        // Works out the title's amount independently of the package. With DESCONTA_QUEBRA_PESO at
        // 1, a CT-e of 1000 with a weight loss of 50 counts 950, whether the loss is stored as 50
        // or -50; with the flag at 0 it counts 1000. Cancelled CT-e add nothing. The name :i
        // occurs twice but takes a single value.
        const double expected =
            num("SELECT SUM(VALOR_PRESTACAO_SERV_RECEBER - CASE WHEN F.DESCONTA_QUEBRA_PESO = 1 "
                "THEN ABS(NVL(C.VALOR_QUEBRA_PESO, 0)) ELSE 0 END) FROM KORVA_FIS.CTE C "
                "JOIN KORVA_FIS.CTE_FATURA F ON F.ID_CTE_FATURA = :i WHERE C.SITUACAO <> 'C' AND C.ID_CTE IN "
                "(SELECT ID_CTE FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = :i)",
                {id});
        // Read before the invoice changes, so the later steps look at the CT-e it held at the
        // start.
        const auto items = c->exec("SELECT ID_CTE FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = :i", {id}).rows;
        QVERIFY(!items.empty());

        fechar(id, "F");
        QCOMPARE(val("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id}).toString(),
                 QString("F"));
        const double titulo =
            num("SELECT SEQUENCIAL_TITULO_CONVERTIDO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id});
        // Closing must have made a title and linked it to the invoice; an empty link would arrive
        // here as 0.
        QVERIFY(titulo > 0);
        const auto t =
            c->exec(
                 "SELECT T.VALOR, T.CODIGO_CLIENTE, T.CODIGO_EMPRESA, T.DATA_VENCIMENTO, T.SEQUENCIAL_CONTA_CORRENTE, "
                 "T.ID_ESPECIE_COBRANCA, T.NUMERO_TITULO FROM KORVA_FIN.TITULO_RECEBER T "
                 "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                 {titulo})
                .rows.front();
        const auto f =
            c->exec("SELECT CODIGO_EMPRESA, DATA_VENCIMENTO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, "
                    "NUMERO_FATURA FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i",
                    {id})
                .rows.front();
        // The package stores money with two decimals, so the expected sum is rounded the same way
        // before comparing.
        QCOMPARE(t.at(0).toDouble(), korva::db::decimalRound(expected, 2));
        // The title carries a customer code and the invoice an entity id. The comparison relies on
        // the two being the same number for this payer in the demo.
        QCOMPARE(t.at(1).toDouble(), tomador);
        // From here the title's columns are compared with the invoice's by position: company, due
        // date, account, collection type and number were all copied.
        QCOMPARE(t.at(2), f.at(0));
        QCOMPARE(t.at(3).toDouble(), f.at(1).toDouble());
        QCOMPARE(t.at(4), f.at(2));
        QCOMPARE(t.at(5), f.at(3));
        QCOMPARE(t.at(6), f.at(4));
        // Nothing has been received yet, so the open amount is the whole value.
        QCOMPARE(num("SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t, SYSDATE) FROM DUAL", {titulo}),
                 t.at(0).toDouble());
        // A CT-e held by a live invoice must not be offered for another one.
        for (const auto &item : items)
            QVERIFY(!candidates(tomador).contains(item.at(0).toDouble()));
        checkInvariants();

        // This title never went to the bank, so reopening removes it: the link becomes NULL and
        // the row disappears. The test on registered titles below covers the other case.
        fechar(id, "A");
        QCOMPARE(val("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id}).toString(),
                 QString("A"));
        QVERIFY(val("SELECT SEQUENCIAL_TITULO_CONVERTIDO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id})
                    .isNull());
        QCOMPARE(num("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t", {titulo}),
                 0.0);
        checkInvariants();

        // Closed once more before cancelling, so that the cancellation starts from an invoice with
        // a title and has to release that as well.
        fechar(id, "F");
        cancelar(id);
        const auto cancelled =
            c->exec("SELECT SITUACAO, CANCELAMENTO_DATA, CANCELAMENTO_MOTIVO, SEQUENCIAL_TITULO_CONVERTIDO "
                    "FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i",
                    {id})
                .rows.front();
        QCOMPARE(cancelled.at(0).toString(), QString("C"));
        // The cancellation is stamped with the fixture's base date, not with today's date on the
        // machine.
        QCOMPARE(korva::db::fromOraDate(cancelled.at(1).toDouble()).date(), korva::test::erpFixtureBaseDate());
        // KORVA is the user name set in init, and the recorded reason must contain it.
        QVERIFY(cancelled.at(2).toString().contains("KORVA"));
        QVERIFY(cancelled.at(3).isNull());
        // Released: the CT-e are offered again and can join a new invoice.
        for (const auto &item : items) {
            const double cte = item.at(0).toDouble();
            // A CT-e that is itself cancelled is not expected back among the candidates, so it is
            // passed over.
            if (val("SELECT SITUACAO FROM KORVA_FIS.CTE WHERE ID_CTE = :c", {cte}).toString() != "C")
                QVERIFY2(candidates(tomador).contains(cte), qPrintable(QString::number(cte)));
        }
        checkInvariants();
        // Cancelled is a final state: closing the invoice again is refused.
        QVERIFY(errorOf("begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:a, :b, :c, :d, :e); end;",
                        {id, "F", 1, QVariant(), 0})
                    .contains("ORA-20002"));
    }

    void refusals_data()
    {
        // The setup column is either SQL run with the invoice id, the word steal for a case with
        // code of its own, or empty.
        QTest::addColumn<QString>("setup");
        // The call column is normally the state to ask for; due and cancel2 select special calls,
        // and an empty text means that the setup itself must fail.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("error");
        QTest::newRow("due date before issue") << ""
                                               << "due"
                                               << "ORA-20003";
        QTest::newRow("invalid state") << ""
                                       << "X"
                                       << "ORA-20010";
        // With its items deleted the invoice has nothing left to bill, so closing it is refused.
        QTest::newRow("no live items") << "DELETE KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = :i"
                                       << "F"
                                       << "ORA-20008";
        QTest::newRow("cancel twice") << ""
                                      << "cancel2"
                                      << "ORA-20012";
        // the database itself refuses the item, before any package call
        QTest::newRow("item in another live invoice") << "steal"
                                                      << ""
                                                      << "ORA-20006: O CT-e ";
        // Settles the items' titles beforehand. The invoice is already open, so asking for state A
        // changes nothing and shows that the checks run even when the state stays the same.
        QTest::newRow("item without open title")
            << "UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('15/03/2023', 'DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER IN "
               "(SELECT CT.SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIS.CTE_TITULO_RECEBER CT JOIN "
               "KORVA_FIS.CTE_FATURA_ITEM I "
               "ON I.ID_CTE = CT.ID_CTE WHERE I.ID_CTE_FATURA = :i)"
            << "A"
            << "ORA-20007";
        // Cuts the link between the payer and its financial customer, without which no title can
        // be addressed.
        QTest::newRow("customer without financial record")
            << "UPDATE KORVA_FIN.CLIENTE SET ID_ENTIDADE = NULL WHERE ID_ENTIDADE = "
               "(SELECT ID_ENTIDADE_TOMADOR FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i)"
            << "F"
            << "ORA-20005";
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, call);
        QFETCH(QString, error);
        const double id = openInvoice(1);
        // Kept to show at the end that a refused call left the state as it was.
        const QString before =
            val("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id}).toString();
        QString message;
        if (setup == "steal") {
            // A second open invoice of the same company, found by a higher id than the first,
            // tries to take over the first one's CT-e.
            const double other =
                num("SELECT MIN(ID_CTE_FATURA) FROM KORVA_FIS.CTE_FATURA WHERE SITUACAO = 'A' AND ID_CTE_FATURA > :i "
                    "AND CODIGO_EMPRESA = 1",
                    {id});
            const QString count = "SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = :o";
            const double itemsBefore = num(count, {other});
            // Adding 99000 gives the copied items ids of their own. With the old ids the insert
            // could fail on the primary key, and the rule about live invoices would not be what is
            // tested.
            message = errorOf(
                "INSERT INTO KORVA_FIS.CTE_FATURA_ITEM (ID_CTE_FATURA_ITEM, ID_CTE_FATURA, ID_CTE) "
                "SELECT 99000 + ID_CTE_FATURA_ITEM, :o, ID_CTE FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE_FATURA = :i",
                {other, id});
            // A refused insert must leave nothing behind, not even those rows handled before the
            // error.
            QCOMPARE(num(count, {other}), itemsBefore);
        } else if (!setup.isEmpty()) {
            // Setup statements run outside errorOf: if one fails, the test stops there instead of
            // mistaking that error for the expected refusal.
            c->exec(setup, {id});
        }
        if (call == "due")
            message = errorOf("begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:a, :b, :c, :d, :e); end;",
                              {id, "A", 1, QDateTime(korva::test::erpFixtureBaseDate().addYears(-1), QTime()), 0});
        else if (call == "cancel2") {
            // The first cancellation has to succeed, so it goes through the helper that lets
            // errors escape. The second is the one under test.
            cancelar(id);
            message = errorOf("begin korva_fis.pkg_cte_fatura.cancelar_fatura(:a); end;", {id});
        } else if (!call.isEmpty()) {
            message = errorOf("begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:a, :b, :c, :d, :e); end;",
                              {id, call, 1, QVariant(), 0});
        }
        // An empty message, meaning that nothing was refused, fails here too, because each
        // expected error is a non-empty prefix.
        QVERIFY2(message.startsWith(error), qPrintable(message));
        // The cancel2 case is left out because its first call rightly changed the state to
        // cancelled.
        if (call != "cancel2")
            QCOMPARE(val("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id}).toString(),
                     before);
    }

    void reopenRefusedWhileRegisteredAtBank()
    {
        // Demo: one closed invoice's title was sent to the bank (registration with a remittance), another was
        // also withdrawn (cancellation instruction sent afterwards).
        const auto rows = c->exec("SELECT F.ID_CTE_FATURA, (SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO I "
                                  "WHERE I.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_CONVERTIDO "
                                  "AND I.CODIGO_INSTRUCAO_COBRANCA = 9) FROM KORVA_FIS.CTE_FATURA F "
                                  "WHERE F.SITUACAO = 'F' AND EXISTS (SELECT 1 FROM KORVA_FIN.INSTRUCAO_TITULO I "
                                  "WHERE I.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_CONVERTIDO AND "
                                  "I.SEQUENCIAL_REMESSA IS NOT NULL "
                                  "AND I.CODIGO_INSTRUCAO_COBRANCA = 1) ORDER BY 2")
                              .rows;
        // Exactly two are needed, since the next line takes them by position.
        QCOMPARE(rows.size(), size_t(2));
        // The query sorts by the number of instructions with code 9. The invoice without one
        // therefore comes first, and the withdrawn one second.
        const double registered = rows.at(0).at(0).toDouble(), withdrawn = rows.at(1).at(0).toDouble();
        // While the title is registered at the bank, neither reopening nor cancelling may go
        // through; both give the same error.
        QVERIFY(errorOf("begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:a, :b, :c, :d, :e); end;",
                        {registered, "A", 1, QVariant(), 0})
                    .startsWith("ORA-20011"));
        QVERIFY(
            errorOf("begin korva_fis.pkg_cte_fatura.cancelar_fatura(:a); end;", {registered}).startsWith("ORA-20011"));
        // A withdrawal instruction not yet sent counts only for a bank that does not receive it.
        c->exec("UPDATE KORVA_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = NULL WHERE CODIGO_INSTRUCAO_COBRANCA = 9");
        // The withdrawal exists but its remittance number was just cleared. For a bank that
        // expects to receive it, it does not count yet, so the refusal comes back.
        QVERIFY(
            errorOf("begin korva_fis.pkg_cte_fatura.cancelar_fatura(:a); end;", {withdrawn}).startsWith("ORA-20011"));
        // Marks instruction 9 as not sent to this title's bank. From now on the unsent withdrawal
        // is enough, and the same invoice can be reopened.
        c->exec("INSERT INTO KORVA_FIN.INSTRUCAO_BANCO (CODIGO_INSTRUCAO_COBRANCA, CODIGO_BANCO, NAO_ENVIAR) "
                "SELECT 9, T.CODIGO_BANCO, 1 FROM KORVA_FIS.CTE_FATURA F JOIN KORVA_FIN.TITULO_RECEBER T "
                "ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_CONVERTIDO WHERE F.ID_CTE_FATURA = :i",
                {withdrawn});
        // Read before reopening, because reopening clears the link from the invoice to its title.
        const double titulo =
            num("SELECT SEQUENCIAL_TITULO_CONVERTIDO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {withdrawn});
        fechar(withdrawn, "A");
        // The title went to the bank, so it is kept and written off instead of deleted.
        QCOMPARE(num("SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t, NULL) FROM DUAL", {titulo}), 0.0);
        // The row still exists and has a settlement date. This is checked besides the open amount
        // of 0, which num would also give for a title that is gone.
        QVERIFY(!val("SELECT DATA_BAIXA FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t", {titulo})
                     .isNull());
        checkInvariants();
    }

    void currentStateValidatesAndKeepsIt()
    {
        // Takes a closed invoice with no instruction sent to the bank, so that the rule about
        // registered titles does not get in the way.
        const double id =
            num("SELECT MIN(ID_CTE_FATURA) FROM KORVA_FIS.CTE_FATURA F WHERE SITUACAO = 'F' AND NOT EXISTS "
                "(SELECT 1 FROM KORVA_FIN.INSTRUCAO_TITULO I WHERE I.SEQUENCIAL_TITULO_RECEBER = "
                "F.SEQUENCIAL_TITULO_CONVERTIDO "
                "AND I.SEQUENCIAL_REMESSA IS NOT NULL)");
        // Dates are handled as day numbers here, so adding 10 moves the due date ten days on.
        const double venc = num("SELECT DATA_VENCIMENTO + 10 FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id});
        // The invoice is closed already. Asking for F again keeps it closed but still takes the
        // new due date.
        fechar(id, "F", venc);
        QCOMPARE(val("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id}).toString(),
                 QString("F"));
        // The new date must reach the title made when the invoice was closed, not just the invoice
        // row.
        QCOMPARE(num("SELECT T.DATA_VENCIMENTO FROM KORVA_FIN.TITULO_RECEBER T JOIN KORVA_FIS.CTE_FATURA F "
                     "ON F.SEQUENCIAL_TITULO_CONVERTIDO = T.SEQUENCIAL_TITULO_RECEBER WHERE F.ID_CTE_FATURA = :i",
                     {id}),
                 venc);
        checkInvariants();
    }

    void onlineAccountingGathersInconsistencies()
    {
        // Company 3's accounting event lacks its credit account in the demo, which makes the
        // closing fail until the update further down fills it in.
        const double id = openInvoice(3);
        QVERIFY(id > 0);
        const QString message =
            errorOf("begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:a, :b, :c, :d, :e); end;",
                    {id, "F", 1, QVariant(), 0});
        QVERIFY2(message.contains("CTB_ONLINE"), qPrintable(message));
        c->rollback(); // the form rolls back; the gathered inconsistencies survive in the session
        // Writes what the session has gathered into the table. It runs after the rollback, since
        // rows written earlier would have been lost with it.
        c->exec("BEGIN\n  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;\nEND;");
        const auto rows = c->exec("SELECT CODIGO_EMPRESA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                                  "FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")
                              .rows;
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().at(0).toDouble(), 3.0);
        // The key of the stored row is the invoice's id, which lets a reader find the document
        // behind the message.
        QCOMPARE(rows.front().at(1).toDouble(), id);
        QVERIFY(rows.front().at(4).toString().contains("crédito"));
        // Empties both places, the session's list and the table. Clearing just the table would let
        // the next write bring the old entry back.
        c->exec("BEGIN\n  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;\n  DELETE "
                "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;\nEND;");
        // Writing again after the reset must add nothing, which shows that the list was really
        // emptied.
        c->exec("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
        QCOMPARE(num("SELECT COUNT(1) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0.0);
        // Once the company's event is complete the invoice closes.
        c->exec("UPDATE KORVA_FIS.CONTABIL_EVENTO SET CONTA_CREDITO = '3.1.1.01.0001' WHERE CODIGO_EMPRESA = 3");
        // The same call that failed before now succeeds, and fechar would let an error escape if
        // it did not.
        fechar(id, "F");
        QCOMPARE(val("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i", {id}).toString(),
                 QString("F"));
        c->exec("DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    }

    void nossoNumero_data()
    {
        QTest::addColumn<int>("bank");
        QTest::addColumn<QString>("counter");
        // Here the counter sits on the bank's row, shared by its accounts; in the next case each
        // account has its own.
        QTest::newRow("B: numbered per bank (341)")
            << 341 << "SELECT NUMERO_BOLETO FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 341";
        QTest::newRow("C: numbered per account (001)")
            << 1 << "SELECT NUMERO_BOLETO FROM KORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c";
    }
    void nossoNumero()
    {
        QFETCH(int, bank);
        QFETCH(QString, counter);
        // Picks titles of the bank that have no number yet, as a title that has one keeps it and
        // would not move the counter.
        const auto t =
            c->exec("SELECT T.SEQUENCIAL_TITULO_RECEBER, T.SEQUENCIAL_CONTA_CORRENTE FROM KORVA_FIN.TITULO_RECEBER T "
                    "WHERE T.CODIGO_BANCO = :b AND T.NUMERO_TITULO_BANCO IS NULL ORDER BY 1",
                    {bank})
                .rows;
        QVERIFY(!t.empty());
        const QVariant seq = t.front().at(0), conta = t.front().at(1);
        // The query for bank 341 has no placeholder, yet gets the account too, so the surplus
        // value must go unused. The counter holds the last number given out.
        const double before = num(counter, {conta});
        const QString block = "BEGIN KORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(:p_sequencial_titulo_receber); END;";
        c->exec(block, {seq});
        const QString drawn =
            val("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :s", {seq})
                .toString();
        // The next number is the counter plus one: with the counter at 500 the title gets 501,
        // stored as text without padding, and the counter moves to 501.
        QCOMPARE(drawn, QString::number(qint64(before + 1)));
        QCOMPARE(num(counter, {conta}), before + 1);
        c->exec(block, {seq}); // one title, one nosso número
        QCOMPARE(
            val("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :s", {seq})
                .toString(),
            drawn);
        // The second call must not use up a number either, so the counter is still just one above
        // its start.
        QCOMPARE(num(counter, {conta}), before + 1);
    }

    void nossoNumeroRangeRunsOut()
    {
        // Account 10 (Sicoob, numbered per account) is near the end of its range.
        const double id = num("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER");
        // Puts the counter on the last number of the range, so the next one would fall outside it.
        c->exec("UPDATE KORVA_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = NOSSO_NUMERO_FIM WHERE SEQUENCIAL_CONTA_CORRENTE "
                "= 10");
        // Moves a title to that account. Bank and account change together, because the bank
        // decides which counter is used.
        c->exec("UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_BANCO = 756, SEQUENCIAL_CONTA_CORRENTE = 10 "
                "WHERE SEQUENCIAL_TITULO_RECEBER = :s",
                {id});
        // The range is used up, so the draw is refused, and the title must stay without a number
        // instead of getting one beyond the end.
        const QString message = errorOf("BEGIN KORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(:p); END;", {id});
        QVERIFY2(message.startsWith("ORA-20023"), qPrintable(message));
        QVERIFY(
            val("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :s", {id})
                .isNull());
    }

    void openAndUpdatedAmounts()
    {
        // Takes the first unsettled title with origin FAT, so there is an amount still open to
        // work with.
        const auto t = c->exec("SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_VENCIMENTO FROM KORVA_FIN.TITULO_RECEBER "
                               "WHERE DATA_BAIXA IS NULL AND ORIGEM = 'FAT' ORDER BY 1")
                           .rows.front();
        const double seq = t.at(0).toDouble(), valor = t.at(1).toDouble(), venc = t.at(2).toDouble();
        const QString aberto = "SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:s, :d) FROM DUAL";
        const QString atualizado = "SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:s, :d) FROM DUAL";
        // Both functions take a day and answer for that day. On the due date itself nothing is
        // late, so both give the full value.
        QCOMPARE(num(aberto, {seq, venc}), valor);
        QCOMPARE(num(atualizado, {seq, venc}), valor); // not late yet
        // A partial receipt of 100, two days after the due date. The checks around it ask for the
        // day before it and for the day itself.
        c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER_BAIXA (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA_BAIXA, "
                "VALOR, TIPO) "
                "VALUES (99999, :s, :d, 100, 'R')",
                {seq, venc + 2});
        QCOMPARE(num(aberto, {seq, venc + 1}), valor); // the receipt comes later
        const double open = korva::db::decimalRound(valor - 100, 2);
        // A receipt counts from its own day on, not from the day after.
        QCOMPARE(num(aberto, {seq, venc + 2}), open);
        // Ten days late: 2 % fine once plus 0.033 % a day (the demo's CONFIG_KORVA: percentages).
        QCOMPARE(num(atualizado, {seq, venc + 10}),
                 korva::db::decimalRound(open + open * 0.02 + open * 0.00033 * 10, 2));
        // A title that does not exist gives NULL. The check uses val, since num would show it as
        // 0, the same as a paid title.
        QVERIFY(val(aberto, {-1, venc}).isNull());
    }

    void errorMessages_data()
    {
        QTest::addColumn<QString>("technical");
        QTest::addColumn<QString>("user");
        // The user sees just the message: the ORA-20003 prefix goes, and so does the ORA-06512
        // line that tells where it was raised.
        QTest::newRow("application error") << "ORA-20003: A data de vencimento é inválida.\nORA-06512: at line 2"
                                           << "A data de vencimento é inválida.";
        // This is SQLite's own wording. The routine has to know the texts of the engine in use as
        // well as the Oracle codes.
        QTest::newRow("unique key") << "UNIQUE constraint failed: korva_fis.cte_fatura.ID_CTE_FATURA"
                                    << "Registro já cadastrado. Verifique os dados informados.";
        QTest::newRow("oracle not null") << "ORA-01400: cannot insert NULL into (\"X\")"
                                         << "Existem campos obrigatórios não preenchidos.";
        QTest::newRow("locked") << "database is locked"
                                << "O registro está sendo alterado por outro usuário. Tente novamente em instantes.";
        // A text that matches no pattern comes back whole, second line included, so the details of
        // an unforeseen error are not lost.
        QTest::newRow("unknown") << "Something else\nsecond line"
                                 << "Something else\nsecond line";
    }
    void errorMessages()
    {
        QFETCH(QString, technical);
        QFETCH(QString, user);
        QCOMPARE(val("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {technical}).toString(), user);
    }

    void engineErrorsMapToUserTexts()
    {
        // No CT-e has this id, so the foreign key refuses the row. The message comes from the
        // engine actually running, which the fixed texts above cannot show.
        const QString fk = errorOf("INSERT INTO KORVA_FIS.CTE_FATURA_ITEM (ID_CTE_FATURA_ITEM, ID_CTE_FATURA, ID_CTE) "
                                   "VALUES (77777, 1, 99999999)");
        QVERIFY(!fk.isEmpty());
        QVERIFY(val("select korva.pkg_erro.mensagem_erro(:1) from dual", {fk})
                    .toString()
                    .startsWith("Operação não permitida"));
        // No error text in, none out: NULL must not turn into some general message.
        QVERIFY(val("select korva.pkg_erro.mensagem_erro(:1) from dual", {QVariant()}).isNull());
    }

    void nlsConversionOfText_data()
    {
        QTest::addColumn<bool>("brazilian");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<double>("expectedNumber");
        // The comma is read as the decimal sign only under the session's Brazilian settings; the
        // last row gives a point under the default ones.
        QTest::newRow("session settings: decimal comma") << true << "1234,5"
                                                         << "15/03/2024" << 1234.5;
        QTest::newRow("session settings: integer") << true << "87"
                                                   << "01/12/2023" << 87.0;
        // A leap day, so the date check also covers 29 February in a year that has one.
        QTest::newRow("default settings: decimal point") << false << "12.25"
                                                         << "29/02/2024" << 12.25;
    }
    void nlsConversionOfText()
    {
        QFETCH(bool, brazilian);
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(double, expectedNumber);
        // The NLS settings belong to the connection and are outside the transaction, so they are
        // kept here and put back after the inserts.
        const auto saved = c->nls();
        if (brazilian)
            c->exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        // Number and date are both bound as text. The conversion has to happen on the way into the
        // columns, following the session's settings.
        c->exec("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )", {55, numero});
        c->exec("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )", {55, data});
        c->nls() = saved;
        // the stored type too: SQLite keeps whatever it is given, the server's columns have theirs
        const QString type = c->engineKind() == korva::db::EngineKind::SQLite ? QStringLiteral("typeof(%1)")
                                                                              : QStringLiteral("'stored'");
        // For SQLite the second column becomes typeof(NUMERO). On the server it is the constant
        // 'stored', so the type check further down has something to read on both engines.
        const auto n = c->exec(QStringLiteral("SELECT NUMERO, %1 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 55 AND NUMERO IS NOT NULL")
                                   .arg(type.arg(QStringLiteral("NUMERO"))))
                           .rows;
        const auto d = c->exec(QStringLiteral("SELECT DATA, %1 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 55 AND DATA IS NOT NULL")
                                   .arg(type.arg(QStringLiteral("DATA"))))
                           .rows;
        QCOMPARE(n.size(), size_t(1));
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(n.front().at(0).toDouble(), expectedNumber);
        QVERIFY(n.front().at(1).toString() != "text");
        QCOMPARE(korva::db::fromOraDate(d.front().at(0).toDouble()).date(), QDate::fromString(data, "dd/MM/yyyy"));
        QVERIFY(d.front().at(1).toString() != "text");
    }

    void nlsRefusesBadText()
    {
        c->exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        // The text has the right shape but names a day that does not exist. It must be refused,
        // not moved on to 2 March.
        const QString message =
            errorOf("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )", {56, "31/02/2024"});
        // Reset before the check, since a failing QVERIFY2 returns at once and the next test would
        // start with these settings.
        c->nls() = korva::db::NlsSettings();
        QVERIFY2(message.contains("ORA-01861"), qPrintable(message));
    }

    void sessionPackage_data()
    {
        QTest::addColumn<QString>("user");
        // The two flags are prohibitions: 1 means that inserting or deleting is forbidden, 0 that
        // it is allowed. The last column works the other way round, with 1 for access to company
        // 3.
        QTest::addColumn<double>("noInsert");
        QTest::addColumn<double>("noDelete");
        QTest::addColumn<double>("company3");
        QTest::newRow("administrator") << "KORVA" << 0.0 << 0.0 << 1.0;
        QTest::newRow("no delete, companies 1 and 2") << "msilva" << 0.0 << 1.0 << 0.0;
        QTest::newRow("read only") << "CONSULTA" << 1.0 << 1.0 << 0.0;
        // A user without a record is not barred from inserting or deleting, but has no company he
        // may work in.
        QTest::newRow("unknown user: allowed, no company") << "OUTRO" << 0.0 << 0.0 << 0.0;
    }
    void sessionPackage()
    {
        QFETCH(QString, user);
        QFETCH(double, noInsert);
        QFETCH(double, noDelete);
        QFETCH(double, company3);
        // The package answers for the connection's current user, so changing the name is enough;
        // no new connection is needed.
        c->setUserName(user);
        QCOMPARE(num("select NVL(korva.pkg_korva.get_NO_INSERT,0) from DUAL"), noInsert);
        QCOMPARE(num("select NVL(korva.pkg_korva.get_NO_DELETE,0) from DUAL"), noDelete);
        QCOMPARE(num("SELECT KORVA.PERMISSAO_EMPRESA(3) FROM DUAL"), company3);
        // The chosen company is kept in the session. It is read back alone and then inside a WHERE
        // clause, since queries use it as a filter.
        c->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {2.0});
        QCOMPARE(num("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"), 2.0);
        QCOMPARE(num("SELECT COUNT(1) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"), 1.0);
    }

    // On the server the readers that queries call have bodies of their own; called alone FROM DUAL, the
    // routine runs in the client. Both, over every row of the demo: the keys come from the row, the body's
    // value is the query's last column, the routine's comes from `single` with the keys bound.
    void readerBodiesAgreeWithTheRoutines_data()
    {
        // The rows query gives the keys first and the value last; the single query must have one
        // placeholder for each key, in the same order.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("single");
        const QString title = QStringLiteral(" FROM KORVA_FIN.TITULO_RECEBER T ORDER BY 1");
        QTest::newRow("open amount") << "SELECT T.SEQUENCIAL_TITULO_RECEBER, KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO("
                                        "T.SEQUENCIAL_TITULO_RECEBER)" + title
                                     << "SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:k) FROM DUAL";
        // The day is itself a key: the query returns the due date plus 3 as its second column, and
        // that same value is then bound as :d.
        QTest::newRow("open amount at a day") << "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_VENCIMENTO + 3, "
                                                 "KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, "
                                                 "T.DATA_VENCIMENTO + 3)" + title
                                              << "SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:k, :d) FROM DUAL";
        QTest::newRow("updated amount today") << "SELECT T.SEQUENCIAL_TITULO_RECEBER, KORVA_FIN.PKG_TITULO_RECEBER."
                                                 "VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER)" + title
                                              << "SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:k) FROM DUAL";
        QTest::newRow("updated amount late") << "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_VENCIMENTO + 40, "
                                                "KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, "
                                                "T.DATA_VENCIMENTO + 40)" + title
                                             << "SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:k, :d) FROM DUAL";
        QTest::newRow("instalment") << "SELECT T.SEQUENCIAL_TITULO_RECEBER, KORVA_FIN.PARCELA(T.SEQUENCIAL_TITULO_RECEBER)" + title
                                    << "SELECT KORVA_FIN.PARCELA(:k) FROM DUAL";
        QTest::newRow("shipping notes") << "SELECT C.ID_CTE, KORVA_FIS.CONCATENA_NOTA_EMBARQUE(C.ID_CTE) FROM KORVA_FIS.CTE C ORDER BY 1"
                                        << "SELECT KORVA_FIS.CONCATENA_NOTA_EMBARQUE(:k) FROM DUAL";
        QTest::newRow("digits only") << "SELECT E.CPF_CNPJ, KORVA.SO_NUMERO(E.CPF_CNPJ) FROM KORVA_VEN.ENTIDADE E ORDER BY 1"
                                     << "SELECT KORVA.SO_NUMERO(:k) FROM DUAL";
        // The join has no condition on purpose of coverage: each account's code is formatted for
        // each bank, so the branches for single banks meet codes of other lengths.
        QTest::newRow("cedente code") << "SELECT B.CODIGO_BANCO, CC.CODIGO_CEDENTE, KORVA_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE("
                                         "B.CODIGO_BANCO, CC.CODIGO_CEDENTE) FROM KORVA_FIN.CONTA_CORRENTE CC, KORVA_FIN.BANCO B "
                                         "ORDER BY 1, 2"
                                      << "SELECT KORVA_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(:b, :c) FROM DUAL";
        QTest::newRow("company permission") << "SELECT E.CODIGO_EMPRESA, KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) "
                                               "FROM KORVA_FIS.EMPRESA E ORDER BY 1"
                                            << "SELECT KORVA.PERMISSAO_EMPRESA(:k) FROM DUAL";
        // Builds a sample message around each stored pattern, so that the patterns are tried one
        // by one.
        QTest::newRow("error texts") << "SELECT M.PADRAO || ' em ' || M.ID_MENSAGEM_ERRO, KORVA.PKG_ERRO.MENSAGEM_ERRO("
                                        "M.PADRAO || ' em ' || M.ID_MENSAGEM_ERRO) FROM KORVA.MENSAGEM_ERRO M ORDER BY 1"
                                     << "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:k) FROM DUAL";
    }
    void readerBodiesAgreeWithTheRoutines()
    {
        QFETCH(QString, rows);
        QFETCH(QString, single);
        if (c->engineKind() != korva::db::EngineKind::PostgreSQL)
            QSKIP("SQLite calls the routines themselves");
        const auto all = c->exec(rows).rows;
        // Guards against a query that returns next to nothing, with which the loop would prove
        // little.
        QVERIFY(all.size() > 2);
        int valued = 0;
        for (const QVariantList &r : all) {
            // All columns but the last are the keys, whether there is one or two.
            const QVariantList keys = r.mid(0, r.size() - 1);
            const QVariant body = r.back(), routine = val(single, keys);
            // A NULL on one side only is a difference. Otherwise equal text is enough, and so are
            // equal numbers, because the two sides may write the same amount differently, such as
            // 150.50 and 150.5.
            const bool same = body.isNull() == routine.isNull()
                              && (body.toString() == routine.toString()
                                  || (body.canConvert<double>() && routine.canConvert<double>()
                                      && body.toDouble() == routine.toDouble() && !body.toString().isEmpty()));
            QVERIFY2(same, qPrintable(QStringLiteral("%1: %2 on the server, %3 in the client")
                                          .arg(keys.first().toString(), body.toString(), routine.toString())));
            valued += body.isNull() ? 0 : 1;
        }
        // If both sides gave NULL throughout they would agree without computing anything, so at
        // least one real value is required.
        QVERIFY(valued > 0);
    }

    // A role's password as stored now (Argon2id) and as stored before (one SHA-256 of salt and password),
    // which the first logon with the right password replaces.
    void rolePassword_data()
    {
        QTest::addColumn<QStringList>("stored"); // SAL, SENHA_HASH
        QTest::newRow("argon2id") << korva::erp::hashedRolePassword("s3gredo");
        // The earlier form: the salt stands directly before the password in the hashed text, and
        // the digest is stored in hex.
        QTest::newRow("earlier sha-256, upgraded") << QStringList{
            "a1b2", QString::fromLatin1(QCryptographicHash::hash("a1b2s3gredo", QCryptographicHash::Sha256).toHex())};
    }
    void rolePassword()
    {
        QFETCH(QStringList, stored);
        // Starts from a role without a password, which the next statement needs, whatever the demo
        // data holds.
        c->exec("UPDATE KORVA.PAPEL SET SAL = NULL, SENHA_HASH = NULL WHERE NOME = 'KORVA_USER'");
        // The demo's role has no password: any (or none) enables it.
        c->exec("SET ROLE KORVA_USER IDENTIFIED BY qualquer");
        c->exec("UPDATE KORVA.PAPEL SET SAL = :s, SENHA_HASH = :h WHERE NOME = 'KORVA_USER'",
                {stored.at(0), stored.at(1)});
        QVERIFY(errorOf("SET ROLE KORVA_USER IDENTIFIED BY errada").startsWith("ORA-01979"));
        // A wrong password must not trigger the upgrade, so the stored salt is still the one put
        // there.
        QCOMPARE(val("SELECT SAL FROM KORVA.PAPEL WHERE NOME = 'KORVA_USER'").toString(), stored.at(0));
        c->exec("SET ROLE KORVA_USER IDENTIFIED BY s3gredo");
        const QString salt = val("SELECT SAL FROM KORVA.PAPEL WHERE NOME = 'KORVA_USER'").toString();
        // The new form keeps its parameters in the salt column. The prefix has 17 characters, and
        // the total of 49 leaves 32 for the rest.
        QVERIFY2(salt.startsWith("argon2id:2:65536:") && salt.size() == 49, qPrintable(salt));
        // A SHA-256 digest in hex is 64 characters long as well, so the length does not tell the
        // two forms apart; the salt's prefix does.
        QCOMPARE(val("SELECT LENGTH(SENHA_HASH) FROM KORVA.PAPEL WHERE NOME = 'KORVA_USER'").toInt(), 64);
        // Logging on again proves that the upgraded values were stored correctly, since this time
        // they are what the password is checked against.
        c->exec("SET ROLE KORVA_USER IDENTIFIED BY s3gredo");
        QVERIFY(errorOf("SET ROLE KORVA_USER IDENTIFIED BY errada").startsWith("ORA-01979"));
        // The password keeps its case, although it is written without quotes in the statement.
        QVERIFY(errorOf("SET ROLE KORVA_USER IDENTIFIED BY S3GREDO").startsWith("ORA-01979"));
        // An unknown role has an error of its own, different from that of a wrong password.
        QVERIFY(errorOf("SET ROLE OUTRO_PAPEL IDENTIFIED BY x").startsWith("ORA-01919"));
        c->exec("UPDATE KORVA.PAPEL SET SAL = NULL, SENHA_HASH = NULL WHERE NOME = 'KORVA_USER'");
    }

    void smallFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("so_numero") << "SELECT KORVA.SO_NUMERO('13.010-100 / x') FROM DUAL" << QVariant("13010100");
        // Nothing is left when there are no digits, and the result is NULL, as Oracle treats an
        // empty text.
        QTest::newRow("so_numero without digits") << "SELECT KORVA.SO_NUMERO('abc') FROM DUAL" << QVariant();
        // For bank 756 the last digit is split off by a hyphen and the rest filled with zeros to
        // seven places: 720310 becomes 72031 and 0, then 0072031-0. The 341 case below splits in
        // the same way but adds no zeros.
        QTest::newRow("cedente 756") << "SELECT KORVA_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(756, '720310') FROM DUAL"
                                     << QVariant("0072031-0");
        QTest::newRow("cedente 341") << "SELECT KORVA_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(341, '451203') FROM DUAL"
                                     << QVariant("45120-3");
        QTest::newRow("parcela") << "SELECT KORVA_FIN.PARCELA(1) FROM DUAL" << QVariant("001");
        // Finds the CT-e through note row 1, so the expected text does not depend on that CT-e's
        // id.
        QTest::newRow("notes of a CT-e")
            << "SELECT KORVA_FIS.CONCATENA_NOTA_EMBARQUE(ID_CTE) FROM KORVA_FIS.CTE_NOTA_FISCAL "
               "WHERE ID_CTE_NOTA_FISCAL = 1"
            << QVariant("100004");
    }
    void smallFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        const QVariant v = val(sql);
        // A null expectation needs its own branch: every text starts with an empty one, so
        // startsWith would accept whatever came back.
        if (expected.isNull())
            QVERIFY(v.isNull());
        else
            QVERIFY2(v.toString().startsWith(expected.toString()), qPrintable(v.toString()));
    }

    void notesAreCutAtWholeNumbers()
    {
        // Each note has seven digits and a separator of two, so 700 of them need about 6300
        // characters, well above the limit of 4000. Ids from 500000 keep clear of the demo's
        // notes.
        for (int i = 0; i < 700; ++i)
            c->exec(
                "INSERT INTO KORVA_FIS.CTE_NOTA_FISCAL (ID_CTE_NOTA_FISCAL, ID_CTE, NUMERO_NOTA) VALUES (:i, 1, :n)",
                {500000 + i, 1000000 + i});
        const QString text = val("SELECT KORVA_FIS.CONCATENA_NOTA_EMBARQUE(1) FROM DUAL").toString();
        QVERIFY(text.size() <= 4000);
        // Cutting at a whole number gives up at most one entry of nine characters, so the text
        // must still come close to the limit. A much shorter one would mean that notes were lost
        // needlessly.
        QVERIFY(text.size() > 3990);
        QVERIFY(!text.endsWith(","));
        // The last entry still has its seven digits, so the cut did not fall inside a number and
        // leave a shorter one that looks valid.
        QVERIFY(text.section(", ", -1).size() == 7);
    }
};

// Like the other test program this one runs without a display, and the moc code of the class has
// to follow in the same source file.
QTEST_GUILESS_MAIN(TestErpRoutines)
#include "tst_erproutines.moc"
