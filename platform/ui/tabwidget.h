// A page control whose tab bar shows plainly when it has the keyboard focus: the platform style's own
// mark is a faint tint that a clerk moving with Tab does not see.
#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace korva::ui {

class FocusTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit FocusTabBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidget(QWidget *parent = nullptr);
};

} // namespace korva::ui
