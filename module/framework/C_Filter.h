// TFilter: the small base of parameter dialogs: OK and Cancela in the tool strip, key preview with the
// Enter convention (Enter moves to the next control; a memo keeps its Enter).
#pragma once

#include "module/framework/C_Global_Form5.h"

class QToolButton;

namespace korva::framework {
class KeyPreview;
}

class TFilter : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TFilter(QWidget *parent = nullptr);

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

    // Both close the form (with the modal result OK or Cancel); a descendant gives them more meaning.
    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    korva::framework::KeyPreview *m_keyPreview = nullptr;
};
