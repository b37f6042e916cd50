// The CT-e invoice print: the options of the printed invoice over the invoices the list staged under IN-list
// key 1, previewed or sent to the printer.
#pragma once

#include "module/framework/C_Print_Form5.h"
#include "module/invoicing/U_FaturaImpressaoSQL.h"

class QCheckBox;

namespace korva::db {
class Query;
}

class TF_Fatura_Cte_Impressao : public TF_Print_Form5
{
    Q_OBJECT
public:
    // `ListaFaturas` is the invoice list's main query: its current row gives the company printed.
    explicit TF_Fatura_Cte_Impressao(korva::db::Query *ListaFaturas, QWidget *parent = nullptr);
    ~TF_Fatura_Cte_Impressao() override;

    QCheckBox *CB_PesoOrigem = nullptr;
    QCheckBox *CB_PesoDestino = nullptr;
    QCheckBox *CB_Quebra = nullptr;
    QCheckBox *CB_Seguro = nullptr;
    QCheckBox *CB_ValorICMS = nullptr;
    korva::db::Query *qryFatura = nullptr;

    // The options as the boxes stand now.
    fatura::OpcoesImpressao Opcoes() const;
    // Visualiza and Imprime: the rows built anew from the options, then the preview or the printer.
    void ImprimeFatura(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    korva::db::Query *m_lista;
};
