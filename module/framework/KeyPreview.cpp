// Key preview through an application event filter: Qt delivers keys to the focused control first, and
// the filter is the one place that sees them before any control of the window.
#include "module/framework/KeyPreview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include "platform/ui/guard.h"

namespace korva::framework {

KeyPreview::KeyPreview(QWidget *window, Handler keyPress)
    : QObject(window), m_window(window), m_keyPress(std::move(keyPress))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_window)
        return false;
    // A key that a control ignores travels up to its parents; preview it only once, at its first stop.
    QWidget *focus = QApplication::focusWidget();
    if (widget != focus && !(widget == m_window && (!focus || focus->window() != m_window)))
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = keyEvent->text();
    if (text.size() != 1)
        return false;
    QChar key = text.at(0);
    ui::runGuarded([&] { m_keyPress(key); });
    return key.isNull();
}

namespace {

void moveToNextColumn(QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int count = model->columnCount();
    int column = current.isValid() ? current.column() : -1;
    // Hidden columns are not columns of the grid as the user sees it.
    for (int step = 0; step < count; ++step) {
        column = column >= count - 1 ? 0 : column + 1;
        if (!grid->horizontalHeader()->isSectionHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(row, column));
}

} // namespace

EnterAction enterNavigation(QWidget *active, QChar &key, bool memoExempt)
{
    if (key != QChar(13))
        return EnterAction::Pass;
    if (auto *grid = qobject_cast<QTableView *>(active)) {
        moveToNextColumn(grid);
        return EnterAction::Pass;
    }
    if (memoExempt && (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active)))
        return EnterAction::Pass;
    key = QChar(0);
    return EnterAction::MoveFocus;
}

} // namespace korva::framework
