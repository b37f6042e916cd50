// faturacte send-mail end to end: queued rows of a demo database delivered by the built tool to a real SMTP
// server on the loopback address (aiosmtpd), and what each outcome leaves in the queue.
#include "tests/support/smtpserver.h"

#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/errors.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    // The exit code of the tool, or -1 when the process did not end normally, as finish() sets it.
    int code;
    QString out;
    QString err;
};

// The defaults make a deliverable message, so queueMail(db, {}) queues a good row and a test names
// only the fields it is about.
struct Mail
{
    QString to = QStringLiteral("cliente@transportes.example");
    QString subject = QStringLiteral("Boleto");
    QString body = QStringLiteral("Segue o boleto.");
    QString from = QStringLiteral("financeiro@serraazul.example");
    QList<QPair<QString, QVariant>> attachments; // file name, content (null: none)
};

// Statements of this process on a database file, each on a connection of its own, closed at once.
korva::db::ResultSet sql(const QString &db, const QString &statement, const QVariantList &values = {})
{
    // The default session is shared by all helpers, while the connection belongs to this call and
    // must be closed on both ways out.
    korva::db::Session &session = korva::db::Session::defaultSession();
    korva::db::Connection *c = session.openConnection(db);
    try {
        korva::db::ResultSet r = c->exec(statement, values);
        session.closeConnection(c);
        return r;
    } catch (...) {
        // Some callers expect the statement to fail, as hasDeliveryColumns does, so the connection
        // is closed here too before the error goes on to them.
        session.closeConnection(c);
        throw;
    }
}

// First column of the first row. No row gives an invalid QVariant, which toInt() turns into 0, so
// a missing row and a stored 0 look alike to callers that convert.
QVariant value(const QString &db, const QString &statement, const QVariantList &values = {})
{
    const korva::db::ResultSet r = sql(db, statement, values);
    return r.rows.empty() ? QVariant() : r.rows.front().value(0);
}

// ENVIADO as the tests below meet it: 0 queued, 1 sent, 2 being sent or interrupted, 3 failed for
// good, 4 withdrawn. An id that does not exist also reads as 0.
int state(const QString &db, qint64 id)
{
    return value(db, "SELECT ENVIADO FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID", {id}).toInt();
}

// A slip e-mail of an open title.
qint64 queueMail(const QString &db, const Mail &m)
{
    korva::db::Session &session = korva::db::Session::defaultSession();
    korva::db::Connection *c = session.openConnection(db);
    // The row points at the lowest title still open (DATA_BAIXA null), since the sender withdraws
    // the e-mail of a settled one. The creation time is fixed because it goes into the message
    // bytes.
    c->exec("INSERT INTO KORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, "
            "TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA) "
            "VALUES (KORVA.SQ_NOTIFICACAO.NEXTVAL, 1, :DATA_CRIACAO, 'KORVA', 'E', :REMETENTE, :DESTINATARIO, "
            ":ASSUNTO, :MENSAGEM, 0, 'KORVA_FIN.TITULO_RECEBER', (SELECT TO_CHAR(MIN(SEQUENCIAL_TITULO_RECEBER)) "
            "FROM KORVA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NULL), 1)",
            {QDateTime(QDate(2026, 3, 10), QTime(9, 30)), m.from, m.to, m.subject, m.body});
    // CURRVAL is the last number drawn in the same database session, so it has to be read on the
    // connection that did the insert.
    const qint64 id = c->exec("SELECT KORVA.SQ_NOTIFICACAO.CURRVAL FROM DUAL").rows.front().value(0).toLongLong();
    // A null content is bound as it is and stores an attachment row without a file;
    // permanentFailures relies on this.
    for (const auto &[name, content] : m.attachments)
        c->exec("INSERT INTO KORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO) "
                "VALUES (KORVA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID, :ANEXO, :NOME)",
                {id, content, name});
    session.closeConnection(c);
    return id;
}

// freshCopy drops these columns to get the older table layout, and the tool has to add them back
// before it can record a delivery.
const char *const kDeliveryColumns[] = {"TENTATIVAS", "PROXIMA_TENTATIVA", "INICIO_ENVIO",
                                        "DATA_ENVIO", "RESPOSTA_ENVIO",    "ENVIO_POR"};

bool hasDeliveryColumns(const QString &db)
{
    try {
        // The condition matches no row: the statement only asks whether the column name is known.
        // One column stands for the whole set.
        sql(db, "SELECT TENTATIVAS FROM KORVA.NOTIFICACAO WHERE 1 = 0");
        return true;
    } catch (const korva::DatabaseError &) {
        return false;
    }
}

// The message received for queue row `id` (its Message-ID names the row).
int countFor(const QList<QJsonObject> &messages, qint64 id)
{
    // The dot after the id closes the number; without it the key for row 1 would also match the
    // messages of rows 10 to 19.
    const QString key = QStringLiteral("<korva.notificacao.%1.").arg(id);
    return int(std::count_if(messages.begin(), messages.end(),
                             [&](const QJsonObject &m) { return m.value("message_id").toString().startsWith(key); }));
}

// A file that is missing or cannot be opened gives an empty array, so a caller that needs the
// content has to check for that itself.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test works on its own copy of one demo database and runs the tool as a separate process.
// The queue is filled and read through the helpers above, so tool and test meet only in the
// database file, the SMTP server and the process output.
class TstMailSender : public QObject
{
    Q_OBJECT
    QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Holds the databases, settings files and dry-run output of all tests, and is removed together
    // with this object.
    QTemporaryDir dir;
    QString demo;
    // Numbers the database copies. settingsAndSecrets also uses it to name its settings file.
    int copies = 0;

    // A copy of the demo database; `earlierVersion`: as a database made before the delivery columns existed.
    QString freshCopy(bool earlierVersion = false)
    {
        // A new name for each call is needed, because QFile::copy does not overwrite an existing
        // file and the run would stop at qFatal.
        const QString path = dir.filePath(QString("copy%1.db").arg(++copies));
        if (!QFile::copy(demo, path))
            qFatal("cannot copy the demo database");
        if (earlierVersion) {
            korva::db::Session &session = korva::db::Session::defaultSession();
            korva::db::Connection *c = session.openConnection(path);
            // The index has to go first: SQLite refuses to drop a column that an index still uses.
            c->execRaw("DROP INDEX \"korva.ix_notificacao_envio\"");
            // SQLite drops one column per ALTER TABLE, hence a statement for each name.
            for (const char *column : kDeliveryColumns)
                c->execRaw(QByteArray("ALTER TABLE \"korva.notificacao\" DROP COLUMN ").append(column).constData());
            session.closeConnection(c);
        }
        return path;
    }

    // The tool's environment: no settings file, the server of `port` without TLS, plus `extra`.
    QProcessEnvironment environment(int port, const QMap<QString, QString> &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Mail settings of the developer's own environment must not leak in, or a test could reach
        // a real server. keys() returns a separate list, so removing entries does not disturb the
        // loop.
        for (const QString &k : env.keys())
            if (k.startsWith("KORVA_MAIL_"))
                env.remove(k);
        env.insert("KORVA_SETTINGS", dir.filePath("absent.ini"));
        env.insert("KORVA_MAIL_HOST", "127.0.0.1");
        env.insert("KORVA_MAIL_PORT", QString::number(port));
        env.insert("KORVA_MAIL_TLS", "none");
        // Applied last, so an entry in extra replaces a default set above; settingsAndSecrets puts
        // its own KORVA_SETTINGS in this way.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    // Only launches the tool. Keeping this apart from finish() lets a test act while the sender is
    // still running, or run two senders side by side.
    void start(QProcess &p, const QString &db, const QStringList &args, const QProcessEnvironment &env)
    {
        p.setProcessEnvironment(env);
        p.start(exe, QStringList{"send-mail", "--db", db} + args);
    }
    // Waits up to two minutes, then collects both streams. They are trimmed, so tests can compare
    // whole lines without the line break at the end.
    static Run finish(QProcess &p)
    {
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    Run sendMail(const QString &db, const QStringList &args, const QProcessEnvironment &env)
    {
        QProcess p;
        start(p, db, args, env);
        return finish(p);
    }

private slots:
    // Runs once before the tests; when it fails, QtTest skips them all. The demo database is made
    // by the tool itself, with a fixed base date so that its data does not depend on the day of
    // the run.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        demo = dir.filePath("demo.db");
        QProcess p;
        p.start(exe, {"init-db", "--demo", "--base-date", "2026-03-10", demo});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }

    // A slip e-mail with two attachments on a database of an earlier version: the dry run writes the message
    // and changes nothing; the real run upgrades the table, sends exactly those bytes, and marks the row; a
    // second run sends nothing.
    void dryRunThenDelivery()
    {
        const QString db = freshCopy(true);
        QByteArray pdf("%PDF-1.4\n");
        // Runs through all 256 byte values eleven times and then 184 more (11 * 256 + 184 = 3000),
        // so NUL, CR, LF and high bytes have to survive the encoding.
        for (int i = 0; i < 3000; ++i)
            pdf.append(char(i % 256));
        const QByteArray xml = "<?xml version=\"1.0\"?><cteProc><chave>3526</chave><xMun>São Paulo</xMun></cteProc>";
        Mail m;
        // Outer blanks, a line break and a separator at the end must still come down to exactly
        // two recipients.
        m.to = " cliente@transportes.example ;\n  contas@transportes.example ; ";
        m.subject = "Boleto da fatura 000123/26 – vencimento em março, São Paulo";
        // A line with a single dot ends the data phase in SMTP, so the client must double it on
        // the wire; otherwise the body would stop here.
        m.body = "Prezado cliente,\n\nSegue o boleto da fatura 000123/26.\n.\nLinha que começa com ponto acima.\n"
                 "Atenciosamente,\nTransportes Serra Azul – Financeiro";
        m.attachments = {{"boleto-000123.pdf", pdf}, {"CT-e 3526 São Paulo.xml", xml}};
        const qint64 id = queueMail(db, m);
        const QString row = "SELECT * FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID";
        // Taken with SELECT *, so a column added by the dry run would show up in the later
        // comparison as well as a changed value.
        const auto before = sql(db, row, {id}).rows;

        const QString out = dir.filePath("eml");
        // Port 1 belongs to no server of this test: the dry run has to succeed without connecting.
        const Run dry = sendMail(db, {"--dry-run", "--out", out}, environment(1));
        QVERIFY2(dry.code == 0, qPrintable(dry.err));
        QVERIFY2(dry.out.startsWith("dry run: wrote 1, would fail 0, interrupted 0"), qPrintable(dry.out));
        // The table upgrade is a change too, so the dry run must cope with the old layout and
        // leave it as it is.
        QVERIFY(!hasDeliveryColumns(db));
        QCOMPARE(sql(db, row, {id}).rows, before);
        // Kept until after the delivery, to be compared with the raw message of the server. The
        // two can be equal only because Message-Id and boundary come from the row and not from the
        // moment of sending.
        const QByteArray eml = fileBytes(QDir(out).filePath(QString("notificacao-%1.eml").arg(id)));
        QVERIFY(!eml.isEmpty());

        SmtpServer server({"--auth-user", "faturamento"}, "s3nh4-do-servidor");
        const auto env = environment(
            server.port(), {{"KORVA_MAIL_USER", "faturamento"}, {"KORVA_MAIL_PASSWORD", "s3nh4-do-servidor"}});
        const Run sent = sendMail(db, {}, env);
        QVERIFY2(sent.code == 0, qPrintable(sent.out + "\n" + sent.err));
        // The totals line is compared whole, so a row counted under a wrong heading fails the test
        // even when the exit code is 0.
        QCOMPARE(sent.out, QString("sent 1, retry later 0, failed 0, interrupted 0"));

        const QList<QJsonObject> got = server.messages();
        // Two recipients, yet one message: both addresses travel in a single envelope.
        QCOMPARE(got.size(), 1);
        const QJsonObject msg = got.first();
        QCOMPARE(msg["mail_from"].toString(), QString("financeiro@serraazul.example"));
        QCOMPARE(msg["rcpt_tos"].toArray(), QJsonArray({"cliente@transportes.example", "contas@transportes.example"}));
        QCOMPARE(msg["auth_login"].toString(), QString("faturamento"));
        QCOMPARE(msg["subject"].toString(), m.subject);
        QCOMPARE(msg["body_charset"].toString(), QString("utf-8"));
        // The received text has CRLF line ends and one line break more at the end than the queued
        // body.
        QCOMPARE(msg["body"].toString().replace("\r\n", "\n"), m.body + "\n");
        const QJsonArray files = msg["attachments"].toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0]["filename"].toString(), QString("boleto-000123.pdf"));
        QCOMPARE(files[0]["content_type"].toString(), QString("application/pdf"));
        QCOMPARE(QByteArray::fromBase64(files[0]["data"].toString().toLatin1()), pdf);
        QCOMPARE(files[1]["filename"].toString(), QString("CT-e 3526 São Paulo.xml"));
        QCOMPARE(files[1]["content_type"].toString(), QString("application/xml"));
        QCOMPARE(QByteArray::fromBase64(files[1]["data"].toString().toLatin1()), xml);
        // what the dry run wrote is what the server got, byte for byte
        QCOMPARE(server.rawMessages().value(0), eml);

        // NVL lets an unset counter read as 0, and DECODE turns the sending time into 0 or 1,
        // since its exact value cannot be known here.
        const auto marked = sql(db,
                                "SELECT ENVIADO, RESPOSTA_ENVIO, NVL(TENTATIVAS, 0), "
                                "DECODE(DATA_ENVIO, NULL, 0, 1), ENVIO_POR FROM KORVA.NOTIFICACAO "
                                "WHERE ID_NOTIFICACAO = :ID",
                                {id})
                                .rows.front();
        QCOMPARE(marked[0].toInt(), 1);
        QCOMPARE(marked[1].toString(), QString("250 2.0.0 OK: queued as 1"));
        // A delivery that works at once does not count as a try; the counter goes up when a try
        // fails, as serverDown shows.
        QCOMPARE(marked[2].toInt(), 0);
        QCOMPARE(marked[3].toInt(), 1);
        QVERIFY(marked[4].toString().contains(':'));

        // The row is in state 1 now, so the same command finds nothing to do and still exits with
        // 0.
        const Run again = sendMail(db, {}, env);
        QCOMPARE(again.code, 0);
        QCOMPARE(again.out, QString("sent 0, retry later 0, failed 0, interrupted 0"));
        QCOMPARE(server.messages().size(), 1);
    }

    // Rows that can never be delivered fail for good with the reason, and nothing reaches anyone.
    void permanentFailures_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QVariant>("attachment");
        QTest::addColumn<QString>("answer");
        // A QVariant, because the last row of the table needs a null value in the same column.
        const QVariant pdf = QByteArray("%PDF-1.4");
        // One refused recipient fails the whole message: the other address is good, yet it
        // receives nothing either.
        QTest::newRow("recipient refused by the server")
            << "cliente@transportes.example; nobody@transportes.example"
            << "financeiro@serraazul.example" << pdf
            << "550 5.1.1 <nobody@transportes.example>: Recipient address rejected";
        QTest::newRow("no recipient") << " ;\n , "
                                      << "financeiro@serraazul.example" << pdf << "no recipient";
        QTest::newRow("recipient that is no address")
            << "cliente@transportes.example; joao em transportes"
            << "financeiro@serraazul.example" << pdf << "recipient 'joao em transportes' is not an e-mail address";
        QTest::newRow("no sender") << "cliente@transportes.example"
                                   << "" << pdf << "no sender";
        // The CR lies inside an entry, where trimming does not reach it. It must neither start a
        // header of its own nor break the error line, which the check for '\r' below covers.
        QTest::newRow("line break inside a recipient")
            << "cliente@transportes.example\rBcc: outro@transportes.example"
            << "financeiro@serraazul.example" << pdf << "is not an e-mail address";
        QTest::newRow("attachment without content") << "cliente@transportes.example"
                                                    << "financeiro@serraazul.example" << QVariant() << "cannot be read";
    }
    void permanentFailures()
    {
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(QVariant, attachment);
        QFETCH(QString, answer);
        const QString db = freshCopy();
        Mail m;
        m.to = to;
        m.from = from;
        m.attachments = {{"boleto.pdf", attachment}};
        const qint64 id = queueMail(db, m);
        // The pattern matters only for the data row with nobody@; the server would take the
        // addresses of the other rows, so their refusal has to come from the tool.
        SmtpServer server({"--refuse", "^nobody@"});
        const Run r = sendMail(db, {}, environment(server.port()));
        // One failed row is enough for exit code 1, even though the run itself went through.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString("sent 0, retry later 0, failed 1, interrupted 0"));
        QVERIFY2(r.err.contains(answer), qPrintable(r.err));
        QVERIFY2(!r.err.contains('\r'), qPrintable(r.err)); // data from the row stays on its line
        QCOMPARE(state(db, id), 3);
        // The reason is stored with the row as well, so it can still be read after the output of
        // the run is gone.
        QVERIFY(value(db, "SELECT RESPOSTA_ENVIO FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID", {id})
                    .toString()
                    .contains(answer));
        QCOMPARE(server.messages().size(), 0);
    }

    // A server that is down: the row waits for its next try (the run stops there and leaves the rest
    // queued), a run right away does not try it again, and after the last try it fails for good.
    void serverDown()
    {
        const QString db = freshCopy();
        const qint64 first = queueMail(db, {});
        const qint64 second = queueMail(db, {});
        int port;
        {
            // Started only to learn a port number. The server ends with this block, so nothing
            // answers on that port afterwards.
            SmtpServer gone;
            port = gone.port();
        }
        const QString tries = "SELECT NVL(TENTATIVAS, 0) FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID";
        // Still queued, but with the next try in the future: this is what keeps the following run
        // away from the row.
        const QString waiting = "SELECT COUNT(1) FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID AND ENVIADO = 0 "
                                "AND PROXIMA_TENTATIVA > SYSDATE";
        const Run r = sendMail(db, {}, environment(port));
        QCOMPARE(r.code, 1);
        // Both rows count as "retry later", though only the first was tried: its counter is 1 and
        // the second one's is still 0.
        QCOMPARE(r.out, QString("sent 0, retry later 2, failed 0, interrupted 0"));
        QVERIFY2(r.err.contains(QString("127.0.0.1:%1").arg(port)), qPrintable(r.err));
        QVERIFY2(r.err.contains("1 further message(s) left queued"), qPrintable(r.err));
        QCOMPARE(value(db, waiting, {first}).toInt(), 1);
        QCOMPARE(value(db, tries, {first}).toInt(), 1);
        QCOMPARE(value(db, tries, {second}).toInt(), 0);

        // The first row is not due, so this run takes the second and fails on it. Both counters
        // now stand at 1.
        const Run soon = sendMail(db, {}, environment(port));
        QCOMPARE(soon.code, 1);
        QCOMPARE(value(db, tries, {first}).toInt(), 1); // not due yet
        QCOMPARE(value(db, tries, {second}).toInt(), 1);

        // Puts the next try of both rows a day into the past, which saves the test from waiting.
        sql(db, "UPDATE KORVA.NOTIFICACAO SET PROXIMA_TENTATIVA = SYSDATE - 1");
        // The first row fails its second try, reaches the limit of 2 and is given up. The run
        // stops there, so the second row keeps its counter of 1 and stays queued, although it was
        // due as well.
        const Run last = sendMail(db, {"--max-tries", "2"}, environment(port));
        QCOMPARE(last.code, 1);
        QCOMPARE(last.out, QString("sent 0, retry later 1, failed 1, interrupted 0"));
        QCOMPARE(state(db, first), 3);
        QCOMPARE(value(db, tries, {first}).toInt(), 2);
        QVERIFY(value(db, "SELECT RESPOSTA_ENVIO FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID", {first})
                    .toString()
                    .startsWith(QString("gave up after 2 tries: 127.0.0.1:%1").arg(port)));
        QCOMPARE(state(db, second), 0);
    }

    // A message that went out and whose answer never came back (the sender killed, or the server silent past
    // the timeout) is never sent again by a later run; it is reported until an administrator requeues it.
    void neverSentTwice_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("sender killed") << true;
        QTest::newRow("no answer in time") << false;
    }
    void neverSentTwice()
    {
        QFETCH(bool, kill);
        const QString db = freshCopy();
        const qint64 a = queueMail(db, {});
        const qint64 b = queueMail(db, {});

        // The server takes the message but holds back its answer for 60 seconds, far beyond the 2
        // seconds the sender waits. That opens the gap in which nobody can tell whether the mail
        // was delivered.
        SmtpServer slow({"--delay-data", "60"});
        QProcess sender;
        start(sender, db, {}, environment(slow.port(), {{"KORVA_MAIL_TIMEOUT", "2"}}));
        // Blocks until the server reports that it has the message. Only from here on does a kill
        // or a timeout hit a mail that is already out.
        QCOMPARE(slow.readLine(), QByteArray("ACCEPTED 1"));
        if (kill) {
            // Rows go out in queue order, so it is the first one that is under way. Requeuing it
            // while its sender lives would let a second run send it again.
            const Run busy = sendMail(db, {"--requeue", QString::number(a)}, environment(slow.port()));
            QCOMPARE(busy.code, 1);
            QVERIFY2(busy.err.contains("is being sent right now"), qPrintable(busy.err));
            // kill() gives the process no chance to tidy up, so the mark on the row must have been
            // written before the sending began.
            sender.kill();
            sender.waitForFinished();
        } else {
            const Run r = finish(sender);
            QCOMPARE(r.code, 1);
            // The first row is the interrupted one. The second was not touched and is counted as
            // "retry later".
            QCOMPARE(r.out, QString("sent 0, retry later 1, failed 0, interrupted 1"));
            QVERIFY2(r.err.contains("the server may have taken it"), qPrintable(r.err));
        }
        QCOMPARE(state(db, a), 2);
        QCOMPARE(state(db, b), 0);

        // A second server that answers at once, so the next run can deliver. Its message list is
        // separate, which shows which run sent what.
        SmtpServer prompt;
        const Run next = sendMail(db, {}, environment(prompt.port()));
        // The interrupted row keeps the exit code at 1 on later runs, even when everything else
        // was sent.
        QCOMPARE(next.code, 1);
        QCOMPARE(next.out, QString("sent 1, retry later 0, failed 0, interrupted 1"));
        QVERIFY2(next.err.contains(QString("interrupted while sending")) && next.err.endsWith(QString(": %1").arg(a)),
                 qPrintable(next.err));
        QCOMPARE(state(db, a), 2);
        // The slow server does have the message, so sending it again unasked would have given the
        // customer a duplicate.
        QCOMPARE(countFor(slow.messages(), a), 1);
        QCOMPARE(countFor(prompt.messages(), a), 0);
        QCOMPARE(countFor(prompt.messages(), b), 1);

        // Requeue takes interrupted rows only. This one was sent (state 1), and putting it back
        // would mail it twice.
        const Run notInterrupted = sendMail(db, {"--requeue", QString::number(b)}, environment(prompt.port()));
        QCOMPARE(notInterrupted.code, 1);
        QVERIFY2(notInterrupted.err.contains("was not interrupted"), qPrintable(notInterrupted.err));
        const Run requeue = sendMail(db, {"--requeue", QString::number(a)}, environment(prompt.port()));
        QCOMPARE(requeue.code, 0);
        QCOMPARE(requeue.out, QString("notification %1 queued again").arg(a));
        QCOMPARE(state(db, a), 0);
        // the administrator's decision: sent once more
        const Run resend = sendMail(db, {}, environment(prompt.port()));
        QCOMPARE(resend.out, QString("sent 1, retry later 0, failed 0, interrupted 0"));
        // The first copy to reach this server, and the second in all: the slow one already holds
        // the other.
        QCOMPARE(countFor(prompt.messages(), a), 1);
    }

    // Two senders started at once on one database of an earlier version: the table is upgraded once, and
    // every row is claimed, sent and received exactly once.
    void twoSendersAtOnce()
    {
        const QString db = freshCopy(true);
        QList<qint64> ids;
        Mail m;
        // Twenty rows give both processes something to claim, and different subjects make the
        // messages easy to tell apart.
        for (int i = 0; i < 20; ++i) {
            m.subject = QString("Boleto %1").arg(i);
            ids << queueMail(db, m);
        }
        // A short wait for each message stretches the runs: one sender alone would need at least
        // 20 * 0.05 = 1 second, so the two have time to overlap.
        SmtpServer server({"--delay-data", "0.05"});
        QProcess one, two;
        // Both start before either is waited for. The old table layout means that they may also
        // meet in the upgrade.
        start(one, db, {}, environment(server.port()));
        start(two, db, {}, environment(server.port()));
        const Run r1 = finish(one), r2 = finish(two);
        QVERIFY2(r1.code == 0 && r2.code == 0, qPrintable(r1.err + "\n" + r2.err));
        // Anchored at both ends, so each run has to report zero retries, failures and
        // interruptions; only the number sent may vary.
        static const QRegularExpression sent("^sent (\\d+), retry later 0, failed 0, interrupted 0$");
        const auto m1 = sent.match(r1.out), m2 = sent.match(r2.out);
        QVERIFY2(m1.hasMatch() && m2.hasMatch(), qPrintable(r1.out + "\n" + r2.out));
        // How the rows are shared out depends on timing, so only the sum is fixed.
        QCOMPARE(m1.captured(1).toInt() + m2.captured(1).toInt(), 20);
        const QList<QJsonObject> got = server.messages();
        QCOMPARE(got.size(), 20);
        // The total alone would not notice one row sent twice and another lost; the count for each
        // id does.
        for (qint64 id : ids)
            QCOMPARE(countFor(got, id), 1);
        QCOMPARE(value(db, "SELECT COUNT(1) FROM KORVA.NOTIFICACAO WHERE ENVIADO = 1").toInt(), 20);
    }

    // A slip e-mail whose title goes before it is sent never reaches the customer: written off by reopening
    // and cancelling the invoice (the package withdraws it in the same transaction), or settled by other means
    // (the sender withdraws it itself). Both rows end withdrawn (4).
    void slipOfATitleNoLongerOpenIsWithdrawn()
    {
        const QString db = freshCopy();
        // Picks closed invoices with an open title that has no bank number and no instruction in a
        // remittance yet, and whose customer has an address of type 'FI'. The sort order makes the
        // choice repeatable.
        const auto faturas = sql(db, "SELECT F.ID_CTE_FATURA, F.SEQUENCIAL_TITULO_CONVERTIDO FROM KORVA_FIS.CTE_FATURA F "
                                     "JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_CONVERTIDO "
                                     "WHERE F.SITUACAO = 'F' AND F.CODIGO_EMPRESA = 1 AND T.NUMERO_TITULO_BANCO IS NULL "
                                     "AND T.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.INSTRUCAO_TITULO I "
                                     "WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND "
                                     "I.SEQUENCIAL_REMESSA IS NOT NULL) AND EXISTS (SELECT 1 FROM KORVA_VEN.ENTIDADE_EMAIL M "
                                     "WHERE M.ID_ENTIDADE = F.ID_ENTIDADE_TOMADOR AND M.TIPO_MAIL = 'FI') ORDER BY 1").rows;
        // Rows 0 and 1 are read right below, so the test must stop here when the demo data has
        // fewer.
        QVERIFY2(faturas.size() >= 2, "two closed invoices of company 1 whose titles have no slip");
        const QString cancelada = faturas[0][0].toString(), tituloCancelado = faturas[0][1].toString();
        const QString tituloPago = faturas[1][1].toString();
        QProcess slips;
        // The slips and their e-mails are made by the tool itself, not by queueMail, so the queue
        // rows carry the title key exactly as the program writes it.
        slips.start(exe, {"issue-slips", "--db", db, "--titles", tituloCancelado + "," + tituloPago, "--send"});
        QVERIFY(slips.waitForFinished(120000));
        QVERIFY2(slips.exitCode() == 0, slips.readAllStandardError().constData());
        const QString fila = "SELECT ENVIADO FROM KORVA.NOTIFICACAO WHERE TABELA = 'KORVA_FIN.TITULO_RECEBER' AND CHAVE = :T";
        // Without exactly one queued row for each title, the checks for state 4 further down would
        // prove nothing. size_t(1) matches the type of size(), which QCOMPARE requires.
        for (const QString &t : {tituloCancelado, tituloPago})
            QCOMPARE(sql(db, fila + " AND ENVIADO = 0", {t}).rows.size(), size_t(1));

        // The order counts: the closed invoice is reopened first and then cancelled. Each step
        // must succeed before the next one starts.
        for (const QStringList &args : {QStringList{"reopen", cancelada}, QStringList{"cancel", cancelada, "--reason", "erro"}}) {
            QProcess p;
            p.start(exe, QStringList{"invoice", "--db", db} + args);
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        }
        // Already withdrawn before any send-mail run, so it was the cancellation that did it.
        QCOMPARE(value(db, fila, {tituloCancelado}).toInt(), 4);
        // Written straight to the table, so the queue row is left at 0 and the sender has to
        // notice the settled title by itself.
        sql(db, "UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE WHERE SEQUENCIAL_TITULO_RECEBER = :T", {tituloPago});

        // The dry run skips the row too: it writes no file for it and does not count it as a
        // failure.
        const Run dry = sendMail(db, {"--dry-run", "--out", dir.filePath("eml-withdrawn")}, environment(1));
        QVERIFY2(dry.out.startsWith("dry run: wrote 0, would fail 0"), qPrintable(dry.out + dry.err));
        SmtpServer server;
        const Run r = sendMail(db, {}, environment(server.port()));
        QVERIFY2(r.code == 0, qPrintable(r.out + "\n" + r.err));
        // Only the settled title is counted; the cancelled one was withdrawn earlier and is no
        // longer in the queue. The "withdrawn" part is absent from the totals of the other tests,
        // where no row is withdrawn.
        QCOMPARE(r.out, QString("sent 0, retry later 0, failed 0, interrupted 0, withdrawn 1"));
        QCOMPARE(server.messages().size(), 0);
        QCOMPARE(value(db, fila, {tituloPago}).toInt(), 4);
    }

    // The environment wins over the settings file, the credentials reach the server, and no password shows
    // in the output or in the database, whether the login works or not.
    void settingsAndSecrets_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "Env-S3cret-9f2" << true;
        QTest::newRow("wrong password") << "Wr0ng-S3cret-4c7" << false;
    }
    void settingsAndSecrets()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const QString db = freshCopy();
        const qint64 id = queueMail(db, {});
        const QString fileSecret = "F1le-S3cret-71a";
        // freshCopy has just raised the counter, so each data row gets a settings file of its own.
        const QString ini = dir.filePath(QString("mail%1.ini").arg(copies));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Host, port, TLS mode, user and password all differ from what the server needs, so a
            // single value taken from this file instead of the environment would stop the
            // delivery.
            f.write(QString("[mail]\nhost=mail.invalid\nport=1\ntls=starttls\nuser=arquivo\npassword=%1\n")
                        .arg(fileSecret)
                        .toUtf8());
        }
        SmtpServer server({"--auth-user", "faturamento"}, "Env-S3cret-9f2");
        // KORVA_SETTINGS replaces the absent file that environment() names by default, so this
        // time the tool does have a file to read.
        const Run r = sendMail(db, {},
                               environment(server.port(), {{"KORVA_SETTINGS", ini},
                                                           {"KORVA_MAIL_USER", "faturamento"},
                                                           {"KORVA_MAIL_PASSWORD", password}}));
        if (accepted) {
            QCOMPARE(r.code, 0);
            QCOMPARE(server.messages().size(), 1);
            QCOMPARE(server.messages().first()["auth_login"].toString(), QString("faturamento"));
            QCOMPARE(state(db, id), 1);
        } else {
            // A refused login (SMTP code 535) is a matter of the settings and not of the row, so
            // the row stays queued in state 0 instead of failing for good.
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QString("127.0.0.1:%1").arg(server.port())) && r.err.contains("535"),
                     qPrintable(r.err));
            QCOMPARE(server.messages().size(), 0);
            QCOMPARE(state(db, id), 0);
        }
        // SQLite in WAL mode may still hold the newest pages in the -wal file, so searching the
        // database file alone could miss a stored secret. A side file that does not exist adds
        // nothing.
        const QByteArray stored = fileBytes(db) + fileBytes(db + "-wal") + fileBytes(db + "-shm");
        // The password from the settings file is searched for as well: it was not used for the
        // login, but the tool may still have read it.
        for (const QString &secret : {password, fileSecret}) {
            QVERIFY(!r.out.contains(secret));
            QVERIFY(!r.err.contains(secret));
            QVERIFY(!stored.contains(secret.toUtf8()));
        }
    }
};

QTEST_GUILESS_MAIN(TstMailSender)
#include "tst_mailsender.moc"
