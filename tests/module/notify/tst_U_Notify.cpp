// Queuing e-mails: the rows and attachments notificar writes, its failures, its place in the caller's
// transaction, and the composer window driven as a clerk would.
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/notify/U_Notify.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace korva;

namespace {

// Repeatable binary content: byte i is i * 31 + seed, cut to 8 bits. With seed 1 it goes 1, 32, 63
// and so on; i = 9 gives 280, stored as 24. As 31 is odd, each run of 256 bytes holds every value
// once, including zero and line ends.
QByteArray bytes(int n, int seed)
{
    // Left uninitialized because the loop below sets every byte.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed) & 0xff);
    return b;
}

// Returns the full path, or an empty string when the file cannot be opened. The file is closed
// when f goes out of scope, so its content is flushed before the caller uses the path. Writing the
// same name again replaces the content.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(content);
    return f.fileName();
}

// Fills the members by position: display name, path, formatted size and the entity the attachment
// belongs to. The entity decides which notifications get the file, as queuesRowAndItsAttachments
// shows.
TAnexo anexo(const QString &path, const QVariant &entidade)
{
    return {QFileInfo(path).fileName(), path, TF_Notify::getTamanhoArquivoFormatado(path), entidade};
}

} // namespace

// The tests share one module database, built once and dropped at the end, and one temporary
// directory. Queue rows are cleared before each test, while other changes to the database stay, so
// a test that alters them must undo it or allow for it. The first tests call notificar directly
// with hand-built notifications; the later ones open the composer through gerenciarNotificacoes
// and drive its widgets, with recorded messages and driven modal windows taking the clerk's part.
class TstNotify : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    // Shared by all tests and not emptied between them, so a test that needs a file to be missing
    // must use a name no other test writes.
    QTemporaryDir dir;

    // Usable only between initTestCase and cleanupTestCase, while the fixture exists.
    db::Connection &c() { return *fixture->connection; }
    QVariant scalar(const QString &sql)
    {
        const db::ResultSet r = c().exec(sql);
        return r.rows.empty() ? QVariant() : r.rows.front().value(0);
    }
    int queued() { return scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO").toInt(); }
    // An entity with `fi` finance addresses and at least one address of another type.
    double entidadeCom(int fi)
    {
        // The two sums count the finance and the other addresses of each entity. Ordering by the
        // ID makes the pick repeatable: the lowest match is returned, or 0 when there is none,
        // which callers can test for.
        return scalar(QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE_EMAIL GROUP BY ID_ENTIDADE "
                                     "HAVING SUM(CASE WHEN TIPO_MAIL = 'FI' THEN 1 ELSE 0 END) = %1 "
                                     "AND SUM(CASE WHEN TIPO_MAIL <> 'FI' THEN 1 ELSE 0 END) > 0 ORDER BY 1")
                          .arg(fi))
            .toDouble();
    }

    // The slip e-mail as the bank-slip run builds it.
    void slipNotification(TNotificacoes &n, const QString &chave)
    {
        n.chave = chave;
        n.tabela = "KORVA_FIN.TITULO_RECEBER";
        n.remetente = "financeiro@serraazul.example";
        n.destinatario = "fin@cliente.com.br;contas@cliente.com.br";
        n.assunto = "Boleto <EMPRESA_RAZAO_SOCIAL>";
        // The tag is in lower case here and registered in upper case below, so the expected text
        // also proves that letter case does not matter.
        n.mensagem = "CNPJ <cliente_cnpj>\nAnexos: <LISTA_ANEXO>";
        n.nome = "Cliente";
        n.codigoEmpresa = 1;
        n.idProcesso = 1;
        // Attachments are matched against this number; one made for another entity, such as 99,
        // must stay out of this e-mail.
        n.Entidade->idEntidade = 12;
        n.Entidade->adicionarTag("<EMPRESA_RAZAO_SOCIAL>", "Serra Azul");
        n.Entidade->adicionarTag("<CLIENTE_CNPJ>", "12.345.678/0001-90");
        n.Entidade->adicionarTag("<LISTA_ANEXO>", "");
    }

private slots:
    // Qt Test calls this once before the first test, cleanupTestCase once after the last, and init
    // before each test and each data row.
    void initTestCase() { fixture = std::make_unique<test::ModuleDatabase>(); }
    void cleanupTestCase() { fixture.reset(); }
    void init()
    {
        // Attachment rows point to their notification by ID_NOTIFICACAO, so they are deleted
        // first.
        c().exec("DELETE FROM KORVA.NOTIFICACAO_ANEXO");
        c().exec("DELETE FROM KORVA.NOTIFICACAO");
    }

    void queuesRowAndItsAttachments()
    {
        // Longer than 65536 bytes, so a length kept in 16 bits would cut it.
        const QByteArray pdf = bytes(70000, 1);
        const QString a = writeFile(dir, "boleto 4711.pdf", pdf);
        const QString b = writeFile(dir, "leia.txt", "texto\n");
        const QString outro = writeFile(dir, "outro.pdf", "x");
        TNotificacoes n;
        slipNotification(n, "4711");
        // Three cases for a recipient with entity 12: entity 0 and a null entity both go along,
        // while 99 belongs to somebody else and is left out. Two of the three files must therefore
        // be stored.
        n.ListaAnexos = {anexo(a, 0), anexo(b, QVariant()), anexo(outro, 99)};
        test::MessageRecorder messages;
        TF_Notify f;
        // The result is kept and checked after the messages, so a failure prints the text of the
        // error and not just a false value.
        const bool ok = f.notificar({&n});
        QCOMPARE(messages.texts().join(" | "), QString());
        QVERIFY(ok);

        const db::ResultSet r = c().exec(
            "SELECT ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, TO_CHAR(DATA_CRIACAO, 'DD/MM/YYYY HH24:MI'), "
            "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, "
            "CODIGO_EMPRESA FROM KORVA.NOTIFICACAO");
        QCOMPARE(int(r.rows.size()), 1);
        const QVariantList &row = r.rows.front();
        // DATA_CRIACAO is expected to follow the fixture's base date at 10:00, not the clock of
        // the machine, which keeps the comparison stable.
        const QString hoje = test::erpFixtureBaseDate().toString("dd/MM/yyyy");
        // The generated ID in column 0 is skipped, since its value is not predictable; it is used
        // below to find the attachments. The remaining twelve columns are compared in one go, in
        // the order of the SELECT.
        QCOMPARE(row.mid(1), (QVariantList{1, hoje + " 10:00", "KORVA", "E", "financeiro@serraazul.example",
                                           "fin@cliente.com.br;contas@cliente.com.br", "Boleto Serra Azul",
                                           "CNPJ 12.345.678/0001-90\nAnexos: boleto 4711.pdf; leia.txt", 0,
                                           "KORVA_FIN.TITULO_RECEBER", "4711", 1}));
        // Only the attachments of this recipient, in order, byte for byte.
        const db::ResultSet anexos = c().exec(
            "SELECT NOME_ARQUIVO, ANEXO FROM KORVA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = ?1 "
            "ORDER BY ID_NOTIFICACAO_ANEXO",
            {row[0]});
        // The ID order checked here has to match the order of ListaAnexos, which is also the order
        // of the names in the message text.
        QCOMPARE(int(anexos.rows.size()), 2);
        QCOMPARE(anexos.rows[0][0].toString(), QStringLiteral("boleto 4711.pdf"));
        QCOMPARE(anexos.rows[0][1].toByteArray(), pdf);
        QCOMPARE(anexos.rows[1][0].toString(), QStringLiteral("leia.txt"));
        QCOMPARE(anexos.rows[1][1].toByteArray(), QByteArray("texto\n"));
    }

    // A file that cannot be read ends that notification's attachments; what was written stays queued and
    // the next notification is still tried.
    void missingAttachmentKeepsTheNotification()
    {
        const QString a = writeFile(dir, "primeiro.pdf", "1");
        TNotificacoes n1;
        slipNotification(n1, "1");
        // The unreadable file stands between two good ones: the first shows that what was written
        // before the error is kept, the third that nothing after it is tried.
        n1.ListaAnexos = {anexo(a, 0), anexo(dir.filePath("sumiu.pdf"), 0), anexo(a, 0)};
        TNotificacoes n2;
        slipNotification(n2, "2");
        test::MessageRecorder messages;
        TF_Notify f;
        // True although an attachment failed, because the result depends on the row inserts and
        // both rows went in.
        QVERIFY(f.notificar({&n1, &n2}));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, ui::MsgKind::Error);
        QVERIFY2(messages.last().text.startsWith("Erro ao gerar Notificação. Erro: "), qPrintable(messages.last().text));
        QVERIFY(messages.last().text.contains("sumiu.pdf"));
        QCOMPARE(queued(), 2);
        // Only the first file of the first notification: the second notification has no
        // attachments of its own.
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO_ANEXO").toInt(), 1);
    }

    // A notification whose row cannot be written is skipped; the result follows the last insert.
    void failedRowThenGoodRow_data()
    {
        QTest::addColumn<bool>("badFirst");
        QTest::newRow("bad, then good: true") << true;
        QTest::newRow("good, then bad: false") << false;
    }
    void failedRowThenGoodRow()
    {
        QFETCH(bool, badFirst);
        TNotificacoes bad;
        slipNotification(bad, "bad");
        bad.idProcesso = 999;  // no such process
        TNotificacoes good;
        slipNotification(good, "good");
        test::MessageRecorder messages;
        TF_Notify f;
        // The expected result equals badFirst: with the bad row first the last insert succeeds and
        // gives true, with the bad row last it gives false. So a false result does not mean that
        // nothing was queued, as the count below shows.
        QCOMPARE(f.notificar(badFirst ? QList<TNotificacoes *>{&bad, &good} : QList<TNotificacoes *>{&good, &bad}),
                 badFirst);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.startsWith("Erro ao gerar Notificação. Erro: "));
        QCOMPARE(queued(), 1);
        QCOMPARE(scalar("SELECT CHAVE FROM KORVA.NOTIFICACAO").toString(), QStringLiteral("good"));
    }

    // Queued with the caller's work: a rolled-back run leaves no e-mail for a slip that does not exist.
    void joinsTheCallersTransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("caller commits") << true;
        QTest::newRow("caller rolls back") << false;
    }
    void joinsTheCallersTransaction()
    {
        QFETCH(bool, commit);
        const QString a = writeFile(dir, "run.pdf", bytes(500, 7));
        TNotificacoes n;
        slipNotification(n, "run");
        n.ListaAnexos = {anexo(a, 0)};
        db::Database &base = *fixture->database;
        base.startTransaction();
        // Plays the caller's own work in the same transaction. After the commit or rollback, this
        // change and the queue rows must have met the same fate.
        c().exec("UPDATE KORVA_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = 'x' WHERE SEQUENCIAL_TITULO_RECEBER = "
                 "(SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER)");
        test::MessageRecorder messages;
        TF_Notify f;
        QVERIFY(f.notificar({&n}));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(base.inTransaction());  // the notification did not commit the caller's work
        commit ? base.commit() : base.rollback();
        // Row, attachment and the caller's update are checked together: 1, 1, 1 after a commit and
        // 0, 0, 0 after a rollback.
        QCOMPARE(queued(), commit ? 1 : 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA.NOTIFICACAO_ANEXO").toInt(), commit ? 1 : 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER WHERE LINHA_DIGITAVEL_BOLETO = 'x'").toInt(),
                 commit ? 1 : 0);
        // init clears only the queue tables, so the mark must be removed here. Left in place by
        // the committing case, it would make the rollback case count 1 where it expects 0.
        c().exec("UPDATE KORVA_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = NULL WHERE LINHA_DIGITAVEL_BOLETO = 'x'");
    }

    void composerPreparation()
    {
        const double duas = entidadeCom(2);
        const double uma = entidadeCom(1);
        // entidadeCom gives 0 when the demo data has no match, which would make the checks below
        // meaningless.
        QVERIFY(duas > 0 && uma > 0);
        // The composer is given pointers to these, so they are declared before it and outlive it.
        TEntidade e1, e2;
        e1.idEntidade = duas;
        e2.idEntidade = uma;
        TF_Notify f;
        // Each pair is the key of a recipient and its entity; the key ends up in the CHAVE column
        // of the queued row. The last argument chooses whether the attachment panel is shown.
        f.gerenciarNotificacoes(1, "KORVA_VEN.ENTIDADE", {{QString::number(duas), &e1}, {QString::number(uma), &e2}},
                                1, true);
        // The process's sender first, then the user's own addresses.
        QVERIFY(f.cbRemetente->count() >= 2);
        QCOMPARE(f.cbRemetente->itemText(0), QStringLiteral("financeiro@serraazul.example"));
        QCOMPARE(f.cbRemetente->currentIndex(), 0);
        db::Query &q = *f.qryDestinatarios;
        QCOMPARE(q.recordCount(), 2);
        // The expected address list is built straight from the address book, finance addresses
        // only and in ID order, and compared with what the composer joined with ";".
        QStringList enderecos;
        for (const QVariantList &r : c().exec(QStringLiteral("SELECT EMAIL FROM KORVA_VEN.ENTIDADE_EMAIL WHERE "
                                                             "ID_ENTIDADE = %1 AND TIPO_MAIL = 'FI' ORDER BY "
                                                             "ID_ENTIDADE_EMAIL")
                                                  .arg(duas))
                                         .rows)
            enderecos << r[0].toString();
        const QString fi = enderecos.join(';');
        q.first();
        // Recipients start ticked, so a clerk who changes nothing sends to all of them.
        QCOMPARE(q.fieldByName("SELECIONADO").asFloat(), 1.0);
        QCOMPARE(q.fieldByName("EMAIL").asString(), fi);
        // Makes sure the case really covers several addresses; with one address the joining would
        // not be tested.
        QVERIFY(fi.contains(';'));
        QVERIFY(!q.fieldByName("RAZAO_SOCIAL").asString().isEmpty());
        // Processes other than 1 and 2 start with no address; the attachment panel can be hidden.
        TF_Notify g;
        g.gerenciarNotificacoes(3, "T", {{QString::number(duas), &e1}}, 1, false);
        QCOMPARE(g.qryDestinatarios->fieldByName("EMAIL").asString(), QString());
        QVERIFY(g.pnlAnexo->isHidden());
        QCOMPARE(g.mmMensagem->height(), 378);
    }

    void composerSends()
    {
        // An entity with exactly one finance address, so antes is the whole list and the final
        // count of 2 means one address was added.
        const double id = entidadeCom(1);
        const QString antes = scalar(QStringLiteral("SELECT EMAIL FROM KORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = "
                                                    "%1 AND TIPO_MAIL = 'FI'")
                                         .arg(id))
                                  .toString();
        TEntidade e;
        e.idEntidade = id;
        e.adicionarTag("<CLIENTE_CNPJ>", "99.999.999/0001-91");
        e.adicionarTag("<LISTA_ANEXO>", "");
        TF_Notify f;
        f.gerenciarNotificacoes(1, "KORVA_VEN.ENTIDADE", {{QString::number(id), &e}}, 1, true);
        const QString extra = writeFile(dir, "Tabela.PDF", bytes(3000, 3));
        QVERIFY(f.adicionarAnexo(anexo(extra, 0), 0));
        test::MessageRecorder messages;
        // The same name in other letters is refused.
        QVERIFY(!f.adicionarAnexo(anexo(writeFile(dir, "tabela.pdf", "y"), 0), 0));
        QCOMPARE(messages.texts(),
                 QStringList{"ATENÇÃO: O Arquivo \" tabela.pdf\" já foi anexado. Por favor verifique."});
        messages.clear();
        // The tag is again in lower case, while the entity registered it in upper case.
        f.edtAssunto->setText("Aviso <cliente_cnpj>");
        f.mmMensagem->setPlainText("Segue <LISTA_ANEXO>.");
        f.show();
        // The refused file must not have reached the list; only Tabela.PDF is there.
        QCOMPARE(f.lstAnexos->topLevelItemCount(), 1);

        // No: nothing happens. Yes with a bad address: the window stays with what was written.
        messages.answer(ui::MsgAnswer::No);
        // The answer has to be set before the click, because the question is asked while the click
        // is being handled.
        f.B_Enviar->click();
        QCOMPARE(queued(), 0);
        QVERIFY(f.isVisible());
        db::Query &q = *f.qryDestinatarios;
        // The row is left in edit state without a post, here and in the later edit, so the click
        // must also see a value the clerk has just typed.
        q.edit();
        // The semicolon at the end is what makes the list invalid: the same address without it,
        // and even with a line break before it, is accepted further down.
        q.fieldByName("EMAIL").setValue(antes + ";Novo.Contato@Cliente.com.br;");
        messages.answer(ui::MsgAnswer::Yes);
        f.B_Enviar->click();
        // The first 31 characters are the fixed part of the text; what follows is not compared.
        QCOMPARE(messages.last().text.left(31), QStringLiteral("Email Inválido para a Entidade:"));
        QVERIFY(f.isVisible());
        QCOMPARE(f.mmMensagem->toPlainText(), QStringLiteral("Segue <LISTA_ANEXO>."));
        QCOMPARE(queued(), 0);

        // No ticked row.
        f.marcaDestinatarios(0);
        // A Yes is still needed here: the missing recipients are reported only after the clerk has
        // confirmed.
        messages.answer(ui::MsgAnswer::Yes);
        f.B_Enviar->click();
        QCOMPARE(messages.last().text,
                 QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."));
        QCOMPARE(queued(), 0);

        // marcaDestinatarios(0) cleared the only row, so inverting ticks it again.
        f.inverteDestinatarios();
        q.edit();
        // A line break after the separator is allowed, and the capitals must not reach the address
        // book, as the lookup in lower case below checks.
        q.fieldByName("EMAIL").setValue(antes + ";\nNovo.Contato@Cliente.com.br");
        messages.answer(ui::MsgAnswer::Yes);
        f.B_Enviar->click();
        QCOMPARE(messages.last().text, QStringLiteral("Notificações Geradas com Sucesso!"));
        // The window closes only on success; after each refusal above it stayed open.
        QVERIFY(!f.isVisible());
        QCOMPARE(queued(), 1);
        const db::ResultSet r = c().exec("SELECT CHAVE, ASSUNTO, MENSAGEM, REMETENTE, TABELA FROM KORVA.NOTIFICACAO");
        // Both texts are stored with their tags replaced. The sender is the first entry of the
        // sender list, which the test never changed.
        QCOMPARE(r.rows.front(), (QVariantList{QString::number(id), "Aviso 99.999.999/0001-91", "Segue Tabela.PDF.",
                                               "financeiro@serraazul.example", "KORVA_VEN.ENTIDADE"}));
        QCOMPARE(scalar("SELECT NOME_ARQUIVO FROM KORVA.NOTIFICACAO_ANEXO").toString(), QStringLiteral("Tabela.PDF"));
        // The new address joined the address book once, in lower case; the known one was not repeated.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = %1 AND "
                                       "TIPO_MAIL = 'FI' AND EMAIL = 'novo.contato@cliente.com.br'")
                            .arg(id))
                     .toInt(),
                 1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = %1 AND "
                                       "TIPO_MAIL = 'FI'")
                            .arg(id))
                     .toInt(),
                 2);
    }

    void templateAndAddressLookups()
    {
        const double id = entidadeCom(1);
        TEntidade e;
        e.idEntidade = id;
        TF_Notify f;
        f.gerenciarNotificacoes(1, "T", {{QString::number(id), &e}}, 1, true);
        // Text already in the message, to show that choosing a template adds to it on a new line
        // and does not replace it.
        f.mmMensagem->setPlainText("Linha já escrita");
        test::ModalDriver driver;
        QStringList oferecidos;
        // The expectation must be registered before the button handler is called: the handler
        // opens the search window modally, and this callback is what reads it and closes it.
        driver.expect("F_PesquisaGlobal2", [&](QWidget *w) {
            auto *p = static_cast<TF_PesquisaGlobal2 *>(w);
            // Reading every row leaves the query at its end, so locate then has to put it on the
            // row that accepting the window will choose.
            for (p->Query->first(); !p->Query->eof(); p->Query->next())
                oferecidos << p->Query->field(0).asString();
            QVERIFY(p->Query->locate("Código", 2));
            test::acceptWindow(w);
        });
        f.btnAssuntoClick(nullptr);
        QCOMPARE(oferecidos, (QStringList{"1", "2"}));  // the process's templates only
        // The template's tags arrive unresolved; they are replaced only when the notification is
        // queued, as composerSends shows.
        QCOMPARE(f.edtAssunto->text(), QStringLiteral("Lembrete: título vence em <TITULO_DATA_VENCIMENTO>"));
        QVERIFY(f.mmMensagem->toPlainText().startsWith("Linha já escrita\nOlá <CLIENTE_RAZAO_SOCIAL>"));

        // Addresses of other types, named in words; the chosen one joins the row's list.
        QStringList tipos;
        driver.expect("F_PesquisaGlobal2", [&](QWidget *w) {
            auto *p = static_cast<TF_PesquisaGlobal2 *>(w);
            for (p->Query->first(); !p->Query->eof(); p->Query->next())
                tipos << p->Query->field(1).asString();
            QVERIFY(p->Query->locate("Tipo de Email", "Comercial"));
            test::acceptWindow(w);
        });
        // Read before the handler runs, so the check below proves that the chosen address is
        // appended after ";" and the earlier ones are kept.
        const QString antes = f.qryDestinatarios->fieldByName("EMAIL").asString();
        f.btnAdicionaEmailClick(nullptr);
        // Finance addresses are not offered, as the composer already puts them in the row by
        // itself for this process.
        QVERIFY(!tipos.contains("Financeiro"));
        QVERIFY(tipos.contains("Faturamento"));
        QVERIFY(f.qryDestinatarios->fieldByName("EMAIL").asString().startsWith(antes + ";comercial@"));
        // Catches windows that opened without being expected, which the checks above would not
        // notice.
        QCOMPARE(driver.unexpected(), QStringList());
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("pt") << int(ui::Portuguese) << "Notificação";
        QTest::newRow("en") << int(ui::English) << "Notification";
        QTest::newRow("es") << int(ui::Spanish) << "Notificación";
    }
    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        ui::LanguageDispatcher::instance().addCatalogue("notify");
        ui::LanguageDispatcher::instance().addCatalogue("framework");
        // A failed QVERIFY or QCOMPARE returns from the function at once, so the language is
        // restored by a destructor. Otherwise the next tests, which compare Portuguese texts,
        // would fail as well. Being declared before the window, it acts after the window is gone.
        struct Back
        {
            ~Back() { ui::LanguageDispatcher::instance().setActiveLanguage(ui::Portuguese); }
        } back;
        TEntidade e1, e2;
        e1.idEntidade = entidadeCom(2);
        e2.idEntidade = entidadeCom(1);
        TF_Notify f;
        f.gerenciarNotificacoes(1, "T",
                                {{e1.idEntidade.toString(), &e1}, {e2.idEntidade.toString(), &e2}}, 1, true);
        f.adicionarAnexo(anexo(writeFile(dir, "boleto-000123.pdf", bytes(48000, 5)), 0), 0);
        f.edtAssunto->setText("Boleto Serra Azul - vencimento 10/01/2025");
        f.mmMensagem->setPlainText("Prezado cliente,\n\nSegue o boleto em anexo.");
        // Switched after the window has been built and filled, so the caption check covers the
        // translation of an existing window.
        ui::LanguageDispatcher::instance().setActiveLanguage(language);
        f.show();
        QCOMPARE(f.windowTitle(), caption);
        // Recipients start ticked; clearing one makes the picture show both states.
        f.grdDestinatarios->dataModel()->setChecked(1, 0, false);
        QVERIFY(!test::saveScreenshot(&f, "TF_Notify").isEmpty());
    }
};

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstNotify)
#include "tst_U_Notify.moc"
