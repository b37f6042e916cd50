// A stand-in for the modal runner: instead of blocking, each modal window is shown and handed to the
// next scripted function, which clicks what it wants and closes the window; its result is returned.
#pragma once

#include "platform/ui/modal.h"

#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace korva::test {

// While alive, it is the modal runner's backend; the destructor puts the previous backend back.
// Scripts run in order, one per modal window (nested windows take the next script too). A window with
// no script left is recorded as unexpected and rejected (closed with result 0).
class ModalDriver
{
public:
    using Script = std::function<void(QWidget *window)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    // Queues the script of the next modal window.
    ModalDriver &expect(Script script);
    // As above, but the window must have that object name; otherwise it is recorded as unexpected,
    // rejected, and the script is dropped.
    ModalDriver &expect(const QString &objectName, Script script);

    // Object names (class name when empty) of every window run so far, in order.
    QStringList windows() const { return m_windows; }
    QStringList unexpected() const { return m_unexpected; }
    qsizetype pendingScripts() const { return m_script.size(); }

private:
    struct Step
    {
        QString objectName;
        Script script;
    };
    int run(QWidget *window);

    QQueue<Step> m_script;
    QStringList m_windows;
    QStringList m_unexpected;
    ui::ModalBackend m_previous;
};

// Ready-made scripts.
void acceptWindow(QWidget *window); // QDialog::accept(), else result 1 and close
void rejectWindow(QWidget *window); // QDialog::reject(), else result 0 and close
// Clicks the child button with that object name or text (accelerator ampersands ignored); false if none.
bool clickButton(QWidget *window, const QString &nameOrText);

} // namespace korva::test
