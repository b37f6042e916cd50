// From the module's queue to a customer's mailbox: a slip e-mail with two attachments queued by
// TF_Notify on a database file, delivered by `faturacte send-mail` to a real SMTP server on the loopback
// address, and read back as the customer would get it.
#include "module/host/U_Datamodule_Library.h"
#include "module/notify/U_Notify.h"

#include "platform/db/database.h"
#include "platform/erp/erp.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/smtpserver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva;

// One test carries a single message from queue to mailbox. The command-line tool creates the
// database file, the notification classes queue into it from this process, and the tool's
// send-mail, in a child process, delivers to a local server whose record of the message is
// compared with what was queued. The processes share nothing but that file and the environment
// given to run, so each stage must finish before the next starts.
class TstNotifyEntrega : public QObject
{
    Q_OBJECT
    const QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Holds the database and the attachments, and is deleted with its content when the test object
    // is destroyed.
    QTemporaryDir dir;

    // Joins the exit code, the trimmed standard output and the trimmed standard error into one
    // string, so a check for the prefix "0: " tests success and a failed check shows the tool's
    // own words. There is no separator between the two outputs.
    QString run(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(tool, args);
        p.waitForFinished(120000);
        return QString::number(p.exitCode()) + ": " + QString::fromUtf8(p.readAllStandardOutput()).trimmed() +
               QString::fromUtf8(p.readAllStandardError()).trimmed();
    }

    // Hands the content back so a caller can write a file and keep the expected bytes in one
    // statement.
    QByteArray writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return content;
    }

private slots:
    void queuedThenDelivered()
    {
        const QString file = dir.filePath("entrega.db");
        QVERIFY(run({"init-db", "--demo", file}).startsWith("0: "));

        QByteArray pdf;
        // The values run from 0 to 250 and start again, so byte 251 is 0 and the last of the 40000
        // is 90. Zero, CR and LF bytes are among them, which would show a transfer that treats the
        // PDF as text.
        for (int i = 0; i < 40000; ++i)
            pdf.append(char(i % 251));
        writeFile("boleto 000123.pdf", pdf);
        const QByteArray planilha = writeFile("extrato.csv", "título;valor\n000123;1.234,56\n");
        // the slip of an open title: one that is no longer open is withdrawn, not sent
        const QString aberto = run({"sql", "--db", file, "SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER "
                                                         "WHERE DATA_BAIXA IS NULL"}).section('\n', 1, 1).trimmed();
        // The value was taken from the second line of the output, since the first holds "0: " and
        // the start of what the tool printed. Empty means the demo data gave no open title, and
        // the rest would prove nothing.
        QVERIFY(!aberto.isEmpty());
        {
            erp::registerRoutines();
            db::Database base;
            base.setDatabaseName("Data_Base");
            base.setParams({"SERVER NAME=" + file, "USER NAME=KORVA"});
            // Set before open, so the handler is in place when the connection is made.
            base.afterConnect = TDataModule_Library::Database1AfterConnect;
            base.open();
            TNotificacoes n;
            n.chave = aberto;
            n.tabela = "KORVA_FIN.TITULO_RECEBER";
            n.remetente = "financeiro@serraazul.example";
            n.destinatario = "contas@cliente.example; pagar@cliente.example";
            n.assunto = "Boleto <EMPRESA_RAZAO_SOCIAL> - vencimento <TITULO_DATA_VENCIMENTO>";
            n.mensagem = "Prezado <cliente_razao_social>,\nsegue: <LISTA_ANEXO>.";
            n.codigoEmpresa = 1;
            n.idProcesso = 1;
            n.Entidade->adicionarTag("<EMPRESA_RAZAO_SOCIAL>", "Transportadora Serra Azul");
            n.Entidade->adicionarTag("<TITULO_DATA_VENCIMENTO>", "10/01/2027");
            n.Entidade->adicionarTag("<CLIENTE_RAZAO_SOCIAL>", "Cooperativa Agrícola São João");
            // Registered with an empty value; the delivered body is expected to carry the
            // attachment names in its place, joined by "; ".
            n.Entidade->adicionarTag("<LISTA_ANEXO>", "");
            for (const char *nome : {"boleto 000123.pdf", "extrato.csv"})
                n.ListaAnexos.append({nome, dir.filePath(nome), TF_Notify::getTamanhoArquivoFormatado(dir.filePath(nome)), 0});
            test::MessageRecorder messages;
            TF_Notify f;
            QVERIFY(f.notificar({&n}));
            // A notification that fails to be written reports through a message, so a count of
            // zero shows that both attachments went in as well as the row.
            QCOMPARE(messages.count(), 0);
        }

        SmtpServer server;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test never creates this file, so the mail settings come from the variables below and
        // not from the machine it runs on.
        env.insert("KORVA_SETTINGS", dir.filePath("absent.ini"));
        env.insert("KORVA_MAIL_HOST", "127.0.0.1");
        env.insert("KORVA_MAIL_PORT", QString::number(server.port()));
        env.insert("KORVA_MAIL_TLS", "none");
        const QString saida = run({"send-mail", "--db", file}, env);
        QVERIFY2(saida.startsWith("0: "), qPrintable(saida));
        QCOMPARE(server.readLine(), QByteArray("ACCEPTED 1"));
        server.stop();

        const QList<QJsonObject> recebidas = server.messages();
        QCOMPARE(recebidas.size(), 1);
        const QJsonObject m = recebidas.front();
        QCOMPARE(m["mail_from"].toString(), QStringLiteral("financeiro@serraazul.example"));
        // The single recipient string, separated by "; ", must become two envelope recipients
        // without the blank.
        QCOMPARE(m["rcpt_tos"].toArray(), (QJsonArray{"contas@cliente.example", "pagar@cliente.example"}));
        QCOMPARE(m["subject"].toString(), QStringLiteral("Boleto Transportadora Serra Azul - vencimento 10/01/2027"));
        // Mail travels with CRLF line ends, so they are turned back to LF, and outer white space
        // is dropped, before comparing.
        QCOMPARE(m["body"].toString().replace("\r\n", "\n").trimmed(),
                 QStringLiteral("Prezado Cooperativa Agrícola São João,\nsegue: boleto 000123.pdf; extrato.csv."));
        const QJsonArray anexos = m["attachments"].toArray();
        QCOMPARE(anexos.size(), 2);
        QCOMPARE(anexos[0]["filename"].toString(), QStringLiteral("boleto 000123.pdf"));
        QCOMPARE(anexos[0]["content_type"].toString(), QStringLiteral("application/pdf"));
        // The server's JSON carries attachment data as base64, so it is decoded before the byte
        // comparison.
        QCOMPARE(QByteArray::fromBase64(anexos[0]["data"].toString().toLatin1()), pdf);
        QCOMPARE(anexos[1]["filename"].toString(), QStringLiteral("extrato.csv"));
        QCOMPARE(QByteArray::fromBase64(anexos[1]["data"].toString().toLatin1()), planilha);

        // Marked sent with the server's answer: a second run sends nothing.
        QVERIFY(run({"sql", "--db", file, "SELECT ENVIADO FROM KORVA.NOTIFICACAO"}).contains("\n1"));
        // The server has been stopped by now, so this run has nobody to deliver to and must still
        // end with 0, because the only row is already marked.
        QVERIFY(run({"send-mail", "--db", file}, env).startsWith("0: "));
    }
};

QTEST_MAIN(TstNotifyEntrega)
#include "tst_NotifyEntrega.moc"
