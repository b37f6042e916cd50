// TF_Single_Form5: the single window of the framework: the root form's tool strip with the Sair command
// (button, Esc through the popup menu) and the Enter convention (Enter moves to the next control).
#pragma once

#include "module/framework/C_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace korva::framework {
class KeyPreview;
}

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    // The form sees every character key before the focused control (on by default).
    bool keyPreview() const;
    void setKeyPreview(bool on);

    // Handlers; a descendant that re-handles one calls the base first.
    virtual void B_SairClick(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void FormShow(QObject *Sender);

protected:
    // Creation of the base: lets pending window events through before the descendant's constructor
    // continues with its own creation.
    void FormCreate(QObject *Sender);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    korva::framework::KeyPreview *m_keyPreview = nullptr;
};
