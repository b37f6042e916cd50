// The browse form: commands following permissions and contents, title sorting, the filter command.
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_FiltroGlobal2.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QToolButton>
#include <QtTest>

using namespace korva;

// A list window as a descendant builds one: SQL with markers, a grid on DS_MainTable.
class ListaTeste : public TF_EntryGrid5
{
public:
    // This initializer runs after the TF_EntryGrid5 constructor and before the body below, so
    // clientArea() can already be called and the grid exists by the time the body wires it up.
    ui::DBGrid *grid = new ui::DBGrid(clientArea());
    explicit ListaTeste(const QStringList &sql)
    {
        setWindowTitle("Itens");
        MainTable->setSql(sql);
        grid->setDataSource(DS_MainTable);
        grid->setColumns({{"ID", "ID"}, {"Nome", "NOME"}});
        grid->resize(400, 200);
        // Grid is inherited and differs from the member grid only in case. The base form learns of
        // the descendant's grid through it, while the tests pass grid itself to the title-click
        // methods.
        Grid = grid;
    }
};

// Each test opens a ListaTeste on a fresh in-memory database and looks at the form from outside:
// enabled buttons, the SQL lines in MainTable, the current record and the captions. Permissions
// come from stub routines that read noInsert and noDelete through the captured object, so a test
// must set these flags before it builds and shows the form.
class TstEntryGrid5 : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> database;
    // The flags are negative: 0 permits the command and 1 forbids it, as the "no delete" row shows
    // with its third digit at 0.
    int noInsert = 0, noDelete = 0;

private slots:
    // Runs once, before the first test. The lambdas capture this instead of a value, so a flag
    // changed later by a data row is seen at the next call.
    void initTestCase()
    {
        db::routines::add("korva.pkg_korva.get_no_insert", 0, 0,
                          [this](db::Connection &, const QVariantList &) { return QVariant(noInsert); });
        // Returns a null value where the other two return a number. The rows with records still
        // expect B_Altera enabled, so null has to count as "not forbidden".
        db::routines::add("korva.pkg_korva.get_no_update", 0, 0, [](db::Connection &, const QVariantList &) { return QVariant(); });
        db::routines::add("korva.pkg_korva.get_no_delete", 0, 0,
                          [this](db::Connection &, const QVariantList &) { return QVariant(noDelete); });
    }

    // Qt Test calls this before each data row as well as each plain test, so neither a permission
    // flag nor a changed table leaks into the next one.
    void init()
    {
        noInsert = noDelete = 0;
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setParams({"SERVER NAME=:memory:"});
        database->connection()->exec("create table korva_fis.item (id number primary key, nome varchar2(20))");
        database->connection()->exec("insert into korva_fis.item values (1, 'um')");
        // The names run against the ids on purpose of the sort checks: by NOME "dois" (2) comes
        // first, by ID "um" (1) does. A changed order therefore shows in the first record.
        database->connection()->exec("insert into korva_fis.item values (2, 'dois')");
    }

    // The forms are locals of the test functions, so they are gone before the database they query
    // is released here.
    void cleanup() { database.reset(); }

    // Each row pairs two denial flags and a condition with four expected digits. With "1=0" the
    // list is empty, so Altera, Exclui and Imprime go off whatever the permissions, while Novo
    // depends on ni alone: "1000" when allowed, "0000" when not.
    void commandsFollowPermissionsAndRows_data()
    {
        QTest::addColumn<int>("ni");
        QTest::addColumn<int>("nd");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("enabled");  // Novo Altera Exclui Imprime as 1/0
        QTest::newRow("all allowed, rows") << 0 << 0 << "1=1" << "1111";
        QTest::newRow("no delete, rows") << 0 << 1 << "1=1" << "1101";
        QTest::newRow("no insert, empty") << 1 << 0 << "1=0" << "0000";
        QTest::newRow("empty") << 0 << 0 << "1=0" << "1000";
    }

    void commandsFollowPermissionsAndRows()
    {
        QFETCH(int, ni);
        QFETCH(int, nd);
        QFETCH(QString, where);
        QFETCH(QString, enabled);
        noInsert = ni;
        noDelete = nd;
        // The condition is joined to the select line itself, ahead of the WHERE marker, so the
        // rows are restricted without the form's own filter taking part.
        ListaTeste form({"select id, nome from korva_fis.item where " + where, "/* Clausula WHERE */",
                         "/* Clausula ORDER BY */", "order by id"});
        form.show();
        QString got;
        // The order of this list fixes the meaning of the digits in the enabled column; both must
        // change together.
        for (QToolButton *b : {form.B_Novo, form.B_Altera, form.B_Exclui, form.B_Print})
            got += b->isEnabled() ? '1' : '0';
        QCOMPARE(got, enabled);
        // The menu actions must agree with their buttons, so a command cannot stay reachable by
        // one way after the other was disabled.
        QCOMPARE(form.Novo1->isEnabled(), form.B_Novo->isEnabled());
        QCOMPARE(form.Exclui1->isEnabled(), form.B_Exclui->isEnabled());
        QCOMPARE(form.Imprime1->isEnabled(), form.B_Print->isEnabled());
        form.close();
    }

    // Starts from SQL without markers. The first sort adds both markers and an ORDER BY line,
    // making four lines; the second finds them and replaces the last line, so the count stays at
    // four. Column 1 is NOME and column 0 is ID, as set in ListaTeste.
    void sortingAppendsMarkersOnceAndReplacesTheOrder()
    {
        ListaTeste form({"select id, nome from korva_fis.item"});
        form.show();
        form.CliqueTitulo(form.grid, 1);
        QCOMPARE(form.MainTable->sql(), (QStringList{"select id, nome from korva_fis.item", "/* Clausula WHERE */",
                                                     "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
        QCOMPARE(form.MainTable->fieldByName("NOME").asString(), QStringLiteral("dois"));
        form.CliqueTituloCxGrid(form.grid, 0, true);
        QCOMPARE(form.MainTable->sql().size(), 4);
        QCOMPARE(form.MainTable->sql().last(), QStringLiteral("ORDER BY \"ID\" DESC"));
        // Descending by ID puts 2 first, which proves that the query was run again and not just
        // its text changed.
        QCOMPARE(form.MainTable->fieldByName("ID").asInteger(), 2);
        form.close();
    }

    void filterKeepsTheOrderAndItsCriteriaUntilClose()
    {
        ListaTeste form({"select id, nome from korva_fis.item", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                         "ORDER BY \"ID\""});
        form.show();
        test::ModalDriver modal;
        // The handler must be registered before the click, because the filter window is modal and
        // has to be filled and accepted while click() is still running. It posts one criterion,
        // NOME equal to "dois", and then presses B_OK.
        modal.expect("F_FiltroGlobal2", [](QWidget *w) {
            auto *f = static_cast<TF_FiltroGlobal2 *>(w);
            f->Q_Criterio->append();
            f->Q_Criterio->fieldByName("CONECTOR").setValue("E");
            f->Q_Criterio->fieldByName("CAMPO").setValue("NOME");
            f->Q_Criterio->fieldByName("OPERADOR").setValue("IGUAL");
            f->Q_Criterio->fieldByName("VALOR1").setValue("dois");
            f->Q_Criterio->post();
            f->B_OK->click();
        });
        form.B_Filtro->click();
        QCOMPARE(modal.windows().size(), 1);
        // One of the two inserted items is named "dois", so a count of 1 shows that the criterion
        // reached the query.
        QCOMPARE(form.MainTable->recordCount(), 1);
        QCOMPARE(form.MainTable->sql().last(), QStringLiteral("ORDER BY \"ID\""));
        QCOMPARE(form.Q_Criterio_Filtro2->recordCount(), 1);  // kept for the next filter
        QVERIFY(!form.F_FiltroGlobal2);                        // released
        form.close();
        QVERIFY(!form.Q_Criterio_Filtro2->active());           // forgotten with the window
    }

    // The expected texts are compared exactly, including the ampersand of the shortcut and the
    // trailing blank in "Listagem ".
    void languageSwitchRetranslates_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("altera");
        QTest::addColumn<QString>("ids0");
        QTest::newRow("pt") << 1 << "&Altera" << "Listagem ";
        QTest::newRow("es") << 2 << "&Edita" << "Listado";
        QTest::newRow("en") << 3 << "&Edit" << "Report";
    }

    void languageSwitchRetranslates()
    {
        QFETCH(int, language);
        QFETCH(QString, altera);
        QFETCH(QString, ids0);
        // The dispatcher is a shared instance that outlives the form, so the language chosen by
        // one row would carry over to the next without the reset to 1 at the end.
        auto &dispatcher = ui::LanguageDispatcher::instance();
        dispatcher.addCatalogue("framework");
        ListaTeste form({"select id, nome from korva_fis.item order by id"});
        form.show();
        // The switch comes after show(), so the captions of a window already open have to change,
        // on the button and on the menu action alike.
        dispatcher.setActiveLanguage(language);
        QCOMPARE(form.B_Altera->text(), altera);
        QCOMPARE(form.Altera1->text(), altera);
        QCOMPARE(TF_EntryGrid5::IDS_0(), ids0);
        if (language != 2)
            test::saveScreenshot(&form, "TF_EntryGrid5");
        dispatcher.setActiveLanguage(1);
        form.close();
    }
};

// The forms are widgets and need a full QApplication, which this macro creates. The moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstEntryGrid5)
#include "tst_EntryGrid5.moc"
