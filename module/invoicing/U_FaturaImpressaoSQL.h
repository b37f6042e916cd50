// The invoice print's rows: one per invoice x attached CT-e x trip order of the invoices staged under
// IN-list key 1, with the options deciding which weights and deductions pass through.
#pragma once

#include <QStringList>
#include <QVariant>

#include <vector>

namespace korva::db {
class Query;
}
namespace korva::report {
class DataSource;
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

// The print's rows (by ID_CTE_FATURA) with the invoices in the order the clerk gave them (`ordem`: the
// list's rows, the ids typed on the command line); an invoice's own rows keep the statement's order, and
// invoices not in `ordem` follow in the statement's order. Indexes into `linhas`.
std::vector<int> OrdemDasFaturas(const korva::report::DataSource &linhas, const QList<double> &ordem);

} // namespace fatura
