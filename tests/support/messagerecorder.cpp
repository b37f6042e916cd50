// The message recorder.
#include "tests/support/messagerecorder.h"

namespace korva::test {

using ui::MsgAnswer;

MessageRecorder::MessageRecorder()
{
    m_previous = ui::setMessageBackend(
        [this](ui::MsgKind kind, const QString &text, ui::MsgButtons buttons) { return record(kind, text, buttons); });
}

MessageRecorder::~MessageRecorder()
{
    ui::setMessageBackend(std::move(m_previous));
}

MessageRecorder &MessageRecorder::answer(MsgAnswer answer)
{
    m_script.enqueue(answer);
    return *this;
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const RecordedMessage &message : m_messages)
        result << message.text;
    return result;
}

void MessageRecorder::clear()
{
    m_messages.clear();
    m_script.clear();
}

MsgAnswer MessageRecorder::record(ui::MsgKind kind, const QString &text, ui::MsgButtons buttons)
{
    m_messages.append({kind, text, buttons});
    if (!m_script.isEmpty())
        return m_script.dequeue();
    if (m_default)
        return *m_default;
    return buttons == ui::MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
}

} // namespace korva::test
