// Statement-level atomicity, locking between sessions, SYSDATE per statement and session-scoped tables,
// on a database file shared by two connections (two sessions of the engine).
#include "platform/db/connection.h"
#include "platform/db/routines.h"
#include "platform/db/session.h"
#include "platform/errors.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace korva::db;

// Runs two connections, a and b, on one database file to check what a statement leaves behind and
// what the other session can see or do. Small routines registered once write rows, fail or try to
// commit, and the tests call them through SQL. Work is done mostly through a, while b counts rows
// to prove that something was really committed or competes for the write lock. Before each test,
// and each data row, a new file with an empty KORVA.T is made, and both connections are closed
// afterwards.
class TstAtomic : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    Connection *a = nullptr;  // two sessions on one file
    Connection *b = nullptr;

    // Counts what the given session sees: its own open work included, the other session's only
    // once committed.
    static double count(Connection *c, const QString &table = QStringLiteral("KORVA.T"))
    {
        return c->exec(QStringLiteral("SELECT COUNT(1) FROM ") + table).rows.front().front().toDouble();
    }
    // Returns the message of the database error, or an empty string when the statement succeeds.
    // The callers test for a prefix, so a missing error fails them as well.
    static QString errorOf(Connection *c, const QString &sql)
    {
        try {
            c->exec(sql);
        } catch (const korva::DatabaseError &e) {
            return e.message();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        // writes two rows, then fails: the rows must go with the failure
        routines::add(QStringLiteral("korva.pkg_teste.grava_e_falha"), 1, 1, [](Connection &c, const QVariantList &v) -> QVariant {
            c.exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (:n)"), {v.at(0)});
            c.exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (:n)"), {v.at(0).toDouble() + 1});
            throw korva::DatabaseError(QStringLiteral("ORA-20001: falhou"));
        });
        // The plain writer: one row and no transaction handling of its own, so the calling
        // statement decides whether the row stays.
        routines::add(QStringLiteral("korva.pkg_teste.grava"), 1, 1, [](Connection &c, const QVariantList &v) {
            c.exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (:n)"), {v.at(0)});
            return QVariant();
        });
        // Tries to commit from inside a routine, which the engine has to refuse.
        routines::add(QStringLiteral("korva.pkg_teste.confirma"), 0, 0, [](Connection &c, const QVariantList &) {
            c.exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (99)"));
            c.commit();
            return QVariant();
        });
    }
    void init()
    {
        // Data rows of one test share the function name and so the path; removing the file gives
        // each row a fresh database.
        const QString path = dir.filePath(QStringLiteral("%1.db").arg(QString::fromLatin1(QTest::currentTestFunction())));
        QFile::remove(path);
        a = Session::defaultSession().openConnection(path);
        // The table is created before b is opened, so both sessions start with it.
        a->exec(QStringLiteral("CREATE TABLE KORVA.T (N NUMBER)"));
        b = Session::defaultSession().openConnection(path);
    }
    void cleanup()
    {
        Session::defaultSession().closeConnection(a);
        Session::defaultSession().closeConnection(b);
    }

    void failedStatementUndoesItsRoutinesWrites_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("procedure call") << "begin korva.pkg_teste.grava_e_falha(1); end;";
        QTest::newRow("function in a select") << "select korva.pkg_teste.grava_e_falha(1) from dual";
        QTest::newRow("function in an insert") << "insert into korva.t (n) values (korva.pkg_teste.grava_e_falha(1))";
        // The rows 7 and 8 are written without error before the last call fails, and they have to
        // go as well.
        QTest::newRow("block: a write, a routine, a failure")
            << "BEGIN INSERT INTO KORVA.T (N) VALUES (7); korva.pkg_teste.grava(8); korva.pkg_teste.grava_e_falha(1); END;";
    }
    void failedStatementUndoesItsRoutinesWrites()
    {
        QFETCH(QString, sql);
        // autocommit: nothing at all is left
        QVERIFY(errorOf(a, sql).startsWith(QLatin1String("ORA-20001")));
        // Outside a transaction the failed statement leaves neither rows nor an open transaction
        // behind.
        QCOMPARE(count(a), 0.0);
        QVERIFY(!a->inTransaction());
        // inside a transaction: the earlier work stays, the transaction stays open
        a->startTransaction();
        a->exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (100)"));
        QVERIFY(errorOf(a, sql).startsWith(QLatin1String("ORA-20001")));
        QVERIFY(a->inTransaction());
        // Only the 100 is left: the failure undid its own statement and not the transaction around
        // it.
        QCOMPARE(count(a), 1.0);
        a->commit();
        // b sees the row now, so the transaction was still usable and its commit took effect.
        QCOMPARE(count(b), 1.0);
    }

    void succeedingBlockCommitsAsOneUnit()
    {
        // The block's own insert and the routine's insert are committed together at the end, with
        // no explicit commit; b then counts both.
        a->exec(QStringLiteral("BEGIN INSERT INTO KORVA.T (N) VALUES (1); korva.pkg_teste.grava(2); END;"));
        QVERIFY(!a->inTransaction());
        QCOMPARE(count(b), 2.0);
    }

    void routineMayNotEndTheCallersTransaction()
    {
        // The refused commit makes the whole call fail, so the row 99 written just before it is
        // undone too.
        QVERIFY(errorOf(a, QStringLiteral("begin korva.pkg_teste.confirma; end;")).startsWith(QLatin1String("ORA-02089")));
        QCOMPARE(count(a), 0.0);
    }

    void busyDatabaseIsWaitedForThenRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("plain insert") << "INSERT INTO KORVA.T (N) VALUES (2)";
        QTest::newRow("routine call") << "begin korva.pkg_teste.grava(2); end;";
        // An empty text stands for a call of startTransaction instead of a statement.
        QTest::newRow("transaction start") << "";
    }
    void busyDatabaseIsWaitedForThenRefused()
    {
        QFETCH(QString, sql);
        // This open write keeps the lock for the rest of the test, until a commits.
        a->startTransaction();
        a->exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (1)"));
        // A short limit, since the wait is meant to run out.
        b->setLockTimeout(200);
        // a reader is never blocked and never sees half a transaction
        QCOMPARE(count(b), 0.0);
        QString error;
        try {
            if (sql.isEmpty())
                b->startTransaction();
            else
                b->exec(sql);
        } catch (const korva::DatabaseError &e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QLatin1String("ORA-00054: database is locked")), qPrintable(error));
        // A refused start or statement must not leave b in a half-open transaction.
        QVERIFY(!b->inTransaction());
        a->commit();
        // Only a's row exists; nothing of b's refused write turns up later.
        QCOMPARE(count(b), 1.0);
    }

    void waitingWriterGoesOnWhenTheLockIsFreed()
    {
        a->startTransaction();
        a->exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (1)"));
        // Far longer than the 150 ms after which the other thread commits, so the wait ends
        // through the freed lock and not through the limit.
        b->setLockTimeout(10000);
        std::thread other([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            a->commit();
        });
        b->exec(QStringLiteral("begin korva.pkg_teste.grava(2); end;"));
        // The thread uses a, so it has to finish before a is used here again.
        other.join();
        QCOMPARE(count(a), 2.0);
    }

    void savepointOutsideTransactionHoldsTheWriteLock()
    {
        // With no transaction open, the savepoint starts one. The routine call below then runs
        // inside it, and b's insert is refused although a never called startTransaction.
        a->exec(QStringLiteral("SAVEPOINT s1"));
        QVERIFY(a->inTransaction());
        a->exec(QStringLiteral("begin korva.pkg_teste.grava(1); end;"));
        b->setLockTimeout(100);
        QVERIFY(errorOf(b, QStringLiteral("INSERT INTO KORVA.T (N) VALUES (2)")).startsWith(QLatin1String("ORA-00054")));
        // Releasing this outermost savepoint commits the work, as b's count shows.
        a->exec(QStringLiteral("RELEASE SAVEPOINT s1"));
        QVERIFY(!a->inTransaction());
        QCOMPARE(count(b), 1.0);
    }

    void sequenceIsSharedAndCurrvalIsTheSessionsOwn()
    {
        // Created through a after b was opened, yet b can draw from it: a gets 1 and b gets 2 from
        // the same counter.
        a->exec(QStringLiteral("CREATE SEQUENCE KORVA.SQ_T START WITH 1 INCREMENT BY 1"));
        QCOMPARE(a->exec(QStringLiteral("SELECT KORVA.SQ_T.NEXTVAL FROM DUAL")).rows.front().front().toDouble(), 1.0);
        QCOMPARE(b->exec(QStringLiteral("SELECT KORVA.SQ_T.NEXTVAL FROM DUAL")).rows.front().front().toDouble(), 2.0);
        // CURRVAL is the session's own last value, whatever the other session drew since
        QCOMPARE(a->exec(QStringLiteral("SELECT KORVA.SQ_T.CURRVAL FROM DUAL")).rows.front().front().toDouble(), 1.0);
    }

    void sysdateHasOneValuePerStatement()
    {
        // a clock that moves a second on every reading
        int ticks = 0;
        // The clock refers to the local counter, so it is replaced at the end of the test, before
        // the counter goes out of scope.
        a->serverClock = [&ticks] { return QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(ticks++); };
        for (int n = 1; n <= 50; ++n)
            a->exec(QStringLiteral("INSERT INTO KORVA.T (N) VALUES (:n)"), {n});
        // Adding and subtracting N ties the expression to each of the 50 rows. If the clock were
        // read per row, the values would differ by seconds and the distinct count would exceed 1.
        QCOMPARE(a->exec(QStringLiteral("SELECT COUNT(DISTINCT D) FROM (SELECT SYSDATE + N - N D FROM KORVA.T)"))
                     .rows.front()
                     .front()
                     .toDouble(),
                 1.0);
        const double first = a->exec(QStringLiteral("SELECT SYSDATE FROM DUAL")).rows.front().front().toDouble();
        const double second = a->exec(QStringLiteral("SELECT SYSDATE FROM DUAL")).rows.front().front().toDouble();
        // The value is fixed only within a statement: the next one reads the clock again and gets
        // a later time.
        QVERIFY(second > first);
        a->serverClock = [] { return QDateTime::currentDateTime(); };
    }

    void sessionTablesArePrivate()
    {
        // The definition uses the quoted lower-case name, under which the statements below find
        // KORVA.S.
        a->defineSessionObject(QStringLiteral("CREATE TEMP TABLE \"korva.s\" (N NUMBER PRIMARY KEY)"));
        a->exec(QStringLiteral("INSERT INTO KORVA.S (N) VALUES (1)"));
        // a session opened later has the table, empty; the same key is free for it
        Connection *c = Session::defaultSession().openConnection(a->path());
        QCOMPARE(count(c, QStringLiteral("KORVA.S")), 0.0);
        // N is the primary key, so a second 1 would be refused if the two sessions shared the
        // table.
        c->exec(QStringLiteral("INSERT INTO KORVA.S (N) VALUES (1)"));
        QCOMPARE(count(a, QStringLiteral("KORVA.S")), 1.0);
        // cleanup closes only a and b, so this third connection is closed here.
        Session::defaultSession().closeConnection(c);
    }
};

QTEST_GUILESS_MAIN(TstAtomic)
#include "tst_atomic.moc"
