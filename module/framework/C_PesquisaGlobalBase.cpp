// The shared body of the second- and first-generation lookup dialogs.
#include "module/framework/C_PesquisaGlobalBase.h"

#include "module/framework/C_PesquisaGlobalGlyphs.h"
#include "module/framework/FormGlyphs.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using korva::ui::guard;

namespace korva::framework {

void useLookupCatalogue()
{
    korva::ui::LanguageDispatcher::instance().addCatalogue(QStringLiteral("lookup"));
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

PesquisaGlobalBase::PesquisaGlobalBase(const QString &objectName, const QString &searchItem, QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(objectName);
    useLookupCatalogue();

    B_OK = addToolButton(QStringLiteral("B_OK"), glyphOK());
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), glyphCancela());
    ToolButton1 = addToolSeparator(QStringLiteral("ToolButton1"));
    B_Tabela = addToolButton(QStringLiteral("B_Tabela"), QIcon());
    B_Tabela->hide();
    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OKClick(B_OK); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_CancelaClick(B_Cancela); }));

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setIcon(glyphPesquisar());
    B_Pesquisa->setIconSize({18, 18});
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa->setMinimumWidth(100);
    B_Pesquisa->setFocusPolicy(Qt::NoFocus);
    connect(B_Pesquisa, &QToolButton::clicked, this, guard([this] { B_PesquisaClick(B_Pesquisa); }));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m_searchItem = PopupMenu2->addAction(QString());
    m_searchItem->setObjectName(searchItem);
    m_searchItem->setShortcut(Qt::Key_Return);
    m_searchItem->setShortcutContext(Qt::WidgetShortcut); // Enter reaches it through the search edit's filter
    connect(m_searchItem, &QAction::triggered, this, guard([this] { searchAndFocusGrid(); }));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint &pos) { PopupMenu2->popup(Panel1->mapToGlobal(pos)); }));

    Query = new korva::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new korva::ui::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(false);
    DBGrid1 = new korva::ui::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(true);
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    connect(DBGrid1, &korva::ui::DBGrid::titleClicked, this,
            guard([this](int, const QString &fieldName) { DBGrid1TitleClick(fieldName); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guard([this] { B_OKClick(DBGrid1); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    // The form's popup menu: its keys act wherever the focus is (Enter in the search edit excepted).
    addActions({Pesquisar1, OK1, Cancela1});
    connect(Pesquisar1, &QAction::triggered, this, guard([this] { B_Pesquisa->click(); }));
    connect(OK1, &QAction::triggered, this, guard([this] { B_OKClick(OK1); }));
    connect(Cancela1, &QAction::triggered, this, guard([this] { B_CancelaClick(Cancela1); }));
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(DBGrid1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                guard([this, w](const QPoint &pos) { PopupMenu1->popup(w->mapToGlobal(pos)); }));
    }
    retranslateBase();
}

void PesquisaGlobalBase::layOut(int clientWidth, int clientHeight)
{
    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Panel1);
    client->addWidget(DBGrid1, 1);
    setTabOrder(Word_Search, DBGrid1);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(clientWidth, clientHeight + Panel_ToolBar->height() - 37);
}

bool PesquisaGlobalBase::runDialog()
{
    const bool ok = korva::ui::runModal(this) == QDialog::Accepted;
    return ok && Query->active() && !Query->isEmpty();
}

void PesquisaGlobalBase::B_OKClick(QObject *)
{
    close(QDialog::Accepted);
}

void PesquisaGlobalBase::B_CancelaClick(QObject *)
{
    close(QDialog::Rejected);
}

void PesquisaGlobalBase::close(int result)
{
    korva::ui::setModalResult(this, result);
    QWidget::close();
}

void PesquisaGlobalBase::searchAndFocusGrid()
{
    B_Pesquisa->click();
    if (isVisible())
        DBGrid1->setFocus();
}

bool PesquisaGlobalBase::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search edit belongs to the panel's menu item, not to the dialog's OK1.
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                m_searchItem->trigger();
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void PesquisaGlobalBase::changeEvent(QEvent *event)
{
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateBase();
}

void PesquisaGlobalBase::retranslateBase()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    m_searchItem->setText(tr("&Localizar"));
}

} // namespace korva::framework
