// A stand-in for the message boxes: records every message and answers from a script.
#pragma once

#include "platform/ui/messages.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korva::test {

struct RecordedMessage
{
    ui::MsgKind kind;
    QString text;
    ui::MsgButtons buttons;
    QString caption;  // empty: the kind's own
};

// While alive, it is the facade's backend; the destructor puts the previous backend back.
// Answers come from the script queue, first in first out; when the queue is empty, from the default
// answer if one is set, else the box's default button (Ok, or Yes when Yes is offered). A scripted
// answer the message does not offer (Yes to an OK box) fails the running test.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    // Queues the answer of the next message.
    MessageRecorder &answer(ui::MsgAnswer answer);
    void setDefaultAnswer(ui::MsgAnswer answer) { m_default = answer; }
    // Runs while each message is shown, before it is answered: what another session does meanwhile.
    std::function<void(const RecordedMessage &)> whileShown;

    const QList<RecordedMessage> &messages() const { return m_messages; }
    QStringList texts() const;
    qsizetype count() const { return m_messages.size(); }
    const RecordedMessage &last() const { return m_messages.constLast(); }
    // Scripted answers not consumed yet; a test that expected a dialog should see 0 here.
    qsizetype pendingAnswers() const { return m_script.size(); }
    void clear();

private:
    ui::MsgAnswer record(ui::MsgKind kind, const QString &text, ui::MsgButtons buttons, const QString &caption);

    QList<RecordedMessage> m_messages;
    QQueue<ui::MsgAnswer> m_script;
    std::optional<ui::MsgAnswer> m_default;
    ui::MessageBackend m_previous;
};

} // namespace korva::test
