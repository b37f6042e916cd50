// Command buttons and menu items of the forms, and leaving the focused control before a command.
#include "module/framework/FormCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

// The caption and the click handler are left to the caller; the parent owns the button.
QToolButton *toolStripButton(QWidget *parent, const QString &name, const QIcon &glyph, const QSize &size, int glyphSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(glyph);
    button->setIconSize({glyphSize, glyphSize});
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The action goes on both the menu and the form: the menu shows it, and the form makes its
// shortcut work while the popup menu is closed.
QAction *commandItem(QWidget *form, QMenu *menu, const QString &name, const QKeySequence &shortcut, QToolButton *button)
{
    auto *a = new QAction(form);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    form->addAction(a);
    // The button is the connection's context object, so the connection ends when the button is
    // destroyed.
    if (button) // a disabled button ignores the click
        QObject::connect(a, &QAction::triggered, button, [button] { button->click(); });
    return a;
}

QAction *separatorItem(QWidget *form, QMenu *menu, const QString &name)
{
    auto *a = new QAction(form);
    a->setObjectName(name);
    a->setSeparator(true);
    menu->addAction(a);
    return a;
}

// Clearing the focus sends the control its focus-out event. A control focused in another window is
// left alone.
void leaveActiveControl(QWidget *form)
{
    if (QWidget *w = QApplication::focusWidget(); w && w->window() == form->window())
        w->clearFocus();
}
