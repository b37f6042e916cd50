// The gate before any slip of a title: its bank account and collection type must have been homologated.
#pragma once

#include <QString>

// True when KORVA_FIN.HOMOLOGACAO_BOLETO has a row for the pair (its HOMOLOGADO flag aside). Without one,
// and with ExibirMensagem, the user is told which account and collection type are missing.
bool BoletoHomologado(const QString &ContaTexto, bool ExibirMensagem, double EspecieCobranca, double ContaCorrente);
