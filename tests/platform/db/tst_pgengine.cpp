// The PostgreSQL engine against a live server (KORVA_TEST_PG, a postgresql:// URI): binds and cells,
// placeholders, declared types, transactions, locks between two sessions, errors, and the password kept
// out of messages, and the deployment's password setting honoured. A run works in a schema of its own and
// drops it at the end.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/engine_postgres.h"
#include "platform/db/session.h"
#include "platform/db/oradate.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <thread>

using namespace korva::db;

namespace {

// A cell as its type and value, exact: "int 42", "float 0.10000000000000001", "text abc", "blob 00ff", "null".
QString cell(const EngineStatement &s, int col)
{
    // The type is asked first because it decides which accessor is valid for the cell. Having it
    // in the text makes "int 2" and "float 2" different results, which a comparison of the bare
    // numbers would miss.
    switch (s.type(col)) {
    case CellType::Null:
        return QStringLiteral("null");
    case CellType::Integer:
        return QStringLiteral("int ") + QString::number(s.integer(col));
    case CellType::Float:
        // 17 significant digits are enough to tell any two doubles apart, so equal text means an
        // equal value. This is why 0.1 shows as 0.10000000000000001.
        return QStringLiteral("float ") + QString::number(s.real(col), 'g', 17);
    case CellType::Text:
        return QStringLiteral("text ") + QString::fromUtf8(s.bytes(col));
    case CellType::Blob:
        return QStringLiteral("blob ") + QString::fromLatin1(s.bytes(col).toByteArray().toHex());
    }
    // Reached only by a type outside the cases above; the empty text matches no expected cell.
    return {};
}

// The expected cell for a date. The engine hands dates over as day numbers, with the time of day
// as the fraction: 2025-03-01 12:00 is 45717.5. Formatted with the same 17 digits as cell(), so
// the two compare exactly.
QString dayCell(const QDateTime &dt)
{
    return QStringLiteral("float ") + QString::number(toOraDate(dt), 'g', 17);
}

// Runs f and gives the message of the DatabaseError it threw, or an empty text if it threw none.
// Other kinds of exception are not caught and fail the test. Comparing with an empty QString
// therefore checks that nothing went wrong.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const korva::DatabaseError &e) {
        return e.message();
    }
    return {};
}

// Runs a statement to its end.
void run(Engine &e, const QByteArray &sql, const QVariantList &values = {})
{
    const auto s = e.prepare(sql);
    s->bind(values);
    // The rows are thrown away, but stepping on to the end matters: the statement does its work in
    // step(), and an error may come with a later row.
    while (s->step()) {
    }
}

// The first cell of a statement's first row.
QString first(Engine &e, const QByteArray &sql, const QVariantList &values = {})
{
    const auto s = e.prepare(sql);
    s->bind(values);
    // "no row" is kept apart from "null", so a query that finds nothing cannot pass for one that
    // found a NULL.
    return s->step() ? cell(*s, 0) : QStringLiteral("no row");
}

// Takes the seconds as text to fix how the message writes them: 200 ms is "0.2", 1500 ms is "1.5",
// 30000 ms is "30".
QString locked(const char *seconds)
{
    return QStringLiteral("ORA-00054: database is locked by another session (waited %1 s)").arg(QLatin1String(seconds));
}

} // namespace

// Most slots share one connection, db, in a schema made by initTestCase and dropped by
// cleanupTestCase. Slots that need a second session, or settings that must not stay on db, take
// one from open(). cleanup() rolls back after each slot and each data row, so a check that fails
// in the middle of a transaction does not leave its locks or its aborted state to the next. Tables
// made inside a slot are dropped and created again there, while vals, typed and lk are shared.
class TstPgEngine : public QObject
{
    Q_OBJECT
    QString uri;
    // Carries the process id, so runs on one machine can use the same server at once. It is put
    // into SQL without quotes, which works because it holds only lower-case letters, digits and
    // underscores.
    QByteArray schema;  // this run's own
    // Also goes into names the schema cannot keep apart: a role, which belongs to the whole
    // server, and a column that is looked up by name alone.
    QByteArray pid;
    // Stays null when no server is configured; both clean-up slots run even then and test for it.
    std::unique_ptr<Engine> db;

    // A new session on the same server, owned by the caller. The search path belongs to a session,
    // so it is set again here; without it the tables of this run would not be found.
    std::unique_ptr<Engine> open()
    {
        auto e = openPostgresEngine(uri);
        e->execute("SET search_path = " + schema);
        return e;
    }

private slots:
    void initTestCase()
    {
        uri = qEnvironmentVariable("KORVA_TEST_PG");
        // QSKIP in initTestCase skips the slots of the whole class, so a machine without a server
        // reports a skip and not a failure.
        if (uri.isEmpty())
            QSKIP("KORVA_TEST_PG not set");
        pid = QByteArray::number(QCoreApplication::applicationPid());
        schema = "tst_pgengine_" + pid;
        db = openPostgresEngine(uri);
        // The drop removes what an earlier run with the same process id may have left after being
        // stopped. The search path comes last because it should name a schema that exists.
        db->execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema + "; SET search_path = " + schema);
        // One column for each server type that bindRoundTrip writes to; the row there says which
        // one is used.
        db->execute("CREATE TABLE vals (t text, i bigint, n numeric, f double precision, d date, ts timestamp(0), "
                    "b bytea, bo boolean)");
        // Never filled: declaredType() is asked of the prepared statement alone, and hasTable()
        // later counts on finding no rows here.
        db->execute("CREATE TABLE typed (a numeric(15,2), b timestamp(0), c varchar(60), d date, e text, f bytea)");
        db->execute("CREATE VIEW typed_view AS SELECT a, d FROM typed");
        db->execute("CREATE INDEX typed_idx ON typed (a)");
        // Two rows, so that two sessions can each hold one in deadlockRefused. Other slots rely on
        // the count of two and on row 2 keeping n = 0.
        db->execute("CREATE TABLE lk (id int PRIMARY KEY, n int); INSERT INTO lk VALUES (1, 0), (2, 0)");
        // Raises its argument as an application error, so a test can follow the text from the
        // server to the exception.
        db->execute("CREATE FUNCTION falha(t text) RETURNS int LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'ORA-20001: %', t; END $$");
    }
    void cleanupTestCase()
    {
        // CASCADE takes the tables, the view and the function along with the schema.
        if (db)
            db->execute("DROP SCHEMA " + schema + " CASCADE");
    }
    void cleanup()
    {
        // Has no effect when the slot has already ended its transaction.
        if (db)
            db->rollbackQuietly();
    }

    void bindRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QVariant>("value");
        // An SQL expression and not always the plain column, so a row can have the server judge
        // the stored value, as "n = 0.1" does.
        QTest::addColumn<QByteArray>("readBack");
        QTest::addColumn<QString>("expected");
        const QDateTime dt(QDate(2024, 2, 29), QTime(13, 45, 10));
        QTest::newRow("null") << QByteArray("t") << QVariant() << QByteArray("t") << "null";
        // The test for NULL is made by the server, and its true comes back as "int 1". Reading the
        // column would not do, since the engine also shows a stored empty text as null.
        QTest::newRow("empty text is NULL") << QByteArray("t") << QVariant(QStringLiteral("")) << QByteArray("t IS NULL") << "int 1";
        QTest::newRow("empty bytes are NULL") << QByteArray("b") << QVariant(QByteArray("")) << QByteArray("b IS NULL") << "int 1";
        QTest::newRow("int") << QByteArray("i") << QVariant(42) << QByteArray("i") << "int 42";
        QTest::newRow("smallest int64") << QByteArray("i") << QVariant(std::numeric_limits<qlonglong>::min())
                                        << QByteArray("i") << "int -9223372036854775808";
        // 4000000000 is above the signed 32-bit limit of 2147483647; narrowed on the way it would
        // arrive as a negative number.
        QTest::newRow("unsigned") << QByteArray("i") << QVariant(4000000000u) << QByteArray("i") << "int 4000000000";
        QTest::newRow("bool into an integer") << QByteArray("i") << QVariant(true) << QByteArray("i") << "int 1";
        // The same number has to be sent differently depending on the column: as a date for ts and
        // d, as a plain number for f and n. Day 45717 is 2025-03-01, and the half is 12:00.
        QTest::newRow("day number into a timestamp") << QByteArray("ts") << QVariant(45717.5) << QByteArray("ts")
                                                     << dayCell(QDateTime(QDate(2025, 3, 1), QTime(12, 0)));
        QTest::newRow("day number into a date") << QByteArray("d") << QVariant(qlonglong(45717)) << QByteArray("d")
                                                << dayCell(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
        QTest::newRow("bool into a boolean") << QByteArray("bo") << QVariant(false) << QByteArray("bo") << "int 0";
        QTest::newRow("double") << QByteArray("f") << QVariant(0.1) << QByteArray("f") << "float 0.10000000000000001";
        QTest::newRow("double, every digit") << QByteArray("f") << QVariant(1.0 / 3) << QByteArray("f")
                                             << "float " + QString::number(1.0 / 3, 'g', 17);
        // The smallest double above zero; sent with too few digits or exponents it would arrive as
        // 0.
        QTest::newRow("smallest double") << QByteArray("f") << QVariant(4.9406564584124654e-324) << QByteArray("f")
                                         << "float 4.9406564584124654e-324";
        QTest::newRow("double into numeric") << QByteArray("n") << QVariant(0.1) << QByteArray("n") << "float 0.10000000000000001";
        // numeric keeps decimal digits exactly. Were the 17-digit form 0.10000000000000001 sent,
        // the comparison with 0.1 would be false on the server, though the row above would still
        // pass.
        QTest::newRow("double into numeric equals its literal") << QByteArray("n") << QVariant(0.1) << QByteArray("n = 0.1") << "int 1";
        // 12345678901234567 is above 2^53 and odd, so no double holds it; a detour through one
        // would change the last digit.
        QTest::newRow("whole number into numeric") << QByteArray("n") << QVariant(qlonglong(12345678901234567))
                                                   << QByteArray("n") << "int 12345678901234567";
        QTest::newRow("date") << QByteArray("d") << QVariant(dt.date()) << QByteArray("d") << dayCell(dt.date().startOfDay());
        QTest::newRow("date-time") << QByteArray("ts") << QVariant(dt) << QByteArray("ts") << dayCell(dt);
        // 13:45:10.999 has to be cut before it is sent: a timestamp(0) column rounds, and would
        // store 13:45:11.
        QTest::newRow("date-time's milliseconds dropped") << QByteArray("ts") << QVariant(dt.addMSecs(999)) << QByteArray("ts")
                                                           << dayCell(dt);
        QTest::newRow("date-time into a date") << QByteArray("d") << QVariant(dt) << QByteArray("d") << dayCell(dt.date().startOfDay());
        // Before day 0 the day number is negative, where the time of day is easily counted in the
        // wrong direction; 06:00 must not come back as 18:00.
        QTest::newRow("date before 1899-12-30") << QByteArray("ts") << QVariant(QDateTime(QDate(1800, 1, 1), QTime(6, 0)))
                                                << QByteArray("ts") << dayCell(QDateTime(QDate(1800, 1, 1), QTime(6, 0)));
        QTest::newRow("text: accents, quotes, backslash") << QByteArray("t") << QVariant(QStringLiteral("Ação 'São' \"Paulo\" \\n ç"))
                                                          << QByteArray("t") << QStringLiteral("text Ação 'São' \"Paulo\" \\n ç");
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end. The quote and the backslash are there because they are special in the text
        // form of bytea.
        QTest::newRow("bytes") << QByteArray("b") << QVariant(QByteArray("\0\x01\xff'\\", 5)) << QByteArray("b")
                               << "blob 0001ff275c";
    }
    void bindRoundTrip()
    {
        QFETCH(QByteArray, column);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, readBack);
        QFETCH(QString, expected);
        // Leaves the row inserted below as the only one, so that the read back needs no condition.
        db->execute("DELETE FROM vals");
        const auto insert = db->prepare("INSERT INTO vals (" + column + ") VALUES (?1)");
        insert->bind({value});
        // An INSERT without RETURNING has no rows: the first step() runs it and returns false, and
        // only then does changes() hold the count.
        QVERIFY(!insert->step());
        QCOMPARE(insert->changes(), 1);
        QCOMPARE(first(*db, "SELECT " + readBack + " FROM vals"), expected);
    }

    void placeholders_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        // The column name as the engine gives it: unquoted names in upper case, as Oracle does (v
        // becomes V), quoted ones unchanged.
        QTest::addColumn<QString>("name");
        const QVariantList x{QStringLiteral("x")};
        // From here on each row hides a ?1 or ?2 where it is not a placeholder. Replacing it there
        // would alter the text, or ask for a value that does not exist.
        QTest::newRow("in a literal") << QByteArray("SELECT '?1 ' || ?1::text AS v") << x << "text ?1 x" << "V";
        QTest::newRow("doubled quote") << QByteArray("SELECT 'it''s ?1 ' || ?1::text AS v") << x << "text it's ?1 x" << "V";
        // In an E'' string the backslash keeps the next quote from ending the literal, so the
        // first ?1 is still inside it.
        QTest::newRow("escape string") << QByteArray("SELECT E'\\'?1 ' || ?1::text AS v") << x << "text '?1 x" << "V";
        QTest::newRow("dollar quote") << QByteArray("SELECT $$?1 $$ || ?1::text AS v") << x << "text ?1 x" << "V";
        // A tagged quote ends only at its own tag; the $$ inside is ordinary text and must not
        // open or close anything.
        QTest::newRow("tagged dollar quote") << QByteArray("SELECT $q$ $$ ?1 $q$ || ?1::text AS v") << x << "text  $$ ?1 x"
                                             << "V";
        QTest::newRow("quoted name") << QByteArray("SELECT ?1::text AS \"?2\"") << x << "text x" << "?2";
        // The apostrophe in the comment must not start a literal, or the real ?1 on the next line
        // would be taken for text.
        QTest::newRow("line comment") << QByteArray("SELECT -- it's ?2\n ?1::text AS v") << x << "text x" << "V";
        QTest::newRow("nested block comment") << QByteArray("SELECT /* it's /* ?2 */ ?3 */ ?1::text AS v") << x << "text x"
                                              << "V";
        // The numbers refer to the values and not to the order of appearance: with a and b, ?2 ?1
        // ?2 gives "bab".
        QTest::newRow("reused and reordered") << QByteArray("SELECT ?2::text || ?1::text || ?2::text AS v")
                                              << QVariantList{QStringLiteral("a"), QStringLiteral("b")} << "text bab" << "V";
        // One value for two placeholders: the second is NULL, which coalesce shows as '-'.
        QTest::newRow("missing value binds NULL") << QByteArray("SELECT ?1::text || coalesce(?2::text, '-') AS v") << x
                                                  << "text x-" << "V";
        // A ? with no digit after it is the server's "has this key" operator and is passed on
        // untouched, while the ?1 beside it is still bound.
        QTest::newRow("jsonb operator ? stays") << QByteArray("SELECT '{\"x\": 1}'::jsonb ? ?1 AS v") << x << "int 1" << "V";
    }
    void placeholders()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        const auto s = db->prepare(sql);
        s->bind(values);
        QVERIFY(s->step());
        QCOMPARE(cell(*s, 0), expected);
        QCOMPARE(s->columnName(0), name);
        // Each of these queries has exactly one row; the second step() also brings the statement
        // to its end.
        QVERIFY(!s->step());
    }

    void cellTypes_data()
    {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("smallint") << QByteArray("7::int2") << "int 7";
        QTest::newRow("integer") << QByteArray("-7::int4") << "int -7";
        // 2^53 + 1, the first whole number a double cannot hold; read through one it would become
        // 9007199254740992.
        QTest::newRow("bigint past a double's digits") << QByteArray("9007199254740993::int8") << "int 9007199254740993";
        // oid is an unsigned 32-bit type, so values above 2147483647 must stay positive.
        QTest::newRow("oid") << QByteArray("4000000000::oid") << "int 4000000000";
        QTest::newRow("real") << QByteArray("0.5::float4") << "float 0.5";
        QTest::newRow("double") << QByteArray("0.1::float8") << "float 0.10000000000000001";
        QTest::newRow("infinite double") << QByteArray("'-Infinity'::float8") << "float -inf";
        // A numeric without decimals that fits 64 bits is read as an integer, which keeps all 18
        // digits.
        QTest::newRow("whole numeric") << QByteArray("123456789012345678::numeric") << "int 123456789012345678";
        QTest::newRow("fractional numeric") << QByteArray("1.25::numeric(10,2)") << "float 1.25";
        // With a declared scale the server sends 2.00, and the cell is a float although the value
        // is whole.
        QTest::newRow("numeric with a scale") << QByteArray("2::numeric(10,2)") << "float 2";
        // Twenty nines do not fit 64 bits (about 9.2e18 at most), so the value falls back to the
        // nearest double, 1e+20.
        QTest::newRow("numeric past int64") << QByteArray("99999999999999999999::numeric") << "float 1e+20";
        QTest::newRow("true") << QByteArray("true") << "int 1";
        QTest::newRow("false") << QByteArray("false") << "int 0";
        QTest::newRow("bytea") << QByteArray("'\\x00ff'::bytea") << "blob 00ff";
        QTest::newRow("empty bytea") << QByteArray("''::bytea") << "null";
        QTest::newRow("date") << QByteArray("DATE '2024-02-29'") << dayCell(QDate(2024, 2, 29).startOfDay());
        // Reading keeps the fraction of a second, here 250 ms, whereas binding a date-time drops
        // it.
        QTest::newRow("timestamp with a fraction") << QByteArray("TIMESTAMP '2024-02-29 13:45:10.25'")
                                                   << dayCell(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250)));
        // The server reads and writes this literal in the session's time zone; the cell keeps the
        // hour as written there, with no shift to UTC.
        QTest::newRow("timestamp with time zone: the wall clock") << QByteArray("TIMESTAMPTZ '2024-02-29 13:45:10'")
                                                                  << dayCell(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
        QTest::newRow("timestamp before 1899-12-30") << QByteArray("TIMESTAMP '1800-01-01 06:00:00'")
                                                     << dayCell(QDateTime(QDate(1800, 1, 1), QTime(6, 0)));
        // QDate has no year 0 and counts 1 BC as -1, so 44 BC is -44, the same number as in the
        // literal.
        QTest::newRow("date BC") << QByteArray("DATE '0044-03-15 BC'") << dayCell(QDate(-44, 3, 15).startOfDay());
        QTest::newRow("text") << QByteArray("'Ação'::text") << QStringLiteral("text Ação");
        QTest::newRow("empty text is NULL") << QByteArray("''::text") << "null";
        QTest::newRow("empty varchar is NULL") << QByteArray("''::varchar(10)") << "null";
        // Only a text of length zero turns into null; a single blank is a value. The expected text
        // is "text " followed by that blank.
        QTest::newRow("blank text stays") << QByteArray("' '::text") << "text  ";
        QTest::newRow("null") << QByteArray("NULL::int") << "null";
        // A type with no cell type of its own arrives as the text the server writes for it.
        QTest::newRow("interval as text") << QByteArray("INTERVAL '1 day'") << "text 1 day";
    }
    void cellTypes()
    {
        QFETCH(QByteArray, expression);
        QFETCH(QString, expected);
        QCOMPARE(first(*db, "SELECT " + expression), expected);
    }

    // In Oracle's words, as the module's field classes read them.
    void declaredType_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("col");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("numeric") << QByteArray("SELECT a FROM typed") << 0 << QByteArray("NUMBER(15,2)");
        // Precision and scale come from the table's column; the value itself plays no part, as the
        // table is empty.
        QTest::newRow("timestamp") << QByteArray("SELECT b FROM typed") << 0 << QByteArray("DATE");
        QTest::newRow("varchar") << QByteArray("SELECT c FROM typed") << 0 << QByteArray("VARCHAR2(60)");
        QTest::newRow("date") << QByteArray("SELECT d FROM typed") << 0 << QByteArray("DATE");
        QTest::newRow("bytea") << QByteArray("SELECT f FROM typed") << 0 << QByteArray("BLOB");
        // Column numbers start at 0, so 1 is c, the second in the select list.
        QTest::newRow("second of three") << QByteArray("SELECT e, c, a FROM typed") << 1 << QByteArray("VARCHAR2(60)");
        QTest::newRow("renamed column") << QByteArray("SELECT a AS total FROM typed") << 0 << QByteArray("NUMBER(15,2)");
        QTest::newRow("through a view") << QByteArray("SELECT d FROM typed_view") << 0 << QByteArray("DATE");
        // A computed column comes from no table column and has no declared type. This holds even
        // when its result type is known, as with the cast and the aggregate below.
        QTest::newRow("expression") << QByteArray("SELECT a + 1 FROM typed") << 0 << QByteArray();
        QTest::newRow("literal") << QByteArray("SELECT 'x'::varchar(3) FROM typed") << 0 << QByteArray();
        QTest::newRow("aggregate") << QByteArray("SELECT max(d) FROM typed") << 0 << QByteArray();
    }
    void declaredType()
    {
        QFETCH(QByteArray, sql);
        QFETCH(int, col);
        QFETCH(QByteArray, expected);
        // Asked without step(): the type has to be known once the statement is prepared.
        QCOMPARE(db->prepare(sql)->declaredType(col), expected);
    }

    void isDateColumn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        // The question is about a name alone, with no table given, so the answer covers whatever
        // tables the engine takes into account.
        QTest::newRow("date") << "D" << true;
        QTest::newRow("timestamp") << "TS" << true;
        QTest::newRow("any letter case") << "ts" << true;
        QTest::newRow("text") << "T" << false;
        QTest::newRow("no such column") << "NO_SUCH_COLUMN" << false;
        // backend_start is a timestamp column of pg_stat_activity; the server's own views must not
        // make an application's column of that name a date.
        QTest::newRow("system catalogs left out") << "BACKEND_START" << false;
    }
    void isDateColumn()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(db->isDateColumn(name), expected);
    }

    void schemaChangesReachCaches()
    {
        // The look-up goes by column name, without a schema, so the process id keeps a table of a
        // parallel run from answering in place of this one.
        const QString later = QStringLiteral("LATER_") + QString::fromLatin1(pid);
        // Asked before the table exists on purpose: if the engine remembers this "no", the CREATE
        // below has to make it forget.
        QVERIFY(!db->isDateColumn(later));
        db->execute("CREATE TABLE later (later_" + pid + " timestamp(0), c varchar(10))");
        QVERIFY(db->isDateColumn(later));
        // Reads the declared type once, so that the length 10 could be remembered. This statement
        // is still alive when the column changes, and the check after the ALTER uses a newly
        // prepared one.
        const auto before = db->prepare("SELECT c FROM later");
        QCOMPARE(before->declaredType(0), QByteArray("VARCHAR2(10)"));
        db->execute("ALTER TABLE later ALTER COLUMN c TYPE varchar(80)");
        QCOMPARE(db->prepare("SELECT c FROM later")->declaredType(0), QByteArray("VARCHAR2(80)"));
        // The opposite direction: a remembered "yes" has to go with the table.
        db->execute("DROP TABLE later");
        QVERIFY(!db->isDateColumn(later));
    }

    void changes_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("update all") << QByteArray("UPDATE cnt SET n = n + 1") << qint64(3);
        QTest::newRow("update none") << QByteArray("UPDATE cnt SET n = 0 WHERE n > 10") << qint64(0);
        QTest::newRow("delete one") << QByteArray("DELETE FROM cnt WHERE n = 2") << qint64(1);
        // The query sees the table as it was when the statement began, so three rows are added and
        // the insert does not feed on itself.
        QTest::newRow("insert from a query") << QByteArray("INSERT INTO cnt SELECT n FROM cnt") << qint64(3);
        // Returns rows like a query but counts as a change, so changes() cannot be derived from
        // whether rows came back.
        QTest::newRow("insert returning") << QByteArray("INSERT INTO cnt VALUES (7), (8) RETURNING n") << qint64(2);
        // Three rows are read and none changed; the server's row count for a SELECT must not show
        // through here.
        QTest::newRow("query") << QByteArray("SELECT n FROM cnt") << qint64(0);
    }
    void changes()
    {
        QFETCH(QByteArray, sql);
        QFETCH(qint64, expected);
        // Built again for each data row, so the expected counts start from the same 1, 2, 3.
        db->execute("DROP TABLE IF EXISTS cnt; CREATE TABLE cnt (n int); INSERT INTO cnt VALUES (1), (2), (3)");
        const auto s = db->prepare(sql);
        // Runs to the end, because the count belongs to the finished statement.
        while (s->step()) {
        }
        QCOMPARE(s->changes(), expected);
    }

    void transactionEnds_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("commit keeps") << true << "text 1,2";
        QTest::newRow("rollback undoes") << false << "text 1";
    }
    void transactionEnds()
    {
        QFETCH(bool, commit);
        QFETCH(QString, expected);
        db->execute("DROP TABLE IF EXISTS tx; CREATE TABLE tx (n int); INSERT INTO tx VALUES (1)");
        QVERIFY(!db->inTransaction());
        db->begin(true);
        QVERIFY(db->inTransaction());
        run(*db, "INSERT INTO tx VALUES (?1)", {2});
        commit ? db->commit() : db->rollback();
        QVERIFY(!db->inTransaction());
        // One text for the whole table, in a fixed order, so that both a missing and an extra row
        // show up.
        QCOMPARE(first(*db, "SELECT string_agg(n::text, ',' ORDER BY n) FROM tx"), expected);
        // A commit with nothing to commit is an error here. The server itself only warns, so the
        // engine has to notice.
        QCOMPARE(errorOf([&] { db->commit(); }), QStringLiteral("there is no transaction in progress"));
    }

    void savepointRollbackAfterError_data()
    {
        QTest::addColumn<QByteArray>("failing");
        // Conditions with a known Oracle counterpart get its number in front of the server's text;
        // the unknown column below keeps the server's text alone.
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate key") << QByteArray("INSERT INTO sp VALUES (1)")
                                       << "ORA-00001: duplicate key value violates unique constraint \"sp_pkey\"";
        QTest::newRow("division by zero") << QByteArray("SELECT 1 / 0") << "ORA-01476: divisor is equal to zero";
        QTest::newRow("unknown column") << QByteArray("SELECT nope FROM sp") << "column \"nope\" does not exist";
    }
    void savepointRollbackAfterError()
    {
        QFETCH(QByteArray, failing);
        QFETCH(QString, message);
        db->execute("DROP TABLE IF EXISTS sp; CREATE TABLE sp (n int PRIMARY KEY)");
        db->begin(true);
        run(*db, "INSERT INTO sp VALUES (1)");
        // Set after the first insert, so that going back to it keeps row 1 and undoes only what
        // follows.
        db->execute("SAVEPOINT unit");
        QCOMPARE(errorOf([&] { run(*db, failing); }), message);
        // After an error the server refuses further commands, yet the transaction is still open
        // and has to be reported as such, or the caller would not roll back.
        QVERIFY(db->inTransaction());
        db->rollbackToSavepointQuietly("UNIT");  // the unquoted name folds as the server folded it
        // Works only if the rollback above really reached the savepoint; otherwise the server
        // would refuse this insert as part of an aborted transaction.
        run(*db, "INSERT INTO sp VALUES (2)");
        db->commit();
        QCOMPARE(first(*db, "SELECT string_agg(n::text, ',' ORDER BY n) FROM sp"), "text 1,2");
    }

    void commitAfterErrorRefused()
    {
        db->execute("DROP TABLE IF EXISTS ce; CREATE TABLE ce (n int)");
        db->begin(true);
        run(*db, "INSERT INTO ce VALUES (1)");
        QCOMPARE(errorOf([&] { run(*db, "SELECT 1 / 0"); }), QStringLiteral("ORA-01476: divisor is equal to zero"));
        // The server answers a COMMIT in an aborted transaction with a silent rollback and no
        // error. The engine has to turn that into one, or the caller would believe that the row
        // was saved.
        QCOMPARE(errorOf([&] { db->commit(); }), QStringLiteral("ORA-02091: transaction rolled back"));
        QVERIFY(!db->inTransaction());
        QCOMPARE(first(*db, "SELECT count(*) FROM ce"), "int 0");
        // With no transaction open, both quiet calls must neither throw nor start one, even for a
        // savepoint that was never set.
        db->rollbackQuietly();
        db->rollbackToSavepointQuietly("nowhere");
        QVERIFY(!db->inTransaction());
    }

    void statementsDeallocated()
    {
        // The view lists the prepared statements of this session. The counter is one of them, but
        // it is there in both counts, so the comparison holds.
        const auto counter = db->prepare("SELECT count(*) FROM pg_prepared_statements");
        const auto count = [&] {
            counter->reset();
            // The flag is not needed, since count(*) always gives a row; the attribute keeps the
            // compiler from warning about it.
            [[maybe_unused]] const bool row = counter->step();
            return counter->integer(0);
        };
        const qint64 before = count();
        // The returned statement is not kept, so it is destroyed at the end of this line and has
        // to be gone on the server too.
        db->prepare("SELECT 1");
        QCOMPARE(count(), before);
        db->begin(false);
        {
            const auto s = db->prepare("SELECT 1");
            // Aborts the transaction while s is alive. When s is destroyed at the end of the
            // block, the server would refuse the command to deallocate it.
            QVERIFY(!errorOf([&] { db->execute("SELECT 1 / 0"); }).isEmpty());
        }  // gone while the transaction refuses commands
        db->rollback();
        // After the rollback the server takes commands again, so the statement left over from the
        // block must be released by the time of the count, along with this one.
        db->prepare("SELECT 2");
        QCOMPARE(count(), before);
    }

    void statementReruns()
    {
        const auto s = db->prepare("SELECT ?1::int * 2");
        // Two rounds on one prepared statement, giving 2 and 4. reset() comes before bind(), and
        // the second result shows that the first value does not stick.
        for (int i : {1, 2}) {
            s->reset();
            s->bind({i});
            QVERIFY(s->step());
            QCOMPARE(cell(*s, 0), QStringLiteral("int %1").arg(i * 2));
            QVERIFY(!s->step());
        }
    }

    void statementOutlivesEngine()
    {
        auto e = open();
        const auto s = e->prepare("SELECT 1");
        // Closes the connection under a statement that still exists. step() must report this and
        // not reach for the engine that is gone.
        e.reset();
        QCOMPARE(errorOf([&] { s->step(); }), QStringLiteral("The database connection is closed"));
    }

    void lockTimeoutOutlivesRollback()
    {
        const auto e = open();
        e->begin(false);
        e->execute("SAVEPOINT s");
        // Set after the savepoint and inside the transaction: a plain SET made there would be
        // undone by the server on either rollback, so the engine has to see to it that the timeout
        // lasts.
        e->setLockTimeout(300);
        e->rollbackToSavepointQuietly("s");
        // Checked after each of the two rollbacks, since each of them would undo the setting on
        // its own.
        QCOMPARE(first(*e, "SHOW lock_timeout"), "text 300ms");
        e->rollback();
        QCOMPARE(first(*e, "SHOW lock_timeout"), "text 300ms");
    }

    void lockedRefused_data()
    {
        QTest::addColumn<QByteArray>("holder");
        QTest::addColumn<QByteArray>("waiter");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("expected");
        const QByteArray rowLock("SELECT n FROM lk WHERE id = 1 FOR UPDATE");
        const QByteArray update("UPDATE lk SET n = n + 1 WHERE id = 1");
        QTest::newRow("locked row") << rowLock << update << 200 << locked("0.2");
        // ACCESS EXCLUSIVE is the one table lock that also blocks a plain SELECT; a row lock would
        // let it read.
        QTest::newRow("locked table") << QByteArray("LOCK TABLE lk IN ACCESS EXCLUSIVE MODE") << QByteArray("SELECT n FROM lk")
                                      << 200 << locked("0.2");
        // For the server a lock_timeout of 0 means waiting forever, while here 0 has to mean
        // refusing at once, so the value cannot simply be passed on.
        QTest::newRow("no wait") << rowLock << update << 0 << locked("0");
    }
    void lockedRefused()
    {
        QFETCH(QByteArray, holder);
        QFETCH(QByteArray, waiter);
        QFETCH(int, timeoutMs);
        QFETCH(QString, expected);
        const auto other = open();
        // a wait the lock timeout does not end fails with another message instead of hanging
        other->execute("SET statement_timeout = 30000");
        other->setLockTimeout(timeoutMs);
        // The holder runs in a transaction because its lock lasts until that ends; on its own it
        // would be released at once.
        db->begin(true);
        run(*db, holder);
        QCOMPARE(errorOf([&] { run(*other, waiter); }), expected);
        QVERIFY(!other->inTransaction());
        // The refused session has to remain usable, with no transaction left open by the failure.
        QCOMPARE(first(*other, "SELECT 1"), "int 1");
        db->rollback();
        // The same statement goes through once the holder has rolled back, which shows that the
        // lock alone was the reason for the refusal.
        run(*other, waiter);
    }

    void concurrentUpdateRefused()
    {
        const auto other = open();
        other->setLockTimeout(1500);
        other->execute("BEGIN ISOLATION LEVEL REPEATABLE READ");
        // The snapshot of a REPEATABLE READ transaction is taken by its first query, not by BEGIN.
        // Without this read the update by db would be part of the snapshot and nothing would
        // collide.
        QCOMPARE(first(*other, "SELECT count(*) FROM lk"), "int 2");
        // Runs outside a transaction and so is committed at once; the other session's snapshot is
        // now older than row 1.
        run(*db, "UPDATE lk SET n = n + 1 WHERE id = 1");
        // No lock is held any more: the server refuses because the row has changed since the
        // snapshot. It is reported in the same words as a lock, with the session's 1.5 s, although
        // there was no wait.
        QCOMPARE(errorOf([&] { run(*other, "UPDATE lk SET n = 0 WHERE id = 1"); }), locked("1.5"));
        other->rollback();
    }

    void deadlockRefused()
    {
        const auto a = open();
        const auto b = open();
        for (Engine *e : {a.get(), b.get()}) {
            // The limits are staggered: the server looks for a deadlock after one second by
            // default, well before the 30 s lock timeout, and the 60 s statement limit only keeps
            // a broken run from hanging.
            e->execute("SET statement_timeout = 60000");
            e->setLockTimeout(30000);
            e->begin(true);
        }
        // Both first locks are taken here, one after the other, before the thread starts, so the
        // crossing updates are certain to meet.
        run(*a, "UPDATE lk SET n = n WHERE id = 1");
        run(*b, "UPDATE lk SET n = n WHERE id = 2");
        // each waits for the other's row; the server ends one of them, whose rollback lets the other finish
        QString inA, inB;
        // Both crossing updates block, so one needs a thread of its own. Until join() the session
        // a and the text inA belong to that thread, b and inB to this one.
        std::thread t([&] {
            inA = errorOf([&] { run(*a, "UPDATE lk SET n = n WHERE id = 2"); });
            a->rollbackQuietly();
        });
        inB = errorOf([&] { run(*b, "UPDATE lk SET n = n WHERE id = 1"); });
        b->rollbackQuietly();
        // inA may be read only after this.
        t.join();
        QStringList errors{inA, inB};
        // Which session the server ends is not fixed, so the empty text of the winner is removed
        // and exactly one error must remain. It names the full 30 s timeout, though the deadlock
        // was found sooner.
        errors.removeAll(QString());
        QCOMPARE(errors, QStringList{locked("30")});
    }

    void routineErrorsPassThrough_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        // The accents and the text must come through exactly, without the context lines the server
        // adds to an error raised inside a function.
        QTest::newRow("function in a query") << QByteArray("SELECT falha(?1)") << QVariantList{QStringLiteral("Fatura 12 já fechada")}
                                             << QStringLiteral("ORA-20001: Fatura 12 já fechada");
        QTest::newRow("block") << QByteArray("DO $$ BEGIN RAISE EXCEPTION 'ORA-20001: Fatura % já fechada', 12; END $$")
                               << QVariantList{} << QStringLiteral("ORA-20001: Fatura 12 já fechada");
    }
    void routineErrorsPassThrough()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        QCOMPARE(errorOf([&] { run(*db, sql, values); }), expected);
        // execute() takes no values, so only the row without them can go this way too; both ways
        // have to give the same message.
        if (values.isEmpty())
            QCOMPARE(errorOf([&] { db->execute(sql); }), expected);
    }

    void connectFailureHidesPassword_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("secrets");
        // A socket folder that does not exist makes the connection fail without a server being
        // asked, and its name can be recognised in the message.
        const QString dir = QStringLiteral("/nonexistent-korva-%1").arg(QString::fromLatin1(pid));
        QTest::newRow("URI credentials") << "postgresql://korva:Pw-Secret-1@/korva_test?host=" + dir << QStringList{"Pw-Secret-1"};
        // %2F stands for / and %40 for @. The message must show neither the encoded form from the
        // URI nor the decoded one that is used to log on.
        QTest::newRow("percent-encoded") << "postgres://korva:Pw%2FSecret%402@/korva_test?host=" + dir
                                         << QStringList{"Pw%2FSecret%402", "Pw/Secret@2"};
        QTest::newRow("URI parameter") << "postgresql://korva@/korva_test?host=" + dir + "&password=Pw-Secret-3"
                                       << QStringList{"Pw-Secret-3"};
        // The other notation for a target, without a URI. The quoted value contains blanks, so a
        // mask that stops at the first blank would leave "Secret 4" readable.
        QTest::newRow("key=value") << "host=" + dir + " dbname=korva_test user=korva password='Pw Secret 4'"
                                   << QStringList{"Pw Secret 4"};
    }
    void connectFailureHidesPassword()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, secrets);
        const QString message = errorOf([&] { openPostgresEngine(target); });
        // An empty message, meaning that the connection opened, fails here too.
        QVERIFY2(message.startsWith(QLatin1String("Cannot connect to database ")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("/nonexistent-korva-")), qPrintable(message));  // says where
        for (const QString &s : secrets)
            QVERIFY2(!message.contains(s), qPrintable(message));
    }

    // A role that must give its password (the cluster's korva_password group): the deployment's setting
    // reaches the server, a wrong one is refused without being repeated.
    void passwordFromTheSettings_data()
    {
        QTest::addColumn<QString>("variable"); // "file" for [database] password
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("opens");
        QTest::newRow("none") << QString() << QString() << false;
        QTest::newRow("KORVA_DB_PASSWORD") << "KORVA_DB_PASSWORD"
                                           << "Pw-Right-7" << true;
        QTest::newRow("[database] password") << "file"
                                             << "Pw-Right-7" << true;
        QTest::newRow("PGPASSWORD") << "PGPASSWORD"
                                    << "Pw-Right-7" << true;
        QTest::newRow("wrong KORVA_DB_PASSWORD") << "KORVA_DB_PASSWORD"
                                                 << "Pw-Wrong-8" << false;
        QTest::newRow("wrong [database] password") << "file"
                                                   << "Pw-Wrong-8" << false;
    }
    void passwordFromTheSettings()
    {
        QFETCH(QString, variable);
        QFETCH(QString, given);
        QFETCH(bool, opens);
        // Skips and does not fail when the group is missing, because the rows that expect a
        // refusal need a server that really asks this role for its password.
        if (first(*db, "SELECT count(*) FROM pg_roles WHERE rolname = 'korva_password'") != QLatin1String("int 1"))
            QSKIP("the server has no role group korva_password that logs on by password (scripts/pg-cluster.sh)");
        // Roles belong to the whole server and not to a schema, so the name carries the process id
        // and dropping the schema would not remove it.
        const QByteArray role = "tst_pgengine_pw_" + pid;
        db->execute("DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role +
                    " LOGIN PASSWORD 'Pw-Right-7' IN ROLE korva_password");
        // Removes the role also when a check below fails and leaves the slot early.
        const auto dropRole = qScopeGuard([&] { db->execute("DROP ROLE IF EXISTS " + role); });
        QTemporaryDir home;
        // Written only for the "file" rows. In the others KORVA_SETTINGS points to a file that
        // does not exist, so no settings of the machine take part.
        const QString ini = home.filePath("faturacte.ini");
        if (variable == QLatin1String("file")) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[database]\npassword=" + given.toUtf8() + "\n");
        }
        // qgetenv gives a null array for a variable that is not set. The restore below uses this
        // to tell it from one set to an empty value.
        const QByteArray saved[] = {qgetenv("KORVA_SETTINGS"), qgetenv("PGPASSFILE")};
        qputenv("KORVA_SETTINGS", ini.toUtf8());
        // Points libpq to a password file that does not exist; the user's own .pgpass could
        // otherwise supply a password and change the result.
        qputenv("PGPASSFILE", home.filePath("none").toUtf8());
        if (!variable.isEmpty() && variable != QLatin1String("file"))
            qputenv(variable.toLatin1().constData(), given.toUtf8());
        // Runs on every way out of the slot, so the settings of one row do not carry over into the
        // next or into the other slots.
        const auto restore = qScopeGuard([&] {
            qunsetenv("KORVA_DB_PASSWORD");
            qunsetenv("PGPASSWORD");
            saved[0].isNull() ? qunsetenv("KORVA_SETTINGS") : qputenv("KORVA_SETTINGS", saved[0]);
            saved[1].isNull() ? qunsetenv("PGPASSFILE") : qputenv("PGPASSFILE", saved[1]);
        });
        // The target is the address of the test server with the user replaced, so the same server
        // is asked to log on the new role.
        QUrl url(uri);
        url.setUserName(QString::fromLatin1(role));
        const QString target = url.toString(QUrl::FullyEncoded);
        QString user;
        // The engine is a temporary that lives until the query has been read. current_user shows
        // that the session really belongs to the new role and not to the one in uri.
        const QString message = errorOf([&] { user = first(*openEngine(nullptr, target), "SELECT current_user"); });
        if (opens) {
            QCOMPARE(message, QString());
            QCOMPARE(user, QStringLiteral("text ") + QString::fromLatin1(role));
        } else {
            // The two refusals differ: with no password the client gives up, with a wrong one the
            // server does. The second shows that the given value was really sent.
            QVERIFY2(message.contains(
                         QLatin1String(given.isEmpty() ? "no password supplied" : "password authentication failed")),
                     qPrintable(message));
            // The "none" row has nothing to look for, and every text contains the empty one, so
            // the search is made only for a given password.
            QVERIFY2(given.isEmpty() || !message.contains(given), qPrintable(message));
        }
    }

    void hasTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        const QString s = QString::fromLatin1(schema);
        // The plain case. The next rows show that letter case does not matter and that a name
        // without a schema goes through the search path.
        QTest::newRow("schema.table") << s + ".typed" << true;
        QTest::newRow("upper case") << s.toUpper() + ".TYPED" << true;
        QTest::newRow("through the search path") << "typed" << true;
        // A view counts as a table because it can be queried like one. The index below is kept in
        // the same server catalog but does not count.
        QTest::newRow("view") << s + ".typed_view" << true;
        QTest::newRow("index") << s + ".typed_idx" << false;
        QTest::newRow("missing") << s + ".missing" << false;
        QTest::newRow("missing schema") << "no_such_schema.typed" << false;
        // Text that would end a literal or a quoted name must be looked up as a name, find nothing
        // and run nothing; the count on typed below would fail if the table were gone.
        QTest::newRow("hostile") << "x'); DROP TABLE typed; --" << false;
        QTest::newRow("hostile after a dot") << s + ".typed\"; DROP TABLE typed; --" << false;
        // Names with too many parts, or with an empty one, give false and not an error.
        QTest::newRow("three parts") << "a.b.c" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("empty schema") << ".typed" << false;
    }
    void hasTable()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        db->begin(false);  // a failed look-up would abort it
        bool found = false;
        QCOMPARE(errorOf([&] { found = db->hasTable(name); }), QString());
        QCOMPARE(found, expected);
        // Also shows that the transaction still takes commands after the look-up.
        QCOMPARE(first(*db, "SELECT count(*) FROM typed"), "int 0");
        db->rollback();
    }

    // A connection on the server keeps the layer's rule: a statement that fails inside a transaction undoes
    // itself only (the server would spoil the whole transaction), and the earlier and later work commit.
    void connectionFailedStatementKeepsTransaction()
    {
        Session session(QStringLiteral("pg"));
        Connection *c = session.openConnection(uri);
        // This session is opened by the connection layer and not by open(), so it needs the search
        // path set to find lk.
        c->execRaw("SET search_path = " + schema);
        c->startTransaction();
        c->exec(QStringLiteral("INSERT INTO lk VALUES (10, 1)"));
        // Breaks the primary key with id 10. The first row with that id, inserted just before, has
        // to survive.
        QVERIFY(!errorOf([&] { c->exec(QStringLiteral("INSERT INTO lk VALUES (10, 2)")); }).isEmpty());
        // Row 2 still has n = 0, so this divides by zero: a failing query, after the failing
        // insert above.
        QVERIFY(!errorOf([&] { c->exec(QStringLiteral("SELECT 1 / n AS x FROM lk")); }).isEmpty());
        c->exec(QStringLiteral("INSERT INTO lk VALUES (11, 1)"));
        c->commit();
        // Read through db, a different session, which sees only what was committed: 10 with its
        // first value, and 11 from after the two errors.
        QCOMPARE(first(*db, "SELECT string_agg(id || ':' || n, ',' ORDER BY id) FROM lk WHERE id >= 10"),
                 QStringLiteral("text 10:1,11:1"));
        // Brings lk back to the two rows it started with.
        run(*db, "DELETE FROM lk WHERE id >= 10");
    }
};

// Needs no display, but does create the QCoreApplication whose process id names the schema.
QTEST_GUILESS_MAIN(TstPgEngine)
#include "tst_pgengine.moc"
