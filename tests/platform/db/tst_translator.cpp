// The Oracle dialect: each case is a statement and the rows it must give, or the error it must raise. The case
// table runs on SQLite and, when KORVA_TEST_PG names a server, on PostgreSQL too, with the same expectations.
#include "platform/db/connection.h"
#include "platform/db/routines.h"
#include "platform/db/session.h"
#include "platform/db/sqltokens.h"
#include "platform/db/translator.h"
#include "platform/errors.h"
#include "tests/support/serverdatabase.h"

#include <QtTest>

using namespace korva::db;

// Runs Oracle-dialect statements through Connection and compares the rows, or the error text, with
// what is expected. initTestCase must come first: it registers the sample routines, opens a
// connection per engine, pins the clock and fills the tables that the later tests read. The
// "_data" slots build one row per case and engine, and the matching slot looks the connection up
// in byEngine. Other tests use c, the SQLite connection, alone. Tables, sequences and connection
// state carry over from one test to the next, so a test that deletes a shared row puts it back and
// one that changes the national settings restores them.
class TstTranslator : public QObject
{
    Q_OBJECT
    Connection *c = nullptr;  // SQLite's
    korva::test::ServerDatabase server;
    // Filled in initTestCase, which QtTest runs before it calls the "_data" slots, so those can
    // loop over the keys. QHash keeps no order: the engines may come in either order, but the rows
    // of one engine stay in the order written.
    QHash<QString, Connection *> byEngine;  // "sqlite", and "postgresql" when a server is configured

    // Rows as "a|b;c|d" (NULL as <null>, numbers in their shortest form).
    QString run(const QString &sql, const QVariantList &values = {}) { return runOn(c, sql, values); }
    // A row of a table that runs on each engine: named "engine: case", with the engine as its first column.
    static QTestData &engineRow(const QString &engine, const char *name)
    {
        // The engine is streamed here, so a table that uses this helper must declare "engine" as
        // its first column; the caller goes on with the second. The engine in the name also keeps
        // the same case on two engines apart in the test report.
        return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name))) << engine;
    }

    // Flattens a result to one string so that a whole table can be compared at once. A result
    // without rows gives an empty string, which is also what a block that returns nothing is
    // expected to give.
    static QString runOn(Connection *c, const QString &sql, const QVariantList &values = {})
    {
        const ResultSet r = c->exec(sql, values);
        QStringList rows;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row) {
                // Tested before the type, because a null of type Double would otherwise be printed
                // as 0.
                if (v.isNull())
                    cells << QStringLiteral("<null>");
                else if (v.typeId() == QMetaType::Double)
                    cells << QString::number(v.toDouble(), 'g', 15);
                else
                    cells << v.toString();
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

private slots:
    void initTestCase()
    {
        // Takes its argument by position and returns twice its value, so dobro(21) gives 42.
        routines::add(QStringLiteral("korva.pkg_teste.dobro"), 1, 1,
                      [](Connection &, const QVariantList &a) { return QVariant(a.at(0).toDouble() * 2); });
        // Reads the connection's own state and falls back to 7 while nothing has been stored. The
        // "routine without parens" case expects that 7, so it must run before anything calls
        // set_empresa on the same connection.
        routines::add(QStringLiteral("korva.pkg_teste.empresa"), 0, 0,
                      [](Connection &conn, const QVariantList &) { return conn.state().value("empresa", 7); });
        // Stores its argument where the routine empresa reads it. The invalid QVariant it returns
        // stands for no result, as the routine is called as a statement in a block.
        routines::add(QStringLiteral("korva.pkg_teste.set_empresa"), 1, 1, [](Connection &conn, const QVariantList &a) {
            conn.state()["empresa"] = a.at(0);
            return QVariant();
        });
        // Raises from inside a routine; the "routine error" case checks that this text reaches the
        // caller of exec.
        routines::add(QStringLiteral("korva.pkg_teste.falha"), 0, 0, [](Connection &, const QVariantList &) -> QVariant {
            throw korva::DatabaseError(QStringLiteral("ORA-20001: Fatura já fechada"));
        });
        c = Session::defaultSession().openConnection(QStringLiteral(":memory:"));
        // Pins SYSDATE to 15/03/2025 14:30, which the sysdate cases compare against to the minute.
        c->serverClock = [] { return QDateTime(QDate(2025, 3, 15), QTime(14, 30, 0)); };
        byEngine.insert(QStringLiteral("sqlite"), c);
        if (!server.uri().isEmpty()) {
            Connection *pg = Session::defaultSession().openConnection(server.uri());
            // The PostgreSQL connection gets the same moment through a server setting. The last
            // argument, false, makes it last for the session; with true it would end with the
            // transaction.
            pg->execRaw("SELECT set_config('korva.clock', '2025-03-15 14:30:00', false)");
            byEngine.insert(QStringLiteral("postgresql"), pg);
        }
        for (Connection *e : std::as_const(byEngine)) {
            // Set in lower case, while the cases expect USER to give ANA.
            e->setUserName(QStringLiteral("ana"));
            // The same fixture goes to each engine, so one expectation serves both. The inserts
            // below spell the table name in three ways, and the count of 3 in "schema names any
            // case" proves that they reached one table.
            e->exec("CREATE TABLE KORVA_FIS.CTE (ID_CTE NUMBER PRIMARY KEY, NOME VARCHAR2(40), EMISSAO DATE, VALOR NUMBER)");
            // Starts at 10, and the "nextval" case expects exactly 10, so nothing may draw from
            // this sequence on the same connection before it.
            e->exec("CREATE SEQUENCE KORVA_FIS.SQ_CTE START WITH 10 INCREMENT BY 1");
            // The accented lower-case name is there for the upper-case test, which needs more than
            // ASCII letters.
            e->exec("INSERT INTO KORVA_FIS.CTE VALUES (1, 'ação', TO_DATE('01/03/2025','DD/MM/YYYY'), 10.5)");
            // One second before midnight, so a comparison that forgets to cut off the time misses
            // this row.
            e->exec("INSERT INTO korva_fis.cte VALUES (2, 'Beta', TO_DATE('02/03/2025 23:59:59','DD/MM/YYYY HH24:MI:SS'), 20)");
            // The nulls in NOME and VALOR feed the nvl, decode, greatest and least cases.
            e->exec("INSERT INTO Korva_Fis.Cte VALUES (3, NULL, TO_DATE('03/03/2025','DD/MM/YYYY'), NULL)");
            // The texts '1', '02' and '3.0' equal their IDs as numbers, but just the first equals
            // its ID as text. A comparison made on text would therefore find one row, not three.
            e->exec("CREATE TABLE KORVA_FIS.CODIGO (ID NUMBER, CODIGO VARCHAR2(10))");
            e->exec("INSERT INTO KORVA_FIS.CODIGO VALUES (1, '1')");
            e->exec("INSERT INTO KORVA_FIS.CODIGO VALUES (2, '02')");
            e->exec("INSERT INTO KORVA_FIS.CODIGO VALUES (3, '3.0')");
        }
    }

    void cases_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        for (const QString &engine : byEngine.keys())
            addCases(engine);
    }

    // Compares the error message in place of the rows when the statement fails, so a failure shows
    // Oracle's error text beside the expected rows.
    void cases()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QString got;
        try {
            got = runOn(byEngine.value(engine), sql);
        } catch (const korva::DatabaseError &e) {
            got = e.message();
        }
        QCOMPARE(got, expected);
    }

    // QtTest runs only slots without parameters as tests, so this one, though a slot, is just a
    // helper of cases_data. The order of the rows matters where they share state: "nextval" takes
    // the first number, and "routine without parens" must precede "block of two", which stores 3.
    void addCases(const QString &engine)
    {
        const auto row = [&engine](const char *name) -> QTestData & { return engineRow(engine, name); };
        row("dual") << "select 1 from dual" << "1";
        row("quoted upper-case name is the plain name") << "select \"NOME\" from korva_fis.cte where \"ID_CTE\" = 2" << "Beta";
        row("for update") << "select nome from korva_fis.cte where id_cte = 2 for update" << "Beta";
        row("for update nowait") << "select nome from korva_fis.cte where id_cte = 2 for update nowait" << "Beta";
        row("schema names any case") << "select count(*) from KORVA_FIS.cte" << "3";
        row("concat skips null") << "select 'a' || NULL || 'b' from dual" << "ab";
        // The mask '09' gives two digits after a place for the sign, hence the blank in "( 01)".
        row("concat with column alias") << "select '(' || to_char(id_cte,'09') || ') ' || nome NOME from korva_fis.cte where id_cte = 1" << "( 01) ação";
        row("concat all null is null") << "select NULL || NULL from dual" << "<null>";
        row("concat number") << "select 'n' || 2.5 || 3 from dual" << "n2.53";
        row("empty string is null") << "select nvl('', 'vazio') from dual" << "vazio";
        // The empty string is null and nothing equals null, so the row whose NOME is null is not
        // counted either.
        row("empty equals nothing") << "select count(*) from korva_fis.cte where nome = ''" << "0";
        // Halves round away from zero, so -2.345 gives -2.35.
        row("round half up") << "select round(2.345, 2), round(-2.345, 2), round(2.5) from dual" << "2.35|-2.35|3";
        // Whole-number division would give 3 for 7/2 and 0 for 2000/30000*1000. The last column
        // checks grouping from the left: (12/4)/2 is 1.5, while 12/(4/2) would be 6.
        row("division of whole numbers is exact") << "select 7/2, 10/2, trunc(2000/30000*1000, 2), 12/4/2 from dual" << "3.5|5|66.66|1.5";
        row("trunc decimals") << "select trunc(45.678, 2), trunc(-1.99) from dual" << "45.67|-1";
        // 123 does not fit two digits, so the whole width, sign place included, fills with '#'.
        row("to_char 09") << "select to_char(1,'09'), to_char(12,'09'), to_char(123,'09') from dual" << " 01| 12|###";
        row("to_char money") << "select to_char(1234.5,'FM999G990D00') from dual" << "1,234.50";
        row("to_char date") << "select to_char(emissao,'DD/MM/YYYY HH24:MI:SS') from korva_fis.cte where id_cte = 2" << "02/03/2025 23:59:59";
        row("to_char year") << "select to_char(emissao,'YY') from korva_fis.cte where id_cte = 1" << "25";
        row("date plus one") << "select to_char(emissao + 1,'DD/MM/YYYY') from korva_fis.cte where id_cte = 1" << "02/03/2025";
        row("trunc date") << "select to_char(trunc(emissao),'DD/MM/YYYY HH24:MI') from korva_fis.cte where id_cte = 2" << "02/03/2025 00:00";
        // Row 2 is from 02/03 at 23:59:59. Cut to midnight it equals the upper bound and counts;
        // without trunc the result would be 1.
        row("between whole days") << "select count(*) from korva_fis.cte where trunc(emissao) between to_date('01/03/2025','DD/MM/YYYY') and to_date('02/03/2025','DD/MM/YYYY')" << "2";
        row("sysdate") << "select to_char(sysdate,'DD/MM/YYYY HH24:MI') from dual" << "15/03/2025 14:30";
        row("user") << "select user from dual" << "ANA";
        row("user as alias") << "select user USER from dual" << "ANA";
        row("decode") << "select decode(id_cte, 1, 'um', 2, 'dois', 'outro') from korva_fis.cte order by id_cte" << "um;dois;outro";
        // DECODE treats two nulls as equal, unlike the = operator, so a plain comparison in its
        // place would give "com" for row 3.
        row("decode null matches null") << "select decode(nome, null, 'sem', 'com') from korva_fis.cte order by id_cte" << "com;com;sem";
        row("nvl number") << "select nvl(valor, 0) from korva_fis.cte order by id_cte" << "10.5;20;0";
        row("greatest and least") << "select greatest(2, 7, 3), least(2, 7, 3), greatest('b', 'ab') from dual" << "7|2|b";
        row("greatest and least of a null are null") << "select greatest(valor, 15), least(valor, 15) from korva_fis.cte order by id_cte"
                                                     << "15|10.5;20|15;<null>|<null>";
        row("greatest of dates") << "select to_char(greatest(emissao, to_date('02/03/2025','DD/MM/YYYY')),'DD/MM') from korva_fis.cte order by id_cte"
                                 << "02/03;02/03;03/03";
        // SQLite's built-in upper and lower change ASCII letters alone and would leave ç and ã as
        // they are.
        row("upper unicode") << "select upper(nome), lower('ÇÃO') from korva_fis.cte where id_cte = 1" << "AÇÃO|ção";
        // SQLite's LIKE ignores ASCII case by default, and would count "Beta" here.
        row("like case sensitive") << "select count(*) from korva_fis.cte where nome like 'b%'" << "0";
        // A negative start counts from the end. A start past the end gives an empty text, which is
        // null.
        row("substr") << "select substr('abcdef', 2, 3), substr('abcdef', -2), substr('abc', 5) from dual" << "bcd|ef|<null>";
        // A length below that of the text cuts it on the right, even for LPAD: "abcd" to 2 is
        // "ab".
        row("pads") << "select lpad('7', 3, '0'), rpad('ab', 4, '*'), lpad('abcd', 2) from dual" << "007|ab**|ab";
        row("instr") << "select instr('a/b/c', '/'), instr('a/b/c', '/', 1, 2), instr('abc', 'z') from dual" << "2|4|0";
        row("nextval") << "select korva_fis.sq_cte.nextval from dual" << "10";
        row("routine with args") << "select korva.pkg_teste.dobro(21) from dual" << "42";
        row("routine without parens") << "select KORVA.PKG_TESTE.EMPRESA from dual" << "7";
        row("block of two") << "BEGIN KORVA.PKG_TESTE.SET_EMPRESA(3); END;" << "";
        row("minus") << "select 1 from dual minus select 2 from dual" << "1";
        row("trims") << "select trim('  a  '), ltrim('xxa', 'x'), rtrim('a  '), trim('   ') from dual" << "a|a|a|<null>";
        // Two subqueries without a join condition multiply: 3 rows by 1 row is 3.
        row("subqueries in from without alias") << "select count(*) from (select id_cte from korva_fis.cte), (select 1 x from dual) where 1 = 1" << "3";
        row("subquery with alias") << "select max(s.id_cte) from (select id_cte from korva_fis.cte) s" << "3";
        // A colon inside a string or a comment starts no parameter; were it taken for one, the
        // statement would lack a value, as none is bound here.
        row("comment and literal colon") << "select 'a:b' /* :x */ from dual -- :y" << "a:b";
        row("to_number") << "select to_number('12.5') + 1 from dual" << "13.5";
        row("mod and ceil") << "select mod(7, 3), ceil(1.2), floor(-1.2) from dual" << "1|2|-2";
        row("add_months last day") << "select to_char(add_months(to_date('31/01/2025','DD/MM/YYYY'), 1),'DD/MM/YYYY') from dual" << "28/02/2025";
        // || operands
        row("concat after unary minus") << "select -1 || 'x', 'a' || - - 2 from dual" << "-1x|a2";
        row("concat inside and around case") << "select 'a' || case when 1 = 1 then 'b' || 'c' end || 'd' from dual" << "abcd";
        // Builds twelve opening parentheses, each with an 'a', around one 'b'. This is under the
        // limit of 100 that the 8000-deep row in addErrors runs into.
        row("concat nested 12 deep") << "select " + QString("('a'||").repeated(12) + "'b'" + QString(")").repeated(12) + " from dual"
                                               << QString("a").repeated(12) + "b";
        // one statement, with or without ';'
        row("trailing semicolons") << "select 1 from dual;;" << "1";
        // number masks
        row("to_char fraction only") << "select to_char(0.4,'.9'), to_char(0,'FM0') from dual" << " .4|0";
        // date masks, longest element first
        const QString lastDay = QStringLiteral("to_date('31/12/2026','dd/mm/yyyy')");
        // 31/12/2026 is day 365. 'DDDY' must be read as DDD and then Y, giving 365 and 6; matching
        // DD first would start the text with 31.
        row("to_char DDD and Y") << QString("select to_char(%1,'DDD'), to_char(%1,'Y'), to_char(%1,'DDDY'), to_char(%1,'YYY') from dual").arg(lastDay) << "365|6|3656|026";
        // A Thursday, named in Portuguese; D is 5 as the week is counted from Sunday as 1.
        row("to_char DD DY DAY YYYY YY D") << QString("select to_char(%1,'DD DY DAY YYYY YY D') from dual").arg(lastDay) << "31 QUI QUINTA-FEIRA 2026 26 5";
        row("to_char day of year 1") << "select to_char(to_date('01/01/2025','dd/mm/yyyy'),'DDD') from dual" << "001";
        // text values: Oracle's limit of 4000 characters, empty pads
        row("empty pad is null") << "select lpad('a',5,''), rpad('a',5,'') from dual" << "<null>|<null>";
        // The requested lengths of 3e9 and 5000 are both cut to 4000 without an error, whereas a
        // concatenation that passes 4000 raises ORA-01489.
        row("pad cut at 4000") << "select length(lpad('x',3e9)), length(rpad('x',5000,'y')) from dual" << "4000|4000";
        row("concat up to 4000") << "select length(rpad('a',3999,'a') || 'b') from dual" << "4000";
        // places and positions of any size
        row("round and trunc far places") << "select round(1,1e300), trunc(1e308,5), round(1,-1e300), trunc(123.456,-1) from dual" << "1|1e+308|0|120";
        // From the end, the third 'a' of "aaa" is at position 1 and there is no fourth, so 0.
        // Matches may overlap: the second "aa" starts at 2. A start of 0 finds nothing.
        row("instr backwards") << "select instr('aaa','a',-1,4), instr('aaa','a',-1,3), instr('aaa','aa',1,2), instr('abc','b',0) from dual" << "0|1|2|0";
        // to_number without a mask
        row("to_number sign, point, exponent") << "select to_number(' -1.5e3 '), to_number('.5') from dual" << "-1500|0.5";
        // the same answers on both engines
        row("division by null")
            << "select 1 / null, 7 / -(1 + 1) / 1, 10 / c.id_cte from korva_fis.cte c where c.id_cte = 2"
            << "<null>|-3.5|5";
        // 01/01/2027 is a Friday: WW counts from January 1 and gives 01, but the ISO week belongs
        // to the Thursday before it, so IW is 53.
        row("to_char Q WW IW J") << "select to_char(to_date('01/01/2027','dd/mm/yyyy'),'Q WW IW J') from dual"
                                 << "1 01 53 2461407";
        // WW is a block of seven days from January 1: day 365 gives (365 - 1) / 7 + 1 = 53, with
        // the division cut to a whole number.
        row("to_char Q WW at the year's end")
            << "select to_char(to_date('31/12/2026','dd/mm/yyyy'),'YYYY-Q-WW') from dual"
            << "2026-4-53";
        row("trunc to the quarter") << "select to_char(trunc(to_date('15/08/2025 10:00','dd/mm/yyyy "
                                       "hh24:mi'),'Q'),'DD/MM/YYYY HH24:MI') from dual"
                                    << "01/07/2025 00:00";
        // The emoji takes two UTF-16 units in a QString but must count as one character. In '😀a😀b'
        // the 'b' is at 4; counting units would give 6.
        row("characters beyond the BMP") << QString::fromUtf8("select length('😀'), substr('a😀b', 2, 1), instr('😀a😀b', "
                                                              "'b'), substr('😀😀x', -1), instr('😀😀', '😀', -1) from dual")
                                         << QString::fromUtf8("1|😀|4|x|2");
        row("number column against text column")
            << "select count(*) from korva_fis.codigo where id = codigo and codigo >= id and not codigo <> id"
            << "3";
        // The names are not numbers and one is null: the comparison is then not true, and the
        // statement goes on without an error.
        row("number column against a text that is no number")
            << "select count(*) from korva_fis.cte where id_cte = nome or id_cte > nome"
            << "0";
        // The join must compare as numbers: the text '02' matches ID_CTE 2, whose name is Beta.
        row("text column joined to a number column")
            << "select c.nome from korva_fis.cte c, korva_fis.codigo k where k.codigo = c.id_cte and k.id = 2"
            << "Beta";
    }

    // Values are spread over the whole block in the order of the parameters: 5 goes to :e in the
    // first statement and 3 to :id in the second. Both effects are then checked separately.
    void blockStatementsRunInOrder()
    {
        run("BEGIN KORVA.PKG_TESTE.SET_EMPRESA(:e); DELETE KORVA_FIS.CTE WHERE ID_CTE = :id; END;", {5, 3});
        QCOMPARE(run("select korva.pkg_teste.empresa from dual"), QStringLiteral("5"));
        QCOMPARE(run("select count(*) from korva_fis.cte where id_cte = 3"), QStringLiteral("0"));
        // Puts back row 3, which the block deleted, for the tests that follow.
        c->exec("INSERT INTO KORVA_FIS.CTE VALUES (3, NULL, TO_DATE('03/03/2025','DD/MM/YYYY'), NULL)");
    }

    // A bare SYSDATE or USER keeps its Oracle column name in a select list only: elsewhere it is a value.
    void sysdateAndUserAsPlainValues()
    {
        c->exec("CREATE TABLE KORVA_FIS.REGISTRO (ID NUMBER, QUANDO DATE, QUEM VARCHAR2(30))");
        // SYSDATE and USER stand beside a bound parameter, in a VALUES list. The next statements
        // place them in another column order, in an INSERT from a SELECT and in an UPDATE.
        run("INSERT INTO KORVA_FIS.REGISTRO (ID, QUANDO, QUEM) VALUES (:id, SYSDATE, USER)", {1});
        run("INSERT INTO KORVA_FIS.REGISTRO (QUEM, QUANDO, ID) VALUES (USER, SYSDATE, 2)");
        run("INSERT INTO KORVA_FIS.REGISTRO SELECT 3, SYSDATE, USER FROM DUAL");
        run("UPDATE KORVA_FIS.REGISTRO SET QUANDO = SYSDATE, QUEM = USER WHERE ID IN (1, 2)");
        // One row shows that all three inserts worked: the count is 3, and the time and user are
        // the pinned ones.
        QCOMPARE(run("select count(*), min(to_char(quando, 'DD/MM/YYYY HH24:MI')), max(quem) from korva_fis.registro"),
                 QStringLiteral("3|15/03/2025 14:30|ANA"));
        // section drops the first two fields, ID and SYSDATE, so the check does not depend on how
        // a date is turned into text.
        QCOMPARE(run("select id, sysdate, user from korva_fis.registro where id = (select min(id) from dual, "
                     "korva_fis.registro)")
                     .section('|', 2),
                 QStringLiteral("ANA"));
        // The SYSDATE inside the subquery is a plain value under the alias S, while the two bare
        // names of the outer list become column names.
        const ResultSet r = c->exec("select (select sysdate from dual) S, user, sysdate from dual");
        QCOMPARE(r.columns, (QStringList{"S", "USER", "SYSDATE"}));
        c->exec("DROP TABLE KORVA_FIS.REGISTRO");
    }

    void boundEmptyStringIsNull()
    {
        // A null QString and an empty but non-null one are different values in Qt; both must
        // arrive as NULL.
        QCOMPARE(run("select nvl(:p, 'nulo') from dual", {QString()}), QStringLiteral("nulo"));
        QCOMPARE(run("select nvl(:p, 'nulo') from dual", {QStringLiteral("")}), QStringLiteral("nulo"));
    }

    // Oracle lets DELETE go without FROM and SQLite does not, so the statement form needs a FROM,
    // but the DELETE in ON DELETE CASCADE and in BEFORE DELETE ON must stay as written.
    void deleteInsideDdlKeepsItsMeaning()
    {
        c->exec("CREATE TABLE KORVA_FIS.FILHO (ID NUMBER REFERENCES KORVA_FIS.CTE (ID_CTE) ON DELETE CASCADE)");
        c->exec("CREATE TRIGGER KORVA_FIS.TR_FILHO BEFORE DELETE ON KORVA_FIS.FILHO BEGIN SELECT 1; END");
        c->exec("INSERT INTO KORVA_FIS.FILHO VALUES (2)");
        c->exec("DELETE KORVA_FIS.CTE WHERE ID_CTE = 2");
        // Zero rows prove two things: the DELETE on CTE ran, and the foreign key kept its cascade.
        QCOMPARE(run("select count(*) from korva_fis.filho"), QStringLiteral("0"));
        // Later tests count on row 2: the division by ID_CTE - 2, and the bound values that look
        // for 20 and Beta.
        c->exec("INSERT INTO KORVA_FIS.CTE VALUES (2, 'Beta', TO_DATE('02/03/2025 23:59:59','DD/MM/YYYY HH24:MI:SS'), 20)");
        QVERIFY(!run("explain query plan select * from korva_fis.cte where id_cte = 1").isEmpty());
    }

    void repeatedParamIsOneValue()
    {
        // Names ignore case, so :a and :A share the first value and two values serve three places:
        // 1 + 10 + 1 = 12.
        QCOMPARE(run("select :a + :b + :A from dual", {1, 10}), QStringLiteral("12"));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("fragment");
        for (const QString &engine : byEngine.keys())
            addErrors(engine);
    }

    // Looks for a fragment, not the whole message, so a row may give just the error code. A
    // statement that raises nothing reaches QFAIL and fails.
    void errors()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QString, fragment);
        try {
            byEngine.value(engine)->exec(sql);
            QFAIL("no error raised");
        } catch (const korva::DatabaseError &e) {
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
        }
    }

    // Like addCases, a helper that QtTest skips because it takes a parameter. The first rows are
    // constructs that must be refused by name instead of being passed on with another meaning.
    void addErrors(const QString &engine)
    {
        const auto row = [&engine](const char *name) -> QTestData & { return engineRow(engine, name); };
        row("outer join") << "select 1 from korva_fis.cte a, dual b where a.id_cte (+) = 1" << "(+) outer join";
        row("rownum") << "select 1 from dual where rownum = 1" << "ROWNUM";
        row("connect by") << "select 1 from dual connect by 1 = 1" << "CONNECT BY";
        row("for update of") << "select id_cte from korva_fis.cte for update of nome" << "FOR UPDATE with OF";
        row("assignment") << "BEGIN :x := 1; END;" << ":= assignment";
        row("missing sequence") << "select korva.sq_nada.nextval from dual" << "ORA-02289";
        row("routine error") << "BEGIN korva.pkg_teste.falha; END;" << "ORA-20001: Fatura já fechada";
        row("declare block") << "DECLARE x NUMBER; BEGIN NULL; END;" << "DECLARE block";
        // The message gives the routine's name in upper case, however the statement spelled it.
        row("unknown procedure") << "BEGIN korva.nao_existe(1); END;" << "ORA-06550: routine KORVA.NAO_EXISTE is not defined";
        // || without an operand or with unpaired parentheses
        row("concat open paren") << "select 'a' || ( from dual" << "ORA-00907: missing right parenthesis";
        row("concat unclosed subquery") << "select 'a' || (select 'b' from dual from dual" << "ORA-00907: missing right parenthesis";
        row("concat after close paren") << "select ) || 'a' from dual" << "ORA-00933: SQL command not properly ended (unmatched ')')";
        row("concat without right operand") << "select 'a' || from dual" << "ORA-00936: missing expression";
        row("concat without left operand") << "select || 'a' from dual" << "ORA-00936: missing expression";
        // About 56,000 characters of nesting must end in an ordinary DatabaseError that names the
        // limit of 100.
        row("concat nested 8000 deep (56 KB)") << "select " + QString("('a'||").repeated(8000) + "'b'" + QString(")").repeated(8000) + " from dual"
                                                         << "Unsupported SQL construct: parentheses nested more than 100 deep";
        // one statement, closed strings and comments
        row("two statements") << "select 1 from dual; select 2 from dual" << "ORA-00933: SQL command not properly ended";
        row("statement after block") << "insert into korva_fis.cte (id_cte) values (9); BEGIN NULL; END;" << "ORA-00933";
        row("unterminated comment") << "select 1 from dual /* x" << "ORA-01742: comment not properly terminated";
        // The doubled quote is an escaped one inside the string, so the string is still open at
        // the end.
        row("unterminated string") << "select 'it''s from dual" << "ORA-01756: quoted string not properly terminated";
        row("unterminated quoted name") << "select \"x from dual" << "ORA-01740: missing double quote in identifier";
        row("null alone") << "null" << "ORA-00900: invalid SQL statement";
        row("comment alone") << "-- c" << "ORA-00900: invalid SQL statement";
        row("blank") << " ; " << "ORA-00900";
        // masks and dates out of range
        row("number mask FM alone") << "select to_char(0,'FM') from dual" << "ORA-01481: invalid number format model";
        row("number mask point alone") << "select to_char(0.4,'.') from dual" << "ORA-01481";
        row("number mask two points") << "select to_char(1,'9.9.9') from dual" << "ORA-01481";
        row("infinite date MON") << "select to_char(1e999,'MON') from dual" << "ORA-01841";
        row("infinite date DAY") << "select to_char(1e999,'DAY') from dual" << "ORA-01841";
        row("date beyond 9999 DY") << "select to_char(3e6,'DY') from dual" << "ORA-01841";
        row("add_months far") << "select add_months(sysdate,1e10) from dual" << "ORA-01841: (full) year must be between -4713 and +9999";
        // 8000 years after the pinned 2025 is 10025, past the last year allowed.
        row("add_months past 9999") << "select add_months(sysdate,12*8000) from dual" << "ORA-01841";
        // text values beyond 4000 characters
        row("concat beyond 4000") << "select rpad('a',4000,'a') || 'b' from dual" << "ORA-01489: result of string concatenation is too large";
        // Each of the 4000 characters becomes two, so the result would be 8000 long.
        row("replace beyond 4000") << "select replace(rpad('a',4000,'a'),'a','bb') from dual" << "ORA-01489";
        // positions and counts
        row("instr occurrence 0") << "select instr('aaa','a',1,0) from dual" << "ORA-01428";
        // to_number without a mask
        row("to_number with group separator") << "select to_number('1,234.56') from dual" << "ORA-01722";
        row("division by zero") << "select 100 / 0 from dual"
                                << "ORA-01476: divisor is equal to zero";
        // ID_CTE - 2 is zero for row 2 alone, and that is enough to fail the whole statement.
        // SQLite's own division would give NULL there.
        row("division by a zero column") << "select 1 / (id_cte - 2) from korva_fis.cte"
                                         << "ORA-01476: divisor is equal to zero";
        row("merge")
            << "MERGE INTO korva_fis.cte c USING dual ON (c.id_cte = 1) WHEN MATCHED THEN UPDATE SET nome = 'x'"
            << "Unsupported SQL construct: MERGE";
    }

    // TO_NUMBER without a mask takes the session's decimal character and refuses group separators, as Oracle does.
    void toNumberFollowsTheSession_data()
    {
        QTest::addColumn<QString>("numericCharacters");  // decimal character, group separator
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // the number, or the error
        QTest::newRow("us decimal") << ".," << "1234.56" << "1234.56";
        QTest::newRow("us grouped") << ".," << "1,234.56" << "ORA-01722: invalid number";
        QTest::newRow("us comma") << ".," << "12,5" << "ORA-01722: invalid number";
        // The text uses the session's decimal comma; the expected value has a point because runOn
        // prints numbers that way.
        QTest::newRow("br decimal") << ",." << "1234,56" << "1234.56";
        QTest::newRow("br grouped") << ",." << "1.234,56" << "ORA-01722: invalid number";
        QTest::newRow("br dot") << ",." << "12.5" << "ORA-01722: invalid number";
        QTest::newRow("br negative") << ",." << "-0,5" << "-0.5";
        // Too large for a double: it must be refused, not turned into infinity. The same goes for
        // the word "inf" below, which some number parsers accept.
        QTest::newRow("overflow") << ".," << "1e999" << "ORA-01722: invalid number";
        QTest::newRow("words") << ".," << "inf" << "ORA-01722: invalid number";
    }

    void toNumberFollowsTheSession()
    {
        QFETCH(QString, numericCharacters);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A copy, since the lines below change the connection's settings in place.
        const NlsSettings before = c->nls();
        c->nls().decimalSeparator = numericCharacters.at(0);
        c->nls().groupSeparator = numericCharacters.at(1);
        QString got;
        try {
            got = run("select to_number(:t) from dual", {text});
        } catch (const korva::DatabaseError &e) {
            got = e.message();
        }
        // Restored before QCOMPARE, which leaves the function when it fails; after it, a failing
        // row would pass its separators on to the next tests.
        c->nls() = before;
        QCOMPARE(got, expected);
    }

    // A bound number or date stays one where the statement gives it no type (a function's argument), so a
    // session with Brazilian national settings does not read 1.5 as text with a decimal comma.
    void boundValuesKeepTheirType_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        for (const QString &engine : byEngine.keys()) {
            engineRow(engine, "round") << "select round(:v, 1) from dual" << QVariant(1.25) << "1.3";
            engineRow(engine, "nvl") << "select nvl(:v, 0) + 1 from dual" << QVariant(1.5) << "2.5";
            // An untyped null must still work as a number in the sum: 0 + 1.
            engineRow(engine, "nvl of null") << "select nvl(:v, 0) + 1 from dual" << QVariant() << "1";
            // 15 / 7 is about 2.14, cut to 2.
            engineRow(engine, "whole number") << "select trunc(:v / 7) from dual" << QVariant(qlonglong(15)) << "2";
            engineRow(engine, "text in a number column")
                << "select count(*) from korva_fis.cte where valor = :v" << QVariant(QStringLiteral("20")) << "1";
            engineRow(engine, "number in a text column")
                << "select count(*) from korva_fis.cte where nome = :v" << QVariant(2.5) << "0";
            // One parameter is an operand of || and is also compared with a column; both uses must
            // get the same text.
            engineRow(engine, "one value in two contexts")
                << "select :v || 'x' from korva_fis.cte where nome = :v" << QVariant(QStringLiteral("Beta")) << "Betax";
            engineRow(engine, "date") << "select to_char(:v, 'DD/MM/YYYY') from dual"
                                      << QVariant(QDate(2025, 3, 15)) << "15/03/2025";
        }
    }

    void boundValuesKeepTheirType()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        Connection *e = byEngine.value(engine);
        const NlsSettings before = e->nls();
        // Under these separators a number sent as the text "1.5" would no longer read as one and a
        // half, which makes a lost type visible.
        e->nls().decimalSeparator = QLatin1Char(',');
        e->nls().groupSeparator = QLatin1Char('.');
        QString got;
        try {
            got = runOn(e, sql, {value});
        } catch (const korva::DatabaseError &err) {
            got = err.message();
        }
        // Put back before the comparison, as a failed QCOMPARE returns at once.
        e->nls() = before;
        QCOMPARE(got, expected);
    }

    void parameterNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        // :B repeats :b and adds no name; the list follows first use, not the alphabet.
        QTest::newRow("order of first use") << "select :b, :a, :B from dual" << QStringList{"b", "a"};
        // The line comment ends at \n, so :v after it counts, while the names in the string, the
        // quoted identifier and both comments do not.
        QTest::newRow("strings and comments") << "select ':x', \":y\" /* :z */ -- :w\n, :v from dual" << QStringList{"v"};
        // A double colon is PostgreSQL's cast, so b is no parameter.
        QTest::newRow("double colon") << "select a::b, :c from t" << QStringList{"c"};
        QTest::newRow("numeric") << "select * from t where k = :1" << QStringList{"1"};
        QTest::newRow("quote in string") << "select 'it''s :no' , :yes from t" << QStringList{"yes"};
    }

    void parameterNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        // Qualified because the slot of the same name hides the function inside this class.
        QCOMPARE(korva::db::parameterNames(sql), names);
    }

    void translationIsCached()
    {
        const QString sql = QStringLiteral("select 1 from dual where :x = 1");
        // Compares addresses, not contents: the second call must return the very same object. Both
        // results live until the comparison ends, so equal addresses cannot come from reused
        // memory.
        QCOMPARE(translate(sql).get(), translate(sql).get());
    }
};

// Needs no GUI: the program runs on a QCoreApplication, so it also works on a machine without a
// display.
QTEST_GUILESS_MAIN(TstTranslator)
#include "tst_translator.moc"
