// Detail forms driven as a user would: save, save errors, the close question, read-only mode, delete.
#include "module/framework/C_DetailGrid2.h"
#include "module/framework/C_DetailGrid5.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/errors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace korva;

// The tests work on one cached-update query over an in-memory database that init() builds anew for
// each test or data row. Routine answers, the update statements and the exception handler are
// installed once, and the handler and routines reach back into this object.
class TstDetailGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> database;
    // Declared after the database, so it is destroyed before the connection it reads from.
    std::unique_ptr<db::Query> table;
    db::UpdateSql upd;
    // Filled by the exception handler, so a test can check for an error that never reached its own
    // code.
    QStringList errors;
    // The answer of get_no_update. A test sets it to 1 before showing a form to get the read-only
    // mode.
    int noUpdate = 0;

    // Asks the database and not the cached table, so it shows what was really written. A count
    // query gives exactly one row even when nothing matches, which makes rows[0][0] valid.
    int count(const QString &where)
    {
        return database->connection()->exec("select count(*) from korva_fis.item where " + where).rows[0][0].toInt();
    }

private slots:
    void initTestCase()
    {
        // This one answers null and the next 0. Records are inserted and deleted by the tests
        // under these answers, so neither may be taken as a ban.
        db::routines::add("korva.pkg_korva.get_no_insert", 0, 0, [](db::Connection &, const QVariantList &) { return QVariant(); });
        db::routines::add("korva.pkg_korva.get_no_delete", 0, 0, [](db::Connection &, const QVariantList &) { return QVariant(0); });
        // Reads the member at each call, so changing noUpdate affects the next showing without
        // registering the routine again.
        db::routines::add("korva.pkg_korva.get_no_update", 0, 0,
                          [this](db::Connection &, const QVariantList &) { return QVariant(noUpdate); });
        ui::setExceptionHandler([this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
        upd.insertSql = {"insert into korva_fis.item (id, nome) values (:ID, :NOME)"};
        // :OLD_ID is the key as it was before the edit, so the row is found even if ID itself was
        // changed.
        upd.modifySql = {"update korva_fis.item set nome = :NOME where id = :OLD_ID"};
        upd.deleteSql = {"delete korva_fis.item where id = :OLD_ID"};
    }

    void init()
    {
        errors.clear();
        noUpdate = 0;
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        // The data lives in memory and goes away with the database object, so no test sees
        // another's rows.
        database->setParams({"SERVER NAME=:memory:"});
        // The NOT NULL on nome is what lets a test make a save fail, simply by leaving the name
        // out.
        database->connection()->exec("create table korva_fis.item (id number primary key, nome varchar2(20) not null)");
        database->connection()->exec("insert into korva_fis.item values (1, 'um')");
        table = std::make_unique<db::Query>();
        table->setSql({"select id, nome from korva_fis.item order by id"});
        // Edits stay in the query until they are applied through the statements in upd. Set before
        // opening, so the first record is already read in this mode.
        table->setCachedUpdates(true);
        table->setUpdateObject(&upd);
        table->open();
    }

    void cleanup()
    {
        // The query goes first, while its database still exists.
        table.reset();
        database.reset();
    }

    void novoRegistroSavesWithGrava()
    {
        TF_DetailGrid5 form;
        bool committed = false;
        // Stays false if the hook is not called, is told of a delete, or runs outside a
        // transaction, so one flag covers the three conditions.
        form.OnCommit = [&](bool deleting) { committed = !deleting && database->inTransaction(); };
        test::ModalDriver modal;
        modal.expect([&](QWidget *) {
            // NovoRegistro has already started the new record by the time the form is up.
            QCOMPARE(table->state(), db::DataSetState::Insert);
            table->fieldByName("ID").setValue(2);
            table->fieldByName("NOME").setValue("dois");
            form.B_Grava->click();
        });
        form.NovoRegistro(table.get());
        QVERIFY(errors.isEmpty());
        QVERIFY(committed);  // the hook runs inside the transaction
        QVERIFY(!database->inTransaction());
        QCOMPARE(count("id = 2 and nome = 'dois'"), 1);
        // The insert has left the cache as well; otherwise a later save would send it again.
        QVERIFY(!table->updatesPending());
    }

    void saveErrorLeavesTheFormInEdit()
    {
        TF_DetailGrid5 form;
        test::MessageRecorder messages;
        // Any question gets a No, so an unexpected message box can't hold up the script.
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        modal.expect([&](QWidget *w) {
            table->fieldByName("ID").setValue(3);  // NOME missing: NOT NULL fails
            form.B_Grava->click();
            QVERIFY(w->isVisible());  // still open
            QCOMPARE(errors.size(), 1);
            // Edit, although this began as a new record that the database doesn't hold yet. The
            // second Grava still has to insert it, which the count after the call confirms.
            QCOMPARE(table->state(), db::DataSetState::Edit);
            QVERIFY(!database->inTransaction());  // rolled back
            table->fieldByName("NOME").setValue("tres");
            form.B_Grava->click();
        });
        form.NovoRegistro(table.get());
        QCOMPARE(count("id = 3"), 1);
    }

    void closeQuestion()
    {
        TF_DetailGrid5 form;
        test::MessageRecorder messages;
        // Answers are used in the order queued: Cancel for the first close, No for the second.
        messages.answer(ui::MsgAnswer::Cancel).answer(ui::MsgAnswer::No);
        test::ModalDriver modal;
        modal.expect([&](QWidget *w) {
            table->fieldByName("NOME").setValue("mudou");
            form.B_Sair->click();
            QVERIFY(w->isVisible());  // Cancel keeps the form and the edit
            QCOMPARE(table->state(), db::DataSetState::Edit);
            QCOMPARE(table->fieldByName("NOME").asString(), QStringLiteral("mudou"));
            form.B_Sair->click();  // No discards
        });
        form.AlteraRegistro(table.get());
        // The same text twice, because cancelling leaves the change pending and the second close
        // has to ask again.
        QCOMPARE(messages.texts(), (QStringList{"Dados alterados. Deseja gravar o registro?",
                                                "Dados alterados. Deseja gravar o registro?"}));
        QCOMPARE(messages.last().buttons, ui::MsgButtons::YesNoCancel);
        // No takes the edit out of the table too, not just out of the database.
        QCOMPARE(table->fieldByName("NOME").asString(), QStringLiteral("um"));
        QCOMPARE(count("nome = 'um'"), 1);
    }

    void closingUnchangedAsksNothing()
    {
        TF_DetailGrid5 form;
        test::MessageRecorder messages;
        test::ModalDriver modal;
        modal.expect([&](QWidget *) { form.B_Sair->click(); });
        form.AlteraRegistro(table.get());
        QVERIFY(messages.texts().isEmpty());
        // Closing has to end the edit even when nothing changed, so the caller gets its table back
        // in Browse.
        QCOMPARE(table->state(), db::DataSetState::Browse);
    }

    void readOnlyModeAndRestore()
    {
        TF_DetailGrid5 form;
        // Added before the form is shown, so that switching to read-only reaches controls a
        // derived form brings along and not just the base's own.
        auto *grid = new ui::DBGrid(form.clientArea());
        grid->setObjectName("grdItens");
        noUpdate = 1;
        test::MessageRecorder messages;
        test::ModalDriver modal;
        modal.expect([&](QWidget *w) {
            QVERIFY(!form.B_Novo->isEnabled());
            QVERIFY(!form.B_Grava->isEnabled());
            QVERIFY(!form.Grava1->isEnabled());
            // The way out stays enabled, by button and by menu action, or the user could not leave
            // the form.
            QVERIFY(form.B_Sair->isEnabled());
            QVERIFY(form.Sair1->isEnabled());
            QVERIFY(grid->isReadOnly());
            test::saveScreenshot(w, "TF_DetailGrid5_readonly");
            // A change made from code gets past the disabled controls. Closing must still not ask,
            // since this mode could not save it.
            table->fieldByName("NOME").setValue("ignorado");
            form.B_Sair->click();  // never asks
        });
        form.AlteraRegistro(table.get());
        QVERIFY(messages.texts().isEmpty());
        // The states from before the read-only showing are still held after it closes. The next
        // showing restores them, and then the count is 0.
        QVERIFY(form.SavedObjectsCount > 1);
        noUpdate = 0;
        // The same form is shown again with updates allowed, so what the first showing disabled
        // has to be enabled once more.
        modal.expect([&](QWidget *) {
            QVERIFY(form.B_Grava->isEnabled());
            QVERIFY(form.B_Novo->isEnabled());
            QVERIFY(!grid->isReadOnly());
            form.B_Sair->click();
        });
        messages.setDefaultAnswer(ui::MsgAnswer::No);
        form.NovoRegistro(table.get());
        QCOMPARE(form.SavedObjectsCount, 0);
    }

    void excluiRegistro_data()
    {
        QTest::addColumn<bool>("pergunta");
        // The outcome assumed when no question is asked: the rows show 6 deleting the record and 7
        // keeping it.
        QTest::addColumn<int>("retorno");
        // -1 means that no answer is queued, because no question is expected.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("no question, 6") << false << 6 << -1 << 0;
        QTest::newRow("no question, 7") << false << 7 << -1 << 1;
        QTest::newRow("asked, yes") << true << 0 << int(ui::MsgAnswer::Yes) << 0;
        // The user's answer beats the preset one: 6 alone would delete, but No keeps the record.
        QTest::newRow("asked, no") << true << 6 << int(ui::MsgAnswer::No) << 1;
    }

    void excluiRegistro()
    {
        QFETCH(bool, pergunta);
        QFETCH(int, retorno);
        QFETCH(int, answer);
        QFETCH(int, remaining);
        TF_DetailGrid5 form;
        test::MessageRecorder messages;
        if (answer >= 0)
            messages.answer(ui::MsgAnswer(answer));
        form.ExcluiRegistro(table.get(), pergunta, retorno);
        QCOMPARE(messages.texts(), pergunta ? QStringList{"Deseja excluir registro?"} : QStringList());
        QCOMPARE(count("id = 1"), remaining);
        // Table and database must agree: a deleted record has gone from both, a kept one is still
        // in both.
        QCOMPARE(table->recordCount(), remaining);
    }

    void failedDeleteRestoresTheRecord()
    {
        // Inside the double quotes the dot is part of one single table name. The child row
        // inserted next refers to item 1 and makes the database refuse its deletion.
        database->connection()->exec("create table korva_fis.filho (id number references \"korva_fis.item\"(id))");
        database->connection()->exec("insert into korva_fis.filho values (1)");
        TF_DetailGrid5 form;
        // Called directly and not from a button, so the error comes to the caller and not to the
        // installed handler.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, form.ExcluiRegistro(table.get(), false, 6));
        QVERIFY(!database->inTransaction());
        // The record had been taken out of the cached table before the database refused, so it has
        // to reappear there once the transaction is rolled back.
        QCOMPARE(table->recordCount(), 1);
        QCOMPARE(count("id = 1"), 1);
    }

    void consultaRegistroDisablesSaving()
    {
        TF_DetailGrid2 form;
        test::ModalDriver modal;
        modal.expect([&](QWidget *) {
            QVERIFY(!form.B_Grava->isEnabled());
            QVERIFY(!form.Novo1->isEnabled());
            form.close();
        });
        // Disabled by hand to show that the earlier state is not remembered: after the
        // consultation this action is enabled all the same.
        form.Grava1->setEnabled(false);  // generation 2 re-enables everything afterwards
        form.ConsultaRegistro(table.get());
        QVERIFY(form.B_Grava->isEnabled());
        QVERIFY(form.Grava1->isEnabled());
    }

    void detailGrid2IsSizeable()
    {
        TF_DetailGrid2 form;
        // 245 + 44 = 289 pixels high at the start. The resize below would not give 900 by 500 if
        // the form had a fixed size.
        QCOMPARE(form.size(), QSize(535, 245 + 44));
        form.resize(900, 500);
        QCOMPARE(form.size(), QSize(900, 500));
    }

    void detailGrid2SavesAndAsksInPortuguese()
    {
        TF_DetailGrid2 form;
        test::MessageRecorder messages;
        messages.answer(ui::MsgAnswer::Yes);
        test::ModalDriver modal;
        modal.expect([&](QWidget *w) {
            table->fieldByName("ID").setValue(4);
            table->fieldByName("NOME").setValue("quatro");
            test::saveScreenshot(w, "TF_DetailGrid2");
            // The second way to save: leaving with changes and answering Yes writes the record
            // without Grava being clicked.
            form.B_Sair->click();  // asks, Yes saves
        });
        form.NovoRegistro(table.get());
        QCOMPARE(messages.texts(), QStringList{"Dados alterados. Deseja gravar o registro?"});
        QCOMPARE(count("id = 4"), 1);
    }

    void questionsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("grava");
        // "Grava" keeps its Portuguese caption in every language
        QTest::newRow("pt") << 1 << "Deseja excluir registro?" << "&Novo" << "&Grava";
        QTest::newRow("es") << 2 << "Desea borrar el registro?" << "&Nuevo" << "&Grava";
        QTest::newRow("en") << 3 << "Do you delete record?" << "&New" << "&Grava";
    }

    void questionsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, question);
        QFETCH(QString, novo);
        QFETCH(QString, grava);
        auto &dispatcher = ui::LanguageDispatcher::instance();
        // Loaded here and not in initTestCase, so the tests declared above run on the texts built
        // into the code.
        dispatcher.addCatalogue("framework");
        // Set before the form is created, since the captions are compared without the form having
        // been shown.
        dispatcher.setActiveLanguage(language);
        TF_DetailGrid5 form;
        QCOMPARE(form.B_Novo->text(), novo);
        QCOMPARE(form.B_Grava->text(), grava);
        QCOMPARE(form.Grava1->text(), grava);
        test::MessageRecorder messages;
        // No keeps the record; only the wording of the question matters in this test.
        messages.answer(ui::MsgAnswer::No);
        form.ExcluiRegistro(table.get(), true, 0);
        QCOMPARE(messages.texts(), QStringList{question});
        if (language != 2) {
            form.show();
            test::saveScreenshot(&form, "TF_DetailGrid5");
            form.hide();
        }
        // cleanup() resets just the table and the database, so the language is put back here for
        // what runs next.
        dispatcher.setActiveLanguage(1);
    }

    void enterMovesToNextControl()
    {
        TF_DetailGrid5 form;
        // Created before b, which makes b the next stop in Qt's default tab order.
        auto *a = new QLineEdit(form.clientArea());
        auto *b = new QLineEdit(form.clientArea());
        a->move(10, 10);
        b->move(10, 40);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The focus comparison needs an active window, because focusWidget() is null without one.
        form.activateWindow();
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        QVERIFY(a->text().isEmpty());
        form.hide();
    }
};

// Provides main() for this test program; the moc output is included after it because the class is
// declared in this source file.
QTEST_MAIN(TstDetailGrid)
#include "tst_DetailGrid.moc"
