// TF_eDocImpressaoBoleto: the slip e-mail to the customer, queued through the notification composer.
#include "module/slips/U_EdocImpressaoBoleto.h"
#include "module/slips/U_GeracaoBoleto.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/notify/U_Notify.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QFileInfo>

#include <vector>

namespace {

// The join carries the switch: the count is 0 both for an unknown title and for a company that has
// not enabled slip e-mails.
const QStringList kEnviaEmail{
    QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER TR JOIN KORVA_FIN.PARAMETROS P"),
    QStringLiteral("    ON P.CODIGO_EMPRESA = TR.CODIGO_EMPRESA AND P.ENVIAR_EMAIL_BOLETO = 1"),
    QStringLiteral(" WHERE TR.SEQUENCIAL_TITULO_RECEBER = :SEQ"),
};

// Ordering by the row's ID keeps the recipients in the same sequence from one e-mail to the next.
const QStringList kEnderecos{
    QStringLiteral("SELECT EMAIL FROM KORVA_VEN.ENTIDADE_EMAIL"),
    QStringLiteral(" WHERE ID_ENTIDADE = :id_entidade AND TIPO_MAIL = 'FI'"),
    QStringLiteral(" ORDER BY ID_ENTIDADE_EMAIL"),
};

// Customer, parameters and company are inner joins, so a title lacking one of them gives no row.
// Template, notification process and outgoing note are left joins: their columns may be null, and
// the code below has to cope with that.
const QStringList kDadosEmail{
    QStringLiteral("SELECT P.ENVIAR_EMAIL_BOLETO, P.ID_AUTO_TEXTO, ATXT.ASSUNTO, ATXT.MENSAGEM, PN.REMETENTE_DEFAULT,"),
    QStringLiteral("       CL.ID_ENTIDADE, CL.RAZAO_SOCIAL, CL.CGC CLIENTE_CNPJ, PN.ID_PROCESSO_NOTIFICACAO,"),
    QStringLiteral("       TR.CODIGO_EMPRESA, TR.SEQUENCIAL_TITULO_RECEBER, E.CGC EMPRESA_CNPJ,"),
    QStringLiteral("       E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL, E.ENDERECO EMPRESA_ENDERECO, E.CEP EMPRESA_CEP,"),
    QStringLiteral("       E.UF EMPRESA_UF, E.CIDADE EMPRESA_CIDADE, NS.NOTA_SAIDA, TR.DATA_VENCIMENTO,"),
    QStringLiteral("       TR.NUMERO_TITULO"),
    QStringLiteral("  FROM KORVA_FIN.TITULO_RECEBER TR"),
    QStringLiteral("  JOIN KORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = TR.CODIGO_CLIENTE"),
    QStringLiteral(
        "  JOIN KORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = TR.CODIGO_EMPRESA AND P.ENVIAR_EMAIL_BOLETO = 1"),
    QStringLiteral("  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = TR.CODIGO_EMPRESA"),
    QStringLiteral("  LEFT JOIN KORVA.AUTO_TEXTO ATXT ON ATXT.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO"),
    QStringLiteral(
        "  LEFT JOIN KORVA.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = ATXT.ID_PROCESSO_NOTIFICACAO"),
    QStringLiteral("  LEFT JOIN KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT"),
    QStringLiteral("    ON RT.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER"),
    QStringLiteral("  LEFT JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA"),
    QStringLiteral(" WHERE TR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"),
};

} // namespace

void TF_eDocImpressaoBoleto::AdicionaTagsSemValor(TEntidade &entidade)
{
    for (const char *tag : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                            "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                            "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>"})
        entidade.adicionarTag(QLatin1String(tag), QString());
}

// Passes neither a run's prepared statements nor a Pix text, so the call owns its queries and adds
// no Pix paragraph.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(double SequencialTitulo, const QString &Caminho, bool Enviar)
{
    return boleto::NotificaEnvioBoleto(SequencialTitulo, Caminho, Enviar);
}

namespace boleto {

// Checks the switch, gathers the title's data and addresses, fills one notification and its tags,
// attaches the slip and queues it. Each early return gives true, meaning that there was nothing to
// send; otherwise the answer is the one notificar gives.
bool NotificaEnvioBoleto(double SequencialTitulo, const QString &Caminho, bool Enviar, ConsultasPreparadas *consultas,
                         const QString &Pix)
{
    // Tested first, so a call that is not meant to send runs no query at all.
    if (!Enviar)
        return true;
    // A run's statements are kept in its `consultas`; a single call owns its queries.
    std::vector<std::unique_ptr<korva::db::Query>> proprias;
    // The raw pointers stay valid while the vector grows, because only the owning pointers move,
    // not the queries. The vector must outlive every use of them, hence its place at function
    // level.
    const auto consulta = [&](const QStringList &sql) -> korva::db::Query * {
        return consultas ? &consultas->prepara(sql) : proprias.emplace_back(ConsultaTemporaria(sql)).get();
    };
    korva::db::Query *parametro = consulta(kEnviaEmail);
    parametro->paramByName(QStringLiteral("SEQ")).setValue(SequencialTitulo);
    parametro->open();
    // COUNT(*) without grouping returns exactly one row, so the field can be read without testing
    // for an empty result.
    if (parametro->field(0).asFloat() == 0)
        return true;

    korva::db::Query *dados = consulta(kDadosEmail);
    dados->setObjectName(QStringLiteral("qryDadosEmail"));
    dados->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(SequencialTitulo);
    dados->open();
    if (dados->isEmpty()) {
        korva::ui::showMessage(
            korva::ui::MsgKind::Warning,
            TF_eDocImpressaoBoleto::tr("ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados."));
        return true;
    }
    // Both helpers read the row the query stands on. The query is never advanced, so every value
    // comes from the first row even if the title is related to several notes.
    const auto campo = [&](const char *nome) { return dados->fieldByName(QLatin1String(nome)).value(); };
    const auto texto = [&](const char *nome) { return dados->fieldByName(QLatin1String(nome)).asString(); };

    korva::db::Query *enderecos = consulta(kEnderecos);
    enderecos->setObjectName(QStringLiteral("qryEntidade"));
    enderecos->paramByName(QStringLiteral("id_entidade")).setValue(campo("ID_ENTIDADE"));
    enderecos->open();
    QStringList destinatarios;
    // No rows leave the list empty; that case is caught by the recipient test near the end.
    for (enderecos->first(); !enderecos->eof(); enderecos->next())
        destinatarios << enderecos->field(0).asString();

    TNotificacoes n;
    n.chave = campo("SEQUENCIAL_TITULO_RECEBER");
    n.tabela = QStringLiteral("KORVA_FIN.TITULO_RECEBER");
    n.remetente = campo("REMETENTE_DEFAULT");
    n.destinatario = destinatarios.join(QLatin1Char(';'));
    n.assunto = campo("ASSUNTO");
    n.mensagem = campo("MENSAGEM");
    // The tag is registered even when there is no Pix text, so a template that mentions it gets an
    // empty value.
    n.Entidade->adicionarTag(QStringLiteral("<PIX_COPIA_E_COLA>"), Pix);
    // A template that already places the tag is left alone, which avoids showing the code twice.
    // Otherwise the tag itself is appended, not the code, so the value still arrives through the
    // tag added above.
    if (!Pix.isEmpty() && !n.mensagem.toString().contains(QLatin1String("<PIX_COPIA_E_COLA>")))
        n.mensagem = n.mensagem.toString() +
                     TF_eDocImpressaoBoleto::tr("\n\nPague também com Pix (copia e cola):\n") +
                     QStringLiteral("<PIX_COPIA_E_COLA>");
    n.nome = campo("RAZAO_SOCIAL");
    n.codigoEmpresa = campo("CODIGO_EMPRESA");
    n.idProcesso = campo("ID_PROCESSO_NOTIFICACAO");
    n.Entidade->idEntidade = campo("ID_ENTIDADE");
    // Each pair is a tag and the column that feeds it. The names differ in the last one: the
    // customer's name is the plain RAZAO_SOCIAL, since the company's is selected under the alias
    // EMPRESA_RAZAO_SOCIAL.
    for (const auto &[tag, coluna] :
         {std::pair{"<EMPRESA_CNPJ>", "EMPRESA_CNPJ"}, std::pair{"<EMPRESA_RAZAO_SOCIAL>", "EMPRESA_RAZAO_SOCIAL"},
          std::pair{"<EMPRESA_ENDERECO>", "EMPRESA_ENDERECO"}, std::pair{"<EMPRESA_CEP>", "EMPRESA_CEP"},
          std::pair{"<EMPRESA_UF>", "EMPRESA_UF"}, std::pair{"<EMPRESA_CIDADE>", "EMPRESA_CIDADE"},
          std::pair{"<CLIENTE_CNPJ>", "CLIENTE_CNPJ"}, std::pair{"<CLIENTE_RAZAO_SOCIAL>", "RAZAO_SOCIAL"}})
        n.Entidade->adicionarTag(QLatin1String(tag), texto(coluna));
    TF_eDocImpressaoBoleto::AdicionaTagsSemValor(*n.Entidade);
    // A null due date becomes an invalid QDate, whose text is empty, so the tag then prints
    // nothing.
    n.Entidade->adicionarTag(QStringLiteral("<TITULO_DATA_VENCIMENTO>"),
                             campo("DATA_VENCIMENTO").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // A title without an outgoing note (an invoice's) is referred to by its own number, the invoice's.
    n.Entidade->adicionarTag(QStringLiteral("<TITULO_NUMERO_NOTA>"), texto("NOTA_SAIDA").trimmed().isEmpty()
                                                                          ? texto("NUMERO_TITULO").trimmed()
                                                                          : texto("NOTA_SAIDA"));

    // A run passes the file it has just made; an empty path means loading the stored slip. If
    // there is none either, the e-mail goes on without an attachment and without the <LISTA_ANEXO>
    // tag.
    const QString caminho = Caminho.isEmpty() ? CarregaBoleto(SequencialTitulo) : Caminho;
    if (!caminho.isEmpty()) {
        const QString nome = QFileInfo(caminho).fileName();
        n.ListaAnexos.append({nome, caminho, TF_Notify::getTamanhoArquivoFormatado(caminho), QVariant()});
        n.Entidade->adicionarTag(QStringLiteral("<LISTA_ANEXO>"), nome);
    }
    // A missing recipient or sender counts as nothing to send, not as a failure. The sender is
    // null when the company has no template or the template has no notification process, because
    // of the left joins.
    if (n.destinatario.toString().trimmed().isEmpty() || n.remetente.toString().trimmed().isEmpty())
        return true;
    // The notification is a local object passed by address, so the pointer must not be kept after
    // this method returns.
    return TF_Notify::notificar({&n});
}

} // namespace boleto
