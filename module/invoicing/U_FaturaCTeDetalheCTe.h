// The CT-e selection of an invoice: finds the CT-e documents of the invoice's customer that can still be
// invoiced and lets the user tick those to add. It writes nothing: the invoice detail reads the ticks
// (CtesMarcados) when it posts the placeholder row this form was opened on.
#pragma once

#include "module/framework/C_DetailGrid2.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TF_Fatura_CTe;
class TNumEdit;

namespace korva::db {
class Query;
class UpdateSql;
} // namespace korva::db
namespace korva::ui {
class DataSource;
class DateEdit;
class DBGrid;
} // namespace korva::ui

class TF_FaturaCTeDetalheCTe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // The customer comes from the current invoice of `lista`; `owner` is the invoice detail.
    TF_FaturaCTeDetalheCTe(TF_Fatura_CTe *lista, QWidget *owner);
    ~TF_FaturaCTeDetalheCTe() override;

    QToolButton *B_Localizar = nullptr;
    QLineEdit *txtTomador = nullptr;
    QComboBox *cbxProduto = nullptr;
    TNumEdit *edtNumCTE = nullptr;
    QCheckBox *ckbPeriodo = nullptr;
    korva::ui::DateEdit *edtDataInicial = nullptr;
    korva::ui::DateEdit *edtDataFinal = nullptr;
    korva::ui::DBGrid *cxgSelecionaCTe = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    korva::db::Query *qrySelecionaCte = nullptr;
    korva::ui::DataSource *dsSelecionaCte = nullptr;
    korva::db::UpdateSql *updSelecionaCte = nullptr;

    // ID_CTE of every ticked row, in display order, each CT-e once (one with two trip orders has two rows
    // and may be ticked on both). A tick still being edited is posted first.
    QList<double> CtesMarcados();

    void FormShow(QObject *Sender) override;
    void ckbPeriodoClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildFilters();
    void buildGrid();
    void retranslate();
    void PesquisaCTe();
    // Opens the candidates with the filters as they stand; false when none was found.
    bool abreCandidatos();
    void InverteSelecao();
    void MarcaSelecao(int valor);
    void preencheProdutos();

    TF_Fatura_CTe *m_lista;
};
