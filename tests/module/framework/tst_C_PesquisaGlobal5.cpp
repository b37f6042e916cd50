// The generation-5 lookup: the wrapped statement, searches and title sorts rewriting only its tail, the
// automatic choice of a single hit, ROWID handling, and the value handed back.
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/QueryGridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <memory>

using namespace korva::db;
using korva::test::ModalDriver;
using korva::ui::LanguageDispatcher;

namespace {

// The column order matters to the tests: header section 2 is CIDADE, and the first number given to
// Open picks the returned column counting from 1, so 1 hands back the ID and 2 the name.
const QString kSql = QStringLiteral("select id_entidade, nome, cidade from korva_ven.entidade");

// Focus checks need an active window, because QApplication::focusWidget() gives null while no
// window of the application is active. A failed QVERIFY here returns from this helper only; the
// calling lambda carries on.
void ativa(QWidget *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Runs one search typed into the dialog and pressed with Enter.
void busca(TF_PesquisaGlobal5 *f, int operador, const QString &texto, QRadioButton *modo = nullptr)
{
    // operador counts from 1 and the combo box from 0, so 3 selects index 2, whose stored data is
    // "Contendo".
    f->ComboBox2->setCurrentIndex(operador - 1);
    // Without a mode the dialog's current choice stays, which on a fresh form is upper case:
    // searchAndSortKeepEachOther relies on it when it expects Upper("NOME").
    if (modo)
        modo->setChecked(true);
    f->Word_Search->setFocus();
    f->Word_Search->setText(texto);
    QTest::keyClick(f->Word_Search, Qt::Key_Return);
}

} // namespace

// Open blocks while its dialog is up, so a test first hands ModalDriver a callback that plays the
// user, then calls Open. The callback records what it sees in locals, and the test compares them
// after Open returns, because a failed QCOMPARE inside the lambda would leave just the lambda and
// not the test.
class TestCPesquisaGlobal5 : public QObject
{
    Q_OBJECT

    std::unique_ptr<Database> db;
    // Declared after db so that, even without cleanup, the form is destroyed before the database
    // it queries.
    std::unique_ptr<TF_PesquisaGlobal5> form;

private slots:
    void initTestCase() { QVERIFY(LanguageDispatcher::instance().addCatalogue(QStringLiteral("framework"))); }

    void init()
    {
        db = std::make_unique<Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=:memory:"), QStringLiteral("USER NAME=bia")});
        Connection *c = db->connection();
        c->exec("create table korva_ven.entidade (id_entidade number primary key, nome varchar2(60), "
                "cidade varchar2(40))");
        c->exec("insert into korva_ven.entidade values (1, 'Transportes Serra Azul', 'Curitiba')");
        c->exec("insert into korva_ven.entidade values (2, 'Serra Verde Cargas', 'Joinville')");
        // The doubled quote is SQL escaping; the stored name is D'Ávila Logística, which the quote
        // search and singleStyleHasNoSearch look for.
        c->exec("insert into korva_ven.entidade values (3, 'D''Ávila Logística', 'Lages')");
        c->exec("insert into korva_ven.entidade values (4, 'Rápido Sul', 'Blumenau')");
        form = std::make_unique<TF_PesquisaGlobal5>();
    }

    void cleanup()
    {
        // The form and its Query go first, while the database still exists.
        form.reset();
        db.reset();
        // The dispatcher is a singleton that outlives the form, so a language set by one test
        // would otherwise leak into the next.
        LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese);
    }

    void openWrapsTheStatementAndPreparesTheSearch()
    {
        ModalDriver driver;
        QStringList sql, campos;
        QString campo, operador;
        // Starts at the opposite of the expected value, so the test also fails if the callback
        // never runs.
        bool localizaHabilitado = true;
        QWidget *foco = nullptr;
        driver.expect(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget *w) {
            ativa(w);
            sql = form->Query->sql();
            for (int i = 0; i < form->ComboBox1->count(); ++i)
                campos << form->ComboBox1->itemText(i);
            campo = form->ComboBox1->currentText();
            operador = form->ComboBox2->currentData().toString();
            localizaHabilitado = form->B_Localiza->isEnabled();
            foco = QApplication::focusWidget();
            // Escape leaves the dialog without a choice, which is why Open hands back a null value
            // and the query ends up closed.
            QTest::keyClick(form->DBGrid1, Qt::Key_Escape);
        });
        const QVariant valor = form->Open(kSql, 1, 2, 3, pgWordSearch, QStringLiteral(" NOME "));
        QVERIFY(valor.isNull());
        // The sort field is passed as " NOME " but arrives trimmed and quoted. The WHERE marker
        // has nothing below it because no search has run yet.
        QCOMPARE(sql, (QStringList{"SELECT * FROM (", kSql, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                   "ORDER BY \"NOME\""}));
        QCOMPARE(campos, (QStringList{"ID_ENTIDADE", "NOME", "CIDADE"}));
        QCOMPARE(campo, QStringLiteral("NOME"));
        QCOMPARE(operador, QStringLiteral("Contendo"));
        QVERIFY(!localizaHabilitado);
        QCOMPARE(foco, form->Word_Search);
        QCOMPARE(form->tag(), 1);
        QVERIFY(!form->Query->active());
    }

    void search_data()
    {
        QTest::addColumn<int>("operador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QVariant>("escolhido"); // null: two or more hits, the dialog stays open
        QTest::newRow("upper, containing, two hits") << 3 << "serra"
                                                     << "RadioMaiuscula"
                                                     << "WHERE Upper(\"NOME\") LIKE '%SERRA%' " << QVariant();
        // Accents must fold along with the plain letters: "rápido" becomes RÁPIDO and finds only
        // row 4, so the dialog closes by itself and returns that ID.
        QTest::newRow("upper, starting, one hit") << 1 << "rápido"
                                                  << "RadioMaiuscula"
                                                  << "WHERE Upper(\"NOME\") LIKE 'RÁPIDO%' " << QVariant(4.0);
        // Only "Rápido Sul" ends in "sul" once lowered; "Transportes Serra Azul" ends in "zul" and
        // stays out, which keeps this a single hit.
        QTest::newRow("lower, ending") << 2 << "SUL"
                                       << "RadioMinuscula"
                                       << "WHERE Lower(\"NOME\") LIKE '%sul' " << QVariant(4.0);
        // Both stored names spell Serra with a capital S, so the unfolded pattern finds nothing.
        // The string "none" marks zero hits, since a null value already stands for several.
        QTest::newRow("as typed misses other case")
            << 3 << "serra"
            << "RadioIdentico"
            << "WHERE \"NOME\" LIKE '%serra%' " << QVariant(QStringLiteral("none"));
        // The text is trimmed, raised to D'Á, and its quote doubled for the SQL literal, so the
        // blanks around it don't become part of the pattern.
        QTest::newRow("quote searched literally") << 3 << " d'á "
                                                  << "RadioMaiuscula"
                                                  << "WHERE Upper(\"NOME\") LIKE '%D''Á%' " << QVariant(3.0);
        QTest::newRow("equals") << 4 << "Serra Verde Cargas"
                                << "RadioIdentico"
                                << "WHERE \"NOME\" = 'Serra Verde Cargas' " << QVariant(2.0);
    }
    void search()
    {
        QFETCH(int, operador);
        QFETCH(QString, texto);
        QFETCH(QString, modo);
        QFETCH(QString, condicao);
        QFETCH(QVariant, escolhido);
        ModalDriver driver;
        QStringList sql;
        bool aberto = false;
        // A value no row count can have, so a callback that didn't run isn't mistaken for an empty
        // result.
        int linhas = -1;
        QWidget *foco = nullptr;
        driver.expect([&](QWidget *w) {
            ativa(w);
            // The mode's radio button is found by its object name, which is why the data rows
            // carry names such as RadioMaiuscula.
            busca(form.get(), operador, texto, form->findChild<QRadioButton *>(modo));
            sql = form->Query->sql();
            // Read right after Enter: a single hit has already closed the dialog at this point,
            // while zero or several hits leave it visible.
            aberto = w->isVisible();
            linhas = form->Query->recordCount();
            foco = QApplication::focusWidget();
        });
        const QVariant valor = form->Open(kSql, 1, 2, 1, pgWordSearch);
        QCOMPARE(sql, (QStringList{"SELECT * FROM (", kSql, ")", "/* Clausula WHERE */", condicao,
                                   "/* Clausula ORDER BY */"}));
        if (escolhido.isNull()) {
            // Two hits: still open on the first row, and the Enter path ended before moving the focus.
            QVERIFY(aberto);
            QCOMPARE(linhas, 2);
            QCOMPARE(foco, form->Word_Search);
            QVERIFY(valor.isNull()); // the driver closed it without OK
        } else if (escolhido.toString() == QLatin1String("none")) {
            // No hit: the dialog stays on the empty grid and the focus goes to it.
            QVERIFY(aberto);
            QCOMPARE(linhas, 0);
            QCOMPARE(foco, form->DBGrid1);
        } else {
            // The ID came back without any OK click, so the search itself accepted the only row.
            QVERIFY(!aberto);
            QCOMPARE(valor, escolhido);
        }
    }

    void searchAndSortKeepEachOther()
    {
        ModalDriver driver;
        QStringList aposOrdenar, aposBuscar, cidades;
        driver.expect([&](QWidget *w) {
            ativa(w);
            // This search must find more than one row (here IDs 1 and 2), otherwise the dialog
            // would close before the header is clicked.
            busca(form.get(), 3, QStringLiteral("serra"));
            // Emits the header's signal directly instead of simulating a mouse press, so no pixel
            // position is involved. Sections count from 0.
            form->DBGrid1->horizontalHeader()->sectionClicked(2); // CIDADE
            aposOrdenar = form->Query->sql();
            busca(form.get(), 3, QStringLiteral("a"));
            aposBuscar = form->Query->sql();
            // The rows are read while the dialog is still open, because the query is closed once
            // Open returns.
            for (int r = 0; r < form->DataSource1->rowCount(); ++r)
                cidades << form->DataSource1->index(r, 2).data().toString();
            korva::test::rejectWindow(w);
        });
        form->Open(kSql, 1, 2, 3, pgWordSearch);
        QCOMPARE(aposOrdenar, (QStringList{"SELECT * FROM (", kSql, ")", "/* Clausula WHERE */",
                                           "WHERE Upper(\"NOME\") LIKE '%SERRA%' ", "/* Clausula ORDER BY */",
                                           "ORDER BY \"CIDADE\""}));
        QCOMPARE(aposBuscar,
                 (QStringList{"SELECT * FROM (", kSql, ")", "/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE '%A%' ",
                              "/* Clausula ORDER BY */", "ORDER BY \"CIDADE\""}));
        QCOMPARE(cidades, (QStringList{"Curitiba", "Joinville", "Lages"})); // "RÁPIDO SUL" holds no plain A
    }

    void rowidIsNeitherListedNorShownButReturned()
    {
        ModalDriver driver;
        QStringList campos;
        bool oculta = false;
        driver.expect([&](QWidget *w) {
            for (int i = 0; i < form->ComboBox1->count(); ++i)
                campos << form->ComboBox1->itemText(i);
            // The column is found by name without regard to case. If the model had no ROWID
            // column, oculta would stay false and the test would fail.
            for (int c = 0; c < form->DataSource1->columnCount(); ++c)
                if (form->DataSource1->fieldName(c).toUpper() == QLatin1String("ROWID"))
                    oculta = form->DBGrid1->isColumnHidden(c);
            // Row 1 is the second row and column 1 is NOME, the visible one. The value still comes
            // from the hidden first column, because Open was asked for column 1 counting from 1.
            form->DBGrid1->setCurrentIndex(form->DataSource1->index(1, 1));
            korva::test::clickButton(w, QStringLiteral("B_OK"));
        });
        const QVariant valor = form->Open(QStringLiteral("select rowid, nome from korva_ven.entidade order by nome"), 1,
                                          2, 3, pgWordSearch);
        QCOMPARE(campos, QStringList{QStringLiteral("NOME")});
        QVERIFY(oculta);
        QCOMPARE(valor.toInt(), 4); // second by name: Rápido Sul
    }

    void singleStyleHasNoSearch()
    {
        ModalDriver driver;
        bool painel = true, pesquisar = true;
        QWidget *foco = nullptr;
        driver.expect([&](QWidget *w) {
            ativa(w);
            painel = form->Panel1->isVisible();
            pesquisar = form->Pesquisar1->isEnabled();
            foco = QApplication::focusWidget();
            // kSql has no ORDER BY, so the expected name relies on rows arriving in insertion
            // order: index 2 is the third insert.
            form->DBGrid1->setCurrentIndex(form->DataSource1->index(2, 0));
            QTest::keyClick(form->DBGrid1, Qt::Key_Return); // OK1
        });
        const QVariant valor = form->Open(kSql, 2, 1, 1, pgSingle);
        QVERIFY(!painel);
        QVERIFY(!pesquisar);
        QCOMPARE(foco, form->DBGrid1);
        QCOMPARE(form->tag(), 0);
        QCOMPARE(valor.toString(), QStringLiteral("D'Ávila Logística"));
    }

    void captionsFollowLanguage()
    {
        // init has already built the form, so this covers retranslating a live form and not just
        // choosing texts at construction. The dialog is never opened.
        LanguageDispatcher::instance().setActiveLanguage(korva::ui::English);
        QCOMPARE(form->windowTitle(), QStringLiteral("Search "));
        QCOMPARE(form->B_Cancela->text(), QStringLiteral("&Cancel"));
        QCOMPARE(form->ComboBox2->itemText(2), QStringLiteral("Containing"));
        // The visible text is translated but the item data keeps the Portuguese keyword, so code
        // reading the data gets the same operator in every language checked here.
        QCOMPARE(form->ComboBox2->itemData(2).toString(), QStringLiteral("Contendo"));
        LanguageDispatcher::instance().setActiveLanguage(korva::ui::Spanish);
        QCOMPARE(form->RadioMaiuscula->text(), QStringLiteral("&Mayúsculas"));
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("en") << 3;
    }
    void screenshots()
    {
        QFETCH(int, language);
        LanguageDispatcher::instance().setActiveLanguage(language);
        ModalDriver driver;
        QString arquivo;
        driver.expect([&](QWidget *w) {
            // The text is only filled in for the picture; Enter isn't pressed, so no search runs
            // and the whole list stays in the grid.
            form->Word_Search->setText(QStringLiteral("serra"));
            arquivo = korva::test::saveScreenshot(w, QStringLiteral("TF_PesquisaGlobal5"));
            korva::test::rejectWindow(w);
        });
        form->Open(kSql, 1, 2, 3, pgWordSearch);
        // arquivo stays empty both when saving fails to give a name and when the callback never
        // runs.
        QVERIFY(!arquivo.isEmpty());
    }
};

// The form is made of widgets, so the test needs a main that creates a QApplication, unlike a test
// of pure text functions.
QTEST_MAIN(TestCPesquisaGlobal5)
#include "tst_C_PesquisaGlobal5.moc"
