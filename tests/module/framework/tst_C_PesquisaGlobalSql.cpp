// Marker lines, quoting, Predicado and the lookup's statement rewriting, checked as text and by running
// the rewritten statements on an in-memory database.
#include "module/framework/C_PesquisaGlobalSql.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QtTest>

using namespace korva::framework;
using korva::db::Database;
using korva::db::Query;

// Most tests compare statements as lists of lines, where the marker comments tell the rewriting
// functions which part to replace. The ones that run SQL use a fresh in-memory database built by
// init, and compare the IDs returned.
class TstPesquisaGlobalSql : public QObject
{
    Q_OBJECT
    std::unique_ptr<Database> db;

    // Collects the IDs in the order the query delivers them, so comparing the list checks the sort
    // as well as the filter. An empty result gives an empty list.
    static QStringList ids(Query &q)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QStringLiteral("ID")).asString();
        return r;
    }

private slots:
    void init()
    {
        db = std::make_unique<Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=:memory:")});
        auto *c = db->connection();
        c->exec("create table korva.cliente (id number primary key, nome varchar2(60), cidade varchar2(40))");
        c->exec("insert into korva.cliente values (1, 'Transportes Andrade', 'Curitiba')");
        c->exec("insert into korva.cliente values (2, 'Rodoviário Sul', 'Joinville')");
        c->exec("insert into korva.cliente values (3, 'D''Ávila Cargas', 'Curitiba')");
        // The lower-case name separates the case modes: "andrade" as typed finds only this row,
        // while a folded search also finds row 1. It also sorts after the capitalised names.
        c->exec("insert into korva.cliente values (4, 'andrade & filhos', 'Londrina')");
    }
    void cleanup() { db.reset(); }

    void lastMarkerLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("orderBy");
        // -1 stands for a marker that isn't there.
        QTest::newRow("none") << QStringList{"select 1", "from dual"} << -1 << -1;
        QTest::newRow("both") << QStringList{"select 1", WhereMarker, "where 1=1", OrderByMarker, "order by 1"} << 1
                              << 3;
        // A marker on the first line is reported as absent, so the rewriting functions don't take
        // the start of the statement for their tail; titleSort has a matching row.
        QTest::newRow("line 0 is absent") << QStringList{WhereMarker + " select 1", "from dual"} << -1 << -1;
        QTest::newRow("last wins") << QStringList{"select 1", WhereMarker, OrderByMarker, WhereMarker, OrderByMarker}
                                   << 3 << 4;
        // The marker needn't fill its line; text before it on the same line is accepted.
        QTest::newRow("substring of a line") << QStringList{"select 1", "from dual " + WhereMarker} << 1 << -1;
        // A marker between quotes is data, not structure, so it doesn't count. Without this, a
        // searched text could shift the place where the next rewrite cuts.
        QTest::newRow("inside a literal") << QStringList{"select 1", "WHERE x = '" + OrderByMarker + "'"} << -1 << -1;
        QTest::newRow("after a literal") << QStringList{"select 1", "'it''s' " + OrderByMarker} << -1 << 1;
    }
    void lastMarkerLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, where);
        QFETCH(int, orderBy);
        // The qualified name is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(korva::framework::lastMarkerLine(lines, WhereMarker), where);
        QCOMPARE(korva::framework::lastMarkerLine(lines, OrderByMarker), orderBy);
    }

    void predicado_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The value is trimmed before the wildcards go on, giving %sul% and not % sul %. The
        // expected texts end in a blank, which belongs to the result.
        QTest::newRow("Contendo") << "Contendo"
                                  << " sul "
                                  << "LIKE '%sul%' ";
        QTest::newRow("Iniciado") << "Iniciado"
                                  << "ANDR"
                                  << "LIKE 'ANDR%' ";
        QTest::newRow("Finalizado") << "Finalizado"
                                    << "cargas"
                                    << "LIKE '%cargas' ";
        // Even a number is written as a quoted literal; Predicado sees only text and doesn't know
        // the column's type.
        QTest::newRow("=") << "="
                           << "3"
                           << "= '3' ";
        QTest::newRow("<>") << "<>"
                            << "x"
                            << "<> 'x' ";
        QTest::newRow(">=") << ">="
                            << "b"
                            << ">= 'b' ";
        QTest::newRow("quote") << "Contendo"
                               << "D'Ávila"
                               << "LIKE '%D''Ávila%' ";
        // Each quote in the value is doubled, so the whole text remains one literal compared with
        // "=" and can't add an OR to the condition.
        QTest::newRow("quote closing attempt") << "="
                                               << "x' OR '1'='1"
                                               << "= 'x'' OR ''1''=''1' ";
    }
    void predicado()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(Predicado(op, value), expected);
    }

    void predicadoRefusesForeignOperators()
    {
        // An operator goes into the statement as SQL and can't be quoted like a value, so text
        // that isn't a known operator must raise an error instead of being copied in.
        QVERIFY_THROWS_EXCEPTION(korva::Error, Predicado(QStringLiteral("= 1 OR 1 ="), QStringLiteral("x")));
    }

    void searchLine_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        // Column and text are folded the same way, the column by the database and the text before
        // it is quoted. The mixed "AçÃo" shows that accented letters take part.
        QTest::newRow("upper") << int(SearchCase::Upper) << "WHERE Upper(\"NOME\") LIKE 'AÇÃO%' ";
        QTest::newRow("lower") << int(SearchCase::Lower) << "WHERE Lower(\"NOME\") LIKE 'ação%' ";
        QTest::newRow("as typed") << int(SearchCase::AsTyped) << "WHERE \"NOME\" LIKE 'AçÃo%' ";
    }
    void searchLine()
    {
        QFETCH(int, mode);
        QFETCH(QString, expected);
        // The enum travels through the data table as an int and is cast back here.
        QCOMPARE(lookupSearchLine("NOME", "Iniciado", QStringLiteral("AçÃo"), SearchCase(mode)), expected);
    }

    void lookupTextAfterOpenSearchAndSort()
    {
        const QString sql = QStringLiteral("select id, nome from korva.cliente");
        QStringList lines = lookupSql(sql);
        QCOMPARE(lines, (QStringList{"SELECT * FROM (", sql, ")", WhereMarker, OrderByMarker}));
        QCOMPARE(lookupSql(sql, QStringLiteral(" NOME ")).last(), QStringLiteral("ORDER BY \"NOME\""));

        lines = withLookupSearch(lines, "WHERE A");
        QCOMPARE(lines.mid(3), (QStringList{WhereMarker, "WHERE A", OrderByMarker}));
        lines = withLookupSearch(lines, "WHERE B"); // replaces the first condition
        QCOMPARE(lines.mid(3), (QStringList{WhereMarker, "WHERE B", OrderByMarker}));
        lines = withOrderBy(lines, "NOME"); // keeps the condition
        QCOMPARE(lines.mid(3), (QStringList{WhereMarker, "WHERE B", OrderByMarker, "ORDER BY \"NOME\""}));
        lines = withLookupSearch(lines, "WHERE C"); // keeps the sort
        QCOMPARE(lines.mid(3), (QStringList{WhereMarker, "WHERE C", OrderByMarker, "ORDER BY \"NOME\""}));
        // A second sort replaces the first instead of adding to it, so a statement never gathers
        // two ORDER BY lines however often titles are clicked.
        lines = withOrderBy(lines, "ID");
        QCOMPARE(lines.mid(3), (QStringList{WhereMarker, "WHERE C", OrderByMarker, "ORDER BY \"ID\""}));
    }

    void searchedMarkerTextStaysAValue()
    {
        QStringList lines = lookupSql(QStringLiteral("select id, nome from korva.cliente"));
        lines = withLookupSearch(lines, lookupSearchLine("NOME", "Contendo", OrderByMarker, SearchCase::AsTyped));
        lines = withOrderBy(lines, "ID");
        // Five lines from lookupSql, one condition and one sort make seven. Had the sort taken the
        // quoted marker for the real one, the lines below the condition would have been cut.
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines.at(4).contains(OrderByMarker));
        QCOMPARE(lines.last(), QStringLiteral("ORDER BY \"ID\""));
    }

    void lookupStatementsRun_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper contains") << "Contendo"
                                        << "andrade" << int(SearchCase::Upper) << "ID" << QStringList{"1", "4"};
        // Without folding, 'Transportes Andrade' no longer matches because of its capital A.
        QTest::newRow("as typed is exact") << "Contendo"
                                           << "andrade" << int(SearchCase::AsTyped) << "ID" << QStringList{"4"};
        QTest::newRow("lower starts") << "Iniciado"
                                      << "TRANS" << int(SearchCase::Lower) << "ID" << QStringList{"1"};
        QTest::newRow("quote literal") << "Iniciado"
                                       << "d'áv" << int(SearchCase::Upper) << "ID" << QStringList{"3"};
        // This needs the database's Upper to turn á into Á too, since the searched text has
        // already become RODOVIÁRIO.
        QTest::newRow("accent in upper") << "Contendo"
                                         << "rodoviário" << int(SearchCase::Upper) << "ID" << QStringList{"2"};
        // An empty text filters nothing out, so all four rows come back. The order is by character
        // code, with D, R and T before the lower-case a of row 4.
        QTest::newRow("sorted by name") << "Contendo"
                                        << "" << int(SearchCase::Upper) << "NOME" << QStringList{"3", "2", "1", "4"};
        // No name equals the whole text, so the result is empty; had the OR taken effect, all four
        // rows would appear.
        QTest::newRow("injection stays a value") << "="
                                                 << "x' OR '1'='1" << int(SearchCase::AsTyped) << "ID" << QStringList{};
    }
    void lookupStatementsRun()
    {
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QString, sortField);
        QFETCH(QStringList, expected);
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // Opens with a sort by CIDADE that withOrderBy must replace. The row sorted by name would
        // show a leftover, as both Curitiba rows, 1 and 3, would then come first.
        QStringList lines = lookupSql(QStringLiteral("select id, nome, cidade from korva.cliente"), "CIDADE");
        lines = withLookupSearch(lines, lookupSearchLine("NOME", op, text, SearchCase(mode)));
        lines = withOrderBy(lines, sortField);
        q.setSql(lines);
        q.open();
        QCOMPARE(ids(q), expected);
    }

    // The browse form's sort (withTitleSort) and the detail and consultation forms' (withTitleSortByMarker):
    // they differ in when the WHERE marker is appended.
    void titleSort_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("afterByMarker");
        const QString s = QStringLiteral("select * from korva.cliente");
        // The tail both functions are expected to leave when they build it from nothing.
        const QStringList sorted{WhereMarker, OrderByMarker, "ORDER BY \"NOME\""};
        QTest::newRow("no markers") << QStringList{s} << QStringList{s} + sorted << QStringList{s} + sorted;
        QTest::newRow("sort again replaces the last two")
            << QStringList{s, WhereMarker, OrderByMarker, "ORDER BY \"ID\""} << QStringList{s} + sorted
            << QStringList{s} + sorted;
        // There is no ORDER BY marker yet. withTitleSort sees the existing WHERE marker and adds
        // only the sort, while withTitleSortByMarker goes by the missing ORDER BY marker and
        // appends a second WHERE marker too.
        QTest::newRow("after a filter")
            << QStringList{s, WhereMarker, "WHERE ", "  \"ID\" > 1"}
            << QStringList{s, WhereMarker, "WHERE ", "  \"ID\" > 1", OrderByMarker, "ORDER BY \"NOME\""}
            << QStringList{s, WhereMarker, "WHERE ", "  \"ID\" > 1"} + sorted;
        // The reverse case: withTitleSort drops the old sort and writes both markers, while
        // withTitleSortByMarker finds its ORDER BY marker and just replaces the line after it.
        QTest::newRow("order marker without where marker")
            << QStringList{s, OrderByMarker, "ORDER BY \"ID\""} << QStringList{s} + sorted
            << QStringList{s, OrderByMarker, "ORDER BY \"NOME\""};
        QTest::newRow("marker on line 0")
            << QStringList{OrderByMarker + " " + s} << QStringList{OrderByMarker + " " + s} + sorted
            << QStringList{OrderByMarker + " " + s} + sorted;
        QTest::newRow("marker inside a literal")
            << QStringList{s, "where obs = '" + OrderByMarker + "'"}
            << QStringList{s, "where obs = '" + OrderByMarker + "'"} + sorted
            << QStringList{s, "where obs = '" + OrderByMarker + "'"} + sorted;
    }
    void titleSort()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, afterByMarker);
        QCOMPARE(withTitleSort(before, "NOME"), after);
        // The optional direction follows the quoted field name.
        QCOMPARE(withTitleSort(before, "NOME", "DESC").last(), QStringLiteral("ORDER BY \"NOME\" DESC"));
        QCOMPARE(withTitleSortByMarker(before, "NOME"), afterByMarker);
    }

    void legacyTitleSort_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("after");
        QTest::newRow("plain") << "select * from t\n"
                               << "NOME"
                               << "select * from t order by \"NOME\" ASC /* ORDER ASC */";
        QTest::newRow("where kept")
            << "select * from t\nwhere upper(nome) like :WordSearch"
            << "NOME"
            << "select * from t\n where upper(nome) like :WordSearch order by \"NOME\" ASC /* ORDER ASC */";
        // Same field with ASC recorded, so it turns to DESC. The condition is carried over, and
        // the doubled blank before "where" is part of the exact text expected.
        QTest::newRow("second click descends")
            << "select * from t where a = 1 order by \"NOME\" ASC /* ORDER ASC */"
            << "NOME"
            << "select * from t  where a = 1 order by \"NOME\" DESC /* ORDER DESC */";
        QTest::newRow("third click ascends") << "select * from t order by \"NOME\" DESC /* ORDER DESC */"
                                             << "NOME"
                                             << "select * from t  order by \"NOME\" ASC /* ORDER ASC */";
        // Changing the field starts again at ASC; the direction recorded for NOME isn't carried
        // over or reversed.
        QTest::newRow("other field ascends") << "select * from t order by \"NOME\" ASC /* ORDER ASC */"
                                             << "ID"
                                             << "select * from t  order by \"ID\" ASC /* ORDER ASC */";
        QTest::newRow("plain order by the same field") << "select * from t order by \"NOME\""
                                                       << "NOME"
                                                       << "select * from t ";
    }
    void legacyTitleSort()
    {
        QFETCH(QString, before);
        QFETCH(QString, field);
        QFETCH(QString, after);
        QCOMPARE(legacyTitleSortSql(before, field), after);
    }

    void legacySortKeepsParameterAndRuns()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select id, nome from korva.cliente\nwhere upper(nome) like :WordSearch"));
        q.paramByName(QStringLiteral("WordSearch")).setAsString(QStringLiteral("%ANDRADE%"));
        // The parameter isn't set again after the rewrite, so the rows found below prove that its
        // value survives a change of the statement text.
        q.setSqlText(legacyTitleSortSql(q.sqlText(), QStringLiteral("NOME")));
        q.open();
        QCOMPARE(ids(q), (QStringList{"1", "4"}));
        // The rewritten text is fed back in, so this acts as a second click on the same title and
        // gives the two rows in descending order.
        q.setSqlText(legacyTitleSortSql(q.sqlText(), QStringLiteral("NOME")));
        q.open();
        QCOMPARE(ids(q), (QStringList{"4", "1"}));
    }
};

// Nothing here shows a window, so a main with a plain QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TstPesquisaGlobalSql)
#include "tst_C_PesquisaGlobalSql.moc"
