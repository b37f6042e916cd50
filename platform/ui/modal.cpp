// The modal runner and its default, blocking backend.
#include "platform/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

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

// Mapped, above every other window, active and with the keyboard: a modal window the clerk cannot see or reach
// would block the window under it with no way out.
void bringToFront(QWidget *window)
{
    if (!window->isVisible()) // already answered and closed
        return;
    window->raise();
    window->activateWindow();
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window) {
        QWidget *target = window->focusWidget();
        if (!target)
            target = window->nextInFocusChain();
        (target && target->window() == window ? target : window)->setFocus(Qt::ActiveWindowFocusReason);
    }
}

int runWidgetModal(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    QEventLoop loop;
    CloseWatcher watcher(loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    bringToFront(window);
    QTimer::singleShot(0, window, [window] { bringToFront(window); });
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!guarded)
        return 0;
    window->removeEventFilter(&watcher);
    return modalResult(window);
}

// Centred on the window it belongs to (or the screen), fully on screen, at least as large as its content
// asks, never larger than the screen.
void placeOnScreen(QWidget *window)
{
    QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!parent || !parent->isVisible())
        parent = ownerWindow();
    if (parent == window)
        parent = nullptr;
    QScreen *screen = parent ? parent->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // room for the window manager's frame
    const QSize frame(16, 40);
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    size = size.boundedTo(area.size() - frame);
    window->resize(size);
    const QRect around = parent && parent->isVisible() ? parent->frameGeometry() : area;
    QRect r(QPoint(0, 0), size + frame);
    r.moveCenter(around.center());
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    window->move(r.topLeft());
}

int runBlocking(QWidget *window)
{
    placeOnScreen(window);
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        // modal before it is shown, so that exec() finds it shown and modal and only runs its loop
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        bringToFront(dialog);
        // again once its loop runs: a window hidden just before (the one that asked) hands the activation on late
        QTimer::singleShot(0, dialog, [dialog] { bringToFront(dialog); });
        return dialog->exec();
    }
    return runWidgetModal(window);
}

ModalBackend &backend()
{
    static ModalBackend current = runBlocking;
    return current;
}

} // namespace

QWidget *ownerWindow()
{
    // A window being hidden or a focus change in flight leave no active window, or a hidden one: a box put over
    // it would be placed off its owner or left unmapped by the window manager.
    const QWidget *focus = QApplication::focusWidget();
    for (QWidget *candidate :
         {QApplication::activeModalWidget(), focus ? focus->window() : nullptr, QApplication::activeWindow()}) {
        if (candidate && candidate->isVisible())
            return candidate->window();
    }
    QWidget *last = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            last = w;
    return last;
}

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
