// The message recorder.
#include "tests/support/messagerecorder.h"

#include <QTest>

namespace korva::test {

using ui::MsgAnswer;

namespace {

// A three-button box offers everything but Ok. A button set outside the three cases offers
// nothing, so a scripted answer to it fails the test.
bool offers(ui::MsgButtons buttons, MsgAnswer answer)
{
    switch (buttons) {
    case ui::MsgButtons::Ok:
        return answer == MsgAnswer::Ok;
    case ui::MsgButtons::YesNo:
        return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case ui::MsgButtons::YesNoCancel:
        return answer != MsgAnswer::Ok;
    }
    return false;
}

} // namespace

MessageRecorder::MessageRecorder()
{
    // The backend captures `this`, so it must not outlive the recorder. Recorders that overlap
    // have to be destroyed in reverse order, or an older one's backend is put back after its end.
    m_previous = ui::setMessageBackend(
        [this](ui::MsgKind kind, const QString &text, ui::MsgButtons buttons, const QString &caption) {
            return record(kind, text, buttons, caption);
        });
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
    // The default answer and whileShown stay as they are.
    m_messages.clear();
    m_script.clear();
}

MsgAnswer MessageRecorder::record(ui::MsgKind kind, const QString &text, ui::MsgButtons buttons, const QString &caption)
{
    // Recorded before whileShown runs, so the callback already finds the message in last(). The
    // script is read after it, so the callback can still queue the answer.
    m_messages.append({kind, text, buttons, caption});
    if (whileShown)
        whileShown(m_messages.constLast());
    if (!m_script.isEmpty()) {
        const MsgAnswer answer = m_script.dequeue();
        // qFail marks the test as failed but does not stop it, so the answer is returned all the
        // same.
        if (!offers(buttons, answer))
            QTest::qFail(qPrintable(QStringLiteral("Scripted answer not offered by the message \"%1\"").arg(text)),
                         __FILE__, __LINE__);
        return answer;
    }
    if (m_default)
        return *m_default;
    return buttons == ui::MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
}

} // namespace korva::test
