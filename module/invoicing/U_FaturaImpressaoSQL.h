// The invoice print's rows: one per invoice x attached CT-e x trip order of the invoices staged under
// IN-list key 1, with the options deciding which weights and deductions pass through.
#pragma once

#include <QStringList>
#include <QVariant>

namespace korva::db {
class Query;
}

namespace fatura {

// The print options (the form's check boxes).
struct OpcoesImpressao
{
    bool pesoOrigem = true;
    bool pesoDestino = true;
    bool quebra = true;
    bool seguro = true;
    bool icms = false; // a column only: it changes no value
};

// qryFatura: parameters PESO_ORIGEM, PESO_DESTINO, QUEBRA, SEGURO (1 or 0) and CODIGO_EMPRESA.
QStringList sqlImpressaoFatura();

// Closes the query, sets its parameters from the options and the company, and opens it.
void AbreImpressaoFatura(korva::db::Query &qryFatura, const OpcoesImpressao &opcoes, const QVariant &codigoEmpresa);

} // namespace fatura
