// The demo and scale data of the ERP stand-in: integrity, check digits, what the windows need, determinism,
// and the init-db command.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "tests/support/erpfixture.h"
#include "tests/support/erpqueries.h"
#include "tests/support/serverdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using korva::db::Connection;

// Checks the generated demo and scale data by running queries, with the expected counts held in
// the test rows. The connection opened in initTestCase is shared by the test slots and stays at
// plain demo data, because the init-db tests use its CT-e count as their expected value. A test
// that loads more data, or compares a second load, therefore opens a connection of its own and
// closes it again. The init-db tests start the built faturacte program as a child process, judge
// it by its exit code and then open the database it wrote. Tests tied to one engine skip
// themselves on the other.
class TestErpDemo : public QObject
{
    Q_OBJECT

    Connection *c = nullptr;

    // Gives the first column of the first row as a number. No rows and a NULL both come back as 0,
    // so a query that finds nothing falls short of its minimum instead of reading past the end.
    double num(const QString &sql, const QVariantList &v = {})
    {
        const auto rs = c->exec(sql, v);
        return rs.rows.empty() ? 0 : rs.rows.front().front().toDouble();
    }
    // A digest of every table's rows (KORVA.PAPEL holds a random salt and is left out).
    static QByteArray digest(Connection &db)
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString &table : korva::test::erpTables(db)) {
            if (table == QLatin1String("korva.papel"))
                continue;
            // The table name goes into the hash before its rows, so the same rows found under
            // another table change the digest.
            h.addData(table.toUtf8() + '\n');
            // Neither engine promises an order without ORDER BY, and the digest depends on order,
            // so rows are sorted by their first two columns.
            for (const auto &r : db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table.toUpper())).rows)
                for (const QVariant &v : r)
                    h.addData(v.toString().toUtf8() + '|');
        }
        return h.result();
    }
    static bool onServer(Connection &db) { return db.engineKind() == korva::db::EngineKind::PostgreSQL; }

private slots:
    void initTestCase() { c = korva::test::openErpFixture(); }
    void cleanupTestCase() { korva::test::closeErpFixture(c); }

    void checkDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<bool>("valid");
        // Worked by the public modulo 11 rule: the twelve base digits weigh to 102, remainder 3,
        // so the first check digit is 11 - 3 = 8; with it the sum is 120, remainder 10, so the
        // second is 1.
        QTest::newRow("cnpj valid") << "11.222.333/0001-81" << true << true;
        QTest::newRow("cnpj wrong digit") << "11.222.333/0001-82" << true << false;
        QTest::newRow("cnpj repeated digits") << "11111111111111" << true << false;
        // The nine base digits weigh to 295, remainder 9, giving 2; with that digit the sum is
        // 347, remainder 6, giving 5. Hence 25, and the next row's 24 fails on the second digit.
        QTest::newRow("cpf valid") << "529.982.247-25" << false << true;
        QTest::newRow("cpf wrong digit") << "529.982.247-24" << false << false;
        // Nine digits, without the two check digits: a number of the wrong length must be refused,
        // not read as far as it goes.
        QTest::newRow("cpf short") << "529.982.247" << false << false;
    }
    void checkDigits()
    {
        QFETCH(QString, number);
        QFETCH(bool, cnpj);
        QFETCH(bool, valid);
        QCOMPARE(cnpj ? korva::erp::isValidCnpj(number) : korva::erp::isValidCpf(number), valid);
    }

    void foreignKeysHold() { QCOMPARE(korva::test::brokenForeignKeys(*c), 0); }

    void taxNumbersAreValid()
    {
        // EMPRESA contributes a constant 'J', which sends its numbers to the CNPJ check. UNION ALL
        // keeps duplicates, so the size tested below counts table rows, not distinct numbers.
        const auto rows = c->exec("SELECT CPF_CNPJ, TIPO_PESSOA FROM KORVA_VEN.ENTIDADE UNION ALL "
                                  "SELECT CGC, TIPO_PESSOA FROM KORVA_FIN.CLIENTE UNION ALL "
                                  "SELECT CGC, 'J' FROM KORVA_FIS.EMPRESA")
                              .rows;
        // Without this floor an empty load would pass, since the loop below would have nothing to
        // check.
        QVERIFY(rows.size() > 60);
        for (const auto &r : rows) {
            const QString doc = r.at(0).toString();
            // The person type chooses the rule: 'F' is checked as a CPF, and whatever else the
            // column holds as a CNPJ.
            const bool ok = r.at(1).toString() == "F" ? korva::erp::isValidCpf(doc) : korva::erp::isValidCnpj(doc);
            QVERIFY2(ok, qPrintable(doc));
        }
    }

    // Each row is a query that yields one number and the least value it may have. Minimums let the
    // demo data grow without touching the test; conditions that need more than a count are folded
    // into one number.
    void demoHoldsWhatTheWindowsNeed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<double>("minimum");
        // Two facts in one number: three companies with one online give 3 * 10 + 1 = 31, while
        // three with none online give 30 and fail.
        QTest::newRow("three companies, one online")
            << "SELECT COUNT(1) * 10 + SUM(CONTABILIZACAO_ONLINE) FROM KORVA_FIS.EMPRESA" << 31.0;
        // BETWEEN includes both ends, so the range spans exactly 30 ids, and with one row per id
        // none of them may be missing.
        QTest::newRow("30 customers") << "SELECT COUNT(1) FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE BETWEEN 101 AND 130"
                                      << 30.0;
        QTest::newRow("inactive customers") << "SELECT COUNT(1) FROM KORVA_VEN.ENTIDADE WHERE ATIVA = 0" << 2.0;
        QTest::newRow("persons")
            << "SELECT COUNT(1) FROM KORVA_VEN.ENTIDADE WHERE TIPO_PESSOA = 'F' AND ID_ENTIDADE < 200" << 5.0;
        QTest::newRow("banks 001 033 104 237 341 756")
            << "SELECT COUNT(1) FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO IN (1, 33, 104, 237, 341, 756)" << 6.0;
        // Distinct types count in hundreds and the CO rows in units: three types and three CO rows
        // give 303, while three types with two CO rows give 302 and fail.
        QTest::newRow("CO and other collection types")
            << "SELECT COUNT(DISTINCT TIPO) * 100 + SUM(CASE WHEN TIPO = 'CO' THEN 1 ELSE 0 END) FROM KORVA_FIN.ESPECIE_COBRANCA" << 303.0;
        QTest::newRow("homologated pairs") << "SELECT COUNT(1) FROM KORVA_FIN.HOMOLOGACAO_BOLETO" << 5.0;
        QTest::newRow("slip e-mail on for one company")
            << "SELECT COUNT(1) FROM KORVA_FIN.PARAMETROS WHERE ENVIAR_EMAIL_BOLETO = 1 AND ID_AUTO_TEXTO IS NOT NULL"
            << 1.0;
        QTest::newRow("templates with placeholders")
            << "SELECT COUNT(1) FROM KORVA.AUTO_TEXTO WHERE MENSAGEM LIKE '%<CLIENTE_RAZAO_SOCIAL>%'" << 1.0;
        QTest::newRow("FI addresses")
            << "SELECT COUNT(DISTINCT ID_ENTIDADE) FROM KORVA_VEN.ENTIDADE_EMAIL WHERE TIPO_MAIL = 'FI'" << 20.0;
        QTest::newRow("employees with user names")
            << "SELECT COUNT(1) FROM KORVA_RH.FUNCIONARIO WHERE USERNAME IS NOT NULL" << 3.0;
        // The date is a literal, 30 days before 14 June 2024, the base date the init-db tests
        // pass. A window counted from the machine's clock would empty as time goes by.
        QTest::newRow("CT-e in the last 30 days")
            << "SELECT COUNT(1) FROM KORVA_FIS.CTE WHERE DATA_EMISSAO >= TO_DATE('15/05/2024', 'DD/MM/YYYY')" << 40.0;
        QTest::newRow("CT-e with two trip orders") << "SELECT COUNT(1) FROM (SELECT ID_CTE FROM "
                                                      "KORVA_FIS.CTE_VIAGEM_PEDIDO GROUP BY ID_CTE HAVING COUNT(1) = 2)"
                                                   << 10.0;
        QTest::newRow("letters without ticket")
            << "SELECT COUNT(1) FROM KORVA_FIS.CTE_CARTA_FRETE WHERE NUMERO_PESAGEM IS NULL" << 3.0;
        QTest::newRow("letters with ticket")
            << "SELECT COUNT(1) FROM KORVA_FIS.CTE_CARTA_FRETE WHERE NUMERO_PESAGEM IS NOT NULL" << 50.0;
        QTest::newRow("cancelled CT-e") << "SELECT COUNT(1) FROM KORVA_FIS.CTE WHERE SITUACAO = 'C'" << 5.0;
        QTest::newRow("settled CT-e titles")
            << "SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL AND ORIGEM = 'CTE'" << 50.0;
        QTest::newRow("open invoices") << "SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE SITUACAO = 'A'" << 3.0;
        QTest::newRow("closed invoices") << "SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE SITUACAO = 'F'" << 3.0;
        QTest::newRow("cancelled invoices") << "SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE SITUACAO = 'C'" << 2.0;
        // Subtracting turns the minimum into a maximum: one row gives 10 - 1 = 9 and passes, a
        // second row gives 8 and fails.
        QTest::newRow("one config row") << "SELECT 10 - COUNT(1) FROM KORVA.CONFIG_KORVA" << 9.0;
    }
    void demoHoldsWhatTheWindowsNeed()
    {
        QFETCH(QString, sql);
        QFETCH(double, minimum);
        const double got = num(sql);
        QVERIFY2(got >= minimum, qPrintable(QStringLiteral("%1 < %2").arg(got).arg(minimum)));
    }

    void sameOptionsSameData()
    {
        // A second, independent load while the first is still open. Comparing digests covers the
        // tables without listing their columns here.
        Connection *other = korva::test::openErpFixture();
        const QByteArray a = digest(*c), b = digest(*other);
        // Closed before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the second fixture open.
        korva::test::closeErpFixture(other);
        QCOMPARE(a, b);
    }

    // The server's demo is SQLite's, row for row.
    void sameDataOnBothEngines()
    {
        if (!onServer(*c))
            QSKIP("compared from the server's run");
        auto &session = korva::db::Session::defaultSession();
        Connection *file = session.openConnection(QStringLiteral(":memory:"));
        // User name and clock are set before the schema and the data are made, so values taken
        // from them during the load do not depend on who runs the test or when.
        file->setUserName(QStringLiteral("KORVA"));
        file->pinClock(QDateTime(korva::test::erpFixtureBaseDate(), QTime(10, 0)));
        korva::erp::createSchema(*file);
        korva::erp::DemoOptions options;
        options.baseDate = korva::test::erpFixtureBaseDate();
        korva::erp::loadDemoData(*file, options);
        const QStringList tables = korva::test::erpTables(*file);
        // The table lists must match first. The loop below walks SQLite's list, and this equality
        // is what makes it cover the server's tables as well.
        QCOMPARE(korva::test::erpTables(*c), tables);
        for (const QString &table : tables) {
            if (table == QLatin1String("korva.papel"))
                continue;
            const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table.toUpper());
            const auto mine = c->exec(sql).rows, theirs = file->exec(sql).rows;
            // Must come before the loops: they index both results with the same i, so a shorter
            // one would be read past its end.
            QCOMPARE(mine.size(), theirs.size());
            for (size_t i = 0; i < mine.size(); ++i)
                for (int k = 0; k < int(mine[i].size()); ++k)
                    QVERIFY2(mine[i].at(k).toString() == theirs[i].at(k).toString(),
                             qPrintable(QStringLiteral("%1 row %2 column %3: %4 here, %5 on SQLite")
                                            .arg(table).arg(i).arg(k)
                                            .arg(mine[i].at(k).toString(), theirs[i].at(k).toString())));
        }
        session.closeConnection(file);
    }

    void scaleDataIsConsistentAndIndexed()
    {
        // A fixture of its own, since 3000 more CT-e in the shared connection would upset the
        // counts other tests compare with.
        Connection *s = korva::test::openErpFixture();
        const double before = s->exec("SELECT COUNT(1) FROM KORVA_FIS.CTE").rows.front().front().toDouble();
        korva::erp::addScaleData(*s, 3000);
        QCOMPARE(s->exec("SELECT COUNT(1) FROM KORVA_FIS.CTE").rows.front().front().toDouble(), before + 3000);
        // Counts CT-e that have no title linked to them. The query is not limited to the new rows,
        // so the demo's CT-e must satisfy it too.
        QCOMPARE(
            s->exec(
                 "SELECT COUNT(1) FROM KORVA_FIS.CTE C WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIS.CTE_TITULO_RECEBER T "
                 "WHERE T.ID_CTE = C.ID_CTE)")
                .rows.front()
                .front()
                .toDouble(),
            0.0);
        QCOMPARE(korva::test::brokenForeignKeys(*s), 0);
        // The scale load's customers are recognised by ids from 1000 up, while the demo's thirty
        // lie between 101 and 130.
        QCOMPARE(s->exec("SELECT COUNT(1) FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE >= 1000")
                     .rows.front()
                     .front()
                     .toDouble(),
                 6.0);
        for (const auto &r : s->exec("SELECT CPF_CNPJ FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE >= 1000").rows)
            QVERIFY(korva::erp::isValidCnpj(r.at(0).toString()));
        // The candidate search finds the scale CT-e of a customer through the payer index.
        const auto rows =
            s->exec(korva::test::cteCandidateSql(), {102.0, 0, QStringLiteral("<TODOS>"), QVariant(), QVariant()}).rows;
        // The floor keeps the loop from passing on an empty result. Column 11 of the search is
        // then compared with payer 102, so the filter itself is tested.
        QVERIFY(rows.size() > 10);
        for (const auto &r : rows)
            QCOMPARE(r.at(11).toDouble(), 102.0);
        // PostgreSQL lists schema and index name in separate columns; in the SQLite file the
        // schema is part of the name, as korva_fis.ix_cte_tomador.
        QVERIFY(s->exec(onServer(*s) ? "SELECT 1 FROM pg_indexes WHERE schemaname = 'korva_fis' AND indexname = 'ix_cte_tomador'"
                                     : "SELECT 1 FROM sqlite_schema WHERE name = 'korva_fis.ix_cte_tomador'")
                    .rows.size() == 1);
        korva::test::closeErpFixture(s);
    }

    void initDbCommand()
    {
        if (onServer(*c))
            QSKIP("database files: the file engine's run");
        const QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + QStringLiteral("/bin/faturacte");
        if (!QFileInfo::exists(exe))
            QSKIP("faturacte is not built");
        QTemporaryDir dir;
        const QString file = dir.filePath("demo.db");
        // Runs the program to its end, for at most two minutes, and gives its exit code. Each run
        // has its own QProcess, so no state carries over between calls.
        auto run = [&](const QStringList &args) {
            QProcess p;
            p.start(exe, args);
            p.waitForFinished(120000);
            return p.exitCode();
        };
        // The five runs build on each other: the first creates the file, the second finds it
        // there, and the third replaces it thanks to --force. The last two have bad arguments and
        // must end with 2, not with the 1 of a refused overwrite.
        QCOMPARE(run({"init-db", "--demo", "--base-date", "2024-06-14", file}), 0);
        QCOMPARE(run({"init-db", "--demo", file}), 1); // refuses to overwrite
        QCOMPARE(run({"init-db", "--scale", "500", "--force", "--base-date", "2024-06-14", file}), 0);
        QCOMPARE(run({"init-db", "--scale", "x", file}), 2);
        // One more than five million is refused as an argument even with --force, so the existing
        // file has to survive it.
        QCOMPARE(run({"init-db", "--scale", "5000001", "--force", file}), 2);
        Connection *db = korva::db::Session::defaultSession().openConnection(file);
        // The demo's CT-e plus the 500 of the third run. This also shows that the two refused runs
        // after it left the file alone.
        QCOMPARE(db->exec("SELECT COUNT(1) FROM KORVA_FIS.CTE").rows.front().front().toDouble(),
                 num("SELECT COUNT(1) FROM KORVA_FIS.CTE") + 500);
        // The scale CT-e (the two years before the base date) and the demo's are dated by the base date, whatever
        // the machine's clock says.
        const auto span = db->exec("SELECT TO_CHAR(MIN(DATA_EMISSAO), 'YYYY-MM-DD'), TO_CHAR(MAX(DATA_EMISSAO), "
                                   "'YYYY-MM-DD') FROM KORVA_FIS.CTE")
                              .rows.front();
        // Text comparison is enough here, because dates written as YYYY-MM-DD sort in calendar
        // order.
        QVERIFY2(span.at(0).toString() >= "2022-04-01" && span.at(1).toString() <= "2024-06-14",
                 qPrintable(span.at(0).toString() + " " + span.at(1).toString()));
        // Closed before the directory is listed, as SQLite may keep journal files beside a
        // database that is open.
        korva::db::Session::defaultSession().closeConnection(db);
        // Exactly one file may remain, so a leftover under a temporary building name fails the
        // test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.db"});
    }

    // On a server, init-db fills an empty database in one transaction: refused on a filled one, and stopped
    // half way it leaves the database empty.
    void initDbOnServer_data()
    {
        // The signal matters: a process can react to SIGTERM and tidy up, but gets no chance to do
        // so on SIGKILL. The outcome has to be the same for both.
        QTest::addColumn<bool>("kill");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("SIGKILL") << true;
    }
    void initDbOnServer()
    {
        QFETCH(bool, kill);
        if (!onServer(*c))
            QSKIP("the server's run");
        const QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + QStringLiteral("/bin/faturacte");
        auto run = [&](const QStringList &args) {
            QProcess p;
            p.start(exe, args);
            p.waitForFinished(120000);
            return p.exitCode();
        };
        korva::test::ServerDatabase filled;
        QCOMPARE(run({"init-db", "--demo", "--base-date", "2024-06-14", filled.uri()}), 0);
        QCOMPARE(run({"init-db", "--demo", filled.uri()}), 1);
        Connection *db = korva::db::Session::defaultSession().openConnection(filled.uri());
        // The refused second run must not have added or removed anything, so the count is still
        // that of the demo.
        QCOMPARE(db->exec("SELECT COUNT(1) FROM KORVA_FIS.CTE").rows.front().front().toDouble(), num("SELECT COUNT(1) FROM KORVA_FIS.CTE"));
        korva::db::Session::defaultSession().closeConnection(db);

        korva::test::ServerDatabase empty;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this variable set, the test can follow the child's progress on its standard error
        // and stop it at a known point.
        env.insert(QStringLiteral("KORVA_SCALE_TRACE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(exe, {"init-db", "--scale", "200000", "--base-date", "2024-06-14", empty.uri()});
        // stopped once the scale CT-e are in, after the schema and the demo data, while the titles go in
        QByteArray trace;
        // The macro evaluates the expression again and again. Appending to trace keeps what came
        // earlier, so the awaited text is found even when it arrives split over two reads.
        QTRY_VERIFY_WITH_TIMEOUT((trace += p.readAllStandardError()).contains("INSERT INTO KORVA_FIS.CTE ("), 120000);
        // This session goes to the database named in KORVA_TEST_PG. The query below waits for zero
        // sessions on the other database, which a session opened there would itself prevent.
        Connection *admin = korva::db::Session::defaultSession().openConnection(qEnvironmentVariable("KORVA_TEST_PG"));
        if (kill)
            p.kill();
        else
            p.terminate();
        QVERIFY(p.waitForFinished(60000));
        // the server ends the dead client's session, and with it the transaction, within seconds
        QTRY_VERIFY_WITH_TIMEOUT(admin->exec("SELECT COUNT(1) FROM pg_stat_activity WHERE datname = :d", {empty.name()})
                                         .rows.front()
                                         .front()
                                         .toInt() == 0,
                                 10000);
        korva::db::Session::defaultSession().closeConnection(admin);
        // PostgreSQL rolls back table creation with the rest of the transaction, so the table
        // itself must be gone, not just its rows.
        QVERIFY(!Connection::fileHasTable(empty.uri(), QStringLiteral("korva_fis.cte")));
        // Runs without --force: the stopped attempt must count as an empty database, not as a
        // filled one.
        QCOMPARE(run({"init-db", "--demo", empty.uri()}), 0);
    }

    // A database being built has another name until it is complete: stopping init-db half way leaves the
    // database it would replace as it was, and the next init-db works.
    void initDbStoppedHalfWay_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("SIGKILL") << true;
    }

    void initDbStoppedHalfWay()
    {
        QFETCH(bool, kill);
        if (onServer(*c))
            QSKIP("database files: the file engine's run");
        const QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + QStringLiteral("/bin/faturacte");
        QTemporaryDir dir;
        const QString file = dir.filePath("demo.db");
        QProcess p;
        p.start(exe, {"init-db", "--demo", "--base-date", "2024-06-14", file});
        QVERIFY(p.waitForFinished(120000) && p.exitCode() == 0);
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The whole file is kept in memory, so the comparison after the stop is byte for byte and
        // not just by row counts.
        const QByteArray original = before.readAll();
        before.close();
        // A million CT-e keep the child busy long enough to be caught in the middle; a demo load
        // might finish before the signal arrives.
        p.start(exe, {"init-db", "--scale", "1000000", "--force", file});
        // The appearance of the building file marks the moment wanted: work has begun and demo.db
        // is not yet replaced.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(dir.path()).entryList({"demo.db.building-*"}).isEmpty(), 60000);
        if (kill)
            p.kill();
        else
            p.terminate();
        QVERIFY(p.waitForFinished(60000));
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == original);
        // After SIGKILL the unfinished building file may still lie there. The next run must
        // succeed in spite of it.
        p.start(exe, {"init-db", "--demo", "--force", file});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        Connection *db = korva::db::Session::defaultSession().openConnection(file);
        // The plain demo count, with none of the scale CT-e of the stopped run.
        QCOMPARE(db->exec("SELECT COUNT(1) FROM KORVA_FIS.CTE").rows.front().front().toDouble(),
                 num("SELECT COUNT(1) FROM KORVA_FIS.CTE"));
        korva::db::Session::defaultSession().closeConnection(db);
    }
};

// Supplies main() with an application object that needs no display. As the class is declared in
// this .cpp file, its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestErpDemo)
#include "tst_erpdemo.moc"
