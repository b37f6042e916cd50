#include "platform/ui/tabwidget.h"

#include <QPainter>

namespace korva::ui {

FocusTabBar::FocusTabBar(QWidget *parent) : QTabBar(parent) {}

void FocusTabBar::paintEvent(QPaintEvent *event)
{
    QTabBar::paintEvent(event);
    if (!hasFocus() || currentIndex() < 0)
        return;
    // A solid frame in the selection colour just inside the current tab.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(tabRect(currentIndex()).adjusted(4, 4, -4, -3));
}

TabWidget::TabWidget(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new FocusTabBar(this));
}

} // namespace korva::ui
