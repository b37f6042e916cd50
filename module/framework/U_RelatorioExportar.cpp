// The export dialog.
#include "module/framework/U_RelatorioExportar.h"

#include "module/framework/RecordGlyphs.h"

#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

using korva::ui::guard;

// Asks for a format and a path and hands the work to the export operations. exportar_relatorio
// creates the dialog, fills in its query and PDF function, and runs it modally. FormShow then
// offers PDF only when there is a function to write it, b_arquivoClick fills the path, and
// B_LocalizaClick checks the path and starts the export that matches the chosen format.
TF_RelatorioExportar *F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    B_Detalhes->setVisible(false);
    B_Imprime->setVisible(false);
    // "Localizar" serves as "Salvar" here: it shows the save glyph.
    B_Localiza->setIcon(korva::framework::glyphGrava());

    lblFormato = new QLabel(clientArea());
    lblFormato->setObjectName(QStringLiteral("lblFormato"));
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The positions in this list are compared with FormatoExcel and FormatoPdf, so the order must
    // match those constants.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    lblFormato->setBuddy(cxComboFormaExportar);

    lblCaminho = new QLabel(clientArea());
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(320);
    lblCaminho->setBuddy(caminho);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));

    auto *grid = new QGridLayout(clientArea());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(lblFormato, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    grid->addWidget(lblCaminho, 1, 0);
    grid->addWidget(caminho, 1, 1);
    grid->addWidget(b_arquivo, 1, 2);
    grid->setColumnStretch(1, 1);
    // The empty row 2 takes the spare height and keeps the fields at the top.
    grid->setRowStretch(2, 1);

    connect(b_arquivo, &QToolButton::clicked, this, guard([this] { b_arquivoClick(b_arquivo); }));
    retranslate();
}

// Adjusts the list in both directions, and the count tests keep a repeated show from removing or
// adding PDF twice. ppRelatorio must be set beforehand.
void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Without a report to write there is nothing to export as PDF.
    if (!ppRelatorio && cxComboFormaExportar->count() > FormatoPdf)
        cxComboFormaExportar->removeItem(FormatoPdf);
    else if (ppRelatorio && cxComboFormaExportar->count() == FormatoPdf)
        cxComboFormaExportar->addItem(QStringLiteral("PDF"));
    // Changing the list may move the selection, so each showing starts from Excel.
    cxComboFormaExportar->setCurrentIndex(FormatoExcel);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    // A path made only of spaces counts as missing; the text itself is passed on untrimmed.
    if (caminho->text().trimmed().isEmpty()) {
        korva::ui::showMessage(korva::ui::MsgKind::Information,
                               tr("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    // PDF gets its extension here, so "vendas" is written as "vendas.pdf", while the Excel path is
    // used exactly as it stands. A format whose source is not set does nothing.
    if (cxComboFormaExportar->currentIndex() == FormatoPdf && ppRelatorio)
        exportar_pdf(ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    else if (cxComboFormaExportar->currentIndex() == FormatoExcel && Q_Registro)
        exportar_excel2(*Q_Registro, caminho->text());
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    // The file filter and default extension follow the format selected when the button is pressed.
    const bool pdf = cxComboFormaExportar->currentIndex() == FormatoPdf;
    QString arquivo =
        korva::ui::getSaveFileName(this, tr("Salvar como"), pdf ? tr("Documento PDF (*.pdf)") : tr("Planilha (*.xlsx)"),
                                   pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    // An empty result means no file was chosen, and the field keeps what it had.
    if (arquivo.isEmpty())
        return;
    // "&Salvar" appends ".pdf" to whatever the field holds.
    if (pdf && arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo.chop(4);
    // Choosing "vendas.pdf" leaves "vendas" in the field, and saving restores the extension; an
    // .xlsx name stays whole.
    caminho->setText(arquivo);
}

void TF_RelatorioExportar::changeEvent(QEvent *event)
{
    // The base class goes first, so whatever it writes on the shared buttons is replaced by this
    // dialog's texts, such as "&Salvar" on B_Localiza.
    TF_Consult_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_RelatorioExportar::retranslate()
{
    setWindowTitle(tr("Exportar"));
    lblFormato->setText(tr("Formato"));
    lblCaminho->setText(tr("Caminho"));
    b_arquivo->setToolTip(tr("Escolher o arquivo"));
    B_Localiza->setText(tr("&Salvar"));
    B_Localiza->setToolTip(tr("Salvar"));
}

// The query is only borrowed, so it must stay alive until the modal dialog returns.
void exportar_relatorio(korva::db::Query *Q_Registro, const ExportaPdf &ppRelatorio, int NumeroTotalColunas)
{
    std::unique_ptr<TF_RelatorioExportar> dialogo(new TF_RelatorioExportar(QApplication::activeWindow()));
    F_RelatorioExportar = dialogo.get();
    // Declared after dialogo and so destroyed first: the global is already null when the dialog is
    // deleted, also when an exception leaves runModal.
    struct Libera
    {
        ~Libera() { F_RelatorioExportar = nullptr; }
    } libera;
    // These fields are filled before the dialog runs because FormShow decides from ppRelatorio
    // whether PDF is offered.
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    korva::ui::runModal(dialogo.get());
}
