// The invoice's owed amount, read from the invoice package.
#include "module/invoicing/U_FaturaValor.h"

#include "module/dbroutines/U_Consultas.h"
#include "platform/db/query.h"

namespace fatura {

double ValorDevido(double idFatura)
{
    auto q = ConsultaTemporaria(
        {QStringLiteral("SELECT KORVA_FIS.PKG_CTE_FATURA.VALOR_FATURA(:ID_CTE_FATURA) VALOR FROM DUAL")});
    q->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(idFatura);
    q->open();
    return q->isEmpty() ? 0.0 : q->field(0).asFloat();
}

} // namespace fatura
