// The second- and first-generation lookup dialogs driven as a user would: the statement after open,
// search and title sort, the value handed back, cancel, the keys, and screenshots in each language.
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/C_PesquisaGlobalSql.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace korva::framework;
using korva::test::ModalDriver;

namespace {

// Open() refers to these columns by position, counted from 1: 1 is id_entidade, 2 is nome and 3 is
// cidade.
const QString kSql = QStringLiteral("select id_entidade, nome, cidade from korva_ven.entidade");

} // namespace

class TstPesquisaGlobal : public QObject
{
    Q_OBJECT
    std::unique_ptr<korva::db::Database> db;

private slots:
    void init()
    {
        db = std::make_unique<korva::db::Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=:memory:")});
        auto *c = db->connection();
        c->exec("create table korva_ven.entidade (id_entidade number, nome varchar2(60), cidade varchar2(40))");
        // The four rows serve the searches: Andrade stands at the start of one name and inside
        // another, one name has an apostrophe and an accent, and the cities differ enough to make
        // a sort visible.
        c->exec("insert into korva_ven.entidade values (10, 'Transportes Andrade Ltda', 'Curitiba')");
        c->exec("insert into korva_ven.entidade values (20, 'Rodoviário Sul', 'Joinville')");
        c->exec("insert into korva_ven.entidade values (30, 'D''Ávila Cargas', 'Curitiba')");
        c->exec("insert into korva_ven.entidade values (40, 'Andrade & Filhos', 'Londrina')");
    }
    void cleanup()
    {
        korva::ui::LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese);
        db.reset();
    }

    // Open() blocks until the dialog closes, so the user's steps run in the script while it waits.
    // The statements are copied into locals there and compared once Open() has returned.
    void gen2SearchSortAndChoose()
    {
        TF_PesquisaGlobal2 f;
        ModalDriver driver;
        QStringList afterOpen, afterSearch, afterSort;
        QString operador;
        driver.expect("F_PesquisaGlobal2", [&](QWidget *) {
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            afterOpen = f.Query->sql();
            operador = f.ComboBox2->currentData().toString();
            QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("NOME"));
            QVERIFY(f.Word_Search->hasFocus());
            f.ComboBox2->setCurrentIndex(0); // Contendo
            // Typed in lower case with an apostrophe. The expected pattern has it in upper case
            // with the quote doubled, since a single quote would end the SQL literal early.
            f.Word_Search->setText(QStringLiteral("d'ávila"));
            QTest::keyClick(f.Word_Search, Qt::Key_Return); // searches, focus to the grid
            afterSearch = f.Query->sql();
            QCOMPARE(f.Query->recordCount(), 1);
            QVERIFY(f.DBGrid1->hasFocus());
            QVERIFY(f.isVisible()); // no automatic choice in this generation
            f.ComboBox2->setCurrentIndex(0);
            // The blanks around the word are there to be trimmed: the expected pattern is
            // %ANDRADE% with none left inside.
            f.Word_Search->setText(QStringLiteral("  andrade "));
            f.B_Pesquisa->click();
            // Sorting has to keep the filter: ORDER BY goes after its own marker while the WHERE
            // line stays, so there are still two records.
            f.DBGrid1TitleClick(QStringLiteral("CIDADE"));
            afterSort = f.Query->sql();
            QCOMPARE(f.Query->recordCount(), 2);
            f.Query->last();
            QTest::keyClick(f.DBGrid1, Qt::Key_Return); // Enter in the grid chooses
        });
        // The first number is the column handed back, the second the column searched at first,
        // hence NOME in ComboBox1, and the third the operator chosen at the start.
        const QVariant v = f.Open(kSql, 1, 2, 3, pgWordSearch);
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(operador, QStringLiteral("Finalizado")); // position 3 of this generation's list
        QCOMPARE(afterOpen, (QStringList{"SELECT * FROM (", kSql, ")", WhereMarker, OrderByMarker}));
        // The first three lines are the wrapper around the caller's statement, checked in
        // afterOpen; mid(3) compares what follows, where the search and the sort insert their
        // lines.
        QCOMPARE(afterSearch.mid(3),
                 (QStringList{WhereMarker, "WHERE Upper(\"NOME\") LIKE '%D''ÁVILA%' ", OrderByMarker}));
        QCOMPARE(afterSort.mid(3), (QStringList{WhereMarker, "WHERE Upper(\"NOME\") LIKE '%ANDRADE%' ", OrderByMarker,
                                                "ORDER BY \"CIDADE\""}));
        QCOMPARE(v.toInt(), 40); // Londrina sorts after Curitiba
        QVERIFY(!f.Query->active());
    }

    // The scripts are used up in the order they were added, one for each Open(): the cancel
    // button, Esc in the grid, then closing the window. Every way out has to give a null value,
    // even though a record is current in the grid.
    void gen2CancelAndEscReturnNull()
    {
        TF_PesquisaGlobal2 f;
        ModalDriver driver;
        driver.expect([&](QWidget *) { f.B_Cancela->click(); });
        driver.expect([&](QWidget *) { QTest::keyClick(f.DBGrid1, Qt::Key_Escape); });
        driver.expect([&](QWidget *w) { w->close(); });
        QVERIFY(f.Open(kSql, 1, 2, 1, pgWordSearch).isNull());
        QVERIFY(f.Open(kSql, 1, 2, 1, pgWordSearch).isNull());
        QVERIFY(f.Open(kSql, 1, 2, 1, pgWordSearch).isNull());
        QCOMPARE(driver.pendingScripts(), 0);
    }

    void gen2SingleStyleHidesThePanel()
    {
        TF_PesquisaGlobal2 f;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
            QVERIFY(!f.Panel1->isVisible());
            QVERIFY(!f.Pesquisar1->isEnabled());
            // With no search panel the record is chosen by moving the query itself. The result
            // column is 2 this time, so the name comes back, with the single apostrophe that the
            // doubled one in the insert stands for.
            f.Query->locate(QStringLiteral("ID_ENTIDADE"), 30);
            f.OK1->trigger();
        });
        QCOMPARE(f.Open(kSql, 2, 1, 1, pgSingle).toString(), QStringLiteral("D'Ávila Cargas"));
    }

    void gen1WordSearchParameterAndResults()
    {
        TF_PesquisaGlobal f;
        // In this generation the caller supplies the whole statement, and a search changes the
        // value of :WordSearch instead of the SQL text.
        f.Query->setSqlText(kSql + "\nwhere upper(nome) like :WordSearch");
        f.ResultField = 2;
        f.WordSearch = true;
        ModalDriver driver;
        QString pattern;
        QStringList sortedOnce, sortedTwice;
        driver.expect([&](QWidget *) {
            QCOMPARE(f.Word_Search->text(), QString());
            QCOMPARE(f.Query->recordCount(), 4); // "%%" matches every name
            // This option puts the wildcard only at the end, so " andrade " becomes ANDRADE% and
            // matches just "Andrade & Filhos". The content option below also finds "Transportes
            // Andrade Ltda".
            f.RadioIniciado->setChecked(true);
            f.Word_Search->setText(QStringLiteral(" andrade "));
            QTest::keyClick(f.Word_Search, Qt::Key_Return);
            pattern = f.Query->paramByName(QStringLiteral("WordSearch")).asString();
            QCOMPARE(f.Query->recordCount(), 1);
            f.RadioConteudo->setChecked(true);
            f.Pesquisar1->trigger(); // F3
            QCOMPARE(f.Query->recordCount(), 2);
            f.DBGrid1TitleClick(QStringLiteral("NOME"));
            sortedOnce << f.Query->fieldByName("NOME").asString();
            // A second click on the same title reverses the order, so the first record is now
            // "Transportes Andrade Ltda". B_OK then takes its values from that current record.
            f.DBGrid1TitleClick(QStringLiteral("NOME"));
            f.Query->first();
            sortedTwice << f.Query->fieldByName("NOME").asString();
            f.B_OK->click();
        });
        const QVariant v = f.Open();
        QCOMPARE(pattern, QStringLiteral("ANDRADE%"));
        QCOMPARE(sortedOnce, QStringList{"Andrade & Filhos"});
        QCOMPARE(sortedTwice, QStringList{"Transportes Andrade Ltda"});
        QCOMPARE(v.toString(), QStringLiteral("Transportes Andrade Ltda"));
        // Results holds one value for each column of the chosen record, not just the ResultField
        // one. GetResults counts from 1, and a position past the last column gives null rather
        // than an error.
        QCOMPARE(f.Results.size(), 3);
        QCOMPARE(f.GetResults(1).toInt(), 10);
        QCOMPARE(f.GetResults(3).toString(), QStringLiteral("Curitiba"));
        QVERIFY(f.GetResults(4).isNull());
    }

    void gen1FailedSortRestoresTheStatement()
    {
        TF_PesquisaGlobal f;
        // "where" inside a name splits the statement in the wrong place: the sort cannot run.
        const QString sql = QStringLiteral("select id_entidade somewhere_id, nome from korva_ven.entidade");
        f.Query->setSqlText(sql);
        korva::test::MessageRecorder messages;
        ModalDriver driver;
        // The failed sort reports its message and throws Abort. It is caught inside the script
        // because Qt does not support exceptions passing through its event loop.
        bool aborted = false;
        driver.expect([&](QWidget *) {
            try {
                f.DBGrid1TitleClick(QStringLiteral("NOME"));
            } catch (const korva::Abort &) {
                aborted = true;
            }
            // After the failure the original text has to be back and the query open again, so the
            // user can go on working in the dialog.
            QCOMPARE(f.Query->sqlText(), sql);
            QVERIFY(f.Query->active());
            f.B_Cancela->click();
        });
        QVERIFY(f.Open().isNull());
        QVERIFY(aborted);
        QCOMPARE(messages.texts(), QStringList{"Erro no filtro!"});
        QVERIFY(f.Results.isEmpty());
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
        korva::ui::LanguageDispatcher::instance().setActiveLanguage(language);
        // Both dialogs are built after the language is set, so the pictures and captions show the
        // language they start in.
        TF_PesquisaGlobal2 f2;
        TF_PesquisaGlobal f1;
        f1.Query->setSqlText(kSql + "\nwhere upper(nome) like :WordSearch");
        f1.WordSearch = true;
        ModalDriver driver;
        QString shot2, shot1;
        // The first script belongs to f2 and the second to f1, so the two Open() calls below have
        // to keep that order.
        driver.expect([&](QWidget *) {
            f2.Word_Search->setText(QStringLiteral("sul"));
            shot2 = korva::test::saveScreenshot(&f2, QStringLiteral("TF_PesquisaGlobal2"));
            f2.B_Cancela->click();
        });
        driver.expect([&](QWidget *) {
            shot1 = korva::test::saveScreenshot(&f1, QStringLiteral("TF_PesquisaGlobal"));
            f1.B_Cancela->click();
        });
        f2.Open(kSql, 1, 2, 1, pgWordSearch);
        f1.Open();
        // QFileInfo gives size 0 for a file that does not exist, so this catches a missing picture
        // as well as an empty one.
        QVERIFY(QFileInfo(shot2).size() > 0);
        QVERIFY(QFileInfo(shot1).size() > 0);
        if (language == korva::ui::English) {
            QCOMPARE(f2.B_Cancela->text(), QStringLiteral("&Cancel"));
            QCOMPARE(f2.ComboBox2->itemText(0), QStringLiteral("Containing"));
            QCOMPARE(f1.RadioConteudo->text(), QStringLiteral("Content"));
        }
    }
};

QTEST_MAIN(TstPesquisaGlobal)
#include "tst_C_PesquisaGlobal.moc"
