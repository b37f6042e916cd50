// Popup-menu items of the forms' commands: each fires its tool-strip button's click, so a descendant's
// button handler also serves the menu and its shortcut key, which acts anywhere in the window.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

QAction *commandItem(QWidget *form, QMenu *menu, const QString &name, const QKeySequence &shortcut,
                     QToolButton *button);
QAction *separatorItem(QWidget *form, QMenu *menu, const QString &name);

// Takes the focus off the form's focused control, so what was typed into it reaches its field before a
// command runs.
void leaveActiveControl(QWidget *form);
