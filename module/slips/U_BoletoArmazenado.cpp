// The newest stored slip of a title.
#include "module/slips/U_BoletoArmazenado.h"

#include "module/dbroutines/U_Consultas.h"
#include "platform/db/query.h"

namespace boleto {

// The slip's name and bytes come from one row, so they belong together. Only the row the cursor
// stands on after opening is read.
std::optional<BoletoArmazenado> UltimoBoleto(double sequencialTitulo)
{
    // The ID breaks ties: of two slips with the same DATA_CRIACAO, the one with the higher ID
    // comes first and is returned.
    auto q = ConsultaTemporaria({QStringLiteral("SELECT BOLETO_IMPRESSO, NOME_ARQUIVO FROM KORVA_FIN.TITULO_RECEBER_BOLETO"),
                                 QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ"),
                                 QStringLiteral(" ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC")});
    q->paramByName(QStringLiteral("SEQ")).setValue(sequencialTitulo);
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    return BoletoArmazenado{q->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString().trimmed(),
                            q->fieldByName(QStringLiteral("BOLETO_IMPRESSO")).value().toByteArray()};
}

} // namespace boleto
