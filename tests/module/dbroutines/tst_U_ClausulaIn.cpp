// IN-list staging against an in-memory database, and the block switch applied to a query.
#include "module/dbroutines/U_ClausulaIn.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/erp/erp.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QDateTime>
#include <QtTest>

#include <string>

using korva::db::Query;

// Checks that values staged in KORVA.CLAUSULA_IN land in the column for their type, are removed by
// key and follow the surrounding transaction, and that a block switch on a query also updates its
// parameters. All tests share the database opened in initTestCase(); init() empties the table
// between them, so the row counts in the tests are absolute. rows() reads results back through the
// same database.
class tst_U_ClausulaIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void insere_data();
    void insere();
    void limpaOnlyItsKey();
    void inTransaction();
    void alternaBlocosSql();

private:
    QVariantList rows(const QString &sql);
    korva::db::Database m_db;
};

void tst_U_ClausulaIn::initTestCase()
{
    // A comma-decimal process: the values travel as text and the database converts them back.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    korva::erp::registerRoutines();
    m_db.setDatabaseName(QStringLiteral("DATA_BASE"));
    // An in-memory database lives no longer than its connection, so the schema is created on m_db
    // itself and m_db stays open for all tests.
    m_db.setParams({QStringLiteral("SERVER NAME=:memory:")});
    m_db.open();
    korva::erp::createSchema(*m_db.connection());
}

// QtTest calls this before each test function and also before each data row of insere().
void tst_U_ClausulaIn::init()
{
    Query q;
    q.setDatabase(&m_db);
    q.setSqlText(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN"));
    q.execSql();
}

QVariantList tst_U_ClausulaIn::rows(const QString &sql)
{
    Query q;
    q.setDatabase(&m_db);
    q.setSqlText(sql);
    q.open();
    QVariantList out;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.field(i).value();
        // Wrapped in a QVariant because appending a list to a list would add its elements one by
        // one and lose the row boundaries.
        out << QVariant(row);
    }
    return out;
}

void tst_U_ClausulaIn::insere_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("column"); // empty: refused
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("small integer") << QVariant::fromValue<short>(7) << "NUMERO" << QVariant(7.0);
    QTest::newRow("integer") << QVariant(123456) << "NUMERO" << QVariant(123456.0);
    // 1.5 is exact in binary, so widening the float to a double cannot upset the comparison.
    QTest::newRow("single") << QVariant::fromValue(1.5f) << "NUMERO" << QVariant(1.5);
    QTest::newRow("double") << QVariant(1234.56) << "NUMERO" << QVariant(1234.56);
    QTest::newRow("large double") << QVariant(1234567.125) << "NUMERO" << QVariant(1234567.125);
    QTest::newRow("byte") << QVariant::fromValue<uchar>(200) << "NUMERO" << QVariant(200.0);
    // A date without a time is expected back as midnight of that day.
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "DATA" << QVariant(QDateTime(QDate(2024, 2, 29), {}));
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 1, 31), QTime(13, 45))) << "DATA"
                               << QVariant(QDateTime(QDate(2024, 1, 31), QTime(13, 45)));
    QTest::newRow("string") << QVariant(QStringLiteral("São Paulo 'x'")) << "CARACTER"
                            << QVariant(QStringLiteral("São Paulo 'x'"));
    QTest::newRow("byte string") << QVariant(QByteArray("ABC")) << "CARACTER" << QVariant(QStringLiteral("ABC"));
    // The type decides, not the value: 1 would fit the number column, yet a 64-bit integer is
    // refused.
    QTest::newRow("64-bit integer") << QVariant(qlonglong(1)) << "" << QVariant();
    QTest::newRow("unsigned 64-bit") << QVariant(qulonglong(1)) << "" << QVariant();
    QTest::newRow("wide string") << QVariant::fromValue(std::wstring(L"abc")) << "" << QVariant();
    QTest::newRow("boolean") << QVariant(true) << "" << QVariant();
    QTest::newRow("null") << QVariant() << "" << QVariant();
}

void tst_U_ClausulaIn::insere()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    if (column.isEmpty()) {
        try {
            InsereClausulaIn(3, valor);
            QFAIL("accepted");
        } catch (const korva::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        // A refused value must not leave a row behind, not even one holding just the key.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN")).first().toList().first().toInt(), 0);
        return;
    }
    InsereClausulaIn(3, valor);
    const QVariantList all = rows(QStringLiteral("SELECT CHAVE, NUMERO, CARACTER, DATA FROM KORVA.CLAUSULA_IN"));
    QCOMPARE(all.size(), 1);
    const QVariantList row = all.first().toList();
    QCOMPARE(row[0].toInt(), 3);
    // Turns the column name into its position in the SELECT above, where CHAVE is 0: NUMERO gives
    // 1, CARACTER 2 and DATA 3. Both orders must stay the same.
    const int col = QStringList{"NUMERO", "CARACTER", "DATA"}.indexOf(column) + 1;
    // Exactly the expected column is filled; the other two must be null.
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(row[i].isNull() == (i != col), qPrintable(QString::number(i)));
    // The expected type picks the comparison, so the test does not depend on which variant type
    // the database hands back.
    if (stored.typeId() == QMetaType::QDateTime)
        QCOMPARE(row[col].toDateTime(), stored.toDateTime());
    else if (stored.typeId() == QMetaType::Double)
        QCOMPARE(row[col].toDouble(), stored.toDouble());
    else
        QCOMPARE(row[col].toString(), stored.toString());
}

void tst_U_ClausulaIn::limpaOnlyItsKey()
{
    for (int n : {10, 20, 30})
        InsereClausulaIn(1, n);
    // Key 10 begins with the digit of key 1, so a comparison by text prefix would remove this row
    // too. It is the one row left at the end.
    InsereClausulaIn(10, 99);
    // The list is read the way the statements of other windows read it.
    const QString read = QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE NUMERO IN "
                                        "(SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1) ORDER BY NUMERO");
    QCOMPARE(rows(read).size(), 3);
    LimpaClausulaIn(1);
    QCOMPARE(rows(read).size(), 0);
    QCOMPARE(rows(QStringLiteral("SELECT CHAVE FROM KORVA.CLAUSULA_IN")).size(), 1);
}

void tst_U_ClausulaIn::inTransaction()
{
    // Both calls have to work inside the transaction opened here. If either committed by itself,
    // even the removal that finds no rows for key 10, the inserted row would survive the rollback.
    m_db.startTransaction();
    InsereClausulaIn(1, 5);
    LimpaClausulaIn(10);
    m_db.rollback();
    QCOMPARE(rows(QStringLiteral("SELECT CHAVE FROM KORVA.CLAUSULA_IN")).size(), 0);
}

void tst_U_ClausulaIn::alternaBlocosSql()
{
    Query q;
    q.setDatabase(&m_db);
    q.setSql({QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN"), QStringLiteral("WHERE CHAVE = :CHAVE"),
              QStringLiteral("/*FAIXA(I)*/"), QStringLiteral("AND NUMERO >= :MINIMO"), QStringLiteral("/*FAIXA(F)*/"),
              QStringLiteral("ORDER BY NUMERO")});
    // Taken before any switching, as the reference for the line-by-line comparison at the end.
    const QStringList original = q.sql();
    QVERIFY(q.params().find(QStringLiteral("MINIMO")));
    for (int n : {1, 2, 3})
        InsereClausulaIn(4, n);
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(4);
    q.paramByName(QStringLiteral("MINIMO")).setAsInteger(2);
    q.open();
    // Of the values 1, 2 and 3 the live block keeps those from 2 upwards, hence two rows; with the
    // block off all three come back.
    QCOMPARE(q.recordCount(), 2);

    // Off: the query is closed and the block's parameter is gone; the statement still runs.
    AlternaBlocosSQL(q, {QStringLiteral("FAIXA")}, false);
    QVERIFY(!q.active());
    QVERIFY(!q.params().find(QStringLiteral("MINIMO")));
    QVERIFY(q.sqlText().contains(QLatin1String("/*FAIXA(R)")));
    // CHAVE is not set again, so this also shows that its value 4 outlives the change of the
    // statement text.
    q.open();
    QCOMPARE(q.recordCount(), 3);

    AlternaBlocosSQL(q, {QStringLiteral("FAIXA")}, true);
    QCOMPARE(q.sql(), original);
    // Switching on must bring the parameter back as well as the text, so that it can be given a
    // value again.
    QVERIFY(q.params().find(QStringLiteral("MINIMO")));
}

QTEST_GUILESS_MAIN(tst_U_ClausulaIn)
#include "tst_U_ClausulaIn.moc"
