// Cell painting and editing of the data grids: check-box columns draw a centred box and toggle with one
// click or the space bar; the other cells paint as usual.
#pragma once

#include <QStyledItemDelegate>

namespace korva::ui {

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the check box of a check-box cell is drawn.
    static QRect checkRect(const QStyleOptionViewItem &option, const QWidget *widget);
};

} // namespace korva::ui
