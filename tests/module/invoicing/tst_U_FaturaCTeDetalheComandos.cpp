// The invoice detail's commands as a clerk uses them, every question answered both ways, and the
// database checked after each: close and reopen, full cancellation, add and remove CT-e, the slip refusals.
#include "module/invoicing/U_FaturaCTeDetalhe.h"
#include "module/invoicing/U_FaturaCTeDetalheCTe.h"
#include "module/invoicing/U_FaturaOperacoes.h"
#include "module/invoicing/U_Fatura_CTe.h"
#include "module/framework/C_Preview.h"
#include "module/notify/U_Notify.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/report/viewer.h"
#include "platform/ui/guard.h"
#include "tests/platform/system/recordingprogram.h"
#include "tests/support/erpfixture.h"
#include "tests/support/erpqueries.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace korva;
using ui::MsgAnswer;

// Demo invoices (fixture year 24): 1 open with CT-e 92, 300, 304; 5 closed, title never at the bank;
// 8 closed, its title registered and no write-off asked for; 9 closed, its title registered and withdrawn;
// 10 cancelled.
class TstDetalheComandos : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    // Taken from the fixture in init() and valid until cleanup() drops that fixture, so nothing
    // may use it between two tests.
    db::Connection *c = nullptr;
    // Texts of exceptions that reach the handler installed in init(). cleanup() fails the test
    // when one is there, so a refusal the window is expected to show must arrive as a message and
    // not through this list.
    QStringList errors;
    // Set by slipRefusalsInOrder for the row that detaches the title from a closed invoice. While
    // it is true cleanup() skips the invariant queries; init() puts it back to false.
    bool invariantBrokenOnPurpose = false;

    // First column of the first row. An empty result gives an invalid QVariant, which reads as 0
    // through toInt() and as an empty string through toString(), so a missing row looks the same
    // as a zero count.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const db::ResultSet r = c->exec(sql, values);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    // The state letter with "+titulo" appended when the invoice has a converted title, so one
    // comparison checks both: a closed invoice with its title reads "F+titulo", an open one
    // without a title reads "A".
    QString situacao(int id)
    {
        return scalar("select situacao || nvl2(sequencial_titulo_convertido, '+titulo', '') from korva_fis.cte_fatura "
                      "where id_cte_fatura = :id",
                      {id})
            .toString();
    }
    // Ordered by id, so the result compares directly with a literal list. Rows are not made
    // distinct: a CT-e added twice would appear twice and fail the comparison.
    QList<int> itens(int id)
    {
        QList<int> l;
        for (const auto &r : c->exec("select id_cte from korva_fis.cte_fatura_item where id_cte_fatura = :id order by 1",
                                     {id})
                 .rows)
            l << r[0].toInt();
        return l;
    }
    // The list on every invoice of company 1, the detail opened on `id` and handed to `script`.
    void noDetalhe(int id, const std::function<void(TF_FaturaCTeDetalhe *)> &script, test::ModalDriver &modal)
    {
        // The three state boxes are ticked before the search, because the tests open invoices that
        // are open, closed and cancelled and locate() has to find the row in the result.
        TF_Fatura_CTe lista;
        lista.show();
        lista.cbAbertas->setChecked(true);
        lista.cbFechadas->setChecked(true);
        lista.cbcanceladas->setChecked(true);
        lista.B_Localiza->click();
        // A failing QVERIFY returns from this helper and not from the test that called it, so the
        // checks the test makes after noDetalhe still run.
        QVERIFY(lista.MainTable->locate("ID_CTE_FATURA", id));
        // Queued before B_Altera is clicked, because the detail opens during that click and the
        // script has to be waiting for it.
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            script(static_cast<TF_FaturaCTeDetalhe *>(w));
            // Runs after the script even when one of its checks failed: the failed check returns
            // from the inner lambda alone, so the detail still gets closed. Whatever closing asks
            // or saves therefore happens here, after the script's last line.
            test::rejectWindow(w);
        });
        lista.B_Altera->click();
        // Also counts the scripts a test queued from inside its own, such as the CT-e selection or
        // the preview. An expected window that did not open fails here.
        QCOMPARE(modal.pendingScripts(), 0);
    }

    // The selection's script: tick the CT-e and save (then close the form, when the save left it open).
    static void marcaESalva(test::ModalDriver &modal, int idCte)
    {
        // The id is captured by value because the lambda runs later, when the caller clicks
        // B_AdicionaCte and this function has long returned. Call this before that click.
        modal.expect("F_FaturaCTeDetalheCTe", [idCte](QWidget *w) {
            auto *s = static_cast<TF_FaturaCTeDetalheCTe *>(w);
            QVERIFY(s->qrySelecionaCte->locate("ID_CTE", idCte));
            // recNo() counts from 1 and the grid model's rows from 0, so the first record is row
            // 0. Column 0 holds the tick.
            s->cxgSelecionaCTe->dataModel()->setChecked(s->qrySelecionaCte->recNo() - 1, 0, true);
            s->B_Grava->click();
            if (w->isVisible())
                test::rejectWindow(w);
        });
    }

private slots:
    // Qt Test calls this before each test function and, in data-driven ones, before each data row,
    // so every row starts with a newly built fixture, an empty error list and the invariant checks
    // switched on.
    void init()
    {
        fixture = std::make_unique<test::ModuleDatabase>();
        c = fixture->connection;
        c->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;", {1});
        errors.clear();
        invariantBrokenOnPurpose = false;
        // The handler writes into this object, and cleanup() reads what it gathered.
        ui::setExceptionHandler([this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    }
    // Runs after each row and holds the checks common to all the tests: no transaction left open
    // on the connection, no exception reported, no invoice invariant broken.
    void cleanup()
    {
        QVERIFY(!c->inTransaction());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // Each invariant is a query whose result must be 0. The flag stands first in the
        // condition, so the query is not even run when a test broke the data deliberately.
        for (const auto &[rule, sql] : test::invoiceInvariants())
            QVERIFY2(invariantBrokenOnPurpose || scalar(sql).toInt() == 0, qPrintable(rule));
        // Dropped last, since the checks above still query through its connection.
        fixture.reset();
    }

    // "Valor Líquido" is what the title says (and for an open invoice what closing will put in it); the grid's
    // footer counts and sums each CT-e once, whatever its trip orders.
    void theDetailStatesOneAmount_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("open invoice 1") << 1;
        QTest::newRow("closed invoice 5") << 5;
        QTest::newRow("closed invoice 6, a CT-e with two trip orders") << 6;
    }
    void theDetailStatesOneAmount()
    {
        QFETCH(int, id);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // A default-constructed QLocale is a copy of the current default, kept so that the last
        // line of the test can restore it. The default is process-wide and would otherwise carry
        // over into the following tests.
        const QLocale antes;
        QLocale::setDefault(br);
        const bool desconta = scalar("select desconta_quebra_peso from korva_fis.cte_fatura where id_cte_fatura = :id", {id})
                                  .toInt() == 1;
        // Two different sums: valor adds the full service totals and is compared with the grid
        // footer, devido adds what is to be received and is compared with the net value label.
        double valor = 0, devido = 0;
        // The distinct makes a CT-e that sits on two item rows count once, which is the case
        // invoice 6 brings. Cancelled CT-es are left out, and nvl keeps those whose state is null,
        // because a plain comparison with null would drop them.
        for (const auto &r : c->exec("select distinct c.id_cte, c.valor_prestacao_servico_total, c.valor_prestacao_serv_receber, "
                                     "nvl(c.valor_quebra_peso, 0) from korva_fis.cte_fatura_item i join korva_fis.cte c "
                                     "on c.id_cte = i.id_cte where i.id_cte_fatura = :id and nvl(c.situacao, 'X') <> 'C'",
                                     {id})
                                 .rows) {
            valor += r[1].toDouble();
            // The weight loss is deducted only when the invoice's flag is 1, and by its absolute
            // value, so the stored sign does not matter: 100 to receive with a loss of 5 or of -5
            // gives 95 with the flag set and 100 without it.
            devido += r[2].toDouble() - (desconta ? std::fabs(r[3].toDouble()) : 0.0);
        }
        const int ctes = int(c->exec("select count(distinct i.id_cte) from korva_fis.cte_fatura_item i join korva_fis.cte c "
                                     "on c.id_cte = i.id_cte where i.id_cte_fatura = :id and nvl(c.situacao, 'X') <> 'C'",
                                     {id})
                                 .rows[0][0]
                                 .toDouble());
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            id,
            [&](TF_FaturaCTeDetalhe *d) {
                // Compared as formatted text, which is why the Brazilian locale was made the
                // default before the window opened: 1234.5 must read "1.234,50".
                QCOMPARE(d->L_ValorLiquido->text(), br.toString(devido, 'f', 2));
                const ui::DataSetModel *m = d->grdCte->dataModel();
                // Column 0's footer holds the number of CT-es and column 8's the sum of their
                // service totals.
                QCOMPARE(m->summaryText(0), QString::number(ctes));
                QCOMPARE(m->summaryText(8), br.toString(valor, 'f', 2));
            },
            modal);
        QLocale::setDefault(antes);
    }

    void closeAndReopenBothAnswers()
    {
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            1,
            [&](TF_FaturaCTeDetalhe *d) {
                QCOMPARE(d->B_Reabrir->text(), QStringLiteral("&Fechar"));
                QVERIFY(!d->pnlTituloConvertido->isVisible());
                // Queues a single No, used up by the next question. Questions asked after it fall
                // back to the recorder's default, Yes.
                messages.answer(MsgAnswer::No);
                d->B_Reabrir->click();
                QCOMPARE(situacao(1), QStringLiteral("A"));
                // Emptied so that the exact list below holds the messages of the second click
                // alone.
                messages.clear();
                d->B_Reabrir->click();  // Yes by default
                // The whole list is compared, so an additional question or a second success
                // message would fail too.
                QCOMPARE(messages.texts(),
                         (QStringList{"Deseja realmente Fechar a Fatura?", "Operação Realizada com sucesso!"}));
                // Closing also produced the title, hence the suffix. The caption, the disabled
                // panels and the title panel checked next show that the same window followed the
                // change without being opened again.
                QCOMPARE(situacao(1), QStringLiteral("F+titulo"));
                QCOMPARE(d->B_Reabrir->text(), QStringLiteral("&Reabrir"));
                QVERIFY(!d->pnlFatura->isEnabled());
                QVERIFY(!d->pnlCteCad->isEnabled());
                QVERIFY(d->pnlTituloConvertido->isVisible());
                // Compared as numbers, so the way the label or the database writes the key makes
                // no difference.
                QCOMPARE(d->L_ChaveTitulo->text().toDouble(),
                         scalar("select sequencial_titulo_convertido from korva_fis.cte_fatura where id_cte_fatura = 1")
                             .toDouble());
                messages.clear();
                d->B_Reabrir->click();
                // value(0) gives an empty string when nothing was recorded, so a missing question
                // fails the comparison instead of reading past the end of the list.
                QCOMPARE(messages.texts().value(0), QStringLiteral("Deseja realmente Reabrir a Fatura?"));
                // No suffix: reopening also cleared the invoice's link to the title.
                QCOMPARE(situacao(1), QStringLiteral("A"));
                QVERIFY(d->pnlFatura->isEnabled());
                QVERIFY(!d->pnlTituloConvertido->isVisible());
            },
            modal);
    }

    void fullCancellationBothAnswers_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("state");
        // Both expected states lack "+titulo": whichever way the second question is answered, the
        // invoice ends without a converted title.
        QTest::newRow("yes: cancelled, read-only") << true << "C";
        QTest::newRow("no: reopened") << false << "A";
    }
    void fullCancellationBothAnswers()
    {
        QFETCH(bool, yes);
        QFETCH(QString, state);
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            9,
            [&](TF_FaturaCTeDetalhe *d) {
                // Two questions are expected in this order: the confirmation of the reopen, always
                // answered Yes here, then the offer to cancel the invoice completely, which the
                // row answers. A No to the second does not stop the command, it just reopens.
                messages.answer(MsgAnswer::Yes).answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
                d->B_Reabrir->click();
                QCOMPARE(messages.texts().value(1), fatura::PerguntaCancelamento());
                QCOMPARE(situacao(9), state);
                // One flag drives the three checks: a cancelled invoice has its button, its save
                // and its panel disabled, a reopened one has them enabled.
                QCOMPARE(d->B_Reabrir->isEnabled(), !yes);
                QCOMPARE(d->B_Grava->isEnabled(), !yes);
                QCOMPARE(d->pnlFatura->isEnabled(), !yes);
            },
            modal);
    }

    // A reopen refused because the title is at the bank without a write-off request (invoice 8) stops and rolls
    // back, and offers to ask for the write-off: "Sim" queues the cancellation instruction (and says so), "Não"
    // leaves everything as it was.
    void writeoffOfferBothAnswers_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: requested") << true;
        QTest::newRow("no: nothing") << false;
    }
    void writeoffOfferBothAnswers()
    {
        QFETCH(bool, yes);
        // Read before the window opens, so the requests counted later are tied to the title the
        // invoice had at the start.
        const QVariant titulo =
            scalar("select sequencial_titulo_convertido from korva_fis.cte_fatura where id_cte_fatura = 8");
        const QVariant cancelamento =
            scalar("select codigo_instrucao_cancelamento from korva_ven.parametros where codigo_empresa = 1");
        // Number of cancellation instructions stored for that title, queried again at each call.
        // It is 0 before the command, so a 1 afterwards can only come from the answer given in the
        // window.
        const auto pedidos = [&] {
            return scalar("select count(1) from korva_fin.instrucao_titulo where sequencial_titulo_receber = :t "
                          "and codigo_instrucao_cobranca = :c",
                          {titulo, cancelamento})
                .toInt();
        };
        QCOMPARE(pedidos(), 0);
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            8,
            [&](TF_FaturaCTeDetalhe *d) {
                messages.answer(MsgAnswer::Yes).answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
                d->B_Reabrir->click();
                // Both queued answers were used, so both questions were really asked.
                QCOMPARE(messages.pendingAnswers(), 0);
                const test::RecordedMessage &pergunta = messages.messages().value(1);
                QCOMPARE(pergunta.buttons, ui::MsgButtons::YesNo);
                QVERIFY2(pergunta.text.startsWith("ATENÇÃO. O Titulo foi gerado boleto e enviado a banco.") &&
                             pergunta.text.contains(QStringLiteral("Deseja pedir agora ao banco a baixa do título?")),
                         qPrintable(pergunta.text));
                // The confirmation and the offer make 2 messages; a Yes to the offer adds the
                // information that the request was made, which makes 3.
                QCOMPARE(messages.count(), yes ? 3 : 2);
                if (yes)
                    QCOMPARE(messages.last().kind, ui::MsgKind::Information);
                QCOMPARE(pedidos(), yes ? 1 : 0);
                // The same for both answers: asking for the write-off does not reopen the invoice,
                // which stays closed with its title.
                QCOMPARE(situacao(8), QStringLiteral("F+titulo"));
            },
            modal);
    }

    // After a command that changed the invoice in the database the window shows what is stored and closing asks
    // nothing; a cancelled invoice takes no edit and no path saves it (the remark typed, Esc answered "Sim").
    void closingAfterStateCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("reopened") << 5 << "reopen"
                                  << "A"
                                  << "Aberta";
        // The command is named after the button, not its effect: the same B_Reabrir closes an
        // invoice that is open, so invoice 1 goes from "A" to "F+titulo".
        QTest::newRow("closed") << 1 << "reopen"
                                << "F+titulo"
                                << "Fechada";
        QTest::newRow("cancelled in the window") << 9 << "reopen"
                                                 << "C"
                                                 << "Cancelada";
        // No button is clicked in this row: invoice 10 is already cancelled when the window opens,
        // so the lock has to come from loading it and not from a command.
        QTest::newRow("cancelled before, remark typed") << 10 << "type"
                                                        << "C"
                                                        << "Cancelada";
    }
    void closingAfterStateCommands()
    {
        QFETCH(int, id);
        QFETCH(QString, command);
        QFETCH(QString, state);
        QFETCH(QString, shown);
        // The stored remark before anything happens. The last line of the test compares it again,
        // so text typed into a cancelled invoice would be noticed if closing the window saved it.
        const QVariant observacao =
            scalar("select observacao from korva_fis.cte_fatura where id_cte_fatura = :id", {id});
        test::MessageRecorder messages; // every question answered "Sim"
        test::ModalDriver modal;
        noDetalhe(
            id,
            [&](TF_FaturaCTeDetalhe *d) {
                if (command == "reopen")
                    d->B_Reabrir->click();
                // Chosen by the expected state and not by the command, so the remark is typed into
                // invoice 9, cancelled a moment ago in this window, as well as into invoice 10.
                if (state == "C") {
                    d->pgcDocumentos->setCurrentIndex(1);
                    d->mmoObservacao->setFocus();
                    QTest::keyClicks(d->mmoObservacao, "texto novo");
                    QVERIFY(d->mmoObservacao->isReadOnly());
                    QVERIFY(!d->B_Grava->isEnabled());
                    QVERIFY(!d->L_Cancelamento->isHidden());
                    QVERIFY(!d->L_Cancelamento->text().isEmpty());
                } else {
                    QVERIFY(d->B_Grava->isEnabled());
                    QVERIFY(d->L_Cancelamento->isHidden());
                }
                QCOMPARE(d->L_Situacao->text(), shown);
                // The last step of the script on purpose: noDetalhe closes the window right after
                // it, so whatever the recorder holds after the call was raised by closing.
                messages.clear();
            },
            modal);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(situacao(id), state);
        QCOMPARE(scalar("select observacao from korva_fis.cte_fatura where id_cte_fatura = :id", {id}), observacao);
    }

    void addThroughTheSelectionOnce()
    {
        // CT-e 304 belongs to invoice 1 in the fixture. It is taken out first so that the
        // selection window has it to offer, and the test then puts it back.
        fatura::RemoveCtes(1, {304});
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            1,
            [&](TF_FaturaCTeDetalhe *d) {
                marcaESalva(modal, 304);
                d->B_AdicionaCte->click();
                QCOMPARE(messages.texts(), QStringList{"Operação Realizada com sucesso!"});
                // Two rows were left after the removal, so 3 shows the grid was refreshed. The
                // Browse state shows that the dataset was not left in the middle of an insert or
                // an edit, which closing the window would have to deal with.
                QCOMPARE(d->qryCte->recordCount(), 3);
                QCOMPARE(d->qryCte->state(), db::DataSetState::Browse);
            },
            modal);
        QCOMPARE(itens(1), (QList<int>{92, 300, 304}));
    }

    // Another clerk changes the invoice while this window shows it: each command reads the invoice again under
    // its lock and refuses, instead of undoing the other's change or reporting a success it did not make.
    void anotherSessionChangedTheInvoice_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("other");    // what the other clerk does to the invoice: "F" close, "A" reopen
        QTest::addColumn<QString>("command");  // what this window does then
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("state");
        // An empty list stands for "the same items as before the window opened"; the comparison at
        // the end of the test falls back to the list read beforehand.
        QTest::addColumn<QList<int>>("items");
        const QString fechada = "OPERAÇÃO NÃO PERMITIDA! A Fatura já foi Fechada. Por favor verifique.";
        QTest::newRow("close one closed meanwhile") << 1 << "F" << "close" << "A Fatura 000001/24 já está Fechada."
                                                    << "F+titulo" << QList<int>{92, 300, 304};
        QTest::newRow("reopen one reopened meanwhile") << 5 << "A" << "reopen" << "A Fatura 000005/24 já está Aberta."
                                                       << "A" << QList<int>();
        QTest::newRow("remove from one closed meanwhile") << 1 << "F" << "remove" << fechada << "F+titulo"
                                                          << QList<int>{92, 300, 304};
        // 304 is removed before the window opens so that it can be added, which is why the
        // expected items are 92 and 300 and not the fixture's three.
        QTest::newRow("add to one closed meanwhile") << 1 << "F" << "add" << fechada << "F+titulo"
                                                     << QList<int>{92, 300};
    }
    void anotherSessionChangedTheInvoice()
    {
        QFETCH(int, id);
        QFETCH(QString, other);
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(QString, state);
        QFETCH(QList<int>, items);
        if (command == "add")
            fatura::RemoveCtes(1, {304});
        // Read after the removal above, so in the "add" row it already lacks 304.
        const QList<int> before = itens(id);
        const int titles = scalar("select count(*) from korva_fin.titulo_receber").toInt();
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            id,
            [&](TF_FaturaCTeDetalhe *d) {
                // Called directly, behind the open window's back, so the window goes on showing
                // the earlier state. The callback answers No to a question the operation may ask.
                fatura::FecharReabrir(id, other, [](const QString &) { return false; });
                // Counted after the other clerk's change, which may itself create or remove a
                // title. The refused command is measured against this number and must leave it as
                // it is.
                const int afterOther = scalar("select count(*) from korva_fin.titulo_receber").toInt();
                messages.clear();
                // Both go through the same button. What it attempts follows from the state the
                // window still shows, which is no longer the one in the database.
                if (command == "close" || command == "reopen") {
                    d->B_Reabrir->click();
                } else if (command == "remove") {
                    QVERIFY(d->qryCte->locate("ID_CTE", 300));
                    d->B_ExcluiCte->click();
                } else {
                    marcaESalva(modal, 304);
                    d->B_AdicionaCte->click();
                }
                // The last message and not the sole one: the command first asks its confirmation,
                // answered Yes by default, and the refusal comes after it.
                QCOMPARE(messages.texts().last(), message);
                QVERIFY(!messages.texts().contains("Operação Realizada com sucesso!"));
                QCOMPARE(scalar("select count(*) from korva_fin.titulo_receber").toInt(), afterOther);
            },
            modal);
        QCOMPARE(situacao(id), state);
        QCOMPARE(itens(id), items.isEmpty() ? before : items);
        if (state == "A")
            QVERIFY(scalar("select count(*) from korva_fin.titulo_receber").toInt() <= titles);
    }

    void refusedPackageCallLeavesNoItems()
    {
        fatura::RemoveCtes(1, {304});
        // Puts the due date one day before the issue date straight into the table, past the
        // window's own check, so that it is the package call made while adding the CT-e that
        // refuses.
        c->exec("update korva_fis.cte_fatura set data_vencimento = data_emissao - 1 where id_cte_fatura = 1");
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            1,
            [&](TF_FaturaCTeDetalhe *d) {
                marcaESalva(modal, 304);
                d->B_AdicionaCte->click();
                QVERIFY2(messages.texts().value(0).startsWith("ORA-20003"), qPrintable(messages.texts().join('|')));
                // The grid must be back to the two stored CT-es, not showing a third that was
                // rolled back. The list read after the window closes checks the same in the
                // database.
                QCOMPARE(d->qryCte->recordCount(), 2);
            },
            modal);
        QCOMPARE(itens(1), (QList<int>{92, 300}));
    }

    void removeBothAnswers()
    {
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            1,
            [&](TF_FaturaCTeDetalhe *d) {
                // B_ExcluiCte acts on the current record, so the dataset is placed on CT-e 300
                // first.
                QVERIFY(d->qryCte->locate("ID_CTE", 300));
                messages.answer(MsgAnswer::No);
                d->B_ExcluiCte->click();
                QCOMPARE(messages.texts(), QStringList{"Deseja excluir o CT-e dessa Fatura?"});
                QCOMPARE(d->qryCte->recordCount(), 3);
                // Checks that the row survived the No and places the cursor on it again for the
                // second click, which is answered Yes by default.
                QVERIFY(d->qryCte->locate("ID_CTE", 300));
                d->B_ExcluiCte->click();
                QCOMPARE(d->qryCte->recordCount(), 2);
            },
            modal);
        QCOMPARE(itens(1), (QList<int>{92, 304}));
    }

    void dueDateBeforeIssueRefused()
    {
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            1,
            [&](TF_FaturaCTeDetalhe *d) {
                // The date is changed in the window's own dataset instead of being typed, one day
                // before the issue date: issued on the 10th, due on the 9th.
                db::Query *fatura = d->MainTable;
                fatura->fieldByName("DATA_VENCIMENTO")
                    .setValue(fatura->fieldByName("DATA_EMISSAO").asDateTime().addDays(-1));
                d->B_Grava->click();
                QCOMPARE(messages.texts(), QStringList{"Atenção! A Data de Vencimento não pode ser anterior à Data de "
                                                       "Emissão. Por favor, verifique!"});
                QVERIFY(d->isVisible());
            },
            modal);
        // Counted after the window was closed and over the whole table, so a save made on closing
        // would show up here as well.
        QCOMPARE(scalar("select count(*) from korva_fis.cte_fatura where data_vencimento < data_emissao").toInt(), 0);
    }

    // Past the refusals and the homologation: the title staged under key 10; a stored slip is shown, else the
    // title's slip is issued (nosso número, stored slip, digitable line) and shown, merged, to the viewing user.
    void slipStagesTheTitle_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("none stored") << false;
        QTest::newRow("one stored") << true;
    }
    void slipStagesTheTitle()
    {
        QFETCH(bool, stored);
        QTemporaryDir tmp;
        test::RecordingProgram opener;
        // The environment points the temporary folder at one this test owns, which QTemporaryDir
        // deletes at the end, and the opening program at a recorder that notes its arguments
        // instead of showing the file.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(opener.path()));
        const int titulo = scalar("select sequencial_titulo_convertido from korva_fis.cte_fatura where id_cte_fatura = 5").toInt();
        // The content is just the four characters "%PDF". That is enough here, because the file is
        // handed to the recorder and not read as a document.
        if (stored)
            c->exec("insert into korva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
                    "nome_arquivo, boleto_impresso, data_criacao) values (99001, :t, 'b.pdf', '%PDF', sysdate)",
                    {titulo});
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(5, [&](TF_FaturaCTeDetalhe *d) { d->btnBoleto->click(); }, modal);
        QCOMPARE(messages.texts(), QStringList());
        // The opener is a separate process, so its record may arrive after the click has returned;
        // the check is repeated until it does or the time runs out.
        QTRY_COMPARE(opener.invocations().size(), 1);
        // in the process's own folder inside the temporary one
        const QString aberto = opener.invocations().front().value(0);
        // The file name tells which path was taken: a stored slip keeps its stored name, an issued
        // one arrives as the merged file.
        QCOMPARE(QFileInfo(aberto).fileName(), QString(stored ? "b.pdf" : "Merge.pdf"));
        QVERIFY2(aberto.startsWith(tmp.path() + "/korva-"), qPrintable(aberto));
        // One row in both cases: the issued slip gets stored, and showing a stored one does not
        // store it again.
        QCOMPARE(scalar("select count(*) from korva_fin.titulo_receber_boleto where sequencial_titulo_receber = :t",
                        {titulo}).toInt(), 1);
        if (!stored) {
            const QString linha = scalar("select linha_digitavel_boleto from korva_fin.titulo_receber where "
                                         "sequencial_titulo_receber = :t", {titulo}).toString();
            // Checks the shape and not the digits: groups of 5.5, 5.6 and 5.6, one single digit
            // and a last block of 14, as in "12345.67890 12345.678901 12345.678901 1
            // 12345678901234", 47 digits in all.
            QVERIFY2(QRegularExpression("^\\d{5}\\.\\d{5} \\d{5}\\.\\d{6} \\d{5}\\.\\d{6} \\d \\d{14}$").match(linha).hasMatch(),
                     qPrintable(linha));
        }
        // Row count and highest number in one text: "1:" followed by the title's key means that
        // exactly this title is staged under key 10 and nothing else.
        QCOMPARE(scalar("select count(*) || ':' || max(numero) from korva.clausula_in where chave = 10").toString(),
                 QString("1:%1").arg(titulo));
        // Both variables belong to the whole process and would redirect the slips of the following
        // tests.
        qunsetenv("KORVA_OPEN_PROGRAM");
        qunsetenv("TMPDIR");
    }

    // Without a PDF viewer the slip shows in the program's own preview (a file it cannot read: a message that
    // says so); a double click on Boleto opens one viewer.
    void slipWithoutViewer_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("issued slip in the own preview") << true;
        QTest::newRow("unreadable stored slip: a message") << false;
    }
    void slipWithoutViewer()
    {
        QFETCH(bool, readable);
        QTemporaryDir tmp;
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // A path that does not exist, so starting a viewer fails and the program has to fall back
        // on its own preview.
        qputenv("KORVA_OPEN_PROGRAM", "/nonexistent/xdg-open");
        const int titulo = scalar("select sequencial_titulo_convertido from korva_fis.cte_fatura where id_cte_fatura = 5").toInt();
        // only slips the run wrote itself, or the one this case stores
        c->exec("delete from korva_fin.titulo_receber_boleto where id_titulo_receber_boleto >= 99001");
        if (!readable)
            c->exec("insert into korva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
                    "nome_arquivo, boleto_impresso, data_criacao) values (99002, :t, 'b.pdf', '%PDF', sysdate)",
                    {titulo});
        test::MessageRecorder messages;
        test::ModalDriver modal;
        int paginas = 0;
        noDetalhe(
            5,
            [&](TF_FaturaCTeDetalhe *d) {
                // Expected in the readable case alone. Queued for the other one it would stay
                // pending and fail noDetalhe, since no preview is meant to open there.
                if (readable)
                    modal.expect("F_Preview", [&](QWidget *w) {
                        auto *preview = static_cast<TF_Preview *>(w);
                        // Waits until the viewer reports pages, as they need not be there the
                        // moment the window opens.
                        QTRY_VERIFY(preview->Viewer1->pageCount() > 0);
                        // Copied out because the preview is gone once its script ends. It stays 0
                        // if the script stopped before this point, which the check after the
                        // window closes would catch.
                        paginas = preview->Viewer1->pageCount();
                        QVERIFY(!test::saveScreenshot(w, "TF_Preview_boleto").isEmpty());
                        preview->B_Sair->click();
                    });
                d->btnBoleto->click();
            },
            modal);
        if (readable) {
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(paginas >= 1);
        } else {
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.texts().front().startsWith("Não foi possível mostrar o boleto"),
                     qPrintable(messages.texts().front()));
        }
        c->exec("delete from korva_fin.titulo_receber_boleto where id_titulo_receber_boleto = 99002");
        qunsetenv("KORVA_OPEN_PROGRAM");
        qunsetenv("TMPDIR");
    }

    void slipDoubleClickOpensOneViewer()
    {
        QTemporaryDir tmp;
        test::RecordingProgram opener;
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(opener.path()));
        const int titulo = scalar("select sequencial_titulo_convertido from korva_fis.cte_fatura where id_cte_fatura = 5").toInt();
        // With a slip already stored a click has just to show it, so the number of opener calls
        // depends on the clicks and not on issuing.
        c->exec("insert into korva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
                "nome_arquivo, boleto_impresso, data_criacao) values (99003, :t, 'b.pdf', '%PDF', sysdate)",
                {titulo});
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            5,
            [&](TF_FaturaCTeDetalhe *d) {
                // the two clicks of a double click: the second comes while, or just after, the first shows the slip
                d->btnBoleto->click();
                d->btnBoleto->click();
                // A fixed wait and not a retrying check: the latter would pass as soon as the
                // first viewer was recorded, before a wrongly started second one had time to
                // appear.
                QTest::qWait(300);
                QCOMPARE(opener.invocations().size(), 1);
                // Lets a full double-click interval go by, so the next click no longer belongs to
                // the earlier pair and must open the slip again.
                QTest::qWait(QApplication::doubleClickInterval());
                d->btnBoleto->click();  // a later click shows it again
                QTRY_COMPARE(opener.invocations().size(), 2);
            },
            modal);
        QCOMPARE(messages.texts(), QStringList());
        c->exec("delete from korva_fin.titulo_receber_boleto where id_titulo_receber_boleto = 99003");
        qunsetenv("KORVA_OPEN_PROGRAM");
        qunsetenv("TMPDIR");
    }

    void slipRefusalsInOrder_data()
    {
        QTest::addColumn<int>("invoice");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::newRow("open") << 1 << ""
                              << "ATENÇÃO: A Fatura está com situação Aberta. É necessário Fechar a Fatura para "
                                 "posteriormente gerar o Boleto.";
        // A closed invoice without its title is a state the invariants forbid, so this is the row
        // for which the test switches them off.
        QTest::newRow("no title") << 5 << "update korva_fis.cte_fatura set sequencial_titulo_convertido = null where id_cte_fatura = 5"
                                  << "ATENÇÃO: A Fatura não possui um Titulo Convertido, portanto não é possível gerar o "
                                     "Boleto.";
        // Alters the collection kind that invoice 5 uses, not the invoice. The title is still
        // there, so the previous refusal does not apply and the check on the kind is reached.
        QTest::newRow("not a bank collection")
            << 5 << "update korva_fin.especie_cobranca set tipo = 'CA' where id_especie_cobranca = (select id_especie_cobranca from korva_fis.cte_fatura where id_cte_fatura = 5)"
            << "ATENÇÃO: O Titulo gerado não possui Espécie de Cobrança para Geração de Boleto ou que seja do tipo "
               "\"Cobrança Bancária\".";
    }
    void slipRefusalsInOrder()
    {
        QFETCH(int, invoice);
        QFETCH(QString, setup);
        QFETCH(QString, text);
        // Applied before the window opens, so the detail loads the altered data.
        if (!setup.isEmpty())
            c->exec(setup);
        // Recognised by the text of the statement, so rewording that update in the data rows also
        // means changing this condition.
        invariantBrokenOnPurpose = setup.contains("sequencial_titulo_convertido = null");
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(
            invoice, [&](TF_FaturaCTeDetalhe *d) { d->btnBoleto->click(); }, modal);
        // Exactly one message: the command stops at the first refusal and does not go on to the
        // next check.
        QCOMPARE(messages.texts(), QStringList{text});
        // Nothing is staged under key 10 after a refusal, the counterpart of slipStagesTheTitle,
        // where one row is expected.
        QCOMPARE(scalar("select count(*) from korva.clausula_in where chave = 10").toInt(), 0);
    }

    // A closed invoice: the customer's composer, its finance addresses ticked and the invoice's placeholders
    // filled in what gets queued. An open one is refused.
    void emailToTheCustomer()
    {
        test::MessageRecorder messages;
        test::ModalDriver modal;
        noDetalhe(1, [&](TF_FaturaCTeDetalhe *d) { d->btnEmail->click(); }, modal);
        QCOMPARE(messages.texts(), QStringList{"ATENÇÃO: Só é possível enviar por e-mail uma Fatura Fechada, com o "
                                               "Título Convertido."});
        messages.clear();
        // Read from the database as the reference for what follows: position 0 is the customer's
        // id, 1 the invoice number, 2 the customer's name.
        const QVariantList fatura = c->exec("select f.id_entidade_tomador, f.numero_fatura, e.nome from "
                                            "korva_fis.cte_fatura f join korva_ven.entidade e on e.id_entidade = "
                                            "f.id_entidade_tomador where f.id_cte_fatura = 5")
                                        .rows.front();
        QString enderecos;
        noDetalhe(
            5,
            [&](TF_FaturaCTeDetalhe *d) {
                modal.expect("F_Notify", [&](QWidget *w) {
                    auto *n = static_cast<TF_Notify *>(w);
                    QCOMPARE(n->qryDestinatarios->recordCount(), 1);
                    QCOMPARE(n->qryDestinatarios->fieldByName("RAZAO_SOCIAL").asString(), fatura[2].toString());
                    // Kept from the composer to be compared later with the recipient that was
                    // queued.
                    enderecos = n->qryDestinatarios->fieldByName("EMAIL").asString();
                    // One placeholder is in upper case and the other in lower case; the queued
                    // subject checked at the end must have both filled in.
                    n->edtAssunto->setText("Fatura <TITULO_NUMERO_NOTA> de <cliente_razao_social>");
                    messages.answer(MsgAnswer::Yes);
                    // Sent with a subject but no message text, which must be refused by a message
                    // naming the customer, with nothing put in the queue.
                    n->B_Enviar->click();
                });
                d->btnEmail->click();
            },
            modal);
        QCOMPARE(messages.last().text, QStringLiteral("É Necessário Informar uma Mensagem para a Entidade: ") +
                                           fatura[0].toString() + " - " + fatura[2].toString() + "!");
        QCOMPARE(scalar("select count(*) from korva.notificacao").toInt(), 0);
        QVERIFY(!enderecos.isEmpty());
        // A second pass through a newly opened composer, so subject and text are both entered
        // again, this time with a message.
        noDetalhe(
            5,
            [&](TF_FaturaCTeDetalhe *d) {
                modal.expect("F_Notify", [&](QWidget *w) {
                    auto *n = static_cast<TF_Notify *>(w);
                    n->edtAssunto->setText("Fatura <TITULO_NUMERO_NOTA> de <cliente_razao_social>");
                    n->mmMensagem->setPlainText("Vencimento <TITULO_DATA_VENCIMENTO>.");
                    messages.answer(MsgAnswer::Yes);
                    n->B_Enviar->click();
                });
                d->btnEmail->click();
            },
            modal);
        QCOMPARE(messages.last().text, QStringLiteral("Notificações Geradas com Sucesso!"));
        const QVariantList fila =
            c->exec("select destinatario, assunto, mensagem, chave from korva.notificacao").rows.front();
        QCOMPARE(fila[0].toString(), enderecos);
        QCOMPARE(fila[1].toString(), "Fatura " + fatura[1].toString() + " de " + fatura[2].toString());
        // The due date must have replaced its placeholder as day, month and four-digit year, for
        // example "Vencimento 05/03/2024."; the pattern checks the format and not the date itself.
        QVERIFY2(QRegularExpression("^Vencimento \\d\\d/\\d\\d/\\d{4}\\.$").match(fila[2].toString()).hasMatch(),
                 qPrintable(fila[2].toString()));
        // The queued row's key is the customer's id, not the invoice's.
        QCOMPARE(fila[3].toString(), fatura[0].toString());
    }
};

// Supplies main() with the application object that the windows need. The moc file is included
// after it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstDetalheComandos)
#include "tst_U_FaturaCTeDetalheComandos.moc"
