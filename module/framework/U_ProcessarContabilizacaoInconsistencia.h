// TF_ProcessarContabilizacaoInconsistencia: the list of accounting inconsistencies that the database
// recorded for an online accounting error, shown by the error box instead of a message.
#pragma once

#include "module/framework/C_Form5.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <vector>

class QLabel;
class QTableView;
class QToolButton;

namespace korva::db {
class Query;
}

// The grid's rows: the query's current result, read only.
class InconsistenciaModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Coluna
    {
        const char *titulo; // Portuguese caption, translated in headerData
        QString campo;
        Qt::Alignment alinhamento;
    };

    InconsistenciaModel(korva::db::Query *query, std::vector<Coluna> colunas, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refaz();

    korva::db::Query *m_query;
    std::vector<Coluna> m_colunas;
    std::vector<int> m_indices; // column of the query for each grid column, -1 when absent
};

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
    InconsistenciaModel *DS_Inconsistencia = nullptr;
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
