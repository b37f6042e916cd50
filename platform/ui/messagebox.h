// The real message box behind the facade: captions and button texts in the active language, an icon
// per kind. Exposed so screenshots and forms with their own buttons can use the same texts.
#pragma once

#include "platform/ui/messages.h"

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace korva::ui {

// Caption of a box of that kind in the active language ("Confirmação", "Confirm", ...).
QString messageCaption(MsgKind kind);

// Text of the button that gives that answer in the active language ("&Sim", "&Yes", ...).
QString messageButtonText(MsgAnswer answer);

// Builds the box the default backend runs, not yet shown. Its buttons carry the object names
// "OK", "Yes", "No" and "Cancel"; the first button is the default, the escape button gives
// the escape answer of showMessage().
std::unique_ptr<QMessageBox> createMessageBox(MsgKind kind, const QString &text, MsgButtons buttons,
                                              QWidget *parent = nullptr, const QString &caption = {});

// The answer a box built by createMessageBox() was closed with; the escape answer when it was closed
// without a button or is gone (null).
MsgAnswer messageAnswer(const QMessageBox *box, MsgButtons buttons);

} // namespace korva::ui
