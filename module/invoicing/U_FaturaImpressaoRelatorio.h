// The printed CT-e invoice: its layout over the rows of the invoice print's statement (U_FaturaImpressaoSQL),
// one page group per invoice. The window and the command line both print through it.
#pragma once

#include "module/invoicing/U_FaturaImpressaoSQL.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace korva::report {
class Report;
}

namespace fatura {

// What the letterhead and the footer show besides the rows.
struct CabecalhoImpressao
{
    QImage logotipo;        // the session company's logo; null prints an empty box
    QString usuarioBanco;   // the footer's user caption ("-" when blank)
    // What an invoice (by id) owes: "Total Liquido:" and the words. Empty asks the invoice package
    // (ValorDevido), as the title was made.
    std::function<double(double)> valorDevido;
};

// The report with its bands and the columns the options show; the caller sets its data source (the rows of
// sqlImpressaoFatura, opened with the same options).
std::unique_ptr<korva::report::Report> RelatorioFatura(const OpcoesImpressao &opcoes,
                                                       const CabecalhoImpressao &cabecalho);

// The amount-in-words line of an invoice: "(" words of the absolute value ")", "()" for zero.
QString ValorPorExtenso(double totalLiquido);

// The footer's user caption: the name, or "-" when it is blank.
QString LegendaUsuario(const QString &usuarioBanco);

} // namespace fatura
