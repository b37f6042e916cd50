// The message-dialog facade and its default backend.
#include "platform/ui/messages.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace korva::ui {

namespace {

MsgAnswer showInMessageBox(MsgKind kind, const QString &text, MsgButtons buttons, const QString &caption)
{
    QWidget *parent = ownerWindow();
    // The box is a child of the parent; should the parent die while the box runs, the box dies with it.
    QPointer<QMessageBox> box = createMessageBox(kind, text, buttons, parent, caption).release();
    runModal(box);
    const MsgAnswer answer = messageAnswer(box, buttons);
    delete box;
    return answer;
}

MessageBackend &backend()
{
    static MessageBackend current = showInMessageBox;
    return current;
}

} // namespace

MsgAnswer showMessage(MsgKind kind, const QString &text, MsgButtons buttons, const QString &caption)
{
    MessageBackend show = backend(); // a backend may replace itself while its box is open
    return show(kind, text, buttons, caption);
}

MessageBackend setMessageBackend(MessageBackend replacement)
{
    MessageBackend previous = std::move(backend());
    backend() = replacement ? std::move(replacement) : MessageBackend(showInMessageBox);
    return previous;
}

} // namespace korva::ui
