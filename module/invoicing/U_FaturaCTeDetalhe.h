// The invoice detail: the header of one invoice of the list (dates, bank account, collection type,
// weight-loss flag, remark) with the account and collection-type checks, and its CT-e documents.
#pragma once

#include "module/framework/C_DetailGrid5.h"

#include <QElapsedTimer>
#include <QVariant>

class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TF_Fatura_CTe;
class TF_FaturaCTeDetalheCTe;

namespace korva::db {
class Field;
class Query;
class UpdateSql;
} // namespace korva::db
namespace korva::ui {
class DataSource;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBMemo;
} // namespace korva::ui

class TF_FaturaCTeDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    // The list whose main query holds the invoice edited here.
    explicit TF_FaturaCTeDetalhe(TF_Fatura_CTe *lista);
    ~TF_FaturaCTeDetalhe() override;

    QFrame *pnlFatura = nullptr;
    korva::ui::DBEdit *edtNumeroFatura = nullptr;
    korva::ui::DBEdit *edtTomador = nullptr;
    korva::ui::DBDateEdit *edtDataEmissao = nullptr;
    korva::ui::DBDateEdit *edtDataVencimento = nullptr;
    QLineEdit *Edit_Conta = nullptr;
    QToolButton *b_Conta = nullptr;
    QLabel *L_ContaCorrente = nullptr;
    QLabel *L_Banco = nullptr;
    QLabel *L_BancoDescricao = nullptr;
    QLabel *L_Agencia = nullptr;
    QLabel *L_AgenciaDescricao = nullptr;
    korva::ui::DBEdit *edtEspCobranca = nullptr;
    QToolButton *btnEspCobranca = nullptr;
    QLabel *txtEspCobranca = nullptr;
    korva::ui::DBCheckBox *cbxObrigaComplemento = nullptr;
    // The receivable title of a closed invoice.
    QFrame *pnlTituloConvertido = nullptr;
    QLabel *L_ValorLiquido = nullptr; // what the customer owes: the title's amount once closed
    QLabel *L_Situacao = nullptr;     // "Aberta", "Fechada" or "Cancelada"
    QLabel *L_Cancelamento = nullptr; // a cancelled invoice's date and reason
    QLabel *L_TituloConvertido = nullptr;
    QLabel *L_ChaveTitulo = nullptr;
    QLabel *L_ValorTitulo = nullptr;
    QLabel *L_ValorAberto = nullptr;
    // Commands of the invoice's life: close or reopen, slip, add and remove CT-e.
    QToolButton *B_Reabrir = nullptr;
    QToolButton *btnBoleto = nullptr;
    QToolButton *btnEmail = nullptr;
    QFrame *pnlCteCad = nullptr;
    QToolButton *B_AdicionaCte = nullptr;
    QToolButton *B_ExcluiCte = nullptr;
    QTabWidget *pgcDocumentos = nullptr;
    korva::ui::DBGrid *grdCte = nullptr;
    korva::ui::DBMemo *mmoObservacao = nullptr;
    korva::db::Query *qryCte = nullptr;
    korva::ui::DataSource *dsCte = nullptr;
    korva::db::Query *Q_Conta = nullptr;
    korva::db::Query *Q_TituloConvertido = nullptr;
    // The CT-e selection, opened on a placeholder row of qryCte.
    TF_FaturaCTeDetalheCTe *F_FaturaCTeDetalheCTe = nullptr;

    // Reopens the CT-e documents of the list's current invoice.
    void AbreCtes();

    void FormShow(QObject *Sender) override;
    // A cancelled invoice is never saved, whatever the path (Grava, Esc and "Sim", a new record).
    void Grava() override;
    // Account box: validation on leaving it (Exibir: the variant run when the form is shown) and lookup.
    void ValidaConta(bool Exibir);
    void b_ContaClick();
    // Collection-type box: validation on leaving it and lookup.
    void ValidaEspecie(bool Exibir);
    void btnEspCobrancaClick();

    // The invoice's life (U_FaturaCTeDetalheComandos.cpp).
    void B_ReabrirClick();
    void B_AdicionaCteClick();
    void B_ExcluiCteClick();
    void btnBoletoClick();
    // The customer's e-mail composer for a closed invoice (U_FaturaCTeDetalheEmail.cpp).
    void btnEmailClick();
    // Revalidates a changed due date through the package, then sets the commands by the invoice's state.
    void ConfereVencimento();
    // The title's bank checks before a close or reopen, and the offer of a full cancellation.
    void ConfereCancelamento(double idFatura);
    // A close or reopen refused because the title is registered at the bank: the refusal with the offer to ask
    // the bank for the title's write-off now (the cancellation instruction for the next remittance).
    void OfereceBaixa(double titulo, const QString &recusa);
    void AbreTituloConvertido();

protected:
    bool RegistroBloqueado() const override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildTitulo();
    void mostraValorLiquido();
    void qryCteAfterPost();
    void comandosPorSituacao();
    void mostraSituacao();
    void buildDocuments();
    void retranslate();
    void abreConta(const QVariant &sequencial);
    void limpaConta();
    double especieDaCaixa() const;
    korva::db::Field &campo(const QString &name);

    TF_Fatura_CTe *m_lista;
    double v_codigo_banco_especie = 0;
    double v_existe_conta_corrente_especie = 0;
    QString v_tipo_especie_cobranca = QStringLiteral(" ");
    bool v_conta_duplicada = false;
    bool PesquisarConta = false;
    bool FaturaCancelada = false;
    bool m_observacaoTravada = false;
    // A double click on Boleto is one command: clicks while a slip is being shown, or right after, are dropped.
    bool m_boletoEmCurso = false;
    QElapsedTimer m_fimBoleto;
    QVariant seq_conta = 0;
    korva::db::UpdateSql *updCte = nullptr;
};
