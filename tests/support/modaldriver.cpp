// The modal driver.
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace korva::test {

namespace {

// The class name serves the records only; expect() compares the object name alone.
QString nameOf(const QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

QString withoutAccelerator(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

ModalDriver::ModalDriver()
{
    // The backend captures `this`; the destructor must take it out before the driver is gone.
    m_previous = ui::setModalBackend([this](QWidget *window) { return run(window); });
}

ModalDriver::~ModalDriver()
{
    ui::setModalBackend(std::move(m_previous));
}

ModalDriver &ModalDriver::expect(Script script)
{
    // An empty name marks a step that fits any window.
    m_script.enqueue({QString(), std::move(script)});
    return *this;
}

ModalDriver &ModalDriver::expect(const QString &objectName, Script script)
{
    m_script.enqueue({objectName, std::move(script)});
    return *this;
}

int ModalDriver::run(QWidget *window)
{
    const QString name = nameOf(window);
    m_windows << name;
    // A script may close a window that deletes itself, so the pointer has to notice its
    // destruction.
    QPointer<QWidget> alive(window);
    // Clears what an earlier showing left, so a window closed without a result of its own returns
    // 0.
    ui::setModalResult(window, 0); // as exec() does
    window->setWindowModality(Qt::ApplicationModal);
    window->show();

    // Stays in force when the queue is empty or the step names another window, so an unplanned
    // window is closed and cannot hang the test.
    Script script = rejectWindow;
    if (m_script.isEmpty()) {
        m_unexpected << name;
    } else {
        Step step = m_script.dequeue(); // taken before running, so nested windows get the next one
        if (step.objectName.isEmpty() || step.objectName == window->objectName())
            script = std::move(step.script);
        else
            m_unexpected << name;
    }
    // Runs to its end within this call. If it opens another modal window, run() is entered again
    // and takes the next step.
    script(window);

    // With the window destroyed there is no result left to read, so it counts as rejected.
    if (!alive)
        return 0;
    // A script that forgot to close the window must not leave it modal over the rest of the test.
    if (window->isVisible())
        window->hide();
    return ui::modalResult(window);
}

void acceptWindow(QWidget *window)
{
    // A QDialog closes through its own accept(), so its overrides and signals run as they would
    // for a user. Other windows have no such call and get the result set by hand.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->accept();
        return;
    }
    ui::setModalResult(window, 1);
    window->close();
}

void rejectWindow(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->reject();
        return;
    }
    ui::setModalResult(window, 0);
    window->close();
}

bool clickButton(QWidget *window, const QString &nameOrText)
{
    // Searches children at all depths and clicks the first match only. "&Save" and "Save" are
    // equal here. True means that a button was found: click() does nothing on a disabled one.
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->objectName() == nameOrText ||
            withoutAccelerator(button->text()) == withoutAccelerator(nameOrText)) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace korva::test
