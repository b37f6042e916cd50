// Key preview and the Enter convention shared by the framework's base forms: the form sees each character
// key before the focused control does, and Enter moves on as Tab would.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korva::framework {

// Watches the character keys meant for any control of one window and hands them to `keyPress` first.
// The handler may change the character; setting it to 0 swallows the key. Keys with Ctrl, Alt or Meta
// are not characters here (they are shortcuts) and pass untouched.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<void(QChar &key)>;
    KeyPreview(QWidget *window, Handler keyPress);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Handler m_keyPress;
    bool m_enabled = true;
};

enum class EnterAction { Pass, MoveFocus };

// The Enter convention for the character `key` typed in `active`: in a table view the current column
// moves one to the right (wrapping to the first) and the key passes; in a multi-line editor the key
// passes when `memoExempt`; anywhere else the key is swallowed and MoveFocus asks the form to move the
// focus to the next control in tab order. Characters other than carriage return pass untouched.
EnterAction enterNavigation(QWidget *active, QChar &key, bool memoExempt);

} // namespace korva::framework
