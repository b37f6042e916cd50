// TF_Notify's storing: the queue rows of KORVA.NOTIFICACAO and KORVA.NOTIFICACAO_ANEXO, and the
// recipients' address book.
#include "module/notify/U_Notify.h"

#include "module/dbroutines/U_Consultas.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/errors.h"
#include "platform/ui/messages.h"

#include <QFile>

namespace {

using korva::ui::MsgKind;

// ID_NOTIFICACAO is bound rather than drawn from the sequence here, because the attachment rows
// need the same number. TIPO 'E' and ENVIADO 0 are fixed for every row this module queues, and
// DATA_CRIACAO is the database's time, not the workstation's.
const QStringList kInsereNotificacao{
    QStringLiteral("INSERT INTO KORVA.NOTIFICACAO"),
    QStringLiteral("  (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, REMETENTE,"),
    QStringLiteral("   DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)"),
    QStringLiteral("VALUES"),
    QStringLiteral("  (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, SYSDATE, :USUARIO_CRIACAO, 'E', :REMETENTE,"),
    QStringLiteral("   :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA)"),
};

// The attachment's own key comes straight from its sequence, as nothing else refers to it.
// :ID_NOTIFICACAO must be the id already used for the parent row.
const QStringList kInsereAnexo{
    QStringLiteral("INSERT INTO KORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)"),
    QStringLiteral("VALUES (KORVA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)"),
};

void executa(const QStringList &sql)
{
    ConsultaTemporaria(sql)->execSql();
}

// One notification and its attachments as one unit: the mail sender never sees a row whose attachments
// are still being written. Inside the caller's transaction it is a savepoint of it (the rows commit
// with the caller's work); outside, the savepoint opens the transaction and its release commits.
class UnidadeNotificacao
{
public:
    UnidadeNotificacao() { executa({QStringLiteral("SAVEPOINT korva_notificacao")}); }
    // Leaving without fecha() undoes the unit, which is how each early return of gravaNotificacao
    // discards its work. Nothing may escape from here: the destructor can run while another
    // exception is unwinding, and a second one would end the program.
    ~UnidadeNotificacao()
    {
        if (!m_fechada) {
            try {
                executa({QStringLiteral("ROLLBACK TO SAVEPOINT korva_notificacao")});
                // Rolling back to a savepoint undoes the work but leaves the savepoint itself
                // open, so it still has to be released.
                fecha();
            } catch (...) {
                // already failing: the first error is the one reported
            }
        }
    }
    void fecha()
    {
        // Marked before the statement runs, so the destructor does not start a rollback after a
        // release has been attempted.
        m_fechada = true;
        executa({QStringLiteral("RELEASE SAVEPOINT korva_notificacao")});
    }

private:
    bool m_fechada = false;
};

// Keeps a null value null, so the column receives NULL, and turns anything else into its text, so
// a numeric key such as 15 is bound as "15".
QVariant texto(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

} // namespace

// A failure does not stop the list: the next notification is still tried, and each result replaces
// the one before. With two notifications where the first fails and the second is stored, the
// answer is true. An empty list gives false.
bool TF_Notify::notificar(const QList<TNotificacoes *> &pListaNotificacoes)
{
    bool resultado = false;
    bool completa = true;
    for (TNotificacoes *n : pListaNotificacoes)
        resultado = gravaNotificacao(*n, completa);
    return resultado;
}

// Works in a fixed order: open the unit, draw the id, choose the attachments, fill the
// placeholders, insert the notification, then its attachments. Errors of the database are shown
// here and reported through the result and `completa`, which is only ever set to false, so the
// caller must start it as true.
bool TF_Notify::gravaNotificacao(TNotificacoes &n, bool &completa)
{
    UnidadeNotificacao unidade;
    double id = 0;
    try {
        // The id is drawn before any insert because the notification and all its attachment rows
        // share it.
        id = ProximaSequencia(QStringLiteral("KORVA.SQ_NOTIFICACAO"));
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, tr("Erro ao gerar Notificação. Erro: ") + e.message());
        completa = false;
        return false;
    }

    QList<TAnexo> anexos;
    QStringList nomes;
    for (const TAnexo &a : n.ListaAnexos) {
        // An attachment without an owner, or with owner 0, passes for every recipient; one with an
        // owner passes only for that entity. The names are collected in the same pass, so the list
        // in the message matches the files chosen for this recipient.
        if (a.pertenceA(n.Entidade->idEntidade)) {
            anexos.append(a);
            nomes.append(a.nomeArquivo.toString());
        }
    }
    // Must come before the substitutions below, which read this value. Two files give "a.pdf;
    // b.pdf", and none gives an empty text. The tag is filled only if the entity already has it;
    // when Entidade points at a caller's record, that record is changed.
    if (TTag *lista = n.Entidade->tag(QStringLiteral("<LISTA_ANEXO>")))
        lista->valor = nomes.join(QStringLiteral("; "));
    // The filled texts are written back into the notification, so after this call the object no
    // longer holds the placeholders that were replaced.
    n.mensagem = SubstituiVariavelMensagem(n.Entidade->ListaTags, n.mensagem.toString());
    n.assunto = SubstituiVariavelMensagem(n.Entidade->ListaTags, n.assunto.toString());

    try {
        auto q = ConsultaTemporaria(kInsereNotificacao);
        q->paramByName(QStringLiteral("ID_NOTIFICACAO")).setValue(id);
        q->paramByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).setValue(n.idProcesso);
        q->paramByName(QStringLiteral("USUARIO_CRIACAO")).setValue(UsuarioBanco().trimmed());
        q->paramByName(QStringLiteral("REMETENTE")).setValue(texto(n.remetente));
        q->paramByName(QStringLiteral("DESTINATARIO")).setValue(texto(n.destinatario));
        q->paramByName(QStringLiteral("ASSUNTO")).setValue(n.assunto);
        q->paramByName(QStringLiteral("MENSAGEM")).setValue(n.mensagem);
        q->paramByName(QStringLiteral("TABELA")).setValue(texto(n.tabela));
        q->paramByName(QStringLiteral("CHAVE")).setValue(texto(n.chave));
        q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(n.codigoEmpresa);
        q->execSql();
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, tr("Erro ao gerar Notificação. Erro: ") + e.message());
        completa = false;
        // Returning here leaves the unit open, so its destructor rolls back; no attachment is
        // tried without its parent row.
        return false;
    }

    // The notification row is in at this point. From here on only an attachment insert changes the
    // result.
    bool resultado = true;
    for (const TAnexo &a : anexos) {
        QFile arquivo(a.caminhoArquivo.toString());
        // Reading the open database through a file of our own would drop SQLite's locks on it.
        const bool banco = korva::db::Session::isOpenDatabaseFile(arquivo.fileName());
        // The test for the open database comes first, and the short circuit then keeps the file
        // from being opened at all. An unreadable file ends the loop, so later attachments are not
        // tried, and the result stays that of the last insert.
        if (banco || !arquivo.open(QIODevice::ReadOnly)) {
            // The notification and its earlier attachments stay queued.
            korva::ui::showMessage(MsgKind::Error, tr("Erro ao gerar Notificação. Erro: ") +
                                                       (banco ? tr("é o banco de dados em uso") : arquivo.errorString()) +
                                                       QStringLiteral(": ") + arquivo.fileName());
            completa = false;
            break;
        }
        try {
            auto q = ConsultaTemporaria(kInsereAnexo);
            q->paramByName(QStringLiteral("ID_NOTIFICACAO")).setValue(id);
            // The whole file is read into memory and bound as one blob.
            q->paramByName(QStringLiteral("ANEXO")).setAsBlob(arquivo.readAll());
            q->paramByName(QStringLiteral("NOME_ARQUIVO")).setValue(texto(a.nomeArquivo));
            q->execSql();
            resultado = true;
        } catch (const korva::Error &e) {
            korva::ui::showMessage(MsgKind::Error, tr("Erro ao gerar Anexo Notificação. Erro: ") + e.message());
            // Unlike an unreadable file, a failed insert lets the loop go on. If the second of
            // three attachments fails here and the third succeeds, the result is true again while
            // `completa` stays false.
            resultado = false;
            completa = false;
        }
    }
    // Reached also when attachments failed: the notification is kept with those that were stored.
    unidade.fecha();
    return resultado;
}

// Every address of the lists that the entity lacks with the process's type goes into its address book,
// in lower case. A failed insert is skipped.
void TF_Notify::atualizaCadastroEmails(const QList<TNotificacoes *> &lista)
{
    // The type comes from the window's process, not from each notification, so one type serves the
    // whole list.
    const QString tipo = TipoEmailProcesso(idProcesso);
    for (const TNotificacoes *n : lista) {
        QString enderecos = n->destinatario.toString().trimmed() + QLatin1Char(';');
        // Line breaks are dropped, not treated as separators: only ";" divides addresses. The ";"
        // appended above just adds an empty last piece, which the loop skips.
        enderecos.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        for (const QString &parte : enderecos.split(QLatin1Char(';'))) {
            const QString email = parte.trimmed();
            if (email.isEmpty())
                continue;
            // The try sits inside the innermost loop, so a failure costs only that one address.
            try {
                // Upper case on both sides makes the match ignore letter case. The same address
                // under another type does not count, so it is added again for this one.
                auto existe = ConsultaTemporaria(
                    {QStringLiteral("SELECT COUNT(*) QTDE FROM KORVA_VEN.ENTIDADE_EMAIL"),
                     QStringLiteral(" WHERE ID_ENTIDADE = :ID_ENTIDADE AND UPPER(TIPO_MAIL) = UPPER(:TIPO)"),
                     QStringLiteral("   AND UPPER(EMAIL) = UPPER(:EMAIL)")});
                existe->paramByName(QStringLiteral("ID_ENTIDADE")).setValue(n->Entidade->idEntidade);
                existe->paramByName(QStringLiteral("TIPO")).setValue(tipo);
                existe->paramByName(QStringLiteral("EMAIL")).setValue(email);
                existe->open();
                if (existe->fieldByName(QStringLiteral("QTDE")).asFloat() > 0)
                    continue;
                auto insere = ConsultaTemporaria(
                    {QStringLiteral("INSERT INTO KORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL)"),
                     QStringLiteral("VALUES (KORVA_VEN.SQ_ENTIDADE_EMAIL.NEXTVAL, :ID_ENTIDADE, :TIPO, :EMAIL)")});
                insere->paramByName(QStringLiteral("ID_ENTIDADE")).setValue(n->Entidade->idEntidade);
                insere->paramByName(QStringLiteral("TIPO")).setValue(tipo);
                insere->paramByName(QStringLiteral("EMAIL")).setValue(email.toLower());
                insere->execSql();
            } catch (const korva::Error &) {
                // the address book is a convenience: the e-mail goes out all the same
            }
        }
    }
}
