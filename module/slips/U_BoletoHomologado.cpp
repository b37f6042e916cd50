/*
 * Decides whether slips may be issued for a bank account and collection type by looking the pair
 * up in the homologation table. The existence of a row is the whole answer; the columns selected
 * are not read. When no row is found, the caller may have a warning shown before false comes back.
 */
#include "module/slips/U_BoletoHomologado.h"

#include "module/dbroutines/U_BlocosSQL.h"
#include "module/dbroutines/U_Consultas.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

bool BoletoHomologado(const QString &ContaTexto, bool ExibirMensagem, double EspecieCobranca, double ContaCorrente)
{
    auto q = ConsultaTemporaria({QStringLiteral("SELECT HB.VERSAO_PATCH, NVL(HB.HOMOLOGADO, 0) HOMOLOGADO, HB.CHAVE_BOLETO"),
                                 QStringLiteral("  FROM KORVA_FIN.HOMOLOGACAO_BOLETO HB"),
                                 QStringLiteral(" WHERE HB.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"),
                                 QStringLiteral("   AND HB.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE")});
    q->paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setAsFloat(EspecieCobranca);
    q->paramByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).setAsFloat(ContaCorrente);
    q->open();
    // A row with HOMOLOGADO = 0 also gives true, since only the absence of a row refuses the pair.
    const bool homologado = !q->isEmpty();
    // The collection type is cut to a whole number and padded with zeros to five digits, so 7
    // reads as 00007.
    if (!homologado && ExibirMensagem) {
        // The system version would stand in #VERSAO_SISTEMA; none is kept, so the clause is left out.
        const QString mensagem =
            QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta ") + ContaTexto +
            QStringLiteral(", espécie de cobrança ") + QStringLiteral("%1").arg(qint64(EspecieCobranca), 5, 10, QLatin1Char('0')) +
            QStringLiteral(" #VERSAO_SISTEMA") +
            QStringLiteral(" e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!");
        korva::ui::showMessage(korva::ui::MsgKind::Warning, SubstituiTodos(mensagem, QStringLiteral("#VERSAO_SISTEMA"), QString()),
                               korva::ui::MsgButtons::Ok, QStringLiteral(".:: Advertência ::."));
    }
    return homologado;
}
