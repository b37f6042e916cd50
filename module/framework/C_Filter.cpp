// The parameter dialog base: its two commands and the Enter convention.
#include "module/framework/C_Filter.h"

#include "module/framework/C_PesquisaGlobalBase.h"
#include "module/framework/C_PesquisaGlobalGlyphs.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/KeyPreview.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QToolButton>

using korva::ui::guard;

TFilter::TFilter(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("Filter"));
    korva::framework::useLookupCatalogue();
    B_OK = addToolButton(QStringLiteral("B_OK"), korva::framework::glyphOK());
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), korva::framework::glyphCancela());
    for (QToolButton *b : {B_OK, B_Cancela})
        b->setFixedWidth(76);
    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OKClick(B_OK); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_CancelaClick(B_Cancela); }));
    m_keyPreview = new korva::framework::KeyPreview(this, [this](QChar &key) { FormKeyPress(this, key); });
    // The total height less the tool strip stays 111: a strip 37 high gives 148, one 45 high gives
    // 156, so a taller strip does not eat into the client area.
    setFixedSize(356, 148 + Panel_ToolBar->height() - 37);
    // Must come after both buttons exist, since retranslate() dereferences them.
    retranslate();
}

void TFilter::B_OKClick(QObject *)
{
    // The modal result is set before close(), so whatever reacts to the closing already finds it.
    korva::ui::setModalResult(this, QDialog::Accepted);
    close();
}

void TFilter::B_CancelaClick(QObject *)
{
    korva::ui::setModalResult(this, QDialog::Rejected);
    close();
}

void TFilter::FormKeyPress(QObject *, QChar &Key)
{
    // enterNavigation() judges the key by the control that has the focus. Any answer other than
    // MoveFocus leaves the focus where it is.
    if (korva::framework::enterNavigation(focusWidget(), Key, true) == korva::framework::EnterAction::MoveFocus)
        focusNextChild();
}

void TFilter::changeEvent(QEvent *event)
{
    // The base class sees the event first; the texts set here are then renewed on a language
    // change, without rebuilding the dialog.
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TFilter::retranslate()
{
    setWindowTitle(tr("Filter"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
}
