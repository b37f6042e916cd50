// The invoice detail's e-mail command: the notification composer for the invoice's customer, with the
// company's and the customer's placeholders filled as the slip e-mail fills them, so the templates read well.
#include "module/invoicing/U_FaturaCTeDetalhe.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/notify/U_Notify.h"
#include "module/slips/U_EdocImpressaoBoleto.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

namespace {

// The column aliases double as placeholder names in btnEmailClick, so renaming one here breaks the
// lookup there. The joins are inner joins: an invoice without a converted title returns no row.
// The due date is formatted in the database, so it reaches the text as day, month and year
// whatever the machine's locale.
const QStringList kDadosEmail{
    QStringLiteral("SELECT F.ID_ENTIDADE_TOMADOR, F.CODIGO_EMPRESA, E.CGC EMPRESA_CNPJ,"),
    QStringLiteral("       E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL, E.ENDERECO EMPRESA_ENDERECO, E.CEP EMPRESA_CEP,"),
    QStringLiteral("       E.UF EMPRESA_UF, E.CIDADE EMPRESA_CIDADE, C.CPF_CNPJ CLIENTE_CNPJ,"),
    QStringLiteral("       C.NOME CLIENTE_RAZAO_SOCIAL, TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') TITULO_DATA_VENCIMENTO,"),
    QStringLiteral("       F.NUMERO_FATURA TITULO_NUMERO_NOTA"),
    QStringLiteral("  FROM KORVA_FIS.CTE_FATURA F"),
    QStringLiteral("  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = F.CODIGO_EMPRESA"),
    QStringLiteral("  JOIN KORVA_VEN.ENTIDADE C ON C.ID_ENTIDADE = F.ID_ENTIDADE_TOMADOR"),
    QStringLiteral("  JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_CONVERTIDO"),
    QStringLiteral(" WHERE F.ID_CTE_FATURA = :ID_CTE_FATURA"),
};

} // namespace

// Collects the data of the current invoice, hands it to the composer as placeholders and lets the
// user finish the message there. Nothing is sent by this method itself.
void TF_FaturaCTeDetalhe::btnEmailClick()
{
    // The title is judged by the strip's query as it was last opened, while the state comes from
    // the invoice row.
    if (campo(QStringLiteral("SITUACAO")).asString() != QLatin1String("F") || Q_TituloConvertido->isEmpty()) {
        korva::ui::showMessage(korva::ui::MsgKind::Warning,
                               tr("ATENÇÃO: Só é possível enviar por e-mail uma Fatura Fechada, com o Título "
                                  "Convertido."));
        throw korva::Abort();
    }
    auto dados = ConsultaTemporaria(kDadosEmail);
    dados->paramByName(QStringLiteral("ID_CTE_FATURA")).setValue(campo(QStringLiteral("ID_CTE_FATURA")).value());
    dados->open();
    if (dados->isEmpty())
        return;
    TEntidade cliente;
    cliente.idEntidade = dados->fieldByName(QStringLiteral("ID_ENTIDADE_TOMADOR")).value();
    // Each name serves twice, as column and as placeholder: EMPRESA_CEP fills <EMPRESA_CEP>. A new
    // placeholder therefore needs a column of the same name in kDadosEmail.
    for (const char *tag : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                            "EMPRESA_CIDADE", "CLIENTE_CNPJ", "CLIENTE_RAZAO_SOCIAL", "TITULO_DATA_VENCIMENTO",
                            "TITULO_NUMERO_NOTA"})
        cliente.adicionarTag(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>'),
                             dados->fieldByName(QLatin1String(tag)).asString());
    TF_eDocImpressaoBoleto::AdicionaTagsSemValor(cliente);
    cliente.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QString());

    TF_Notify composer(this);
    composer.setWindowFlag(Qt::Window);
    // The composer receives the address of the local cliente, which must outlive it. That holds
    // because cliente is declared first and runModal returns only once the window is closed.
    composer.gerenciarNotificacoes(1, QStringLiteral("KORVA_VEN.ENTIDADE"),
                                   {{cliente.idEntidade.toString(), &cliente}},
                                   dados->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), true);
    korva::ui::runModal(&composer);
}
