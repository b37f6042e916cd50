// The single window's commands and keyboard convention.
#include "module/framework/C_Form5.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

#include "module/framework/FormGlyphs.h"
#include "module/framework/KeyPreview.h"
#include "platform/ui/guard.h"

using korva::ui::guard;

// Order matters: the commands must exist before retranslate writes their texts, and FormCreate
// comes last because it lets events run on the form.
TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Sizeable, with the system menu and minimize box but no maximize box.
    setMinimumSize(0, 0);
    // The base constructor fixes the size, which sets both minimum and maximum; both must be
    // released before the window can be resized.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // CustomizeWindowHint switches off the default title bar hints, so only the ones listed here
    // appear.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    B_Sair = addToolButton(QStringLiteral("B_Sair"), korva::framework::glyphSair());
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(B_Sair); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The menu's shortcuts act while any control of the form has the focus.
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, guard([this] { Sair1Click(Sair1); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); }));

    // The key is passed by reference, so a FormKeyPress override can change it.
    m_keyPreview = new korva::framework::KeyPreview(this, [this](QChar &key) { FormKeyPress(this, key); });

    retranslate();
    FormCreate(this);
}

bool TF_Single_Form5::keyPreview() const
{
    return m_keyPreview->enabled();
}

void TF_Single_Form5::setKeyPreview(bool on)
{
    m_keyPreview->setEnabled(on);
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

// QToolButton ignores click() while disabled, so disabling B_Sair disables Esc as well.
void TF_Single_Form5::Sair1Click(QObject *)
{
    // Through the button, so a descendant that re-handles B_Sair also receives Esc.
    B_Sair->click();
}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    if (korva::framework::enterNavigation(focusWidget(), Key, true) == korva::framework::EnterAction::MoveFocus)
        focusNextChild();
}

void TF_Single_Form5::FormShow(QObject *) {}

// Runs inside the base constructor, where virtual calls still reach this class's versions.
// Handlers started by these events therefore do not see a descendant's overrides.
void TF_Single_Form5::FormCreate(QObject *)
{
    QCoreApplication::processEvents();
}

// FormShow runs after the base handling and on every show event, not just the first, so an
// override must bear being repeated.
void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    korva::ui::runGuarded([this] { FormShow(this); });
}

void TF_Single_Form5::changeEvent(QEvent *event)
{
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Private and not virtual: each class translates its own texts from its own changeEvent, and the
// base call there takes care of the title.
void TF_Single_Form5::retranslate()
{
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}
