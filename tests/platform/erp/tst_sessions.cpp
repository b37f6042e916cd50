// Several sessions on one database: real processes (this executable started again as a worker) close,
// reopen, cancel, draw nosso números, add CT-e and stage IN-lists at the same time; a worker killed half
// way leaves nothing behind. Every round is bounded; the checks are on the database afterwards.
// Two sessions on a SQLite file; with KORVA_TEST_PG, the same tests again with eight on the server.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"
#include "tests/support/erpqueries.h"
#include "tests/support/serverdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using korva::db::Connection;
using korva::db::Session;

namespace {

const char kClose[] = "begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id, 'F', null, null, 0); end;";
const char kReopen[] = "begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id, 'A', null, null, 0); end;";
const char kCancel[] = "begin korva_fis.pkg_cte_fatura.cancelar_fatura(:id); end;";
const char kAddAndClose[] =
    "BEGIN\n"
    "  INSERT INTO KORVA_FIS.CTE_FATURA_ITEM (ID_CTE_FATURA_ITEM, ID_CTE_FATURA, ID_CTE)\n"
    "  VALUES (KORVA_FIS.SQ_CTE_FATURA_ITEM.NEXTVAL, :fatura, :cte);\n"
    "  korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:fatura, 'F', null, null, 0);\n"
    "END;";

Connection *openSession(const QString &path)
{
    korva::erp::registerRoutines();
    Connection *c = Session::defaultSession().openConnection(path);
    c->setUserName(QStringLiteral("KORVA"));
    return c;
}

// One line per call: "ok" or "err <message>".
void report(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void call(Connection *c, const char *sql, const QVariantList &values)
{
    try {
        c->exec(QString::fromLatin1(sql), values);
        report(QStringLiteral("ok"));
    } catch (const korva::DatabaseError &e) {
        report(QStringLiteral("err ") + e.message().simplified());
    }
}

// Worker: --worker DB GOFILE JOB ARGS... Waits for GOFILE so that all workers start together.
int runWorker(const QStringList &all)
{
    const QString path = all.value(2);
    const QString go = all.value(3);
    const QStringList a = all.mid(1);  // the job's arguments from index 3, as the jobs below read them
    const QString job = a.value(3);
    Connection *c = openSession(path);
    c->setLockTimeout(30000);  // here a wait must never run out: each unit takes milliseconds
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(go) && !deadline.hasExpired())
        QThread::msleep(1);
    if (job == QLatin1String("closereopen")) {
        for (int round = 0; round < a.value(5).toInt(); ++round) {
            call(c, kClose, {a.value(4).toDouble()});
            call(c, kReopen, {a.value(4).toDouble()});
        }
    } else if (job == QLatin1String("cancel")) {
        QThread::msleep(a.value(5).toInt());
        call(c, kCancel, {a.value(4).toDouble()});
    } else if (job == QLatin1String("nossonumero")) {
        for (const QString &t : a.value(4).split(QLatin1Char(',')))
            call(c, "begin korva_fin.pkg_titulo_receber.geranossonumero(:t); end;", {t.toDouble()});
    } else if (job == QLatin1String("addandclose")) {
        call(c, kAddAndClose, {a.value(4).toDouble(), a.value(5).toDouble()});
    } else if (job == QLatin1String("stage")) {
        for (int i = 0; i < a.value(5).toInt(); ++i)
            c->exec(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)"), {a.value(4).toInt() + i});
        QThread::msleep(200);  // the other worker stages its rows meanwhile
        report(c->exec(QStringLiteral("SELECT COUNT(1), MIN(NUMERO) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"))
                   .rows.front()
                   .at(0)
                   .toString());
    } else if (job == QLatin1String("crash")) {
        // Killed with a transaction half done, and with session rows written.
        c->exec(QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE) VALUES ('*BDE*1', 'x')"));
        c->startTransaction();
        c->exec(QString::fromLatin1(kClose), {a.value(4).toDouble()});
        report(QStringLiteral("closed"));
        ::kill(::getpid(), SIGKILL);
    }
    return 0;
}

} // namespace

class TstSessions : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString path;  // a file, or the URI of the server's database
    Connection *c = nullptr;
    const bool server;
    std::unique_ptr<korva::test::ServerDatabase> serverDatabase;

public:
    explicit TstSessions(bool onServer) : server(onServer) {}

private:
    // Sessions at once: the server's concurrency is the point of running there.
    int sessions() const { return server ? 8 : 2; }
    QString goFile() const { return dir.filePath(QStringLiteral("go")); }

    double num(const QString &sql, const QVariantList &v = {})
    {
        const auto rs = c->exec(sql, v);
        return rs.rows.empty() ? 0 : rs.rows.front().front().toDouble();
    }
    QProcess *worker(const QStringList &args)
    {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--worker"), path, goFile()} + args);
        if (!p->waitForStarted(10000))
            qFatal("worker did not start");
        return p;
    }
    // Starts the workers together and returns each one's report lines.
    QList<QStringList> runTogether(const QList<QStringList> &jobs)
    {
        QFile::remove(goFile());
        QList<QProcess *> ps;
        for (const QStringList &j : jobs)
            ps << worker(j);
        QFile go(goFile());
        go.open(QIODevice::WriteOnly);
        go.close();
        QList<QStringList> out;
        for (QProcess *p : ps) {
            if (!p->waitForFinished(120000))
                qFatal("worker did not finish");
            out << QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            delete p;
        }
        return out;
    }
    void checkInvariants()
    {
        for (const auto &[rule, sql] : korva::test::invoiceInvariants())
            QVERIFY2(num(sql) == 0, qPrintable(rule));
        if (!server)  // the server checks its foreign keys always
            QCOMPARE(c->exec(QStringLiteral("PRAGMA foreign_key_check")).rows.size(), size_t(0));
    }
    // Failed calls must be refusals of the package, never a lock timeout or an engine fault.
    static void onlyRefusals(const QStringList &lines)
    {
        for (const QString &l : lines)
            QVERIFY2(l == QLatin1String("ok") || l.startsWith(QLatin1String("err ORA-20")), qPrintable(l));
    }
    // Every table's rows, hashed: what a failed statement must leave exactly as it was.
    QByteArray dump()
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        const auto tables = c->exec(
            server ? QStringLiteral("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                                    "WHERE table_type = 'BASE TABLE' AND table_schema LIKE 'korva%' ORDER BY 1")
                   : QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
        for (const auto &t : tables.rows) {
            const QString table = t.at(0).toString();
            h.addData(table.toUtf8());
            // the server's rows in the order of their whole text, SQLite's in rowid order
            const auto rows = server ? c->exec(QStringLiteral("SELECT string_agg(x.t, ' ') FROM (SELECT CAST(r AS text) t "
                                                              "FROM %1 r ORDER BY 1) x").arg(table))
                                     : c->exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            for (const auto &r : rows.rows)
                for (const QVariant &v : r)
                    h.addData((v.toString() + QLatin1Char('\x1f')).toUtf8());
        }
        return h.result();
    }
    // The same job for every session, with its own arguments.
    QList<QStringList> everySession(const std::function<QStringList(int)> &job) const
    {
        QList<QStringList> jobs;
        for (int i = 0; i < sessions(); ++i)
            jobs << job(i);
        return jobs;
    }
    QString situacao(double id)
    {
        return c->exec(QStringLiteral("SELECT SITUACAO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :i"), {id})
            .rows.front()
            .front()
            .toString();
    }

private slots:
    void init()
    {
        if (server) {
            serverDatabase = std::make_unique<korva::test::ServerDatabase>();
            path = serverDatabase->uri();
        } else {
            path = dir.filePath(QStringLiteral("erp-%1.db").arg(QString::fromLatin1(QTest::currentTestFunction())));
        }
        korva::erp::DemoOptions options;
        options.baseDate = QDate(2026, 6, 15);
        korva::erp::createDemoDatabase(path, options, 0, true);
        c = openSession(path);
    }
    void cleanup()
    {
        Session::defaultSession().closeConnection(c);
        c = nullptr;
        serverDatabase.reset();
    }

    void closeAndReopenOneInvoiceFromTwoSessions()
    {
        const auto out = runTogether(everySession([](int) { return QStringList{"closereopen", "1", "40"}; }));
        int calls = 0;
        for (const QStringList &lines : out) {
            onlyRefusals(lines);
            calls += int(lines.size());
        }
        QCOMPARE(calls, 80 * sessions());
        QCOMPARE(situacao(1), QStringLiteral("A"));
        checkInvariants();
    }

    void closeRacingCancel_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("cancel at once") << 0;
        QTest::newRow("cancel mid-way") << 40;
    }
    void closeRacingCancel()
    {
        QFETCH(int, delayMs);
        const int last = sessions() - 1;
        const auto out = runTogether(everySession([&](int i) {
            return i == last ? QStringList{"cancel", "2", QString::number(delayMs)} : QStringList{"closereopen", "2", "30"};
        }));
        for (int i = 0; i < last; ++i)
            onlyRefusals(out.at(i));
        QCOMPARE(out.at(last), QStringList{"ok"});
        QCOMPARE(situacao(2), QStringLiteral("C"));
        checkInvariants();
    }

    void nossoNumeroDrawnOncePerTitle()
    {
        // 200 titles of one bank whose nosso número is counted per bank, drawn by two sessions in turns.
        c->exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237, NUMERO_TITULO_BANCO = NULL "
                               "WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM "
                               "KORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO_BANCO IS NULL AND CODIGO_BANCO IS NULL "
                               "ORDER BY 1 LIMIT 200)"));
        const auto ids = c->exec(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIN.TITULO_RECEBER "
                                                "WHERE CODIGO_BANCO = 237 AND NUMERO_TITULO_BANCO IS NULL ORDER BY 1"));
        QVERIFY(ids.rows.size() >= 200);
        QList<QStringList> shares(sessions());
        QStringList all;
        for (size_t i = 0; i < ids.rows.size(); ++i) {
            shares[int(i) % sessions()] << ids.rows[i].front().toString();
            all << ids.rows[i].front().toString();
        }
        const double before = num(QStringLiteral("SELECT NUMERO_BOLETO FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 237"));
        const auto out = runTogether(everySession([&](int i) { return QStringList{"nossonumero", shares[i].join(',')}; }));
        int drawn = 0;
        for (const QStringList &lines : out)
            drawn += int(lines.count("ok"));
        QCOMPARE(drawn, int(ids.rows.size()));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(DISTINCT NUMERO_TITULO_BANCO) FROM KORVA_FIN.TITULO_RECEBER "
                                    "WHERE CODIGO_BANCO = 237 AND SEQUENCIAL_TITULO_RECEBER IN (%1)")
                         .arg(all.join(','))),
                 double(ids.rows.size()));
        QCOMPARE(num(QStringLiteral("SELECT NUMERO_BOLETO FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 237")),
                 before + double(ids.rows.size()));
    }

    void sameCteAddedToTwoInvoicesAtOnce()
    {
        // A CT-e of the customer of the open invoices 1 and 2 that is on no live invoice yet.
        const double cte = num(QStringLiteral(
            "SELECT MIN(C.ID_CTE) FROM KORVA_FIS.CTE C WHERE NVL(C.SITUACAO, 'X') <> 'C' AND NOT EXISTS (SELECT 1 "
            "FROM KORVA_FIS.CTE_FATURA_ITEM I JOIN KORVA_FIS.CTE_FATURA F ON F.ID_CTE_FATURA = I.ID_CTE_FATURA "
            "WHERE I.ID_CTE = C.ID_CTE AND F.SITUACAO <> 'C') AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE_TITULO_RECEBER CT "
            "JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = CT.SEQUENCIAL_TITULO_RECEBER "
            "WHERE CT.ID_CTE = C.ID_CTE AND T.DATA_BAIXA IS NULL)"));
        QVERIFY(cte > 0);
        const QByteArray items = QByteArray::number(num("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA_ITEM"));
        // half the sessions add it to invoice 1, half to invoice 2
        const auto out = runTogether(everySession([&](int i) {
            return QStringList{"addandclose", QString::number(1 + i % 2), QString::number(cte)};
        }));
        // The winner's invoice takes the CT-e; the other sessions on that invoice find it there already and
        // close nothing new, those on the other invoice are refused.
        const double winner = num("SELECT ID_CTE_FATURA FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE = :c", {cte});
        for (int i = 0; i < sessions(); ++i) {
            QCOMPARE(out.at(i).size(), 1);
            if (1 + i % 2 == int(winner))
                QCOMPARE(out.at(i).front(), QStringLiteral("ok"));
            else
                QVERIFY2(out.at(i).front().startsWith(QLatin1String("err ORA-20006: O CT-e ")), qPrintable(out.at(i).front()));
        }
        // The loser's insert went with its failed block; the winner's invoice is closed with the CT-e.
        QCOMPARE(num("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA_ITEM WHERE ID_CTE = :c", {cte}), 1.0);
        QCOMPARE(QByteArray::number(num("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA_ITEM")),
                 QByteArray::number(items.toDouble() + 1));
        QCOMPARE(situacao(winner), QStringLiteral("F"));
        QCOMPARE(situacao(winner == 1 ? 2 : 1), QStringLiteral("A"));
        checkInvariants();
    }

    void failedCallsLeaveTheDatabaseAsItWas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");        // SQLite's words
        QTest::addColumn<QString>("serverError");  // the server's
        QTest::newRow("close with an instruction that does not exist")
            << "begin korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(1, 'F', 777, null, 0); end;"
            << "FOREIGN KEY constraint failed" << "violates foreign key constraint";
        QTest::newRow("block: an item, then a failing close")
            << "BEGIN INSERT INTO KORVA_FIS.CTE_FATURA_ITEM (ID_CTE_FATURA_ITEM, ID_CTE_FATURA, ID_CTE) "
               "VALUES (KORVA_FIS.SQ_CTE_FATURA_ITEM.NEXTVAL, 4, 19); "
               "korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(4, 'F', 777, null, 0); END;"
            << "FOREIGN KEY constraint failed" << "violates foreign key constraint";
        QTest::newRow("select calling a failing close")
            << "select korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(1, 'F', 777, null, 0) from dual"
            << "FOREIGN KEY constraint failed" << "violates foreign key constraint";
    }
    void failedCallsLeaveTheDatabaseAsItWas()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        QFETCH(QString, serverError);
        if (server)
            error = serverError;
        for (bool inTransaction : {false, true}) {
            const QByteArray before = dump();
            if (inTransaction) {
                c->startTransaction();
                c->exec(QStringLiteral("UPDATE KORVA_FIS.CTE_FATURA SET OBSERVACAO = 'antes' WHERE ID_CTE_FATURA = 3"));
            }
            try {
                c->exec(sql);
                QFAIL("the call succeeded");
            } catch (const korva::DatabaseError &e) {
                QVERIFY2(e.message().contains(error), qPrintable(e.message()));
            }
            if (inTransaction) {
                // the caller's transaction goes on with its earlier work
                QVERIFY(c->inTransaction());
                QCOMPARE(num("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE OBSERVACAO = 'antes'"), 1.0);
                c->rollback();
            }
            QCOMPARE(dump(), before);
        }
    }

    void killedSessionLeavesNothing()
    {
        const QByteArray before = dump();
        const auto out = runTogether({{"crash", "1"}});
        QCOMPARE(out.at(0), QStringList{"closed"});
        // the half-done close is gone, and the session rows died with their session
        QCOMPARE(dump(), before);
        QCOMPARE(situacao(1), QStringLiteral("A"));
        QCOMPARE(num("SELECT COUNT(1) FROM KORVA.KORVA_SESSION"), 0.0);
        c->exec(QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE) VALUES ('*BDE*1', 'y')"));
        checkInvariants();
    }

    void stagedListsArePrivateToTheirSession()
    {
        const auto out =
            runTogether(everySession([](int i) { return QStringList{"stage", QString::number(1000 * (i + 1)), QString::number(20 + i)}; }));
        for (int i = 0; i < sessions(); ++i)
            QCOMPARE(out.at(i), QStringList{QString::number(20 + i)});
        QCOMPARE(num("SELECT COUNT(1) FROM KORVA.CLAUSULA_IN"), 0.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--worker"))
        return runWorker(args);
    TstSessions onFile(false);
    int failures = QTest::qExec(&onFile, argc, argv);
    if (!qEnvironmentVariableIsEmpty("KORVA_TEST_PG")) {
        TstSessions onServer(true);
        failures += QTest::qExec(&onServer, argc, argv);
    }
    return failures;
}

#include "tst_sessions.moc"
