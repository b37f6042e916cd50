// The message-dialog facade: every information, warning, error and confirmation box of the system goes
// through showMessage(), so captions and buttons follow the active language and tests can answer them.
#pragma once

#include <QString>

#include <functional>

namespace korva::ui {

enum class MsgKind { Information, Warning, Error, Confirmation };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

// Shows a modal message box and returns the button the user chose. The box carries the caption and
// button texts of the active language and an icon for the kind; a non-empty `caption` replaces the kind's.
// Closing the box without a button gives the escape answer: Cancel if offered, else No, else Ok.
MsgAnswer showMessage(MsgKind kind, const QString &text, MsgButtons buttons = MsgButtons::Ok,
                      const QString &caption = {});

// Whatever shows the messages. The default one builds a QMessageBox (see messagebox.h) and runs it
// through the modal runner.
using MessageBackend =
    std::function<MsgAnswer(MsgKind kind, const QString &text, MsgButtons buttons, const QString &caption)>;

// Replaces the backend and returns the previous one, so a caller can put it back. An empty backend
// restores the default. Tests use korva::test::MessageRecorder instead of calling this directly.
MessageBackend setMessageBackend(MessageBackend backend);

} // namespace korva::ui
