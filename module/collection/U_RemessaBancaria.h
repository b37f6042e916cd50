// TF_RemessaBancaria: the finance area's remittance window. The clerk picks a bank account and a layout, sees
// the account's pending collection instructions (with the reason each one stays out, if any), writes the
// remittance file under a name chosen in the save dialog, and can ask the bank to write off a listed title.
// Planning, writing and the write-off request are korva::collection's, the same code the command line runs.
#pragma once

#include "module/framework/C_Form5.h"
#include "platform/collection/remittance.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

namespace korva::db {
class Database;
}

class TF_RemessaBancaria : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_RemessaBancaria(korva::db::Database &db, QWidget *parent = nullptr);

    QToolButton *B_Gerar = nullptr;
    QToolButton *B_PedirBaixa = nullptr;
    QComboBox *cbConta = nullptr;
    QComboBox *cbLeiaute = nullptr;
    QTableWidget *grdInstrucoes = nullptr;
    QLabel *lblResumo = nullptr;

    // Plans the chosen account and layout again and fills the grid.
    void Atualiza();
    const korva::collection::RemittancePlan &plano() const { return m_plano; }

    virtual void B_GerarClick(QObject *Sender);
    virtual void B_PedirBaixaClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void contaEscolhida();
    qint64 contaAtual() const;

    korva::db::Database &m_db;
    QList<korva::collection::CollectionAccount> m_contas;
    korva::collection::RemittancePlan m_plano;
    QString m_falhaPlano; // why the account and layout could not be planned
};
