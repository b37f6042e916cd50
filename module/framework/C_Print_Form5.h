// TF_Print_Form5: the base of every print dialog. A white tool strip whose Visualiza and Imprime commands run
// the descendant's report code (a second click while one runs is ignored), Sair, and the Enter convention
// (Enter moves to the next field, except in grids and multi-line texts). Preview() shows a report in TF_Preview.
#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QHBoxLayout;
class QIcon;
class QToolButton;

namespace korva::framework {
class KeyPreview;
}
namespace korva::report {
class Report;
}

class TF_Print_Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);
    ~TF_Print_Form5() override;

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr; // hidden; descendants that export show it
    QToolButton *B_Envia = nullptr;    // hidden; descendants that mail show it
    QToolButton *B_Sair = nullptr;

    // A command of the tool strip is running.
    bool BotaoClicado = false;
    // What Visualiza and Imprime run, with the clicked button as sender: the descendant's B_VisualizaClick and
    // B_ImprimeClick unless it binds something else (both to one handler that tells them apart by the sender).
    using ClickHandler = std::function<void(QObject *Sender)>;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Where descendants put their fields (under the tool strip).
    QWidget *clientArea() const { return m_client; }

    // The form sees character keys before its controls (on by default).
    bool keyPreview() const;
    void setKeyPreview(bool on);

    // Hooks, empty in the base.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_ExportarClick(QObject *Sender);
    virtual void B_EnviaClick(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    // Closes the form.
    virtual void B_SairClick(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

    // Shows `Report` in a new TF_Preview (the module-wide F_Preview while it runs), modally, and releases the
    // preview when it closes or fails.
    void Preview(QObject *Sender, korva::report::Report &Report);

    static constexpr int ToolButtonWidth = 65;
    static constexpr int ToolBarHeight = 37;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *addToolButton(const QString &objectName, const QIcon &glyph);
    // The guarded run of a Visualiza or Imprime click.
    void dispatch(QToolButton *button, const ClickHandler &handler);
    void retranslate();

    QWidget *m_client = nullptr;
    QHBoxLayout *m_tools = nullptr;
    QString m_baseTitle;
    korva::framework::KeyPreview *m_keyPreview = nullptr;
};
