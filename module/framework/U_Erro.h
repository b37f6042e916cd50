// TF_Erro: the error box. Its Translate is the handler of every exception that leaves a window's event
// handler: it asks the database for the user's text of the technical message and shows it; errors of
// the online accounting step instead list the inconsistencies the database recorded.
#pragma once

#include <QDialog>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;
    QString sMensagemTecnica;

    // The exception handler (installed by DBSync through korva::ui::setExceptionHandler).
    void Translate(QObject *Sender, const std::exception &E);

    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

    // The text Copiarinformaestcnicas1 puts on the clipboard.
    QString textoInformacoesTecnicas() const;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString mensagemTraduzida(const QString &tecnica);
    void contabilizacaoOnline();
    void retranslate();
};

// The module's single error box: created at load, freed in LibExit.
extern TF_Erro *F_Erro;
