// The slip of a title whose account uses the outside bank-slip component: the account settings and one
// document handed to the component, which prints the slip at once, without preview. Nothing is stored.
#pragma once

#include "module/slips/U_PreencheBoleto.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace boleto {

struct EmissaoComponente
{
    const Linha &R;                   // the title row of the run
    QString nossoNumero;              // NumeroBoletoTitulo (for bank 104 already without its first character)
    const Configuracao &cfg;
    const Auxiliares &aux;            // parametros, parametrosFinanceiro and observacao are read
    int opcaoValor = 0;
    std::function<void(const QString &)> erro; // a stop message; the caller then ends the run
};

// Issues the slip through the component created by the ProgID "CobreBemX.ContaCorrente". Returns false
// after a stop message (image path missing, nosso número blank or zero); errors of the component are
// exceptions.
bool EmiteBoletoComponente(const EmissaoComponente &e);

} // namespace boleto
