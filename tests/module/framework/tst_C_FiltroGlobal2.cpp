// The criteria filter dialog driven through its rows: new-row defaults, operator rules, the messages of
// invalid criteria and dates, cancel, the copy of the criteria store, TFilter, and screenshots.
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

class TstFiltroGlobal2 : public QObject
{
    Q_OBJECT
    std::unique_ptr<korva::db::Database> db;
    std::unique_ptr<korva::db::Query> table;

    // Adds a row through the navigator and fills it as a user would.
    static void addCriterion(TF_FiltroGlobal2 &f, const QString &campo, const QString &op, const QString &v1,
                             const QString &v2 = {})
    {
        f.NavInsert->click();
        const int i = f.Q_Criterio->recNo() - 1;
        const CriteriaRow &r = f.DBCtrlGrid1->row(i);
        r.DBComboBox1->setCurrentIndex(r.DBComboBox1->findText(campo));
        emit r.DBComboBox1->textActivated(campo);
        r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(op));
        QTest::keyClicks(r.DBEdit1, v1);
        QTest::keyClicks(r.DBEdit2, v2);
    }

private slots:
    void init()
    {
        db = std::make_unique<korva::db::Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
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
        korva::ui::LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese);
        table.reset();
        db.reset();
    }

    void rowsAndFilter()
    {
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        driver.expect("F_FiltroGlobal2", [&](QWidget *) {
            f.NavInsert->click();
            QCOMPARE(f.DBCtrlGrid1->rowCount(), 1);
            const CriteriaRow &r = f.DBCtrlGrid1->row(0);
            QCOMPARE(r.DBComboBox3->currentText(), QStringLiteral("E"));
            QCOMPARE(r.DBComboBox2->currentText(), QStringLiteral("IGUAL"));
            QCOMPARE(r.DBComboBox1->currentText(), QStringLiteral("ID_CTE_FATURA")); // CampoDefault
            QVERIFY(r.DBEdit2->isReadOnly());
            QTest::keyClicks(r.DBEdit1, QStringLiteral("5"));
            r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(QStringLiteral("ENTRE")));
            QVERIFY(!r.DBEdit2->isReadOnly());
            QTest::keyClicks(r.DBEdit2, QStringLiteral("9"));
            r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(QStringLiteral("MAIOR")));
            QCOMPARE(f.Q_Criterio->fieldByName("VALOR2").asString(), QString()); // emptied
            QCOMPARE(r.DBEdit2->text(), QString());
            r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(QStringLiteral("NULO")));
            QVERIFY(r.DBEdit1->isReadOnly());
            QCOMPARE(f.Q_Criterio->fieldByName("VALOR1").asString(), QString());
            f.NavDelete->click();
            QCOMPARE(f.DBCtrlGrid1->rowCount(), 0);
            addCriterion(f, QStringLiteral("NUMERO_FATURA"), QStringLiteral("FINALIZADO"), QStringLiteral("2/25"));
            f.B_OK->click();
        });
        f.Filtro(*table);
        QVERIFY(f.OK);
        QCOMPARE(table->sql().mid(1, 3), (QStringList{WhereMarker, "WHERE ", "  \"NUMERO_FATURA\" LIKE '%2/25'"}));
        QCOMPARE(table->recordCount(), 1);
    }

    void invalidCriteriaMessages_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("number") << "ID_CTE_FATURA"
                                << "1 OR 1=1"
                                << "Erro no Critério de Seleção!" << false;
        QTest::newRow("date") << "DATA_EMISSAO"
                              << "31/02/2025" << QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA")
                              << true;
    }
    void invalidCriteriaMessages()
    {
        QFETCH(QString, campo);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(bool, aborts);
        const QStringList before = table->sql();
        TF_FiltroGlobal2 f;
        korva::test::MessageRecorder messages;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
            addCriterion(f, campo, QStringLiteral("IGUAL"), value);
            f.B_OK->click();
        });
        bool aborted = false;
        try {
            f.Filtro(*table);
        } catch (const korva::Abort &) {
            aborted = true;
        }
        QCOMPARE(aborted, aborts);
        QVERIFY(!f.OK);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(table->sql(), before);
        QCOMPARE(table->recordCount(), 2);
    }

    void cancelLeavesEverything()
    {
        const QStringList before = table->sql();
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        driver.expect([&](QWidget *) {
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
            QTest::keyClick(r.DBEdit2, Qt::Key_Backspace);
            QTest::keyClicks(r.DBEdit2, QStringLiteral("2"));
            second.B_OK->click();
        });
        second.Filtro(*table);
        QCOMPARE(table->recordCount(), 2);
        QCOMPARE(table->sql().at(3), QStringLiteral("  \"ID_CTE_FATURA\" BETWEEN 1 AND 2"));
    }

    void tfilterCloses()
    {
        TFilter f;
        ModalDriver driver;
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
        korva::ui::LanguageDispatcher::instance().setActiveLanguage(language);
        TF_FiltroGlobal2 f;
        ModalDriver driver;
        QString shot;
        driver.expect([&](QWidget *) {
            addCriterion(f, QStringLiteral("NUMERO_FATURA"), QStringLiteral("INICIADO"), QStringLiteral("0000"));
            addCriterion(f, QStringLiteral("DATA_EMISSAO"), QStringLiteral("ENTRE"), QStringLiteral("01/04/2025"),
                         QStringLiteral("30/04/2025"));
            shot = korva::test::saveScreenshot(&f, QStringLiteral("TF_FiltroGlobal2"));
            f.B_Cancela->click();
        });
        f.Filtro(*table);
        QVERIFY(QFileInfo(shot).size() > 0);
        TFilter filter;
        QVERIFY(QFileInfo(korva::test::saveScreenshot(&filter, QStringLiteral("TFilter"))).size() > 0);
        if (language == korva::ui::English)
            QCOMPARE(f.Label3->text(), QStringLiteral("Value"));
    }
};

QTEST_MAIN(TstFiltroGlobal2)
#include "tst_C_FiltroGlobal2.moc"
