// TF_ProcessarContabilizacaoInconsistencia: the list of accounting inconsistencies that the database
// recorded for an online accounting error, shown by the error box instead of a message.
#pragma once

#include "module/framework/C_Form5.h"

class QLabel;
class QTableView;
class QToolButton;

namespace korva::db {
class Query;
}
namespace korva::framework {
class QueryGridModel;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QWidget *ToolButton1 = nullptr;
    QToolButton *B_Imprime = nullptr;
    QWidget *cxGrid1 = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;
    QLabel *cxGrid1Footer = nullptr;
    korva::db::Query *Q_Inconsistencia = nullptr;
    korva::framework::QueryGridModel *DS_Inconsistencia = nullptr;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

protected:
    void changeEvent(QEvent *event) override;

private:
    void atualizaRodape();
    void retranslate();
};

// Lives only while one online accounting error is shown.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
