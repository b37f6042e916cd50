// TF_RelatorioExportar: the export dialog: a query to a spreadsheet file or a report to a PDF file, in the
// format and under the path the user gives.
#pragma once

#include "module/framework/C_Consult_Form5.h"
#include "module/framework/U_Exportacao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace korva::db {
class Query;
}

class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);

    QLabel *lblFormato = nullptr;
    QComboBox *cxComboFormaExportar = nullptr; // 0 Excel, 1 PDF (offered only with ppRelatorio)
    QLabel *lblCaminho = nullptr;
    QLineEdit *caminho = nullptr;
    QToolButton *b_arquivo = nullptr;

    // Set by the opener.
    korva::db::Query *Q_Registro = nullptr;
    ExportaPdf ppRelatorio;
    int NumeroTotalColunas = 0; // carried for the openers; both formats export every column

    static constexpr int FormatoExcel = 0;
    static constexpr int FormatoPdf = 1;

    void FormShow(QObject *Sender) override;
    // "&Salvar": exports in the chosen format.
    void B_LocalizaClick(QObject *Sender) override;
    void b_arquivoClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};

// The dialog while exportar_relatorio shows it.
extern TF_RelatorioExportar *F_RelatorioExportar;

// Creates the export dialog, hands it the query, the report's PDF writer (may be empty: then only the
// spreadsheet is offered) and the column count, shows it modally and releases it.
void exportar_relatorio(korva::db::Query *Q_Registro, const ExportaPdf &ppRelatorio, int NumeroTotalColunas);
