// The invoice list, the module's entry form: company, customer, period and state filters over the CT-e
// invoices, with creation, opening, deletion, ticking and print staging of invoices.
#pragma once

#include "module/framework/C_EntryGrid5.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TNumEdit;
class TF_FaturaCTeDetalhe;

namespace korva::ui {
class DataSource;
class DateEdit;
class DBGrid;
class DBLookupCombo;
} // namespace korva::ui

class TF_Fatura_CTe : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Fatura_CTe(QWidget *owner = nullptr);
    ~TF_Fatura_CTe() override;

    korva::ui::DBLookupCombo *dblEmpresa = nullptr;
    TNumEdit *edtEmitente = nullptr;
    QToolButton *b_emitente = nullptr;
    QLabel *lblEmitenteNome = nullptr;
    QCheckBox *ckbPeriodo = nullptr;
    korva::ui::DateEdit *edtDataInicial = nullptr;
    korva::ui::DateEdit *edtDataFinal = nullptr;
    QCheckBox *cbAbertas = nullptr;
    QCheckBox *cbFechadas = nullptr;
    QCheckBox *cbcanceladas = nullptr;
    korva::ui::DBGrid *cxgFaturaCTe = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QAction *Listagem1 = nullptr;  // the list itself on paper (Imprime prints the ticked invoices)
    QAction *Exportar1 = nullptr;
    korva::db::Query *Q_Empresa = nullptr;
    korva::ui::DataSource *DS_Empresa = nullptr;
    korva::db::Query *Q_Parametros = nullptr;
    TF_FaturaCTeDetalhe *F_FaturaCTeDetalhe = nullptr;

    // Writes the state at once (not through the cached updates) and shows it in the current row.
    void atualizaSituacaoFatura(double idFatura, const QString &Situacao);
    // Shows what the invoice's package calls stored (state, cancellation, title) in the current row, in any
    // state, without marking the row as edited.
    void refrescaFatura(double idFatura);
    // The company chosen in the company box (0 when none).
    double EmpresaSelecionada() const;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void ckbPeriodoClick();
    void dblEmpresaCloseUp();
    void b_emitenteClick();
    void edtEmitenteExit();
    void InverteSelecao();
    void MarcaSelecao(int valor);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilters();
    void buildGrid();
    void retranslate();
    void AbreFaturas();
    void abreParametros();
    void MainTableBeforeInsert();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableBeforeDelete();
    // Refuses (fatura::Recusa) deleting an invoice that holds CT-e, is closed or has a converted title.
    void confereExclusao(bool temCtes, const QString &situacao, double tituloConvertido) const;
    // ID_ENTIDADE of the customer in the tomador box, refused when the customer is inactive.
    double entidadeDoTomador(bool focarAoRecusar);
    TF_FaturaCTeDetalhe *detalhe();

    bool m_refocando = false;
    double m_tomadorPesquisado = 0;  // the customer code the list was last searched for
};

extern TF_Fatura_CTe *F_Fatura_CTe;
