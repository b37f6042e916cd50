// The invoice list and the invoice detail driven as a user would, on the demo database.
#include "module/invoicing/U_FaturaCTeDetalhe.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_Fatura_CTe.h"
#include "module/framework/C_Preview.h"
#include "platform/report/viewer.h"

#include "module/framework/C_FiltroGlobal2.h"
#include "module/framework/C_FiltroGlobal2Sql.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/U_RelatorioExportar.h"
#include "module/framework/NumEdit.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/platform/report/reportfiles.h"
#include "tests/support/screenshot.h"
#include "tests/support/xlsxsheet.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using ui::MsgKind;

// Drives the invoice list and the windows it opens through their own buttons and boxes, then
// checks the widgets, the list's dataset and the database. All cases share the connection made in
// initTestCase, so stored changes outlive a case: some are undone by local Restore objects, others
// are met by later cases, which makes the order matter. A click that opens a modal window returns
// only when that window closes, so a case queues its handler with ModalDriver first, and the
// handler must close the window. Messages are recorded instead of shown, and cleanup fails a case
// that leaves an unexpected message, an exception or an open transaction.
class TstFaturaCTe : public QObject
{
    Q_OBJECT
    db::Connection *c = nullptr;
    // Makes the connection available under a database name, which is how the windows' queries
    // reach it. It has to go before the connection is closed.
    std::unique_ptr<db::Database> database;
    // Texts of exceptions that reached the ui's handler. They do not stop the case at that point;
    // cleanup reports them.
    QStringList errors;
    // Stands for the whole case. A case that expects messages makes its own recorder on top, so
    // whatever still arrives here was not foreseen.
    std::unique_ptr<test::MessageRecorder> unexpected;

    // First column of the first row, or a null QVariant when there is none. The cases that search
    // for a suitable invoice test for that null before using the id.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const db::ResultSet r = c->exec(sql, values);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    // Counts the invoices of all companies, so comparing it before and after shows a stray
    // insertion whichever company it went to.
    int invoices() { return scalar("select count(*) from korva_fis.cte_fatura").toInt(); }

    // The caller owns the window, and it is destroyed at the end of the case. Locals declared
    // before it, such as the Restore objects, therefore run after the window is gone.
    std::unique_ptr<TF_Fatura_CTe> openList()
    {
        auto f = std::make_unique<TF_Fatura_CTe>();
        f->show();
        return f;
    }
    // Locate with the given states for the whole company.
    void locate(TF_Fatura_CTe &f, bool a, bool fe, bool ca)
    {
        // Only the three state boxes are set. A period or customer the case has already filled in
        // stays in force for the search.
        f.cbAbertas->setChecked(a);
        f.cbFechadas->setChecked(fe);
        f.cbcanceladas->setChecked(ca);
        f.B_Localiza->click();
    }
    // Fills the box and its label without moving the focus, so the search made on leaving the box
    // does not run. The name is taken as given, which lets a case pass one padded with blanks.
    void setCustomer(TF_Fatura_CTe &f, double code, const QString &name)
    {
        f.edtEmitente->setValue(code);
        f.lblEmitenteNome->setText(name);
    }
    // Leave handlers need the focus to move, which only happens in the active window.
    static void activate(QWidget *w)
    {
        // The wait is needed because activation is asynchronous, and without it the following
        // setFocus calls might run no leave handler. A failure here returns only from this helper.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // In the detail: collection type and account typed into their boxes and left.
    static void fillHeader(TF_FaturaCTeDetalhe *d, const QString &especie, const QString &conta)
    {
        // The order matters, as each box is checked when the focus moves on: collection type
        // first, then account, then the due date merely as a place to go.
        activate(d);
        d->edtEspCobranca->setFocus();
        d->edtEspCobranca->setText(especie);
        // setText does not count as typing, so the data link is told of the change; otherwise
        // leaving the box could pass the new code by.
        d->edtEspCobranca->dataLink()->setModified();
        d->Edit_Conta->setFocus(); // leaves the collection-type box
        d->Edit_Conta->setText(conta);
        d->edtDataVencimento->setFocus(); // leaves the account box
    }

private slots:
    void initTestCase()
    {
        c = test::openErpFixture();
        // Has to exist before the first window is made, since the windows' queries look the
        // database up by this name.
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->attach(c);
        // Sets the session's company to 1. That is why the expected counts below are restricted to
        // codigo_empresa = 1.
        c->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;", {1});
        // Collects exceptions instead of showing them. The handler keeps this object, and the list
        // it fills is emptied in init.
        ui::setExceptionHandler([this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    }
    void cleanupTestCase()
    {
        // The named database lets go of the connection before the fixture closes it.
        database.reset();
        test::closeErpFixture(c);
    }
    void init()
    {
        errors.clear();
        unexpected = std::make_unique<test::MessageRecorder>(); // no test may block on a message box
    }
    void cleanup()
    {
        // The texts are copied and the recorder removed before any check, because a failing
        // QVERIFY2 returns at once and would leave the recorder in place.
        const QStringList shown = unexpected->texts();
        unexpected.reset();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
        QVERIFY(!c->inTransaction());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    void startsEmptyAndLocatesByState()
    {
        auto f = openList();
        // The company box starts on the session's company without anyone choosing it.
        QCOMPARE(f->dblEmpresa->currentText(), QStringLiteral("( 01) Transportadora Serra Azul Ltda"));
        QCOMPARE(f->MainTable->recordCount(), 0); // no state parameter yet
        QVERIFY(f->cbAbertas->isChecked());
        locate(*f, true, false, false);
        // The expected number comes straight from the table, so a fault in the list's own
        // statement cannot confirm itself.
        QCOMPARE(
            f->MainTable->recordCount(),
            scalar("select count(*) from korva_fis.cte_fatura where situacao = 'A' and codigo_empresa = 1").toInt());
        // Without a row the loop below would pass having checked nothing.
        QVERIFY(f->MainTable->recordCount() > 0);
        for (f->MainTable->first(); !f->MainTable->eof(); f->MainTable->next())
            QCOMPARE(f->MainTable->fieldByName("DESC_SITUACAO").asString(), QStringLiteral("Aberta"));
        // The three states together must give every invoice of the company. One with a null or
        // unknown state would make the two counts differ.
        locate(*f, true, true, true);
        QCOMPARE(f->MainTable->recordCount(),
                 scalar("select count(*) from korva_fis.cte_fatura where codigo_empresa = 1").toInt());
    }

    // The focus column holds the object name of the widget that should have the focus afterwards.
    // With a missing end date it is still the start date that gets it.
    void locateRefusals_data()
    {
        QTest::addColumn<bool>("anyState");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // The dates are blank here as well, but the period is switched off for this row, so only
        // the missing state can be the cause.
        QTest::newRow("no state") << false << ""
                                  << "" << int(MsgKind::Information) << "Selecione pelo menos uma situação!"
                                  << "cbAbertas";
        QTest::newRow("no start") << true << ""
                                  << "10/06/2024" << int(MsgKind::Error) << "Período inicial e/ou final inválido !"
                                  << "edtDataInicial";
        QTest::newRow("no end") << true << "01/06/2024"
                                << "" << int(MsgKind::Error) << "Período inicial e/ou final inválido !"
                                << "edtDataInicial";
        // 31 February has the right form and is no date. It must be refused as invalid and not
        // moved to a day in March.
        QTest::newRow("no such day") << true << "31/02/2026"
                                     << "10/03/2026" << int(MsgKind::Error) << "Período inicial e/ou final inválido !"
                                     << "edtDataInicial";
        QTest::newRow("inverted") << true << "10/06/2024"
                                  << "01/06/2024" << int(MsgKind::Error)
                                  << "Período inicial não pode ser maior que o final !"
                                  << "edtDataInicial";
    }
    void locateRefusals()
    {
        QFETCH(bool, anyState);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        auto f = openList();
        // A full search first, so there are rows whose number would change if the refused search
        // ran after all.
        locate(*f, true, true, true);
        const int before = f->MainTable->recordCount();
        f->ckbPeriodo->setChecked(anyState); // the period filter only for the period rows
        // setChecked does not emit clicked, so the handler that enables the date boxes is called
        // by hand.
        f->ckbPeriodoClick();
        f->edtDataInicial->setText(from);  // as typed
        f->edtDataFinal->setText(to);
        test::MessageRecorder messages;
        // Ticks the open state alone, or nothing in the "no state" row. The other two boxes,
        // ticked by the first search, are cleared.
        locate(*f, anyState, false, false);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(int(messages.last().kind), kind);
        QCOMPARE(messages.last().text, text);
        QCOMPARE(f->MainTable->recordCount(), before); // list not searched again
        QCOMPARE(f->focusWidget() ? f->focusWidget()->objectName() : QString(), focus);
    }

    void periodFilter()
    {
        auto f = openList();
        f->ckbPeriodo->setChecked(true);
        f->ckbPeriodoClick();
        QVERIFY(f->edtDataInicial->isEnabled());
        // The day of the company's newest invoice, so the search is sure to find something
        // whatever dates the demo data has.
        const QDate d = QDate::fromString(scalar("select to_char(max(trunc(data_emissao)), 'dd/mm/yyyy') from "
                                                 "korva_fis.cte_fatura where codigo_empresa = 1")
                                              .toString(),
                                          "dd/MM/yyyy");
        QVERIFY(d.isValid());
        f->edtDataInicial->setDate(d);
        // Start and end on the same day: the range must include both ends, or nothing would be
        // found.
        f->edtDataFinal->setDate(d);
        locate(*f, true, true, true);
        QVERIFY(f->MainTable->recordCount() > 0);
        for (f->MainTable->first(); !f->MainTable->eof(); f->MainTable->next())
            QCOMPARE(f->MainTable->fieldByName("DATA_EMISSAO").asDateTime().date(), d);
        // Switching the period off has to blank the dates too, so that no old range waits behind
        // disabled boxes.
        f->ckbPeriodo->setChecked(false);
        f->ckbPeriodoClick();
        QVERIFY(!f->edtDataInicial->isEnabled());
        QVERIFY(f->edtDataInicial->isBlank());
    }

    // Customer 102 is the valid one throughout these cases. The third row uses it, so that only
    // the missing instruction is left to refuse.
    void newInvoiceRefusals_data()
    {
        QTest::addColumn<double>("customer");
        QTest::addColumn<bool>("dropInstruction");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("no customer") << 0.0 << false << int(MsgKind::Information) << "Atenção! Informe o Tomador!";
        QTest::newRow("inactive customer")
            << 110.0 << false << int(MsgKind::Error)
            << "Atenção! Esse Tomador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
        QTest::newRow("no instruction")
            << 102.0 << true << int(MsgKind::Error)
            << "Instrução de fatura não parametrizada em:\rParametros de Vendas aba Frete aba CTE!";
    }
    void newInvoiceRefusals()
    {
        QFETCH(double, customer);
        QFETCH(bool, dropInstruction);
        QFETCH(int, kind);
        QFETCH(QString, text);
        if (dropInstruction)
            c->exec("update korva_ven.parametros set codigo_instrucao_cobranca = null where codigo_empresa = 1");
        // Puts the instruction back even when a check fails and returns early. Later cases need
        // it: insertionDefaults expects instruction 1 on the new invoice.
        struct Restore
        {
            db::Connection *c;
            ~Restore()
            {
                c->exec("update korva_ven.parametros set codigo_instrucao_cobranca = 1 where codigo_empresa = 1");
            }
        } restore{c};
        auto f = openList();
        locate(*f, true, true, true);
        const int rows = f->MainTable->recordCount();
        const int stored = invoices();
        setCustomer(*f, customer, QString());
        test::MessageRecorder messages;
        // No handler is queued; the driver is here only to show that no window was opened.
        test::ModalDriver modal;
        f->B_Novo->click();
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(int(messages.last().kind), kind);
        QVERIFY(modal.windows().isEmpty()); // the detail never opened
        // A refusal must leave no half-made row: the dataset is browsing, has as many rows as
        // before, holds no pending update, and the table has gained nothing.
        QCOMPARE(f->MainTable->state(), db::DataSetState::Browse);
        QCOMPARE(f->MainTable->recordCount(), rows);
        QVERIFY(!f->MainTable->updatesPending());
        QCOMPARE(invoices(), stored);
    }

    // The number is the id padded to six digits, a slash and the two-digit year of the server's
    // date: 123 in 2026 gives 000123/26 and 77 in 2009 gives 000077/09. A longer id is not cut, so
    // 1234567 keeps its seven digits.
    void insertionDefaults_data()
    {
        QTest::addColumn<double>("id");
        QTest::addColumn<QDateTime>("server");
        QTest::addColumn<QString>("number");
        QTest::newRow("6 digits") << 123.0 << QDateTime(QDate(2026, 1, 5), QTime(23, 59)) << "000123/26";
        QTest::newRow("7 digits") << 1234567.0 << QDateTime(QDate(2026, 1, 5), QTime(8, 0)) << "1234567/26";
        QTest::newRow("year 2024") << 123.0 << QDateTime(QDate(2024, 12, 31), QTime(10, 0)) << "000123/24";
        QTest::newRow("year 2009") << 77.0 << QDateTime(QDate(2009, 3, 2), QTime(10, 0)) << "000077/09";
    }
    void insertionDefaults()
    {
        QFETCH(double, id);
        QFETCH(QDateTime, server);
        QFETCH(QString, number);
        // Gives the clock back to what it was pinned to before, on every way out of the case. The
        // old value is read as the object is built, ahead of the new pin.
        struct Restore
        {
            db::Connection *c;
            QDateTime pinned;
            ~Restore() { c->pinClock(pinned); }
        } restore{c, c->pinnedClock()};
        c->pinClock(server);
        // Makes room for the id about to be drawn. The items go before the invoice they refer to.
        c->exec("delete from korva_fis.cte_fatura_item where id_cte_fatura = :i", {id});
        c->exec("delete from korva_fis.cte_fatura where id_cte_fatura = :i", {id});
        // Makes the next invoice draw exactly the id of this row, on which the expected number
        // depends.
        test::setSequenceNext(*c, QStringLiteral("korva_fis.sq_cte_fatura"), qint64(id));
        auto f = openList();
        // The blanks around the name are deliberate: the new row must hold it trimmed.
        setCustomer(*f, 102, "  Nome do tomador  ");
        const QDateTime day(server.date(), QTime(0, 0));
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No); // leaving without saving
        test::ModalDriver modal;
        // Runs inside the click on B_Novo, while the new row is still being inserted. The dataset
        // is read here because nothing of it is left afterwards.
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            db::Query *t = f->MainTable;
            QCOMPARE(t->state(), db::DataSetState::Insert);
            QCOMPARE(t->fieldByName("ID_CTE_FATURA").asFloat(), id);
            QCOMPARE(t->fieldByName("NUMERO_FATURA").asString(), number);
            QCOMPARE(t->fieldByName("CODIGO_EMPRESA").asFloat(), 1.0);
            // The time is dropped: a server time of 23:59 on 5 January gives midnight of that same
            // day in all three dates.
            for (const char *field : {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_CRIACAO"})
                QCOMPARE(t->fieldByName(field).asDateTime(), day);
            QCOMPARE(t->fieldByName("SITUACAO").asString(), QStringLiteral("A"));
            // the new row's state is shown before any reload of the list
            ui::DataSetModel *m = f->cxgFaturaCTe->dataModel();
            // recNo counts from 1 and the model's rows from 0, hence the subtraction.
            QCOMPARE(m->text(t->recNo() - 1, m->columnOfField("DESC_SITUACAO")), QStringLiteral("Aberta"));
            QCOMPARE(t->fieldByName("ID_ENTIDADE_TOMADOR").asFloat(), 102.0);
            QCOMPARE(t->fieldByName("USUARIO_CRIACAO").asString(), QStringLiteral("KORVA"));
            QCOMPARE(t->fieldByName("TOMADOR").asString(), QStringLiteral("Nome do tomador"));
            QCOMPARE(t->fieldByName("CODIGO_INSTRUCAO").asFloat(), 1.0);
            QCOMPARE(t->fieldByName("DESCONTA_QUEBRA_PESO").asFloat(), 0.0);
            QCOMPARE(d->edtNumeroFatura->text(), number);
            // A dash is what the captions show while no account or collection type is chosen.
            QCOMPARE(d->L_ContaCorrente->text(), QStringLiteral("-"));
            QCOMPARE(d->txtEspCobranca->text(), QStringLiteral("-"));
            test::rejectWindow(w);
        });
        // Drawing an id and opening the detail stores nothing; with the answer No the table must
        // be as it was.
        const int stored = invoices();
        f->B_Novo->click();
        QCOMPARE(modal.windows(), QStringList{"F_FaturaCTeDetalhe"});
        QCOMPARE(f->MainTable->state(), db::DataSetState::Browse); // the unsaved insertion is dropped
        QCOMPARE(invoices(), stored);
    }

    void requiredFieldsInOrderThenSave()
    {
        auto f = openList();
        setCustomer(*f, 102, "Cliente");
        const int stored = invoices();
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        // Filled in by the handler, as the id is known only once the row exists, and used for the
        // query after the window has closed.
        double id = 0;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            id = f->MainTable->fieldByName("ID_CTE_FATURA").asFloat();
            // Nothing is filled in yet, but only the collection type is reported. The account's
            // message comes at the next attempt, which fixes the order of the checks.
            d->B_Grava->click();
            QCOMPARE(messages.texts(),
                     QStringList{"Atenção! É necessário informar a Espécie de Cobrança. Por favor, verifique!"});
            QVERIFY(w->isVisible());
            QCOMPARE(f->MainTable->state(), db::DataSetState::Insert);
            messages.clear();
            // Set in the dataset directly, so this step does not depend on the box's lookup and
            // the account is the next thing missing.
            f->MainTable->fieldByName("ID_ESPECIE_COBRANCA").setValue(1);
            d->B_Grava->click();
            QCOMPARE(messages.texts(),
                     QStringList{"Atenção! É necessário informar a Conta Corrente. Por favor, verifique!"});
            QCOMPARE(invoices(), stored);
            messages.clear();
            // The account is looked up when its box loses the focus, so the window must be active
            // and the focus must really move.
            activate(d);
            d->Edit_Conta->setFocus();
            d->Edit_Conta->setText("28415"); // the one account of company 1 with this number
            d->edtDataVencimento->setFocus();
            QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
            QVERIFY(d->L_BancoDescricao->text() != QStringLiteral("-"));
            // One click turns the flag from its default 0 to 1, which is read back below as
            // desconta_quebra_peso.
            d->cbxObrigaComplemento->click();
            d->mmoObservacao->setPlainText("Fatura de teste");
            d->B_Grava->click();
            QVERIFY(!w->isVisible());
        });
        f->B_Novo->click();
        // Two refused attempts and one good one: exactly one invoice more.
        QCOMPARE(invoices(), stored + 1);
        const db::ResultSet r =
            c->exec("select situacao, id_especie_cobranca, conta_bancaria, sequencial_conta_corrente, "
                    "desconta_quebra_peso, observacao from korva_fis.cte_fatura where id_cte_fatura = :i",
                    {id});
        QCOMPARE(r.rows.size(), size_t(1));
        QCOMPARE(r.rows[0][0].toString(), QStringLiteral("A"));
        QCOMPARE(r.rows[0][1].toInt(), 1);
        QCOMPARE(r.rows[0][2].toString(), QStringLiteral("28415"));
        // Nobody typed this key; it was filled from the account number when the box was left.
        QVERIFY(r.rows[0][3].toInt() > 0);
        QCOMPARE(r.rows[0][4].toInt(), 1);
        QCOMPARE(r.rows[0][5].toString(), QStringLiteral("Fatura de teste"));
    }

    void detailSaveNeverWritesState()
    {
        auto f = openList();
        locate(*f, true, true, false);
        // an open invoice with its account and collection type
        bool found = false;
        // Stops with the cursor on the invoice found, and B_Altera later opens that record. Both
        // header values must be there, or the save would be refused for a missing field.
        for (f->MainTable->first(); !f->MainTable->eof(); f->MainTable->next())
            if (f->MainTable->fieldByName("SITUACAO").asString() == "A" &&
                !f->MainTable->fieldByName("ID_ESPECIE_COBRANCA").isNull() &&
                !f->MainTable->fieldByName("SEQUENCIAL_CONTA_CORRENTE").isNull()) {
                found = true;
                break;
            }
        QVERIFY(found);
        const double id = f->MainTable->fieldByName("ID_CTE_FATURA").asFloat();
        c->exec("update korva_fis.cte_fatura set situacao = 'F' where id_cte_fatura = :i",
                {id}); // behind the list's back
        test::MessageRecorder messages;
        test::ModalDriver modal;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            QCOMPARE(f->MainTable->state(), db::DataSetState::Edit);
            // An existing invoice shows the names of its account and collection type on opening,
            // without any box being left.
            QVERIFY(d->L_ContaCorrente->text() != QStringLiteral("-"));
            QVERIFY(d->txtEspCobranca->text() != QStringLiteral("-"));
            d->mmoObservacao->setPlainText("alterada");
            d->B_Grava->click();
            QVERIFY(!w->isVisible());
        });
        f->B_Altera->click();
        QCOMPARE(scalar("select observacao from korva_fis.cte_fatura where id_cte_fatura = :i", {id}).toString(),
                 QStringLiteral("alterada"));
        // The list still held A when the detail was saved. A statement that wrote the state along
        // with the remark would have reopened the invoice.
        QCOMPARE(scalar("select situacao from korva_fis.cte_fatura where id_cte_fatura = :i", {id}).toString(),
                 QStringLiteral("F"));
        QCOMPARE(f->MainTable->fieldByName("ID_CTE_FATURA").asFloat(), id); // the list reopened on the invoice
    }

    void invalidCollectionTypeAndAccount()
    {
        auto f = openList();
        setCustomer(*f, 102, "Cliente");
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            // fillHeader goes on to leave the account box as well, so only the first message is
            // compared here.
            fillHeader(d, "999", "");
            QCOMPARE(messages.texts().value(0), QStringLiteral("Espécie de Cobrança inválida ou não cadastrada."));
            QCOMPARE(d->txtEspCobranca->text(), QStringLiteral("-"));
            messages.clear();
            fillHeader(d, "1", "00000");
            QCOMPARE(messages.texts(), QStringList{"Conta Corrente Inválida ou não cadastrada!"});
            // An unknown number must not leave an account's key in the row, as the key is what the
            // invoice is stored with.
            QVERIFY(f->MainTable->fieldByName("SEQUENCIAL_CONTA_CORRENTE").isNull());
            // The refusal brings the focus back to the account box, although the user had moved on
            // to the due date.
            QCOMPARE(QApplication::focusWidget(), d->Edit_Conta);
            test::rejectWindow(w);
        });
        f->B_Novo->click();
        QCOMPARE(f->MainTable->state(), db::DataSetState::Browse);
    }

    // Each row picks an invoice with a condition on f, may change it with a statement on :i, and
    // names the refusal. The conditions and changes are chosen so that one reason alone remains.
    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("text");
        QTest::newRow("with documents")
            << "situacao = 'A' and exists (select 1 from korva_fis.cte_fatura_item i, korva_fis.cte t where "
               "i.id_cte_fatura = f.id_cte_fatura and t.id_cte = i.id_cte and nvl(t.situacao, 'X') <> 'C')"
            << ""
            << "Existem Documentos que compõe essa fatura.\rExclua os documentos antes de excluir a Fatura!";
        // The items are deleted first so that the documents cannot be the reason. They are not put
        // back: this closed invoice stays empty for the later cases.
        QTest::newRow("closed") << "situacao = 'F'"
                                << "delete from korva_fis.cte_fatura_item where id_cte_fatura = :i"
                                << "A Fatura esta Fechada, por favor reabra para poder excluir.";
        // An open invoice without items is given some existing title, so neither the state nor the
        // documents can refuse it.
        QTest::newRow("converted title")
            << "situacao = 'A' and not exists (select 1 from korva_fis.cte_fatura_item i where i.id_cte_fatura = "
               "f.id_cte_fatura)"
            << "update korva_fis.cte_fatura set sequencial_titulo_convertido = (select min(sequencial_titulo_receber) "
               "from korva_fin.titulo_receber) where id_cte_fatura = :i"
            << "A Fatura existe titulo convertido, por favor reabra para poder excluir.";
    }
    void deleteRefusals()
    {
        QFETCH(QString, where);
        QFETCH(QString, prepare);
        QFETCH(QString, text);
        // The smallest id makes the choice the same on each run. The null check below fails the
        // row if the demo data has no such invoice.
        const QVariant id =
            scalar("select min(id_cte_fatura) from korva_fis.cte_fatura f where codigo_empresa = 1 and " + where);
        QVERIFY(!id.isNull());
        if (!prepare.isEmpty())
            c->exec(prepare, {id});
        // Takes the borrowed title off again. The condition on the state keeps it from clearing
        // the real title of the closed invoice used by the second row.
        struct Restore
        {
            db::Connection *c;
            QVariant id;
            ~Restore()
            {
                c->exec("update korva_fis.cte_fatura set sequencial_titulo_convertido = null where id_cte_fatura = :i "
                        "and situacao = 'A'",
                        {id});
            }
        } restore{c, id};
        auto f = openList();
        locate(*f, true, true, true);
        // The delete works on the list's current record, so the cursor has to stand on the chosen
        // invoice first.
        QVERIFY(f->MainTable->locate("ID_CTE_FATURA", id.toDouble()));
        test::MessageRecorder messages;
        f->B_Exclui->click();
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(int(messages.last().kind), int(MsgKind::Warning));
        QCOMPARE(scalar("select count(*) from korva_fis.cte_fatura where id_cte_fatura = :i", {id}).toInt(), 1);
    }

    void deleteEmptyOpenInvoice()
    {
        // Open, without title and without items: none of the three refusals above applies. The
        // invoice is really deleted, so the next case, which uses the same search, needs another
        // one.
        const QVariant id =
            scalar("select min(id_cte_fatura) from korva_fis.cte_fatura f where codigo_empresa = 1 and situacao = 'A' "
                   "and nvl(sequencial_titulo_convertido, 0) = 0 and not exists "
                   "(select 1 from korva_fis.cte_fatura_item i where i.id_cte_fatura = f.id_cte_fatura)");
        QVERIFY(!id.isNull());
        auto f = openList();
        locate(*f, true, true, true);
        QVERIFY(f->MainTable->locate("ID_CTE_FATURA", id.toDouble()));
        test::MessageRecorder messages;
        messages.answer(ui::MsgAnswer::Yes);
        f->B_Exclui->click();
        QCOMPARE(messages.count(), 1);
        // A single message, and it is the question: a successful delete reports nothing further.
        QCOMPARE(int(messages.last().kind), int(MsgKind::Confirmation));
        QCOMPARE(scalar("select count(*) from korva_fis.cte_fatura where id_cte_fatura = :i", {id}).toInt(), 0);
    }

    // Another clerk adds a CT-e to the empty invoice while the delete question is open: the delete is refused
    // and takes nothing with it.
    void deleteRefusedWhenAnotherClerkAddedCte()
    {
        const QVariant id =
            scalar("select min(id_cte_fatura) from korva_fis.cte_fatura f where codigo_empresa = 1 and situacao = 'A' "
                   "and nvl(sequencial_titulo_convertido, 0) = 0 and not exists "
                   "(select 1 from korva_fis.cte_fatura_item i where i.id_cte_fatura = f.id_cte_fatura)");
        // A CT-e that is on no invoice, or only on cancelled ones, so that adding it is something
        // a clerk could really do.
        const QVariant cte = scalar("select min(c.id_cte) from korva_fis.cte c where not exists (select 1 from "
                                    "korva_fis.cte_fatura_item i join korva_fis.cte_fatura f on f.id_cte_fatura = "
                                    "i.id_cte_fatura where i.id_cte = c.id_cte and f.situacao <> 'C')");
        QVERIFY(!id.isNull() && !cte.isNull());
        auto f = openList();
        locate(*f, true, true, true);
        QVERIFY(f->MainTable->locate("ID_CTE_FATURA", id.toDouble()));
        test::MessageRecorder messages;
        // Called while the message is up, which places the insertion between the checks made
        // before the question and the delete after it.
        messages.whileShown = [&](const test::RecordedMessage &m) {
            // Only for the question. The refusal that follows is a message too, and must not add a
            // second item.
            if (m.kind == MsgKind::Confirmation)
                c->exec("insert into korva_fis.cte_fatura_item (id_cte_fatura_item, id_cte_fatura, id_cte) "
                        "values (korva_fis.sq_cte_fatura_item.nextval, :f, :c)",
                        {id, cte});
        };
        f->B_Exclui->click();
        // The question, then the refusal. The documents have to be checked again after the answer
        // for the second one to appear.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(int(messages.last().kind), int(MsgKind::Warning));
        QVERIFY(messages.last().text.startsWith("Existem Documentos que compõe essa fatura."));
        // Both the invoice and the other clerk's item are still there, so nothing of the attempted
        // delete was kept.
        QCOMPARE(scalar("select count(*) from korva_fis.cte_fatura where id_cte_fatura = :i", {id}).toInt(), 1);
        QCOMPARE(scalar("select count(*) from korva_fis.cte_fatura_item where id_cte_fatura = :i", {id}).toInt(), 1);
        QVERIFY(!c->inTransaction());
    }

    void printStagesTickedRowsOnly()
    {
        auto f = openList();
        locate(*f, false, true, false); // closed invoices carry account and collection type
        // Rows 0 and 2 are ticked below, so three rows are the least this case can work with.
        QVERIFY(f->MainTable->recordCount() >= 3);
        c->exec("insert into korva.clausula_in (chave, numero) values (1, -5)"); // a stale list is emptied
        test::MessageRecorder messages;
        f->B_Print->click();
        QCOMPARE(messages.texts(), QStringList{"Por favor selecione um Fatura para continuar!"});
        // The staging list is emptied even though nothing was ticked; the -5 put in above must not
        // reach a later print.
        QCOMPARE(scalar("select count(*) from korva.clausula_in where chave = 1").toInt(), 0);
        messages.clear();
        ui::DataSetModel *m = f->cxgFaturaCTe->dataModel();
        const int sel = m->columnOfField("SEL");
        // Row 1 between them stays unticked, which tells staging the ticked rows from staging a
        // range.
        m->setChecked(0, sel, true);
        m->setChecked(2, sel, true);
        // Read by row and field index, which leaves the list's cursor where it is.
        const QVariantList expected{f->MainTable->cellValue(0, f->MainTable->fieldByName("ID_CTE_FATURA").index()),
                                    f->MainTable->cellValue(2, f->MainTable->fieldByName("ID_CTE_FATURA").index())};
        // The print form opens over the staged invoices; its preview shows one page for each.
        test::ModalDriver modal;
        QVariantList staged;
        int pages = -1;
        // The preview opens from within the print form, so its handler is queued inside this one,
        // just before the button that needs it is clicked.
        modal.expect("F_Fatura_Cte_Impressao", [&](QWidget *w) {
            // Read while the print form is open, that is, exactly what it would print.
            const db::ResultSet r = c->exec("select numero from korva.clausula_in where chave = 1 order by numero");
            for (const auto &row : r.rows)
                staged << row[0].toDouble();
            modal.expect("F_Preview", [&](QWidget *p) {
                auto *preview = qobject_cast<TF_Preview *>(p);
                // The document may be ready only after the window is shown, so this polls while
                // events keep running.
                QTRY_VERIFY(preview->Viewer1->document().pageCount() > 0);
                pages = preview->Viewer1->document().pageCount();
                p->close();
            });
            w->findChild<QToolButton *>("B_Visualiza")->click();
            w->close();
        });
        f->B_Print->click();
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(modal.windows(), (QStringList{"F_Fatura_Cte_Impressao", "F_Preview"}));
        // The staged numbers were read in ascending order, so this also relies on row 0 having a
        // smaller id than row 2.
        QCOMPARE(staged, (QVariantList{expected[0].toDouble(), expected[1].toDouble()}));
        // one page per staged invoice that has CT-e and an account of its company to pay into
        const int printable = scalar("select count(*) from korva_fis.cte_fatura f join korva_fin.conta_corrente c "
                                     "on c.sequencial_conta_corrente = f.sequencial_conta_corrente "
                                     "and c.codigo_empresa = f.codigo_empresa where f.id_cte_fatura in "
                                     "(select numero from korva.clausula_in where chave = 1) and exists "
                                     "(select 1 from korva_fis.cte_fatura_item i where i.id_cte_fatura = f.id_cte_fatura)")
                                  .toInt();
        // Keeps the comparison below from holding merely because nothing at all was printable.
        QVERIFY(printable >= 1);
        QCOMPARE(pages, printable);
    }

    void markingAllReloadsAndLosesUnsavedMarks()
    {
        auto f = openList();
        locate(*f, false, true, false);
        ui::DataSetModel *m = f->cxgFaturaCTe->dataModel();
        const int sel = m->columnOfField("SEL");
        m->setChecked(1, sel, true);
        // The field's index in the dataset, used with cellValue. The grid model has its own column
        // numbers, which is why sel is looked up separately.
        const int selCol = f->MainTable->fieldByName("SEL").index();
        // a change made elsewhere shows after the reload
        const double first = f->MainTable->cellValue(0, f->MainTable->fieldByName("ID_CTE_FATURA").index()).toDouble();
        // Done past the list, which goes on showing the old user until it reads its rows again.
        c->exec("update korva_fis.cte_fatura set usuario_criacao = 'OUTRO' where id_cte_fatura = :i", {first});
        // Clears the mark on row 1 and reloads; both effects are checked, the second through the
        // changed user.
        f->b_DesmarcarTodos->click();
        for (int row = 0; row < f->MainTable->recordCount(); ++row)
            QCOMPARE(f->MainTable->cellValue(row, selCol).toInt(), 0);
        QCOMPARE(f->MainTable->cellValue(0, f->MainTable->fieldByName("USUARIO_CRIACAO").index()).toString(),
                 QStringLiteral("OUTRO"));
        f->b_SelecionarTodos->click();
        for (int row = 0; row < f->MainTable->recordCount(); ++row)
            QCOMPARE(f->MainTable->cellValue(row, selCol).toInt(), 1);
        // All rows are marked at this point, so inverting leaves none marked. The tick set next
        // must then be the only one, on row 1.
        f->b_InverterSelecao->click();
        m->setChecked(1, sel, true);
        for (int row = 0; row < f->MainTable->recordCount(); ++row)
            QCOMPARE(f->MainTable->cellValue(row, selCol).toInt(), row == 1 ? 1 : 0);
    }

    void markingAnInvoiceWithoutCollectionType()
    {
        const QVariant id =
            scalar("select min(id_cte_fatura) from korva_fis.cte_fatura where codigo_empresa = 1 and situacao = 'A'");
        // Kept so that Restore can put back the same value, be it a code or null.
        const QVariant especie =
            scalar("select id_especie_cobranca from korva_fis.cte_fatura where id_cte_fatura = :i", {id});
        c->exec("update korva_fis.cte_fatura set id_especie_cobranca = null where id_cte_fatura = :i", {id});
        struct Restore
        {
            db::Connection *c;
            QVariant id, especie;
            ~Restore()
            {
                c->exec("update korva_fis.cte_fatura set id_especie_cobranca = :e where id_cte_fatura = :i",
                        {especie, id});
            }
        } restore{c, id, especie};
        auto f = openList();
        locate(*f, true, false, false);
        QVERIFY(f->MainTable->locate("ID_CTE_FATURA", id.toDouble()));
        test::MessageRecorder messages;
        ui::DataSetModel *m = f->cxgFaturaCTe->dataModel();
        // Run under the ui's guard, so a refusal raised by the tick ends as a recorded message and
        // does not leave the test as an exception.
        ui::runGuarded([&] { m->setChecked(f->MainTable->recNo() - 1, m->columnOfField("SEL"), true); });
        QCOMPARE(messages.texts(),
                 QStringList{"Atenção! É necessário informar a Espécie de Cobrança. Por favor, verifique!"});
        // The tick is taken back, so the refused invoice cannot be staged for printing.
        QCOMPARE(f->MainTable->fieldByName("SEL").asInteger(), 0);
    }

    // The routine must change both places: the row in the list, here already in edit, and the
    // stored invoice.
    void atualizaSituacaoFatura()
    {
        auto f = openList();
        locate(*f, true, false, false);
        const double id = f->MainTable->fieldByName("ID_CTE_FATURA").asFloat();
        f->MainTable->edit();
        f->atualizaSituacaoFatura(id, "F");
        QCOMPARE(f->MainTable->fieldByName("SITUACAO").asString(), QStringLiteral("F"));
        QCOMPARE(scalar("select situacao from korva_fis.cte_fatura where id_cte_fatura = :i", {id}).toString(),
                 QStringLiteral("F"));
        // Ends the edit begun above, so the window does not go away with a changed row pending.
        f->MainTable->cancel();
    }

    void updateStatementsOfTheList()
    {
        // The update leaves the state alone; insert and update bind every column by its name.
        QVERIFY(!fatura::sqlAlteraFatura().join(' ').contains("SITUACAO"));
        // The insertion does carry the state, as a new invoice has to be stored as open.
        QVERIFY(fatura::sqlInsereFatura().join(' ').contains(":SITUACAO"));
        // The row is found by the key it had when it was read, not by the value the edit may hold
        // now.
        QVERIFY(fatura::sqlAlteraFatura().join(' ').contains("where ID_CTE_FATURA = :OLD_ID_CTE_FATURA"));
    }

    // Cancel to "save changes?" keeps the detail open on its own record with the edit, under the real runner.
    void cancelToTheCloseQuestionKeepsTheEdit()
    {
        auto f = openList();
        setCustomer(*f, 102, "Cliente");
        const int stored = invoices();
        test::MessageRecorder messages;
        // The first close is answered with Cancel. The answer is changed to No from inside the
        // window, or the click on B_Novo would never return.
        messages.setDefaultAnswer(ui::MsgAnswer::Cancel);
        bool checked = false;
        bool visible = false;
        QString remark;
        // Starts at a value the check does not accept, so a handler that never ran cannot pass.
        db::DataSetState state = db::DataSetState::Inactive;
        // Queued before the click and fired by the event loop the modal window runs. ModalDriver
        // is left out so that the program's own way of running the window is what gets tested.
        QTimer::singleShot(0, f.get(), [&] {
            auto *d = qobject_cast<TF_FaturaCTeDetalhe *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->mmoObservacao->setPlainText("nova fatura");
            d->close();  // Esc
            // the next check runs only if the runner still waits for the window
            QTimer::singleShot(20, d, [&, d] {
                // The window is this timer's context object, so if the first close had destroyed
                // it, this would not run and the flag would stay false.
                checked = true;
                visible = d->isVisible();
                remark = d->mmoObservacao->toPlainText();
                state = f->MainTable->state();
                messages.setDefaultAnswer(ui::MsgAnswer::No);
                d->close();
            });
        });
        f->B_Novo->click();
        QVERIFY(checked);
        QVERIFY(visible);
        QCOMPARE(remark, QStringLiteral("nova fatura"));
        QCOMPARE(state, db::DataSetState::Insert);
        QCOMPARE(messages.texts().size(), 2);  // asked twice: Cancel, then No
        QCOMPARE(invoices(), stored);
        QCOMPARE(f->MainTable->state(), db::DataSetState::Browse);
    }

    void listKeyColumnIsReadOnly()
    {
        auto f = openList();
        locate(*f, true, true, true);
        const QAbstractItemModel *m = f->cxgFaturaCTe->model();
        // Looks at the first row only, so the full search above has to find at least one invoice.
        for (int col = 0; col < m->columnCount(); ++col)
            if (f->cxgFaturaCTe->columns().at(col).fieldName != QLatin1String("SEL"))  // the tick
                QVERIFY2(!(m->flags(m->index(0, col)) & Qt::ItemIsEditable), qPrintable(QString::number(col)));
    }

    // A refusal of the focused control's leave handler stops the save, once, whatever the control is.
    void leaveRefusalStopsTheSave()
    {
        auto f = openList();
        setCustomer(*f, 102, "Cliente");
        const int stored = invoices();
        test::MessageRecorder messages;
        test::ModalDriver modal;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            // With the collection type in place, the account is the only thing that can stop the
            // save.
            f->MainTable->fieldByName("ID_ESPECIE_COBRANCA").setValue(1);
            activate(d);
            d->Edit_Conta->setFocus();  // a plain line edit, not a data-aware one
            d->Edit_Conta->setText("00000");
            // A click made from code does not move the focus, so the account box never loses it by
            // itself. The save has to run the pending leave check on its own.
            d->B_Grava->click();
            // One message only: the refusal must not be followed by the save's own complaint about
            // a missing account.
            QCOMPARE(messages.texts(), QStringList{"Conta Corrente Inválida ou não cadastrada!"});
            QVERIFY(w->isVisible());
            QCOMPARE(f->MainTable->state(), db::DataSetState::Insert);
            messages.setDefaultAnswer(ui::MsgAnswer::No);
            test::rejectWindow(w);
        });
        f->B_Novo->click();
        QCOMPARE(invoices(), stored);
    }

    // Leaving the customer box unchanged leaves the list (and its cursor) alone; entering it never searches.
    void customerBoxSearchesOnlyWhenChanged()
    {
        auto f = openList();
        activate(f.get());
        f->edtEmitente->setFocus();
        f->edtEmitente->setValue(102);
        f->cxgFaturaCTe->setFocus();  // leaves the box: searches
        // The name was looked up on leaving the box; nobody set the label here.
        QVERIFY(!f->lblEmitenteNome->text().isEmpty());
        const int rows = f->MainTable->recordCount();
        QVERIFY(rows >= 1);
        // Created after the first search, so it counts only openings caused by the steps that
        // follow.
        QSignalSpy reopened(f->MainTable, &db::Query::opened);
        f->edtEmitente->setFocus();
        QCOMPARE(QApplication::focusWidget(), f->edtEmitente);  // the box keeps the focus to be typed into
        f->cxgFaturaCTe->setFocus();
        QCOMPARE(reopened.count(), 0);  // unchanged: the list is not searched (nor re-sorted) again
        // back to 0: every customer, and no name left on the label
        f->edtEmitente->setFocus();
        f->edtEmitente->setValue(0);
        f->cxgFaturaCTe->setFocus();
        QVERIFY(f->lblEmitenteNome->text().isEmpty());
        // Without a customer the list must show more rows than for 102 alone, which proves that it
        // was searched again.
        QVERIFY(f->MainTable->recordCount() > rows);
    }

    // "Novo" in the detail while the list shows every customer is refused as the list's own Novo is.
    void detailNewWithoutCustomerIsRefused()
    {
        auto f = openList();
        // No customer is set, so the list is mixed and a new invoice would have nobody to be made
        // out to.
        locate(*f, true, true, true);
        QVERIFY(f->MainTable->locate("SITUACAO", "A"));
        const double id = f->MainTable->fieldByName("ID_CTE_FATURA").asFloat();
        const int stored = invoices();
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            d->B_Novo->click();
            QCOMPARE(messages.texts(), QStringList{"Atenção! Informe o Tomador!"});
            // The detail is still on the invoice it was opened with; the refusal comes before any
            // move to a new record.
            QCOMPARE(f->MainTable->fieldByName("ID_CTE_FATURA").asFloat(), id);
            test::rejectWindow(w);
        });
        f->B_Altera->click();
        QCOMPARE(invoices(), stored);
    }

    // The list's filter on its own columns (names as the grid shows them, the customer's name among them).
    void filterOnTheList_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("expected");  // condition on F (the invoice) and E (its customer)
        // The first three values go to the list's filter, the last is the same condition written
        // by hand for the table. The two row counts have to agree.
        QTest::newRow("number equal") << "ID_CTE_FATURA" << "IGUAL" << "2" << "F.ID_CTE_FATURA = 2";
        QTest::newRow("text starting") << "NUMERO_FATURA" << "INICIADO" << "000002/" << "F.NUMERO_FATURA LIKE '000002/%'";
        QTest::newRow("customer name containing") << "TOMADOR" << "CONTENDO" << "Campo" << "E.NOME LIKE '%Campo%'";
        // The filter is given the text the grid shows, while the table stores the letter.
        QTest::newRow("state text") << "DESC_SITUACAO" << "IGUAL" << "Fechada" << "F.SITUACAO = 'F'";
        QTest::newRow("date from") << "DATA_EMISSAO" << "MAIOR IGUAL" << "01/01/2020" << "F.DATA_EMISSAO >= TO_DATE('01/01/2020', 'DD/MM/YYYY')";
    }
    void filterOnTheList()
    {
        QFETCH(QString, campo);
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        QFETCH(QString, expected);
        auto f = openList();
        locate(*f, true, true, true);
        // Applied without the dialog, to test the filter itself; filterDialogOnTheList covers the
        // way through the window.
        const auto fault = framework::applyFilter(*f->MainTable, {framework::Criterio{"", campo, operador, valor, ""}});
        QCOMPARE(int(fault), int(framework::FilterFault::None));
        const int rows = scalar("select count(*) from korva_fis.cte_fatura f join korva_ven.entidade e "
                                "on e.id_entidade = f.id_entidade_tomador where f.codigo_empresa = 1 and " + expected)
                             .toInt();
        // Two empty results would agree as well, so each condition must match something.
        QVERIFY(rows > 0);
        QCOMPARE(f->MainTable->recordCount(), rows);
    }

    // The list's filter as a clerk meets it: the grid's captions, an invalid date corrected in the open dialog,
    // the active filter shown over the list and cleared from it.
    void filterDialogOnTheList()
    {
        auto f = openList();
        locate(*f, true, true, true);
        const int all = f->MainTable->recordCount();
        const int closed = scalar("select count(*) from korva_fis.cte_fatura where situacao = 'F' and codigo_empresa = 1")
                               .toInt();
        // Some invoices must be closed and some not, or applying and clearing the filter would not
        // show in the count.
        QVERIFY(closed > 0 && closed < all);
        QVERIFY(f->lblFiltroAtivo->isHidden());
        QVERIFY(f->B_LimpaFiltro->isHidden());
        test::MessageRecorder messages;
        test::ModalDriver modal;
        modal.expect("F_FiltroGlobal2", [&](QWidget *w) {
            auto *dialog = static_cast<TF_FiltroGlobal2 *>(w);
            dialog->NavInsert->click();
            // A reference to the widgets of the first criterion. It is used only in this handler,
            // while the dialog exists.
            const framework::CriteriaRow &r = dialog->DBCtrlGrid1->row(0);
            QStringList shown;
            for (int i = 0; i < r.DBComboBox1->count(); ++i)
                shown << r.DBComboBox1->itemText(i);
            // The user picks from the grid's captions, in this order, and not from the names of
            // the fields.
            QCOMPARE(shown, (QStringList{"ID", "Fatura", "Tomador", "Vencimento", "Emissão", "Criação",
                                         "Usuario Criação", "Situação", "Data Cancelamento", "Motivo Cancelamento"}));
            const auto choose = [&](const QString &caption) {
                const int item = r.DBComboBox1->findText(caption);
                r.DBComboBox1->setCurrentIndex(item);
                // setCurrentIndex does not emit activated, which a real choice does, so it is
                // emitted by hand for the dialog to take notice.
                emit r.DBComboBox1->activated(item);
            };
            choose("Emissão");
            QTest::keyClicks(r.DBEdit1, "31/02/2025");
            dialog->B_OK->click();
            QCOMPARE(messages.texts(), QStringList{"Data Inválida!\n\rFormato válido : DD/MM/AAAA"});
            // After the refusal the dialog stays open with the cell marked and the text kept for
            // correction, and the list has not been filtered.
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->DBCtrlGrid1->isMarked(0, 1));
            QCOMPARE(r.DBEdit1->text(), QStringLiteral("31/02/2025"));
            QCOMPARE(f->MainTable->recordCount(), all);
            // Another field is chosen over the rejected date. The active filter's text checked
            // below ends in "Fechada" alone, so nothing of the date may remain in the value.
            choose("Situação");
            QTest::keyClicks(r.DBEdit1, "Fechada");
            dialog->B_OK->click();
        });
        f->B_Filtro->click();
        QCOMPARE(modal.windows(), QStringList{"F_FiltroGlobal2"});
        QCOMPARE(f->MainTable->recordCount(), closed);
        QVERIFY(f->lblFiltroAtivo->isVisible());
        QCOMPARE(f->lblFiltroAtivo->text(), QStringLiteral("Filtro ativo: Situação igual Fechada"));
        QVERIFY(f->B_LimpaFiltro->isVisible());
        locate(*f, true, true, true);  // a new search keeps the filter
        QCOMPARE(f->MainTable->recordCount(), closed);
        // Clears the filter without a new search by the user, and everything belonging to it:
        // label, button, menu entry and the stored criteria.
        f->B_LimpaFiltro->click();
        QCOMPARE(f->MainTable->recordCount(), all);
        QVERIFY(f->lblFiltroAtivo->isHidden());
        QVERIFY(f->B_LimpaFiltro->isHidden());
        QVERIFY(!f->LimpaFiltro1->isVisible());
        QCOMPARE(f->Q_Criterio_Filtro2->recordCount(), 0);  // the next filter starts empty
        // The invalid date was the only message in the whole round.
        QCOMPARE(messages.texts().size(), 1);
    }

    // The list itself on paper and in a spreadsheet, from its context menu, over the rows its filter leaves.
    void listingAndExportOfTheList()
    {
        auto f = openList();
        locate(*f, true, true, true);
        QCOMPARE(int(framework::applyFilter(*f->MainTable, {framework::Criterio{"", "DESC_SITUACAO", "IGUAL", "Fechada", ""}})),
                 int(framework::FilterFault::None));
        const int closed = f->MainTable->recordCount();
        QVERIFY(closed > 1);
        QVERIFY(f->PopupMenu1->actions().contains(f->Listagem1) && f->PopupMenu1->actions().contains(f->Exportar1));
        QCOMPARE(f->Listagem1->text(), QStringLiteral("Listagem…"));
        // Emitted by hand because the menu is never opened here; the two entries must be enabled
        // once its preparation has run.
        emit f->PopupMenu1->aboutToShow();
        QVERIFY(f->Listagem1->isEnabled() && f->Exportar1->isEnabled());

        QString texto;
        test::ModalDriver modal;
        modal.expect("F_Preview", [&](QWidget *w) {
            auto *preview = static_cast<TF_Preview *>(w);
            QVERIFY(preview->B_Exportar->isVisible());
            QTRY_VERIFY(preview->Viewer1->document().pageCount() > 0);
            // The preview's document is saved as a PDF and read back as text, so the checks see
            // what would be printed.
            texto = test::pdfPages(test::savePdf(preview->Viewer1->document(), "TF_Fatura_CTe_listagem")).join('\n');
            w->close();
        });
        f->Listagem1->trigger();
        QCOMPARE(modal.windows(), QStringList{"F_Preview"});
        QVERIFY(texto.contains("Listagem Fatura CTe"));
        for (const char *caption : {"Fatura", "Tomador", "Emissão", "Situação"})
            QVERIFY2(texto.contains(QString::fromUtf8(caption)), caption);
        // The state's text stands once in each printed row, so its count is the number of rows.
        // That holds only while neither heading nor captions contain the word.
        QCOMPARE(int(texto.count("Fechada")), closed);  // the filtered rows, each once
        QVERIFY(!texto.contains("Aberta") && !texto.contains("Cancelada"));

        // in English the states print as the grid shows them
        ui::LanguageDispatcher::instance().addCatalogue("invoicing");
        // Switched while the list is open, so the listing must take the texts at the time it
        // prints.
        ui::LanguageDispatcher::instance().setActiveLanguage(ui::English);
        modal.expect("F_Preview", [&](QWidget *w) {
            auto *preview = static_cast<TF_Preview *>(w);
            QTRY_VERIFY(preview->Viewer1->document().pageCount() > 0);
            texto = test::pdfPages(test::savePdf(preview->Viewer1->document(), "TF_Fatura_CTe_listagem_en")).join('\n');
            w->close();
        });
        f->Listagem1->trigger();
        // Set back before the checks, so a failing one cannot leave the later cases in English.
        ui::LanguageDispatcher::instance().setActiveLanguage(ui::Portuguese);
        QCOMPARE(int(texto.count("Closed")), closed);
        QVERIFY(!texto.contains("Fechada"));

        QTemporaryDir dir;
        const QString planilha = dir.filePath("faturas.xlsx");
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);  // not opened afterwards
        modal.expect("F_RelatorioExportar", [&](QWidget *w) {
            auto *e = static_cast<TF_RelatorioExportar *>(w);
            // The export works on the list's own dataset, and that is how the filter carries over
            // to the file.
            QCOMPARE(e->Q_Registro, f->MainTable);
            QCOMPARE(e->cxComboFormaExportar->count(), 2);  // the listing as the PDF
            e->caminho->setText(planilha);
            e->B_Localiza->click();
            w->close();
        });
        f->Exportar1->trigger();
        // Read after the dialog has closed, when the file has been written.
        const test::XlsxSheet sheet(planilha);
        QCOMPARE(sheet.error(), QString());
        QCOMPARE(sheet.rowCount(), closed + 1);  // captions and the filtered rows
        QCOMPARE(messages.texts().size(), 1);    // done; open it?
    }

    // A code box refuses letters as they are typed; an unknown code is shown once and Esc still closes.
    void badCodesInTheDetail()
    {
        auto f = openList();
        setCustomer(*f, 102, "Cliente");
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        bool closed = false;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            activate(d);
            d->edtEspCobranca->setFocus();
            d->edtEspCobranca->clear();
            QTest::keyClicks(d->edtEspCobranca, "abc");
            // The letters never got into the box, and they were dropped without a message.
            QCOMPARE(d->edtEspCobranca->text(), QString());
            QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
            QTest::keyClicks(d->edtEspCobranca, "999");
            // The focus is still in the box, so closing has to check the code first. Its complaint
            // comes once, then the question about saving, and the answer No lets the window close.
            d->close();  // Esc
            QCOMPARE(messages.texts(), (QStringList{"Espécie de Cobrança inválida ou não cadastrada.",
                                                    "Dados alterados. Deseja gravar o registro?"}));
            closed = !w->isVisible();
            // Closes the window by force if it is still up, so that the click on B_Novo returns
            // and the flag can fail the case.
            if (!closed)
                test::rejectWindow(w);
        });
        f->B_Novo->click();
        QVERIFY(closed);
    }

    // An account number two branches share opens the choice of both, with no search left from before;
    // cancelling it leaves no account named.
    void sharedAccountNumber()
    {
        // Only an open invoice's header can be edited (an earlier case closes one behind the list's back).
        c->exec("update korva_fis.cte_fatura set situacao = 'A' where id_cte_fatura = 2");
        auto f = openList();
        locate(*f, true, true, true);
        // The cursor is placed on invoice 2 by its number, as B_Altera opens the current record.
        QVERIFY(f->MainTable->locate("NUMERO_FATURA", scalar("select numero_fatura from korva_fis.cte_fatura "
                                                            "where id_cte_fatura = 2")));
        fatura::pesquisa()->Word_Search->setText("11.575");  // what an earlier lookup left
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        // Neither -1 nor the question mark can satisfy the checks at the end, so they fail if the
        // choice never opened.
        int offered = -1;
        QString searchText = "?";
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            activate(d);
            d->Edit_Conta->setFocus();
            d->Edit_Conta->clear();
            d->Edit_Conta->setText("45120");  // typed again over its own account's number
            d->edtDataVencimento->setFocus();  // leaves the account box: the choice opens
            // Reached only after the choice was dismissed. The invoice had an account before, and
            // cancelling must leave none rather than the old one.
            QCOMPARE(d->L_ContaCorrente->text(), QStringLiteral("-"));
            QVERIFY(f->MainTable->fieldByName("SEQUENCIAL_CONTA_CORRENTE").isNull());
            test::rejectWindow(w);
        });
        // Meant for the second window, the account choice, which opens while the first handler is
        // still inside its setFocus call.
        modal.expect([&](QWidget *w) {
            offered = fatura::pesquisa()->Query->recordCount();
            searchText = fatura::pesquisa()->Word_Search->text();
            test::rejectWindow(w);
        });
        f->B_Altera->click();
        QCOMPARE(offered, 2);
        // The text left by the earlier lookup is gone; had it stayed, it could have narrowed the
        // choice.
        QCOMPARE(searchText, QString());
    }

    // With key preview off Enter reaches the grid, which moves along the row; a right click opens the menu.
    void gridKeepsEnterAndFormsOpenTheirMenu()
    {
        auto f = openList();
        locate(*f, true, true, true);
        activate(f.get());
        ui::DBGrid *g = f->cxgFaturaCTe;
        g->setFocus();
        const QAbstractItemModel *m = g->model();
        g->setCurrentIndex(m->index(0, 1));
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), g);
        // Enter moved one cell to the right, from column 1 to 2, and the grid kept the focus.
        QCOMPARE(g->currentIndex().column(), 2);
        // Finds the last column the user can see, as the hidden ones are not a stop for the
        // cursor.
        int last = m->columnCount() - 1;
        while (g->isColumnHidden(last))
            --last;
        g->setCurrentIndex(m->index(0, last));
        QTest::keyClick(g, Qt::Key_Enter);
        // From the last visible column Enter goes back to the first one of the same row, not down
        // to the next row.
        QCOMPARE(g->currentIndex().column(), 0);
        QCOMPARE(g->currentIndex().row(), 0);

        // Built and sent by hand to the viewport, with the position given both within the widget
        // and on the screen, as a right click delivers it.
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(20, 20), g->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(g->viewport(), &right);
        QVERIFY(f->PopupMenu1->isVisible());
        f->PopupMenu1->close();
        QVERIFY(f->maximumWidth() > 1000);  // sizeable, not the root form's fixed size
    }

    void remarkKeepsToTheColumnSize()
    {
        auto f = openList();
        setCustomer(*f, 102, "Cliente");
        test::MessageRecorder messages;
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            auto *d = static_cast<TF_FaturaCTeDetalhe *>(w);
            d->mmoObservacao->insertPlainText(QString(2000, QLatin1Char('a')));
            d->mmoObservacao->insertPlainText(QString(255, QLatin1Char('b')));  // a paste past the end
            // 2000 characters and a paste of 255 make 2255, over the limit of 2048. The paste is
            // cut and not refused: 2048 - 2000 leaves room for 48 of its letters.
            QCOMPARE(d->mmoObservacao->toPlainText().size(), 2048);
            QVERIFY(d->mmoObservacao->toPlainText().endsWith(QString(48, QLatin1Char('b'))));
            test::rejectWindow(w);
        });
        f->B_Novo->click();
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << int(ui::Portuguese);
        QTest::newRow("en") << int(ui::English);
        QTest::newRow("es") << int(ui::Spanish);
    }
    void screenshots()
    {
        QFETCH(int, language);
        ui::LanguageDispatcher::instance().addCatalogue("invoicing");
        ui::LanguageDispatcher::instance().addCatalogue("framework");
        ui::LanguageDispatcher::instance().setActiveLanguage(language);
        // Returns to Portuguese on every way out. It is declared before the window, so the
        // language changes only after the window is destroyed.
        struct Back
        {
            ~Back() { ui::LanguageDispatcher::instance().setActiveLanguage(ui::Portuguese); }
        } back;
        auto f = openList();
        // Customer 0 with no name: the list shows every customer.
        setCustomer(*f, 0, QString());
        locate(*f, true, true, true);
        f->MainTable->setRecNo(2);
        ui::DataSetModel *m = f->cxgFaturaCTe->dataModel();
        test::MessageRecorder messages;
        // Model row 1 is the record setRecNo(2) selected, as the model counts from 0. The tick is
        // there for the picture.
        ui::runGuarded([&] { m->setChecked(1, m->columnOfField("SEL"), true); });
        QVERIFY(!test::saveScreenshot(f.get(), "TF_Fatura_CTe").isEmpty());
        // states shown in the session's language, stored (and coloured, and filtered) in Portuguese
        const QStringList estados = language == ui::English   ? QStringList{"Open", "Closed", "Cancelled"}
                                    : language == ui::Spanish ? QStringList{"Abierta", "Cerrada", "Cancelada"}
                                                              : QStringList{"Aberta", "Fechada", "Cancelada"};
        // Runs parallel to estados: F stands at index 1, whose text is Fechada, Closed or Cerrada.
        // An unknown state gives index -1 and so an empty expected text.
        const QStringList armazenados{"A", "F", "C"};
        for (int row = 0; row < f->MainTable->recordCount(); ++row) {
            const QString situacao = f->MainTable->cellValue(row, f->MainTable->fieldByName("SITUACAO").index()).toString();
            QCOMPARE(m->text(row, m->columnOfField("DESC_SITUACAO")), estados.value(armazenados.indexOf(situacao)));
        }
        // the detail of a closed invoice with its documents
        locate(*f, false, true, false);
        f->MainTable->setRecNo(2); // the first one lost its documents to the delete test
        test::ModalDriver modal;
        modal.expect("F_FaturaCTeDetalhe", [&](QWidget *w) {
            QVERIFY(static_cast<TF_FaturaCTeDetalhe *>(w)->qryCte->recordCount() > 0);
            // Index 1 is the closed state; the search above left only closed invoices in the list.
            QCOMPARE(static_cast<TF_FaturaCTeDetalhe *>(w)->L_Situacao->text(), estados.value(1));
            // The save button keeps its Portuguese caption in the English session.
            if (language == ui::English)
                QCOMPARE(static_cast<TF_FaturaCTeDetalhe *>(w)->B_Grava->text(), QStringLiteral("&Grava"));
            QVERIFY(!test::saveScreenshot(w, "TF_FaturaCTeDetalhe").isEmpty());
            test::rejectWindow(w);
        });
        f->B_Altera->click();
        QCOMPARE(modal.windows(), QStringList{"F_FaturaCTeDetalhe"});
    }
};

// Runs with a full application, which the windows, focus changes and key events here need.
QTEST_MAIN(TstFaturaCTe)
#include "tst_U_Fatura_CTe.moc"
