// TF_ProcessarContabilizacaoInconsistencia: the list of accounting inconsistencies that the database
// recorded for an online accounting error, shown by the error box instead of a message, and their printed
// report.
#pragma once

#include "module/framework/C_Form5.h"

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QTableView;
class QToolButton;

namespace korva::db {
class Query;
}
namespace korva::framework {
class QueryGridModel;
}
namespace korva::report {
class QueryDataSource;
class Report;
class TextItem;
} // namespace korva::report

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
    // The printed list of the same rows, and its rows read in place from Q_Inconsistencia.
    korva::report::Report *Relatorio = nullptr;
    korva::report::QueryDataSource *Q_Relatorio = nullptr;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Prints the report after the print dialog.
    virtual void B_ImprimeClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void atualizaRodape();
    void retranslate();
    void montaRelatorio();
    // Texts of the report, in the active language, with the company and the period.
    void preparaRelatorio();

    std::unique_ptr<korva::report::Report> m_relatorio;
    std::unique_ptr<korva::report::QueryDataSource> m_linhas;
    // Report texts and their source texts, translated when the report prints.
    std::vector<std::pair<korva::report::TextItem *, const char *>> m_textosRelatorio;
    korva::report::TextItem *m_empresa = nullptr;
    korva::report::TextItem *m_periodo = nullptr;
};

// Lives only while one online accounting error is shown.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
