// faturacte invoice run as an administrator would, on copies of a demo database: what each command
// prints and exits with, what it leaves in the database, and two batches closing the same invoices at once.
// On a SQLite file, and with KORVA_TEST_ENGINE=postgresql on the test server.
#include "tests/support/demodatabases.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Drives the invoice command as a separate process and checks its exit code, its messages and the
// database state it leaves. initTestCase builds one demo database that is then copied and not
// changed, so a test can close or cancel invoices without affecting another. The commands test
// takes a copy per data row, runs one command and reads one value back through the sql command.
// twoBatchesAtOnce lets two processes work on a single copy and compares the totals with the
// untouched demo database.
class TstFaturacteInvoice : public QObject
{
    Q_OBJECT
    QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    QTemporaryDir dir;
    korva::test::DemoDatabases databases{dir.path()};
    QString demo;
    // Numbers the copies, copy1.db, copy2.db and so on, so that no two tests share a database.
    int copies = 0;

    struct Result {
        int code;
        QString out;
        QString err;
    };
    Result run(const QStringList &args)
    {
        QProcess p;
        p.start(exe, args);
        p.waitForFinished(120000);
        // A crash is reported as -1, which no data row expects, so it can't be taken for a
        // refusal. The texts are decoded as UTF-8 because the expected messages contain accented
        // letters.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    QString freshCopy()
    {
        return databases.copyOf(demo, QString("copy%1.db").arg(++copies));
    }
    // One value read back with the sql command.
    QString value(const QString &db, const QString &sql)
    {
        // The sql command prints the column titles on the first line and the values from the
        // second, so section 1 is the value: "SITUACAO\nA" gives "A".
        const Result r = run({"sql", "--db", db, sql});
        if (r.code != 0)
            qFatal("%s", qPrintable(r.err));
        return r.out.section('\n', 1, 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        demo = databases.create("demo.db");
        // The fixed base date keeps the demo data the same whatever day the test runs, which the
        // literal numbers and totals below depend on.
        const Result r = run({"init-db", "--demo", "--base-date", "2026-03-10", demo});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // out and err are fragments that must occur in the streams, not whole texts. An empty
        // fragment occurs in any text, so it checks nothing.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("check");     // a query on the database afterwards ...
        QTest::addColumn<QString>("expected");  // ... and its value
        // Joins the state letter of invoice 1 with a mark for its title: "A" is open without a
        // title, "F+titulo" is closed with one. Rows for refused commands expect "A", which shows
        // that nothing was changed.
        const QString state1 = "select situacao || nvl2(sequencial_titulo_convertido, '+titulo', '') from "
                               "korva_fis.cte_fatura where id_cte_fatura = 1";
        QTest::newRow("list") << QStringList{"list", "--state", "F", "--company", "1"} << 0
                              << "5\t000005/26\tFechada\t1\t" << "" << state1 << "A";
        QTest::newRow("show") << QStringList{"show", "1"} << 0 << "3 CT-e, total 17.175,08 (valor dos CT-e 17.339,79)" << "" << state1 << "A";
        QTest::newRow("close") << QStringList{"close", "1"} << 0
                               << "Fatura 000001/26: Fechada. Operação Realizada com sucesso!" << "" << state1
                               << "F+titulo";
        // The refused invoice comes first on purpose of the check: invoice 1 must still be closed
        // after 4 has failed, and the exit code is 1 although part of the batch succeeded.
        QTest::newRow("close batch, one refused")
            << QStringList{"close", "4", "1"} << 1 << "Fatura 000001/26: Fechada."
            << "faturacte invoice: 4: ORA-20008: A Fatura 000004/26 não possui CT-e para faturar." << state1
            << "F+titulo";
        QTest::newRow("reopen open") << QStringList{"reopen", "1"} << 1 << ""
                                     << "faturacte invoice: 1: A Fatura 000001/26 já está Aberta." << state1 << "A";
        // Invoice 1 starts with 3 CT-e, as the show row expects, so 2 are left once 304 is taken
        // out.
        QTest::newRow("remove and add back")
            << QStringList{"remove-cte", "1", "304"} << 0 << "Fatura 000001/26: 1 CT-e excluído(s)." << ""
            << "select count(*) from korva_fis.cte_fatura_item where id_cte_fatura = 1" << "2";
        // A count of 1 means that 304 is still in a single invoice and was not added to the closed
        // one as well.
        QTest::newRow("add to closed")
            << QStringList{"add-cte", "5", "304"} << 1 << ""
            << "faturacte invoice: 5: OPERAÇÃO NÃO PERMITIDA! A Fatura já foi Fechada. Por favor verifique."
            << "select count(*) from korva_fis.cte_fatura_item where id_cte = 304" << "1";
        QTest::newRow("cancel") << QStringList{"cancel", "1", "--reason", "Cliente desistiu"} << 0
                                << "Fatura 000001/26: Cancelada." << ""
                                << "select situacao || ' ' || cancelamento_motivo from korva_fis.cte_fatura where "
                                   "id_cte_fatura = 1"
                                << "C Cliente desistiu";
        // Code 2 is expected where the command line itself is at fault, as with a missing option
        // or a malformed ID. Code 1 is expected where a well-formed command is refused, as for the
        // read-only user above.
        QTest::newRow("cancel without reason") << QStringList{"cancel", "1"} << 2 << "" << "--reason TEXT" << state1
                                               << "A";
        QTest::newRow("read-only user") << QStringList{"--user", "CONSULTA", "close", "1"} << 1 << ""
                                        << "não tem permissão para alterar faturas." << state1 << "A";
        // The state of invoice 1 is checked because a lenient conversion could read "1x" as 1 and
        // close it.
        QTest::newRow("not a number") << QStringList{"close", "1x"} << 2 << "" << "ID must be a positive whole number"
                                      << state1 << "A";
        // Naming 304 twice must count as one removal: the message says 1 and again 2 of the 3 CT-e
        // remain.
        QTest::newRow("remove a CT-e named twice")
            << QStringList{"remove-cte", "1", "304", "304"} << 0 << "Fatura 000001/26: 1 CT-e excluído(s)."
            << ""
            << "select count(*) from korva_fis.cte_fatura_item where id_cte_fatura = 1"
            << "2";
        // 2^53 is 9007199254740992, and the next whole number has no exact double. Passed through
        // a double, this ID would turn into its neighbour, so it must be refused by name.
        QTest::newRow("key beyond 2^53") << QStringList{"close", "9007199254740993"} << 2 << ""
                                         << "ID 9007199254740993 is beyond the largest key" << state1 << "A";
        // One character over the limit of 200; the message has to state the actual length.
        QTest::newRow("reason beyond 200 characters")
            << QStringList{"cancel", "1", "--reason", QString(201, 'x')} << 1 << ""
            << "faturacte invoice: 1: O motivo do cancelamento tem 201 caracteres; o máximo é 200." << state1 << "A";
        QTest::newRow("unknown action") << QStringList{"merge", "1"} << 2 << "" << "usage: faturacte invoice" << state1
                                        << "A";
    }
    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        // A new copy for each row, so the expected state never depends on the rows that ran before
        // it.
        const QString db = freshCopy();
        const Result r = run(QStringList{"invoice", "--db", db} + args);
        QVERIFY2(r.code == code, qPrintable(QString("%1\n%2\n%3").arg(r.code).arg(r.out, r.err)));
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QCOMPARE(value(db, check), expected);
    }

    // Two clerks' batches closing the same invoices at once: each invoice is closed once, with one title,
    // and the batch that came second says so for each.
    void twoBatchesAtOnce()
    {
        const QString db = freshCopy();
        const QStringList ids{"1", "2", "3", "12"};
        QProcess a, b;
        // Both processes are started before either is waited for, so that their work can overlap.
        for (QProcess *p : {&a, &b}) {
            p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            p->start(exe, QStringList{"invoice", "--db", db, "close"} + ids);
        }
        for (QProcess *p : {&a, &b}) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        }
        // Which process gets to an invoice first is not fixed, so the outputs are pooled. Two
        // batches of 4 IDs make 8 attempts: 4 must report success and 4 must find the invoice
        // already closed. For the same reason the exit codes are not compared.
        const QString out = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
        const QString err = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError());
        QCOMPARE(out.count("Fechada. Operação Realizada com sucesso!"), ids.size());
        QCOMPARE(err.count("já está Fechada."), ids.size());
        QCOMPARE(value(db, "select count(*) from korva_fis.cte_fatura where id_cte_fatura in (1,2,3,12) and "
                           "situacao = 'F' and sequencial_titulo_convertido is not null"),
                 QStringLiteral("4"));
        // One title per invoice, and none left over from the loser's attempts.
        QCOMPARE(value(db, "select count(*) from korva_fin.titulo_receber t where exists (select 1 from "
                           "korva_fis.cte_fatura f where f.sequencial_titulo_convertido = t.sequencial_titulo_receber "
                           "and f.id_cte_fatura in (1,2,3,12))"),
                 QStringLiteral("4"));
        // Counts all titles, including any that no invoice points to. The demo database still has
        // the number from before the batches, so with 100 titles there the copy must hold exactly
        // 104.
        QCOMPARE(value(db, "select count(*) from korva_fin.titulo_receber"),
                 QString::number(value(demo, "select count(*) from korva_fin.titulo_receber").toInt() + 4));
    }
};

QTEST_GUILESS_MAIN(TstFaturacteInvoice)
#include "tst_faturacte_invoice.moc"
