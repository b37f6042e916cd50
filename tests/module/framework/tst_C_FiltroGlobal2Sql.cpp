// The criteria filter: generated WHERE lines per operator and field class, literal validation, the
// checked rewrite of a query (invalid criteria never touch it), parameters kept, and the interplay of the
// filter with the browse form's title sort.
#include "module/framework/C_FiltroGlobal2Sql.h"
#include "module/framework/C_PesquisaGlobalSql.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QtTest>

using namespace korva::framework;
using korva::db::Database;
using korva::db::FieldClass;
using korva::db::Query;

// Checks the code that turns criteria into a WHERE clause, from single literals and lists up to
// whole rewritten statements run against an in-memory database. applyFilter receives an open query
// and a list of criteria, either rewrites and reopens the query or leaves it as it was, and
// returns a FilterFault that tells which happened. withTitleSort just returns new lines, so the
// tests must set and open them themselves. Most expectations compare both the statement text and
// the ids of the rows it selects, so a line that reads well but selects wrongly still fails.
Q_DECLARE_METATYPE(korva::framework::FilterFault)
Q_DECLARE_METATYPE(korva::framework::Criterio)

namespace {

// The first five lines are the statement itself and the markers start at index 5, which first(5)
// and mid(5) in the tests rely on. The company condition sits inside the parentheses, leaving room
// for a WHERE after them.
const QStringList MainSql{
    "SELECT * FROM (",
    "  select id_cte_fatura, numero_fatura, data_emissao, valor, observacao",
    "  from korva_fis.cte_fatura",
    "  where codigo_empresa = :CODIGO_EMPRESA",
    ")",
    WhereMarker,
    OrderByMarker,
    "ORDER BY \"ID_CTE_FATURA\"",
};

// The connector comes last here so that it can default to E, while Criterio itself has it first.
Criterio crit(const QString &campo, const QString &op, const QString &v1 = {}, const QString &v2 = {},
              const QString &conector = QStringLiteral("E"))
{
    return Criterio{conector, campo, op, v1, v2};
}

} // namespace

// Each test and data row gets its own database and open query from init, so a test may rewrite the
// statement freely.
class TstFiltroGlobal2Sql : public QObject
{
    Q_OBJECT
    std::unique_ptr<Database> db;
    // Declared after the database and so destroyed before it.
    std::unique_ptr<Query> table;

    // Collects the ids in the order the query returns them, so it checks the sort as well as the
    // selection. It leaves the cursor at the end, so a check of the current record has to come
    // before it.
    static QStringList ids(Query &q)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QStringLiteral("ID_CTE_FATURA")).asString();
        return r;
    }

private slots:
    void init()
    {
        db = std::make_unique<Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=:memory:")});
        auto *c = db->connection();
        c->exec("create table korva_fis.cte_fatura (id_cte_fatura number, codigo_empresa number, "
                "numero_fatura varchar2(9), data_emissao date, valor number(15,2), observacao clob)");
        c->exec("insert into korva_fis.cte_fatura values (1, 1, '000001/25', to_date('10/04/2025','DD/MM/YYYY'), "
                "100, 'pago em dia')");
        c->exec("insert into korva_fis.cte_fatura values (2, 1, '000002/25', to_date('11/04/2025','DD/MM/YYYY'), "
                "250.5, null)");
        // The doubled quote stores D'ÁVILA with a single one, giving the tests a value that must
        // be escaped again.
        c->exec("insert into korva_fis.cte_fatura values (3, 1, 'D''ÁVILA', to_date('01/05/2025','DD/MM/YYYY'), "
                "80, 'cliente D''Ávila')");
        // Belongs to company 2 and shares its date with invoice 1. It stays out of the results
        // while the parameter is 1, so its appearance shows that the company condition or its
        // value has changed.
        c->exec("insert into korva_fis.cte_fatura values (4, 2, '000004/25', to_date('10/04/2025','DD/MM/YYYY'), "
                "999, null)");
        table = std::make_unique<Query>();
        table->setSql(MainSql);
        // The statement needs its parameter value before it is opened.
        table->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
        table->open();
    }
    void cleanup()
    {
        table.reset();
        db.reset();
    }

    void literals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("fieldClass");
        QTest::addColumn<QString>("text");
        QTest::addColumn<FilterFault>("fault");
        // The enum values are passed as int to match the column type, and literals() casts them
        // back.
        const int S = int(FieldClass::String), F = int(FieldClass::Float), D = int(FieldClass::DateTime),
                  I = int(FieldClass::Integer), M = int(FieldClass::Memo);
        QTest::newRow("text") << "abc" << S << "'abc'" << FilterFault::None;
        // Quotes are doubled one by one: the single quote becomes two and the pair at the end
        // four, followed by the closing quote of the literal.
        QTest::newRow("text quote") << "O'Neil ''" << S << "'O''Neil '''''" << FilterFault::None;
        QTest::newRow("memo is text") << "x" << M << "'x'" << FilterFault::None;
        // A valid number is copied as typed, keeping its sign and the final zero.
        QTest::newRow("number") << "-12.50" << F << "-12.50" << FilterFault::None;
        QTest::newRow("integer") << "+7" << I << "+7" << FilterFault::None;
        // The decimal separator is the dot; a comma makes the number invalid and is not converted.
        QTest::newRow("number with comma") << "12,5" << F << "" << FilterFault::InvalidCriteria;
        QTest::newRow("number injection") << "1 OR 1=1" << F << "" << FilterFault::InvalidCriteria;
        QTest::newRow("empty number") << "" << F << "" << FilterFault::InvalidCriteria;
        // A dot must have digits after it.
        QTest::newRow("half number") << "1." << F << "" << FilterFault::InvalidCriteria;
        // Day and month may be typed with one digit and are padded to two, so 1/4/2025 becomes
        // 01/04/2025.
        QTest::newRow("date") << "1/4/2025" << D << "TO_DATE('01/04/2025', 'DD-MM-YYYY')" << FilterFault::None;
        QTest::newRow("date 31 feb") << "31/02/2025" << D << "" << FilterFault::InvalidDate;
        QTest::newRow("date iso") << "2025-04-01" << D << "" << FilterFault::InvalidDate;
        // The whole value must be a date; a good date at its start is not enough.
        QTest::newRow("date injection") << "01/04/2025') OR (1=1" << D << "" << FilterFault::InvalidDate;
    }
    void literals()
    {
        QFETCH(QString, value);
        QFETCH(int, fieldClass);
        QFETCH(QString, text);
        QFETCH(FilterFault, fault);
        const FilterLiteral l = filterLiteral(value, FieldClass(fieldClass));
        QCOMPARE(l.fault, fault);
        // In the rows with a fault the text must be empty, so no half-built literal comes back
        // with the error.
        QCOMPARE(l.text, text);
    }

    void literalLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("valid");
        QTest::newRow("numbers") << "1, 2,3" << true;
        // A doubled quote stays inside its text, and the comma in 'd,e' is part of the value and
        // not a separator, so this list has three items.
        QTest::newRow("texts") << "'a', 'b''c' , 'd,e'" << true;
        QTest::newRow("mixed") << "1,'x'" << true;
        // An empty list is invalid, as IN () would not be a valid condition.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("trailing comma") << "1," << false;
        QTest::newRow("unterminated") << "'a" << false;
        // One bare word spoils the list even after a valid number.
        QTest::newRow("word") << "1, abc" << false;
        QTest::newRow("subquery") << "select id from dual" << false;
        QTest::newRow("closing paren") << "1) OR (1=1" << false;
        QTest::newRow("no comma") << "'a' 'b'" << false;
    }
    void literalLists()
    {
        QFETCH(QString, list);
        QFETCH(bool, valid);
        QCOMPARE(isLiteralList(list), valid);
    }

    // One criterion after "WHERE ": the generated line and the rows it selects when applied.
    void operators_data()
    {
        QTest::addColumn<Criterio>("c");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("rows");
        // The blanks around both the field name and the value are gone from the generated line.
        QTest::newRow("IGUAL text") << crit(" NUMERO_FATURA ", "IGUAL", " 000002/25 ")
                                    << "  \"NUMERO_FATURA\" = '000002/25'" << QStringList{"2"};
        QTest::newRow("IGUAL text quote")
            << crit("NUMERO_FATURA", "IGUAL", "D'ÁVILA") << "  \"NUMERO_FATURA\" = 'D''ÁVILA'" << QStringList{"3"};
        // Invoice 4, with 999, also differs from 100 but belongs to the other company.
        QTest::newRow("DIFERENTE number")
            << crit("VALOR", "DIFERENTE", "100") << "  \"VALOR\" <> 100" << QStringList{"2", "3"};
        QTest::newRow("MAIOR number") << crit("VALOR", "MAIOR", "100") << "  \"VALOR\" > 100" << QStringList{"2"};
        QTest::newRow("MAIOR IGUAL number")
            << crit("VALOR", "MAIOR IGUAL", "100") << "  \"VALOR\" >= 100" << QStringList{"1", "2"};
        // The comparison is strict, so invoice 2, with exactly 250.5, is left out.
        QTest::newRow("MENOR decimal") << crit("VALOR", "MENOR", "250.5") << "  \"VALOR\" < 250.5"
                                       << QStringList{"1", "3"};
        QTest::newRow("MENOR IGUAL date")
            << crit("DATA_EMISSAO", "MENOR IGUAL", "10/04/2025")
            << "  \"DATA_EMISSAO\" <= TO_DATE('10/04/2025', 'DD-MM-YYYY')" << QStringList{"1"};
        QTest::newRow("INICIADO") << crit("NUMERO_FATURA", "INICIADO", "0000") << "  \"NUMERO_FATURA\" LIKE '0000%'"
                                  << QStringList{"1", "2"};
        QTest::newRow("FINALIZADO") << crit("NUMERO_FATURA", "FINALIZADO", "2/25") << "  \"NUMERO_FATURA\" LIKE '%2/25'"
                                    << QStringList{"2"};
        // A memo column takes text operators too, and the quote in the value is doubled inside the
        // pattern.
        QTest::newRow("CONTENDO memo") << crit("OBSERVACAO", "CONTENDO", "D'Á") << "  \"OBSERVACAO\" LIKE '%D''Á%'"
                                       << QStringList{"3"};
        // BETWEEN includes both ends, so 80 and 100 are both selected; the ids come in id order
        // because of the ORDER BY.
        QTest::newRow("ENTRE numbers") << crit("VALOR", "ENTRE", "80", "100") << "  \"VALOR\" BETWEEN 80 AND 100"
                                       << QStringList{"1", "3"};
        QTest::newRow("ENTRE dates") << crit("DATA_EMISSAO", "ENTRE", "11/04/2025", "01/05/2025")
                                     << "  \"DATA_EMISSAO\" BETWEEN TO_DATE('11/04/2025', 'DD-MM-YYYY') AND "
                                        "TO_DATE('01/05/2025', 'DD-MM-YYYY')"
                                     << QStringList{"2", "3"};
        // A valid list goes into the parentheses as typed, including the blank after the comma.
        QTest::newRow("DENTRO numbers") << crit("ID_CTE_FATURA", "DENTRO", "1, 3") << "  \"ID_CTE_FATURA\" IN (1, 3)"
                                        << QStringList{"1", "3"};
        QTest::newRow("DENTRO texts") << crit("NUMERO_FATURA", "DENTRO", "'000001/25','D''ÁVILA'")
                                      << "  \"NUMERO_FATURA\" IN ('000001/25','D''ÁVILA')" << QStringList{"1", "3"};
        // The line ends with a blank after NULL, which the exact comparison expects.
        QTest::newRow("NULO ignores values")
            << crit("OBSERVACAO", "NULO", "x", "y") << "  \"OBSERVACAO\" IS NULL " << QStringList{"2"};
        // The second value is not even validated here: junk would be no number, yet the filter is
        // accepted.
        QTest::newRow("second value only for ENTRE")
            << crit("VALOR", "IGUAL", "80", "junk") << "  \"VALOR\" = 80" << QStringList{"3"};
    }
    void operators()
    {
        QFETCH(Criterio, c);
        QFETCH(QString, line);
        QFETCH(QStringList, rows);
        QCOMPARE(applyFilter(*table, {c}), FilterFault::None);
        QStringList expected = MainSql.first(5);
        expected << WhereMarker << "WHERE " << line << OrderByMarker << "ORDER BY \"ID_CTE_FATURA\"";
        QCOMPARE(table->sql(), expected);
        // The query must be open again after the rewrite, without the caller doing it.
        QVERIFY(table->active());
        QCOMPARE(ids(*table), rows);
    }

    void connectors()
    {
        // The first criterion may have no connector, and none is written for it; E becomes AND and
        // OU becomes OR.
        const QList<Criterio> cs{crit("VALOR", "MAIOR", "90", {}, QString()), crit("NUMERO_FATURA", "CONTENDO", "/25"),
                                 crit("OBSERVACAO", "NULO", {}, {}, "OU")};
        QCOMPARE(applyFilter(*table, cs), FilterFault::None);
        QCOMPARE(table->sql().mid(5, 5),
                 (QStringList{WhereMarker, "WHERE ", "  \"VALOR\" > 90", "AND  \"NUMERO_FATURA\" LIKE '%/25%'",
                              "OR  \"OBSERVACAO\" IS NULL "}));
        // AND binds before OR. Invoices 1 and 2 are above 90 and contain /25, while invoice 3 has
        // 80 and a note, so neither side holds for it.
        QCOMPARE(ids(*table), (QStringList{"1", "2"}));
    }

    // Criteria that must never reach the table: it keeps its statement, parameters and rows.
    void invalidCriteria_data()
    {
        QTest::addColumn<QList<Criterio>>("criteria");
        QTest::addColumn<FilterFault>("fault");
        QTest::addColumn<int>("row");    // the criterion at fault (-1: none in particular)
        QTest::addColumn<int>("value");  // its value at fault (0: the criterion as a whole)
        QTest::newRow("text on a number")
            << QList<Criterio>{crit("VALOR", "IGUAL", "abc")} << FilterFault::InvalidCriteria << 0 << 1;
        QTest::newRow("number injection")
            << QList<Criterio>{crit("VALOR", "IGUAL", "1 OR 1=1")} << FilterFault::InvalidCriteria << 0 << 1;
        // LIKE operators need a text field, so the 1 is refused here although it is a valid
        // number.
        QTest::newRow("LIKE on a number")
            << QList<Criterio>{crit("VALOR", "INICIADO", "1")} << FilterFault::InvalidCriteria << 0 << 1;
        QTest::newRow("bad date") << QList<Criterio>{crit("DATA_EMISSAO", "IGUAL", "32/01/2025")}
                                  << FilterFault::InvalidDate << 0 << 1;
        QTest::newRow("bad second date") << QList<Criterio>{crit("DATA_EMISSAO", "ENTRE", "01/01/2025", "x")}
                                         << FilterFault::InvalidDate << 0 << 2;
        // The first criterion is at fault too, but the date fault is the one reported, with its
        // own row 1. The check must therefore go on past the first fault it meets.
        QTest::newRow("date wins over number")
            << QList<Criterio>{crit("VALOR", "IGUAL", "x"), crit("DATA_EMISSAO", "IGUAL", "x")}
            << FilterFault::InvalidDate << 1 << 1;
        // The field must be one the query returns; otherwise the criterion as a whole is at fault,
        // shown as value 0.
        QTest::newRow("unknown field") << QList<Criterio>{crit("SENHA", "IGUAL", "1")} << FilterFault::InvalidCriteria << 0 << 0;
        QTest::newRow("field injection") << QList<Criterio>{crit("VALOR\" = 1 OR \"VALOR", "IGUAL", "1")}
                                         << FilterFault::InvalidCriteria << 0 << 0;
        QTest::newRow("unknown operator")
            << QList<Criterio>{crit("VALOR", "= 1 OR 1 =", "1")} << FilterFault::InvalidCriteria << 0 << 0;
        QTest::newRow("bad list") << QList<Criterio>{crit("VALOR", "DENTRO", "1) OR (1=1")}
                                  << FilterFault::InvalidCriteria << 0 << 1;
        // A blank connector counts as missing from the second criterion on, where there is
        // something to connect.
        QTest::newRow("missing connector")
            << QList<Criterio>{crit("VALOR", "IGUAL", "1"), crit("VALOR", "IGUAL", "2", {}, " ")}
            << FilterFault::InvalidCriteria << 1 << 0;
    }
    void invalidCriteria()
    {
        QFETCH(QList<Criterio>, criteria);
        QFETCH(FilterFault, fault);
        QFETCH(int, row);
        QFETCH(int, value);
        // A valid filter is applied first, so there is a WHERE clause and a two-row result that
        // the refused criteria could destroy.
        QVERIFY(applyFilter(*table, {crit("VALOR", "MAIOR", "90")}) == FilterFault::None);
        const QStringList before = table->sql();
        // Leaves the cursor on record 2. A query closed and opened again would be back on record
        // 1, so recNo below shows that it was not touched.
        table->next();
        FilterFaultPlace place;
        QCOMPARE(applyFilter(*table, criteria, &place), fault);
        QCOMPARE(place.row, row);
        QCOMPARE(place.value, value);
        QCOMPARE(table->sql(), before);
        QVERIFY(table->active());
        // Checked before ids, which moves the cursor.
        QCOMPARE(table->recNo(), 2);
        QCOMPARE(ids(*table), (QStringList{"1", "2"}));
        QCOMPARE(table->paramByName("CODIGO_EMPRESA").asFloat(), 1.0);
    }

    void ownWhereCannotBeFiltered()
    {
        // The WHERE here is outside any parentheses, so a second one after it would not be valid
        // SQL.
        table->setSql({"select id_cte_fatura, valor from korva_fis.cte_fatura", "where codigo_empresa = 1", WhereMarker,
                       OrderByMarker});
        table->open();
        QCOMPARE(applyFilter(*table, {crit("VALOR", "IGUAL", "100")}), FilterFault::InvalidCriteria);
        // Even an empty list is refused for such a statement.
        QCOMPARE(applyFilter(*table, {}), FilterFault::InvalidCriteria);
        QCOMPARE(table->recordCount(), 3);
    }

    void noCriteriaRemovesTheFilterKeepsTheOrder()
    {
        // Replaces the default order with VALOR descending, so the tests can tell a kept order
        // from a restored default.
        table->setSql(withTitleSort(table->sql(), "VALOR", "DESC"));
        table->open();
        QCOMPARE(applyFilter(*table, {crit("VALOR", "MENOR", "200")}), FilterFault::None);
        QCOMPARE(ids(*table), (QStringList{"1", "3"}));
        QCOMPARE(applyFilter(*table, {}), FilterFault::None);
        // With no criteria the where marker goes away together with its lines, while the order
        // marker and the chosen sort stay.
        QCOMPARE(table->sql(), (MainSql.first(5) << OrderByMarker << "ORDER BY \"VALOR\" DESC"));
        // Descending values 250.5, 100 and 80 belong to invoices 2, 1 and 3.
        QCOMPARE(ids(*table), (QStringList{"2", "1", "3"}));
    }

    void filterThenSortThenFilter()
    {
        QCOMPARE(applyFilter(*table, {crit("VALOR", "MENOR", "200")}), FilterFault::None);
        table->setSql(withTitleSort(table->sql(), "VALOR")); // sort after filter keeps the filter
        table->open();
        QCOMPARE(ids(*table), (QStringList{"3", "1"}));
        // The new criterion replaces the old upper limit of 200, so invoice 2 comes back, sorted
        // last with 250.5.
        QCOMPARE(applyFilter(*table, {crit("VALOR", "MAIOR", "50")}), FilterFault::None); // keeps the order
        QCOMPARE(table->sql().mid(5),
                 (QStringList{WhereMarker, "WHERE ", "  \"VALOR\" > 50", OrderByMarker, "ORDER BY \"VALOR\""}));
        QCOMPARE(ids(*table), (QStringList{"3", "1", "2"}));
    }

    void statementWithoutMarkers()
    {
        // There is no company condition in this statement, so invoice 4 can appear in the results.
        table->setSql({"select * from (select id_cte_fatura, valor from korva_fis.cte_fatura)"});
        table->open();
        QCOMPARE(applyFilter(*table, {crit("VALOR", "MAIOR", "200")}), FilterFault::None);
        // Without markers the filter adds its own marker and lines after the statement.
        QCOMPARE(table->sql().mid(1), (QStringList{WhereMarker, "WHERE ", "  \"VALOR\" > 200"}));
        QCOMPARE(ids(*table), (QStringList{"2", "4"}));
        // The sort must then find its place after a filter that was added to a statement without
        // an order marker.
        table->setSql(withTitleSort(table->sql(), "VALOR", "DESC"));
        table->open();
        QCOMPARE(ids(*table), (QStringList{"4", "2"}));
    }

    void markerOnLineZeroIsNotAMarker()
    {
        table->setSql({WhereMarker + " select * from (select id_cte_fatura, valor from korva_fis.cte_fatura)",
                       OrderByMarker, "ORDER BY \"VALOR\""});
        table->open();
        QCOMPARE(applyFilter(*table, {crit("VALOR", "MENOR", "200")}), FilterFault::None);
        // Three lines at the start plus a marker, "WHERE " and one criterion make six.
        QCOMPARE(table->sql().size(), 6);
        QCOMPARE(table->sql().at(0),
                 WhereMarker + " select * from (select id_cte_fatura, valor from korva_fis.cte_fatura)");
        QCOMPARE(ids(*table), (QStringList{"3", "1"}));
    }

    void parameterValuesKept()
    {
        // The value is changed from the one init gave, so a parameter reset by the rewrite would
        // show up as a different company.
        auto &p = table->paramByName(QStringLiteral("CODIGO_EMPRESA"));
        p.setAsFloat(2);
        // The new value takes effect when the query is opened again.
        table->close();
        table->open();
        QCOMPARE(applyFilter(*table, {crit("DATA_EMISSAO", "IGUAL", "10/04/2025")}), FilterFault::None);
        QCOMPARE(table->params().count(), 1);
        QCOMPARE(table->params().at(0).asFloat(), 2.0);
        QCOMPARE(table->params().at(0).dataType(), korva::db::ParamType::Float);
        // Invoices 1 and 4 share this date, so getting just 4 shows that the value 2 was really
        // used.
        QCOMPARE(ids(*table), (QStringList{"4"}));
    }

    void valueWithMarkerTextSurvivesSort()
    {
        // The criterion line now contains the marker's text inside quotes. The second filter and
        // the sort below must both find the real marker line and not this one.
        QCOMPARE(applyFilter(*table, {crit("NUMERO_FATURA", "IGUAL", OrderByMarker)}), FilterFault::None);
        QCOMPARE(applyFilter(*table, {crit("NUMERO_FATURA", "DIFERENTE", OrderByMarker)}), FilterFault::None);
        const QStringList sorted = withTitleSort(table->sql(), "VALOR");
        // The literal is still whole, there is one order marker after it, and the new sort has
        // replaced the default one.
        QCOMPARE(sorted.mid(5), (QStringList{WhereMarker, "WHERE ", "  \"NUMERO_FATURA\" <> '" + OrderByMarker + "'",
                                             OrderByMarker, "ORDER BY \"VALOR\""}));
    }
};

// No widgets are involved here, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TstFiltroGlobal2Sql)
#include "tst_C_FiltroGlobal2Sql.moc"
