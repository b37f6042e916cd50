// The grids' cell delegate.
#include "platform/ui/griddelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace korva::ui {

namespace {

// Treats a cell as a check box when the model returns a valid CheckStateRole value, which includes
// an unticked one, and leaves the other cells to QStyledItemDelegate. Painting and mouse handling
// share checkRect, so the clickable area follows the drawn box. The delegate keeps no state: a
// toggle goes to the model through setData, and painting reads the state back from there.
bool isCheckCell(const QModelIndex &index)
{
    return index.data(Qt::CheckStateRole).isValid();
}

} // namespace

// Centres the style's own box size in option.rect, which must be the whole cell: a 16 by 16 box in
// a 100 by 30 cell at 0,0 starts at 42,7. Without a widget the application's style is used.
QRect GridDelegate::checkRect(const QStyleOptionViewItem &option, const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isCheckCell(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A copy, because the option passed in is const and initStyleOption fills in the cell's text,
    // colours and check state.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // the cell's background and selection, without the box Qt would put at the left
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem box = opt;
    // the box keeps the grid's colours whatever colour the row's text takes
    box.palette = widget ? widget->palette() : QApplication::palette();
    box.rect = checkRect(opt, widget);
    box.state = box.state & ~QStyle::State_HasFocus;
    // Two looks only: a partially checked cell is drawn as unticked.
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

// Returns true when the event is used up here; false leaves it to the view. A mouse press ends in
// the default branch, so the toggle waits for the release.
bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (!isCheckCell(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<QMouseEvent *>(event);
        // The box takes clicks up to 3 pixels outside its edge, so a 16 by 16 box answers over 22
        // by 22.
        if (me->button() != Qt::LeftButton ||
            !checkRect(option, option.widget).adjusted(-3, -3, 3, 3).contains(me->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // swallowed, or the second click of a double click would open an editor
        return checkRect(option, option.widget)
            .adjusted(-3, -3, 3, 3)
            .contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Space)
            return false;
        break;
    default:
        return false;
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The result of setData is passed on, so a change the model refuses counts as an event not
    // handled.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace korva::ui
