// TF_Preview: the report preview. A maximized window with the rendered pages in a viewer, page navigation
// (buttons, the page-number box and its keys), zoom choices, printing and a status line. The report is
// rendered once per showing, when the page-number box first takes the focus. Given the rows behind the report,
// it also offers the export dialog (the rows as a spreadsheet, the report as a PDF file).
#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace korva::db {
class Query;
}
namespace korva::report {
class Report;
class Viewer;
} // namespace korva::report
namespace korva::ui {
class ProgressWindow;
}

class TF_Preview : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    QFrame *Panel_ToolBar = nullptr;
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr; // shown while Q_Registro is set
    QFrame *Divisor1 = nullptr;
    QGroupBox *GB_Paginacao = nullptr;
    QToolButton *B_Primeira = nullptr;
    QToolButton *B_Anterior = nullptr;
    QToolButton *B_Proxima = nullptr;
    QToolButton *B_Ultima = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QGroupBox *GB_Zoom = nullptr;
    QComboBox *CB_Zoom = nullptr;
    korva::report::Viewer *Viewer1 = nullptr;
    QFrame *Panel_Status = nullptr;
    QLabel *L_Status = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *IrParaPagina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Sair1 = nullptr;

    // The report has been rendered into the viewer during this showing.
    bool Executed = false;
    // The rows the report lists, for the export (not owned); null hides Exportar.
    korva::db::Query *Q_Registro = nullptr;

    // Attaches the report to the viewer and shows the window modally; returns when it closes.
    void Execute(korva::report::Report &Report);
    korva::report::Report *report() const { return m_report; }

    // Handlers.
    virtual void FormShow(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // The export dialog with the rows and the rendered report.
    virtual void B_ExportarClick(QObject *Sender);
    virtual void NumEdit1Enter(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    // True when the key was one of the page box's commands.
    virtual bool NumEdit1KeyDown(QObject *Sender, QKeyEvent *Key);
    virtual void CB_ZoomChange(QObject *Sender);

    static constexpr int ToolButtonWidth = 87;
    static constexpr int ToolButtonHeight = 50;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildToolBar();
    void retranslate();
    // Renders the report into the viewer unless this showing already did.
    void renderOnce();
    // One scroll step of the viewer's bar (its line step), negative upwards or leftwards.
    void scrollSteps(Qt::Orientation orientation, int steps);

    korva::report::Report *m_report = nullptr;
};

// The progress of printing or exporting a report page by page: a window with Cancel over `parent` for long
// ones (its callback() goes to the device).
std::unique_ptr<korva::ui::ProgressWindow> ProgressoPaginas(QWidget *parent, bool exportando);

// The preview running for PreviewReport (null otherwise).
extern TF_Preview *F_Preview;

// Shows `Report` in a new TF_Preview (F_Preview while it runs), modally, and releases the preview when it
// closes or fails. With `rows` the preview offers the export of the rows and of the report.
void PreviewReport(korva::report::Report &Report, QWidget *parent, korva::db::Query *rows = nullptr);
