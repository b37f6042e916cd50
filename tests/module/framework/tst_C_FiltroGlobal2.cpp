// The criteria filter dialog driven through its rows: new-row defaults, operator rules, captions over columns,
// invalid criteria and dates kept and marked in the open dialog, cancel, the copy of the criteria store,
// TFilter, and screenshots.
#include "module/framework/C_Filter.h"
#include "module/framework/C_FiltroGlobal2.h"
#include "module/framework/C_PesquisaGlobalSql.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace korva::framework;
using korva::test::ModalDriver;

// Drives the filter dialog the way a user would, against a two-row invoice table in an in-memory
// database. A test queues actions on a ModalDriver, then calls Filtro, which holds control until
// one of those actions closes the dialog; the checks after the call look at the OK flag, the
// rewritten statement and the rows it selects. Criteria live in the dialog's Q_Criterio store,
// which the grid rows edit and CopiaCriterios carries from one dialog to the next. Actions must
// therefore be queued before the dialog is run.
class TstFiltroGlobal2 : public QObject
{
    Q_OBJECT
    std::unique_ptr<korva::db::Database> db;
    // Declared after the database so that it is destroyed first, the order cleanup also follows.
    std::unique_ptr<korva::db::Query> table;

    // Adds a row through the navigator and fills it as a user would (the field chosen by what the list shows).
    static void addCriterion(TF_FiltroGlobal2 &f, const QString &campo, const QString &op, const QString &v1,
                             const QString &v2 = {})
    {
        f.NavInsert->click();
        // recNo counts from 1 and grid rows from 0: after the second insert recNo is 2 and the row
        // is 1.
        const int i = f.Q_Criterio->recNo() - 1;
        const CriteriaRow &r = f.DBCtrlGrid1->row(i);
        const int item = r.DBComboBox1->findText(campo);
        // findText gives -1 for a text the list does not offer, and the failure message then names
        // the field.
        QVERIFY2(item >= 0, qPrintable(campo));
        r.DBComboBox1->setCurrentIndex(item);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand to stand for the click.
        emit r.DBComboBox1->activated(item);
        // The operator must be set before the values are typed, because it decides which of the
        // two edits accept keys.
        r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(op));
        QTest::keyClicks(r.DBEdit1, v1);
        QTest::keyClicks(r.DBEdit2, v2);
    }

private slots:
    void init()
    {
        db = std::make_unique<korva::db::Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        // An in-memory database starts empty, so the tables are created again for every test and
        // data row.
        db->setParams({QStringLiteral("SERVER NAME=:memory:")});
        auto *c = db->connection();
        c->exec("create table korva_fis.cte_fatura (id_cte_fatura number, numero_fatura varchar2(9), "
                "data_emissao date)");
        c->exec("insert into korva_fis.cte_fatura values (1, '000001/25', to_date('10/04/2025','DD/MM/YYYY'))");
        c->exec("insert into korva_fis.cte_fatura values (2, '000002/25', to_date('11/04/2025','DD/MM/YYYY'))");
        table = std::make_unique<korva::db::Query>();
        table->setSql({"SELECT * FROM (select id_cte_fatura, numero_fatura, data_emissao from korva_fis.cte_fatura)",
                       WhereMarker, OrderByMarker, "ORDER BY \"ID_CTE_FATURA\""});
        table->open();
    }
    void cleanup()
    {
        // The active language belongs to a shared instance, so the choice made by screenshots
        // would carry over into later tests.
        korva::ui::LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese);
        table.reset();
        db.reset();
    }

    void rowsAndFilter()
    {
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        // Queued ahead of the Filtro call below, since that call does not return while the dialog
        // is open.
        driver.expect("F_FiltroGlobal2", [&](QWidget *) {
            f.NavInsert->click();
            QCOMPARE(f.DBCtrlGrid1->rowCount(), 1);
            const CriteriaRow &r = f.DBCtrlGrid1->row(0);
            QCOMPARE(r.DBComboBox3->currentText(), QStringLiteral("E"));
            QCOMPARE(r.DBComboBox2->currentText(), QStringLiteral("IGUAL"));
            QCOMPARE(r.DBComboBox1->currentText(), QStringLiteral("ID_CTE_FATURA")); // CampoDefault
            // IGUAL takes one value, so the second edit stays closed until ENTRE is chosen.
            QVERIFY(r.DBEdit2->isReadOnly());
            QTest::keyClicks(r.DBEdit1, QStringLiteral("5"));
            r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(QStringLiteral("ENTRE")));
            QVERIFY(!r.DBEdit2->isReadOnly());
            QTest::keyClicks(r.DBEdit2, QStringLiteral("9"));
            // Leaving ENTRE must drop the 9 typed above from both the store and the edit, or a
            // hidden second value would remain.
            r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(QStringLiteral("MAIOR")));
            QCOMPARE(f.Q_Criterio->fieldByName("VALOR2").asString(), QString()); // emptied
            QCOMPARE(r.DBEdit2->text(), QString());
            // NULO takes no value at all, so the first edit closes too and its 5 is removed.
            r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(QStringLiteral("NULO")));
            QVERIFY(r.DBEdit1->isReadOnly());
            QCOMPARE(f.Q_Criterio->fieldByName("VALOR1").asString(), QString());
            f.NavDelete->click();
            QCOMPARE(f.DBCtrlGrid1->rowCount(), 0);
            // FINALIZADO matches the end of the text: 2/25 fits 000002/25 but not 000001/25, which
            // leaves one row.
            addCriterion(f, QStringLiteral("NUMERO_FATURA"), QStringLiteral("FINALIZADO"), QStringLiteral("2/25"));
            f.B_OK->click();
        });
        f.Filtro(*table);
        QVERIFY(f.OK);
        // The row holds the connector E, yet the first criterion is written without AND, just with
        // its two leading spaces.
        QCOMPARE(table->sql().mid(1, 3), (QStringList{WhereMarker, "WHERE ", "  \"NUMERO_FATURA\" LIKE '%2/25'"}));
        QCOMPARE(table->recordCount(), 1);
    }

    // A criterion at fault keeps the dialog and its criteria, marks the value at fault and nothing reaches the
    // table; corrected, the same dialog applies it.
    void invalidCriteriaKeptAndMarked_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("v1");
        QTest::addColumn<QString>("v2");
        QTest::addColumn<QString>("message");
        // Either 1 or 2, counted as in VALOR1 and VALOR2.
        QTest::addColumn<int>("marked");  // value marked
        QTest::addColumn<QString>("fixed"); // what replaces the marked value
        QTest::addColumn<int>("rows");    // rows after the corrected filter
        const QString date = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
        QTest::newRow("number") << "ID_CTE_FATURA" << "IGUAL" << "1 OR 1=1" << ""
                                << "Erro no Critério de Seleção!" << 1 << "1" << 1;
        // February has no day 31, so a well-formed text is still refused.
        QTest::newRow("date") << "DATA_EMISSAO" << "IGUAL" << "31/02/2025" << "" << date << 1 << "11/04/2025" << 1;
        // The first date is good and the second has a two-digit year. Corrected to 10/04/2025, the
        // range takes in the invoice of that day and leaves out the one of the 11th.
        QTest::newRow("second date of a range") << "DATA_EMISSAO" << "ENTRE" << "01/04/2025" << "10/4/25" << date << 2
                                                << "10/04/2025" << 1;
        // The corrected range runs from 1 to 2 with both ends included, so both invoices remain.
        QTest::newRow("second number of a range") << "ID_CTE_FATURA" << "ENTRE" << "1" << "2;" << "Erro no Critério de Seleção!"
                                                  << 2 << "2" << 2;
    }
    void invalidCriteriaKeptAndMarked()
    {
        QFETCH(QString, campo);
        QFETCH(QString, op);
        QFETCH(QString, v1);
        QFETCH(QString, v2);
        QFETCH(QString, message);
        QFETCH(int, marked);
        QFETCH(QString, fixed);
        QFETCH(int, rows);
        const QStringList before = table->sql();
        TF_FiltroGlobal2 f;
        korva::test::MessageRecorder messages;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
            addCriterion(f, campo, op, v1, v2);
            // The first OK is refused, and the checks up to the retyping look at the dialog in
            // that state.
            f.B_OK->click();
            QCOMPARE(messages.texts(), QStringList{message});
            QVERIFY(f.isVisible());  // the dialog stays
            QCOMPARE(table->sql(), before);
            QCOMPARE(f.DBCtrlGrid1->rowCount(), 1);  // and its criteria
            const CriteriaRow &r = f.DBCtrlGrid1->row(0);
            QCOMPARE(r.DBComboBox1->currentText(), campo);
            QVERIFY(f.DBCtrlGrid1->isMarked(0, marked));
            // 3 - marked gives the other value: 2 for 1 and 1 for 2.
            QVERIFY(!f.DBCtrlGrid1->isMarked(0, 3 - marked));
            QLineEdit *edit = marked == 1 ? r.DBEdit1 : r.DBEdit2;
            QCOMPARE(f.focusWidget(), edit);  // the dialog's focus, whether or not it is the active window
            QCOMPARE(edit->selectedText(), edit->text());  // typing replaces it
            // The old text is selected, so these keys replace it instead of being added to its
            // end.
            QTest::keyClicks(edit, fixed);
            QVERIFY(!f.DBCtrlGrid1->isMarked(0, marked));  // the edit takes the mark away
            f.B_OK->click();
        });
        f.Filtro(*table);
        QVERIFY(f.OK);
        // The count is still that of the refused attempt; the corrected OK adds no message.
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(table->recordCount(), rows);
    }

    // The lists show the captions they are given; the store and the statement keep the column behind.
    void captionsOverColumns()
    {
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
            // With captions in use the field is found by its caption, since the list no longer
            // shows column names.
            addCriterion(f, QStringLiteral("Emissão"), QStringLiteral("IGUAL"), QStringLiteral("11/04/2025"));
            const CriteriaRow &r = f.DBCtrlGrid1->row(0);
            QStringList shown;
            for (int i = 0; i < r.DBComboBox1->count(); ++i)
                shown << r.DBComboBox1->itemText(i);
            QCOMPARE(shown, (QStringList{"Fatura", "Emissão"}));
            // Trimmed so that padding in the stored column name does not affect the comparison.
            QCOMPARE(f.Q_Criterio->fieldByName("CAMPO").asString().trimmed(), QStringLiteral("DATA_EMISSAO"));
            f.NavInsert->click();  // a new row starts on the first offered column
            QCOMPARE(f.DBCtrlGrid1->row(1).DBComboBox1->currentText(), QStringLiteral("Fatura"));
            QCOMPARE(f.Q_Criterio->fieldByName("CAMPO").asString().trimmed(), QStringLiteral("NUMERO_FATURA"));
            // Deletes the row just inserted, which has no value, so that the date criterion is the
            // only one applied.
            f.NavDelete->click();
            f.B_OK->click();
        });
        // Each pair is the caption followed by the column, and the order of the pairs is the order
        // of the list.
        f.Filtro(*table, {{"Fatura", "NUMERO_FATURA"}, {"Emissão", "DATA_EMISSAO"}});
        QVERIFY(f.OK);
        QCOMPARE(table->sql().at(3).trimmed(), QStringLiteral("\"DATA_EMISSAO\" = TO_DATE('11/04/2025', 'DD-MM-YYYY')"));
        QCOMPARE(table->recordCount(), 1);

        // Reopened over stored criteria, the row shows the caption of its column.
        TF_FiltroGlobal2 again;
        // Source first, destination second. The copy is made before the dialog opens, so the row
        // is there when it is shown.
        TF_FiltroGlobal2::CopiaCriterios(*f.Q_Criterio, *again.Q_Criterio);
        driver.expect([&](QWidget *) {
            QCOMPARE(again.DBCtrlGrid1->row(0).DBComboBox1->currentText(), QStringLiteral("Emissão"));
            again.B_Cancela->click();
        });
        again.Filtro(*table, {{"Fatura", "NUMERO_FATURA"}, {"Emissão", "DATA_EMISSAO"}});
        QVERIFY(!again.OK);
    }

    void cancelLeavesEverything()
    {
        const QStringList before = table->sql();
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
            // Applied, this criterion would leave one row, so the count of 2 below shows that the
            // cancelled filter never ran.
            addCriterion(f, QStringLiteral("ID_CTE_FATURA"), QStringLiteral("IGUAL"), QStringLiteral("1"));
            f.B_Cancela->click();
        });
        f.Filtro(*table);
        QVERIFY(!f.OK);
        QCOMPARE(table->sql(), before);
        QCOMPARE(table->recordCount(), 2);
    }

    void criteriaCopiedBothWays()
    {
        TF_FiltroGlobal2 first;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
            // A range from 1 to 1 selects one invoice; widening it to 2 in the second dialog makes
            // the difference visible.
            addCriterion(first, QStringLiteral("ID_CTE_FATURA"), QStringLiteral("ENTRE"), QStringLiteral("1"),
                         QStringLiteral("1"));
            first.B_OK->click();
        });
        first.Filtro(*table);
        QVERIFY(first.OK);
        TF_FiltroGlobal2 second; // the next filter command starts from the stored criteria
        TF_FiltroGlobal2::CopiaCriterios(*first.Q_Criterio, *second.Q_Criterio);
        driver.expect([&](QWidget *) {
            QCOMPARE(second.DBCtrlGrid1->rowCount(), 1);
            const CriteriaRow &r = second.DBCtrlGrid1->row(0);
            QCOMPARE(r.DBComboBox2->currentText(), QStringLiteral("ENTRE"));
            QCOMPARE(r.DBEdit2->text(), QStringLiteral("1"));
            // The copied value is the single character 1, so one Backspace empties the edit before
            // the 2 is typed.
            QTest::keyClick(r.DBEdit2, Qt::Key_Backspace);
            QTest::keyClicks(r.DBEdit2, QStringLiteral("2"));
            second.B_OK->click();
        });
        second.Filtro(*table);
        QCOMPARE(table->recordCount(), 2);
        // The table was already filtered with BETWEEN 1 AND 1; the new line takes that one's place
        // instead of joining it.
        QCOMPARE(table->sql().at(3), QStringLiteral("  \"ID_CTE_FATURA\" BETWEEN 1 AND 2"));
    }

    void tfilterCloses()
    {
        TFilter f;
        ModalDriver driver;
        // Queued actions are used up in order, so the first run ends with OK and gives 1, the
        // second with cancel and 0.
        driver.expect([&](QWidget *) { f.B_OK->click(); });
        driver.expect([&](QWidget *) { f.B_Cancela->click(); });
        QCOMPARE(korva::ui::runModal(&f), 1);
        QCOMPARE(korva::ui::runModal(&f), 0);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << int(korva::ui::Portuguese);
        QTest::newRow("en") << int(korva::ui::English);
        QTest::newRow("es") << int(korva::ui::Spanish);
    }
    void screenshots()
    {
        QFETCH(int, language);
        // Set before the dialogs are constructed, so they are built with the language in force.
        korva::ui::LanguageDispatcher::instance().setActiveLanguage(language);
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        QString shot;
        driver.expect([&](QWidget *) {
            // One criterion with a single value and one with a range show both states of the
            // second edit in the picture.
            addCriterion(f, QStringLiteral("NUMERO_FATURA"), QStringLiteral("INICIADO"), QStringLiteral("0000"));
            addCriterion(f, QStringLiteral("DATA_EMISSAO"), QStringLiteral("ENTRE"), QStringLiteral("01/04/2025"),
                         QStringLiteral("30/04/2025"));
            shot = korva::test::saveScreenshot(&f, QStringLiteral("TF_FiltroGlobal2"));
            f.B_Cancela->click();
        });
        f.Filtro(*table);
        // QFileInfo gives size 0 for a file that does not exist, so this also fails when nothing
        // was saved.
        QVERIFY(QFileInfo(shot).size() > 0);
        TFilter filter;
        QVERIFY(QFileInfo(korva::test::saveScreenshot(&filter, QStringLiteral("TFilter"))).size() > 0);
        if (language == korva::ui::English)
            QCOMPARE(f.Label3->text(), QStringLiteral("Value"));
    }
};

QTEST_MAIN(TstFiltroGlobal2)
#include "tst_C_FiltroGlobal2.moc"
