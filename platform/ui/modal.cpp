// The modal runner and its default, blocking backend.
#include "platform/ui/modal.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace korva::ui {

namespace {

constexpr const char *ResultProperty = "modalResult";

// Ends a local event loop when the watched window goes away. Not on its Close event: the window's own close
// check runs after this filter and may refuse (Cancel to "save changes?"); an accepted close hides it. Nor on a
// spontaneous hide (the window manager minimising it).
class CloseWatcher : public QObject
{
public:
    explicit CloseWatcher(QEventLoop &loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

int runWidgetModal(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    QEventLoop loop;
    CloseWatcher watcher(loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!guarded)
        return 0;
    window->removeEventFilter(&watcher);
    return modalResult(window);
}

int runBlocking(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();
    return runWidgetModal(window);
}

ModalBackend &backend()
{
    static ModalBackend current = runBlocking;
    return current;
}

} // namespace

int runModal(QWidget *window)
{
    if (!window)
        return 0;
    // Copy, so a backend that replaces itself while running stays alive until it returns.
    ModalBackend run = backend();
    return run(window);
}

void setModalResult(QWidget *window, int result)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->setResult(result);
    else if (window)
        window->setProperty(ResultProperty, result);
}

int modalResult(const QWidget *window)
{
    if (auto *dialog = qobject_cast<const QDialog *>(window))
        return dialog->result();
    return window ? window->property(ResultProperty).toInt() : 0;
}

ModalBackend setModalBackend(ModalBackend replacement)
{
    ModalBackend previous = std::move(backend());
    backend() = replacement ? std::move(replacement) : ModalBackend(runBlocking);
    return previous;
}

} // namespace korva::ui
