// Queries, fields, cached updates, transactions and database attachment, on SQLite and, when KORVA_TEST_PG
// names a server, on PostgreSQL too.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/errors.h"
#include "tests/support/serverdatabase.h"

#include <QtTest>

using namespace korva::db;

// Each test starts from the same two-row invoice table, which init builds through db and cleanup
// lets go. Most tests drive a Query through the public calls and then check the table with count,
// which reads over db's own connection and so tells what was written from what is merely cached. A
// Query that names no database still works on db's data, so db has to be open before a test body
// begins. The editing tests share setupEditable, and the same object runs unchanged against
// whichever target main passes in.
class TstQuery : public QObject
{
    Q_OBJECT
    const QString target;  // the database every test runs on: ":memory:" or a server
    std::unique_ptr<Database> db;

    bool onServer() const { return isServerName(target); }

    // The condition is pasted into the text as it stands, and the default 1=1 keeps the where
    // clause valid when none is given. A count without group by yields exactly one row, so
    // rows[0][0] exists even when nothing matches.
    int count(const QString &where = QStringLiteral("1=1"))
    {
        return db->connection()->exec("select count(*) from korva_fis.cte_fatura where " + where).rows[0][0].toInt();
    }

    // Leaves q open on rows 1 and 2 in id order. The query is given the address of upd, so upd
    // must stay alive for as long as q may apply updates.
    void setupEditable(Query &q, UpdateSql &upd)
    {
        upd.insertSql = {"insert into korva_fis.cte_fatura (id, numero, vencimento, obs)",
                         "values (:ID, :NUMERO, :VENCIMENTO, :OBS)"};
        // :ID carries the new value and :OLD_ID the one read from the database. Changing row 1 to
        // 10 must run as set id = 10 where id = 1; with :ID in the where clause it would look for
        // row 10 and change nothing.
        upd.modifySql = {"update korva_fis.cte_fatura set id = :ID, numero = :NUMERO, vencimento = :VENCIMENTO,",
                         "obs = :OBS where id = :OLD_ID"};
        // A delete without from is Oracle syntax that neither SQLite nor PostgreSQL accepts, so
        // this text also depends on the layer below translating it.
        upd.deleteSql = {"delete korva_fis.cte_fatura where id = :OLD_ID"};
        q.setSql({"select id, numero, vencimento, obs", "from korva_fis.cte_fatura", "order by id"});
        // With this on, post and deleteRecord change the cache alone; the three statements above
        // run when applyUpdates is called.
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
    }

public:
    explicit TstQuery(QString target) : target(std::move(target)) {}

private slots:
    // QtTest calls this before every test function and again for every data row, so a test may
    // change the table freely without disturbing the next one.
    void init()
    {
        db = std::make_unique<Database>();
        // The mixed case matters: aliasIsCaseInsensitive finds this database as data_BASE.
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=") + target, QStringLiteral("USER NAME=bia")});
        Connection *c = db->connection();
        // a server's database outlives the test
        c->exec("drop table if exists korva_fis.cte_fatura");
        // The transactions test creates korva.t and does not drop it, so on a server a second run
        // would fail at its create table.
        c->exec("drop table if exists korva.t");
        c->exec("create table korva_fis.cte_fatura (id number primary key, numero varchar2(9) not null, "
                "vencimento date, obs varchar2(200))");
        // Tests count on these values: row 1 has a null obs, row 2 has 'x', and both numbers end
        // in /25.
        c->exec("insert into korva_fis.cte_fatura values (1, '000001/25', to_date('10/04/2025','DD/MM/YYYY'), null)");
        c->exec("insert into korva_fis.cte_fatura values (2, '000002/25', to_date('11/04/2025','DD/MM/YYYY'), 'x')");
    }

    // An in-memory SQLite database vanishes with its last connection, so dropping db also drops
    // the data there.
    void cleanup() { db.reset(); }

    void aliasIsCaseInsensitive()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("data_BASE"));
        q.setSqlText(QStringLiteral("select count(*) N from korva_fis.cte_fatura"));
        q.open();
        QCOMPARE(q.fieldByName("n").asInteger(), 2);
    }

    // A lookup quotes the field's name back into its search and ordering; a name with accents must match.
    void quotedAliasesKeepTheirCaseAndMatchBack_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("fieldName");
        QTest::newRow("accents and a blank") << "Razão Social" << "Razão Social";
        QTest::newRow("accents") << "DESCRIÇÃO" << "DESCRIÇÃO";
        QTest::newRow("ascii, mixed case") << "Fantasia" << "Fantasia";
        QTest::newRow("ascii, upper case") << "CNPJ" << "CNPJ";
    }
    // Checks the name in both directions: the quoted alias must come back from the field
    // unchanged, while the unquoted id is reported as ID, and the name so obtained must work when
    // quoted into a new statement.
    void quotedAliasesKeepTheirCaseAndMatchBack()
    {
        QFETCH(QString, alias);
        QFETCH(QString, fieldName);
        Query q;
        q.setSqlText(QStringLiteral("select numero \"%1\", id from korva_fis.cte_fatura").arg(alias));
        q.open();
        QCOMPARE(q.field(0).fieldName(), fieldName);
        QCOMPARE(q.field(1).fieldName(), QStringLiteral("ID"));
        q.close();
        // Only %1 is filled by arg, so '%2%' reaches the database as a LIKE pattern meaning any
        // text with a 2 in it. Both 000001/25 and 000002/25 match through their /25, which gives
        // two rows, and the descending order puts 000002/25 first.
        q.setSql({QStringLiteral("SELECT * FROM (select numero \"%1\" from korva_fis.cte_fatura)").arg(alias),
                  QStringLiteral("WHERE \"%1\" LIKE '%2%'").arg(fieldName),
                  QStringLiteral("ORDER BY \"%1\" DESC").arg(fieldName)});
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.field(0).asString(), QStringLiteral("000002/25"));
    }

    // SQLite by itself may take an unknown double-quoted name for a string literal, and the query
    // would then quietly count 0 rows. The test demands an error that names the column instead.
    void quotedNameOfNoColumnIsAnError()
    {
        Query q;
        q.setSqlText(QStringLiteral("select count(*) from korva_fis.cte_fatura where \"Razão\" = 'x'"));
        try {
            q.open();
            QFAIL("a quoted name of no column was read as a text");
        } catch (const korva::DatabaseError &e) {
            // "no such column: Razão" or "column "Razão" does not exist"
            QVERIFY2(e.message().contains(QStringLiteral("column")) && e.message().contains(QStringLiteral("Razão")),
                     qPrintable(e.message()));
        }
    }

    void sqlChangeRebuildsParamsKeepingValues()
    {
        Query q;
        q.setSql({"select id from korva_fis.cte_fatura where id = :id and numero <> :num"});
        // Parameter names match without regard to case: ID finds the :id of the text.
        q.paramByName("ID").setAsFloat(2);
        q.paramByName("num").setAsString("z");
        q.open();
        QVERIFY(q.active());
        // :Id takes over the 2 given to :id, :num disappears with its value, and :other arrives as
        // null. Changing the text also closes the query.
        q.setSql({"select id from korva_fis.cte_fatura where id = :Id or obs = :other"});
        QVERIFY(!q.active());
        QCOMPARE(q.params().count(), 2);
        QCOMPARE(q.params().at(0).name(), QStringLiteral("Id"));
        QCOMPARE(q.params().at(0).asFloat(), 2.0);
        QVERIFY(q.params().at(1).isNull());
        q.open();  // :other unset binds NULL
        // A comparison with NULL is not true for any row, so the or leaves only id = 2.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("ID").asInteger(), 2);
    }

    // Mixes plain columns, date arithmetic, an aggregate and a formatted date, because the field
    // class has to be worked out differently for a declared column than for an expression.
    void fieldClasses()
    {
        Query q;
        q.setSql({"select id, numero, vencimento, vencimento + 1 amanha, trunc(sysdate) hoje, max(vencimento) ultimo,",
                  "to_char(vencimento, 'YYYY') ano, count(*) n, obs",
                  "from korva_fis.cte_fatura where id = 1 group by id, numero, vencimento, obs"});
        // Added before open so that N is built as an integer field; ID, a number column with no
        // definition, comes out as a float field.
        q.addFieldDef("N", FieldClass::Integer);
        q.open();
        QCOMPARE(q.fieldByName("ID").className(), QStringLiteral("TFloatField"));
        QCOMPARE(q.fieldByName("NUMERO").className(), QStringLiteral("TStringField"));
        // The size is the length declared in varchar2(9), not that of the value.
        QCOMPARE(q.fieldByName("NUMERO").size(), 9);
        QCOMPARE(q.fieldByName("VENCIMENTO").className(), QStringLiteral("TDateTimeField"));
        QCOMPARE(q.fieldByName("AMANHA").className(), QStringLiteral("TDateTimeField"));
        QCOMPARE(q.fieldByName("HOJE").className(), QStringLiteral("TDateTimeField"));
        QCOMPARE(q.fieldByName("ULTIMO").className(), QStringLiteral("TDateTimeField"));
        QCOMPARE(q.fieldByName("ANO").className(), QStringLiteral("TStringField"));
        QCOMPARE(q.fieldByName("N").className(), QStringLiteral("TIntegerField"));
        // Adding 1 to a date adds a day: 10 April 2025 becomes 11 April at midnight.
        QCOMPARE(q.fieldByName("AMANHA").asDateTime(), QDateTime(QDate(2025, 4, 11), QTime(0, 0)));
        QCOMPARE(q.fieldByName("ANO").asString(), QStringLiteral("2025"));
        QVERIFY(q.fieldByName("OBS").isNull());
        QCOMPARE(q.field(0).fieldName(), QStringLiteral("ID"));
    }

    void navigationAndLocate()
    {
        Query q;
        q.setSql({"select id, numero from korva_fis.cte_fatura order by id"});
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QVERIFY(!q.eof());
        int seen = 0;
        for (q.first(); !q.eof(); q.next())
            ++seen;
        QCOMPARE(seen, 2);
        // The loop has left the cursor past the last row, so locate has to search the whole result
        // and not just what lies ahead.
        QVERIFY(q.locate("NUMERO", QStringLiteral("000002/25")));
        QCOMPARE(q.fieldByName("ID").asInteger(), 2);
        // Field names separated by semicolons pair with the list's values by position. Record
        // numbers start at 1.
        QVERIFY(q.locate("ID;NUMERO", QVariantList{1, QStringLiteral("000001/25")}));
        QCOMPARE(q.recNo(), 1);
        QVERIFY(!q.locate("NUMERO", QStringLiteral("000003/25")));
        // The partial option lets 000002 match the longer 000002/25.
        QVERIFY(q.locate("NUMERO", QStringLiteral("000002"), LocatePartialKey));
    }

    // A field accepts a value only after edit, insert or append; a freshly opened query is merely
    // browsing.
    void editingOutsideEditStateIsRefused()
    {
        Query q;
        q.setSql({"select id, numero from korva_fis.cte_fatura"});
        q.open();
        QVERIFY_THROWS_EXCEPTION(korva::Error, q.fieldByName("NUMERO").setValue("x"));
    }

    void cachedUpdatesApplyWithOldValues()
    {
        Query q;
        UpdateSql upd;
        setupEditable(q, upd);
        // modify the key itself: the WHERE must use the value read from the database
        QVERIFY(q.locate("ID", 1));
        q.edit();
        q.fieldByName("ID").setValue(10);
        q.fieldByName("OBS").setValue("mudou");
        q.post();
        // Posting does not overwrite the old value, which is what :OLD_ID needs when the update is
        // applied later.
        QCOMPARE(q.fieldByName("ID").oldValue().toDouble(), 1.0);
        // delete row 2
        QVERIFY(q.locate("ID", 2));
        q.deleteRecord();
        // insert a new one
        q.append();
        q.fieldByName("ID").setValue(3);
        q.fieldByName("NUMERO").setValue("000003/25");
        q.fieldByName("VENCIMENTO").setValue(QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
        q.post();
        QVERIFY(q.updatesPending());
        QCOMPARE(count(), 2);  // nothing written yet
        q.applyUpdates();
        // Called only once applyUpdates has returned: if that throws, the cache must remain for
        // another try, as failedApplyKeepsCacheForRetry shows.
        q.commitUpdates();
        QVERIFY(!q.updatesPending());
        QCOMPARE(count("id = 10 and obs = 'mudou'"), 1);
        // Row 1 is now row 10 and row 2 was deleted, so neither id may remain.
        QCOMPARE(count("id in (1, 2)"), 0);
        QCOMPARE(count("id = 3 and vencimento = to_date('01/05/2025','DD/MM/YYYY')"), 1);
    }

    // A record being inserted joins the cache when it is posted (a detail form's placeholder row closes
    // without a question).
    void insertionIsPendingOnlyOncePosted()
    {
        Query q;
        UpdateSql upd;
        setupEditable(q, upd);
        q.insert();
        QVERIFY(!q.updatesPending());
        q.fieldByName("ID").setValue(3);
        QVERIFY(!q.updatesPending());
        q.post();
        QVERIFY(q.updatesPending());
        // Takes the posted insertion out again, so the edit below starts with nothing pending.
        q.cancelUpdates();
        q.edit();
        q.fieldByName("OBS").setValue("x");
        QVERIFY(!q.updatesPending());
        q.insert(); // posts the edit first
        QVERIFY(q.updatesPending());
        q.cancel();
    }

    // The cache holds a valid change followed by an invalid one, so the failure comes after a
    // statement has already succeeded. Applying must be all or nothing, both in the table and in
    // the cache.
    void failedApplyKeepsCacheForRetry()
    {
        Query q;
        UpdateSql upd;
        setupEditable(q, upd);
        q.locate("ID", 2);
        q.edit();
        q.fieldByName("OBS").setValue("ok");
        q.post();
        q.append();
        q.fieldByName("ID").setValue(3);  // NUMERO missing: NOT NULL fails
        // Post accepts the missing NUMERO because the not null rule belongs to the table and is
        // met only when the insert runs.
        q.post();
        QVERIFY_THROWS_EXCEPTION(korva::DatabaseError, q.applyUpdates());
        QCOMPARE(count("obs = 'ok'"), 0);  // the modify before the failure was undone
        QVERIFY(q.updatesPending());
        // correct and retry
        QVERIFY(q.locate("ID", 3));
        q.edit();
        q.fieldByName("NUMERO").setValue("000003/25");
        q.post();
        // Sends the change to row 2 again as well, since its first write was undone along with the
        // failed insert.
        q.applyUpdates();
        q.commitUpdates();
        QCOMPARE(count("obs = 'ok'"), 1);
        QCOMPARE(count("id = 3"), 1);
    }

    // Covers two levels of undo: cancel drops an edit not yet posted, while cancelUpdates takes
    // back a posted edit, a deletion and an insertion together.
    void cancelRestores()
    {
        Query q;
        UpdateSql upd;
        setupEditable(q, upd);
        q.locate("ID", 1);
        q.edit();
        q.fieldByName("NUMERO").setValue("zzz");
        q.cancel();
        QCOMPARE(q.fieldByName("NUMERO").asString(), QStringLiteral("000001/25"));
        q.edit();
        q.fieldByName("NUMERO").setValue("yyy");
        q.post();
        q.locate("ID", 2);
        q.deleteRecord();
        q.append();
        q.fieldByName("ID").setValue(9);
        q.post();
        q.cancelUpdates();
        QVERIFY(!q.updatesPending());
        // The count alone proves little, since two rows less one deleted plus one added is also
        // two. The lookups of 1, 2 and 9 below show that the right rows are back.
        QCOMPARE(q.recordCount(), 2);
        QVERIFY(q.locate("ID", 1));
        QCOMPARE(q.fieldByName("NUMERO").asString(), QStringLiteral("000001/25"));
        QVERIFY(q.locate("ID", 2));
        QVERIFY(!q.locate("ID", 9));
    }

    void eventsRunAndBeforePostCanStop()
    {
        Query q;
        UpdateSql upd;
        QStringList log;
        // Throwing Abort here stops the post before the record enters the cache, and afterPost
        // does not run.
        q.beforePost = [&](Query &d) {
            log << "beforePost";
            if (d.fieldByName("NUMERO").isNull())
                throw korva::Abort();
        };
        q.afterPost = [&](Query &) { log << "afterPost"; };
        // Runs while the record is already in insert state, so the handler can fill in defaults
        // such as the key.
        q.onNewRecord = [&](Query &d) {
            log << "new";
            d.fieldByName("ID").setValue(99);
        };
        setupEditable(q, upd);
        q.append();
        QCOMPARE(q.fieldByName("ID").asInteger(), 99);
        QVERIFY_THROWS_EXCEPTION(korva::Abort, q.post());
        // The stopped record stays open for editing, so NUMERO can be supplied and the same record
        // posted again.
        QCOMPARE(q.state(), DataSetState::Insert);
        q.fieldByName("NUMERO").setValue("n");
        q.post();
        QCOMPARE(log, (QStringList{"new", "beforePost", "beforePost", "afterPost"}));
    }

    void transactions()
    {
        Connection *c = db->connection();
        db->startTransaction();
        QVERIFY(db->inTransaction());
        c->exec("delete korva_fis.cte_fatura where id = 1");
        c->exec("update korva_fis.cte_fatura set obs = 'y' where id = 2");
        db->rollback();
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(), 2);
        QCOMPARE(count("obs = 'x'"), 1);
        // outside a transaction each statement commits by itself: a second connection sees it
        const QString file = onServer() ? target : QDir::temp().filePath("korva_tst_query.db");
        // Two connections to :memory: would each get a database of their own, hence the file. A
        // failed check returns early and leaves it behind, so it is removed beforehand too;
        // otherwise create table would meet the old table.
        if (!onServer())
            QFile::remove(file);
        Database a, b;
        a.setDatabaseName("A");
        b.setDatabaseName("B");
        a.setParams({"SERVER NAME=" + file});
        b.setParams({"SERVER NAME=" + file});
        a.connection()->exec("create table korva.t (x number)");
        a.connection()->exec("insert into korva.t values (1)");
        // b connects only here, after the insert, so it can see the row only if a's statement was
        // committed without an explicit transaction.
        QCOMPARE(b.connection()->exec("select count(*) from korva.t").rows[0][0].toInt(), 1);
        // Both connections are closed before the file is removed, because some platforms refuse to
        // delete a file that is open.
        a.close();
        b.close();
        if (!onServer())
            QFile::remove(file);
    }

    void attachSharesConnection()
    {
        Database module;
        module.setDatabaseName(QStringLiteral("Modulo"));
        int afterConnectRuns = 0;
        module.afterConnect = [&](Database &) { ++afterConnectRuns; };
        module.attach(db->handle());
        // Attaching takes over a connection that is already open, so the handler for a new
        // connection must stay silent.
        QCOMPARE(afterConnectRuns, 0);
        QVERIFY(module.attached());
        db->startTransaction();
        QVERIFY(module.inTransaction());  // same connection, same transaction
        Query q;
        q.setDatabase(&module);
        q.setSql({"insert into korva_fis.cte_fatura (id, numero) values (5, 'n')"});
        q.execSql();
        q.setSql({"select count(*) n from korva_fis.cte_fatura"});
        q.open();
        // Two seeded rows plus the one just inserted, read inside the transaction that is still
        // open.
        QCOMPARE(q.fieldByName("N").asInteger(), 3);
        // Ending the transaction through module ends it for db too, and the inserted row goes with
        // it.
        module.rollback();
        QVERIFY(!db->inTransaction());
        module.close();  // detaches only
        // Closing a database closes the queries that run on it, even when the connection itself
        // lives on.
        QVERIFY(!q.active());
        QVERIFY(!module.connected());
        QCOMPARE(count(), 2);  // the host's connection still works
        module.attach(db->handle());
        module.detach();
        QCOMPARE(count(), 2);
    }

    // A handle can be attached only within the session that opened it. The refusal must also leave
    // module unconnected.
    void foreignSessionHandleIsRefused()
    {
        Session other(QStringLiteral("Other"));
        Connection *foreign = other.openConnection(target);
        Database module;
        try {
            module.attach(foreign);
            QFAIL("attached a foreign handle");
        } catch (const korva::DatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("Database handle owned by a different session"));
        }
        QVERIFY(!module.connected());
    }

    void ownConnectionRunsAfterConnect()
    {
        Database own;
        own.setDatabaseName(QStringLiteral("Own"));
        own.setParams({QStringLiteral("SERVER NAME=") + target, QStringLiteral("USER NAME=carla")});
        QStringList ran;
        own.afterConnect = [&](Database &d) { ran << d.param(QStringLiteral("USER NAME")); };
        Query q;
        q.setDatabase(&own);
        q.setSql({"select user from dual"});
        // Opening the query connects own on demand, which runs afterConnect once, with the
        // parameters already readable.
        q.open();
        QCOMPARE(ran, QStringList{"carla"});
        // The user pseudo-column gives the name in upper case, as Oracle does, although the
        // parameter was written carla.
        QCOMPARE(q.fieldByName("USER").asString(), QStringLiteral("CARLA"));
        QVERIFY_THROWS_EXCEPTION(korva::DatabaseError, own.setParams({}));  // not while connected
    }

    // A long session runs any number of distinct statements (filters typed into the text): the prepared
    // ones kept for reuse stay bounded, and a statement in use survives the clean-up.
    void statementCacheIsBounded()
    {
        Connection *c = db->connection();
        Query open;
        open.setSql({"select id from korva_fis.cte_fatura order by id"});
        // Kept open during the loop so that its statement is in use while others are being
        // discarded.
        open.open();
        // Each number makes a different text and so a new statement. 3000 of them exceed the limit
        // of 1024 checked below, which forces discarding.
        for (int i = 0; i < 3000; ++i)
            QCOMPARE(c->exec(QString("select %1 from dual").arg(i)).rows[0][0].toInt(), i);
        QVERIFY2(c->cachedStatementCount() <= 1024, qPrintable(QString::number(c->cachedStatementCount())));
        // Reopening the same text must work whether its statement was kept or has to be prepared
        // again.
        open.close();
        open.open();
        QCOMPARE(open.recordCount(), 2);
        QCOMPARE(c->exec("select 2999 from dual").rows[0][0].toInt(), 2999);
    }

    // The id matches no row, so the table would stay intact even if the statement ran; what counts
    // is that open rejects a text that returns no result set.
    void openOfNonQueryFails()
    {
        Query q;
        q.setSql({"delete korva_fis.cte_fatura where id = 99"});
        QVERIFY_THROWS_EXCEPTION(korva::DatabaseError, q.open());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared ahead of the loop so that it outlives every test run using its target.
    korva::test::ServerDatabase server;
    int failures = 0;
    for (const QString &target : korva::test::databaseTargets(QStringLiteral(":memory:"), server)) {
        TstQuery test(target);
        // Failures add up over the targets, so the exit code is zero only if all of them passed.
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}
#include "tst_query.moc"
