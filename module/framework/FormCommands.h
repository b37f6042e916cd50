// The forms' commands: flat tool-strip buttons, and popup-menu items that fire their tool-strip button's click,
// so a descendant's button handler also serves the menu and its shortcut key, which acts anywhere in the window.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QIcon;
class QMenu;
class QSize;
class QToolButton;
class QWidget;

// A flat button of `size` pixels, its glyph (`glyphSize` square) above its caption. It never takes the focus:
// the field being edited keeps it until the command runs.
QToolButton *toolStripButton(QWidget *parent, const QString &name, const QIcon &glyph, const QSize &size,
                             int glyphSize);

QAction *commandItem(QWidget *form, QMenu *menu, const QString &name, const QKeySequence &shortcut,
                     QToolButton *button);
QAction *separatorItem(QWidget *form, QMenu *menu, const QString &name);

// Takes the focus off the form's focused control, so what was typed into it reaches its field before a
// command runs.
void leaveActiveControl(QWidget *form);
