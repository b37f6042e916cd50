// The shared body of the lookup dialogs.
#include "module/framework/C_PesquisaGlobalBase.h"

#include "module/framework/C_PesquisaGlobalGlyphs.h"
#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/framework/FormGlyphs.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using korva::ui::guard;

namespace korva::framework {

// PesquisaGlobalPanelBase calls this as the first step of its constructor body, and the texts
// themselves are fetched later, in retranslate.
void useLookupCatalogue()
{
    korva::ui::LanguageDispatcher::instance().addCatalogue(QStringLiteral("lookup"));
}

// Qt keeps override cursors on a stack and the destructor pops one entry, so commands that nest
// inside each other stay balanced: the hourglass goes when the outermost object is destroyed.
BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

// Builds just what needs no grid. m_grid, PopupMenu1 and its actions, and B_Tabela stay null until
// the generation's constructor calls setUpGrid and addTabela, so both have to run before layOut or
// retranslate.
PesquisaGlobalBase::PesquisaGlobalBase(const QString &objectName, const QString &searchItem, QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(objectName);

    B_OK = addToolButton(QStringLiteral("B_OK"), glyphOK());
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), glyphCancela());
    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OKClick(B_OK); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_CancelaClick(B_Cancela); }));

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // Routes the edit's key events through eventFilter, which is what keeps Enter here away from
    // OK1.
    Word_Search->installEventFilter(this);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m_searchItem = PopupMenu2->addAction(QString());
    m_searchItem->setObjectName(searchItem);
    m_searchItem->setShortcut(Qt::Key_Return);
    m_searchItem->setShortcutContext(Qt::WidgetShortcut); // Enter reaches it through the search edit's filter
    connect(m_searchItem, &QAction::triggered, this, guard([this] { searchAndFocusGrid(); }));

    // The form is the parent, so the query lives as long as the dialog and is reused: each
    // openLookup closes it and gives it a new statement.
    Query = new korva::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
}

// retranslate sets this button's text without a null check, so a dialog has to call this although
// the button is hidden.
void PesquisaGlobalBase::addTabela()
{
    B_Tabela = addToolButton(QStringLiteral("B_Tabela"), QIcon());
    B_Tabela->hide();
}

void PesquisaGlobalBase::attachPopup(QWidget *widget, QMenu *menu)
{
    // With this policy Qt emits the signal connected below instead of handing the context menu
    // event to the widget's own handler.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            guard([widget, menu](const QPoint &pos) { menu->popup(widget->mapToGlobal(pos)); }));
}

void PesquisaGlobalBase::setUpGrid(QTableView *grid)
{
    // Remembered for layOut, searchAndFocusGrid and the double click handler, none of which checks
    // it for null.
    m_grid = grid;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    QFont titles = grid->horizontalHeader()->font();
    titles.setBold(true);
    grid->horizontalHeader()->setFont(titles);
    connect(grid, &QAbstractItemView::doubleClicked, this, guard([this] { B_OKClick(m_grid); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    // Qt treats the main Enter key (Key_Return) and the keypad's (Key_Enter) as two different
    // keys, so both are listed to make either choose the row.
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    // The form's popup menu: its keys act wherever the focus is (Enter in the search edit excepted).
    addActions({Pesquisar1, OK1, Cancela1});
    connect(Pesquisar1, &QAction::triggered, this, guard([this] { search(Pesquisar1); }));
    connect(OK1, &QAction::triggered, this, guard([this] { B_OKClick(OK1); }));
    connect(Cancela1, &QAction::triggered, this, guard([this] { B_CancelaClick(Cancela1); }));
    attachPopup(this, PopupMenu1);
    attachPopup(grid, PopupMenu1);
}

// Needs setUpGrid first, because m_grid goes into the layout and the tab order. It creates the
// client area's layout, so it is meant to run once per dialog.
void PesquisaGlobalBase::layOut(int clientWidth, int clientHeight)
{
    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Panel1);
    // The stretch factor of 1 gives extra height to the grid; Panel1 keeps its fixed height.
    client->addWidget(m_grid, 1);
    setTabOrder(Word_Search, m_grid);
    // Lifts size limits set earlier on the form, which would otherwise clamp the resize below and
    // keep the user from changing the size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Adds the tool bar's height less 37 to the requested height: a bar 45 high makes the form 8
    // taller than clientHeight, and one exactly 37 high leaves it at clientHeight.
    resize(clientWidth, clientHeight + Panel_ToolBar->height() - 37);
}

// The entries of `words` become item data and end up in Predicado, so they must be spelled exactly
// as isLookupOperator knows them; any other word makes the search throw. The layout is installed
// on Panel1, which allows one call per dialog.
PesquisaGlobalBase::WordSearch PesquisaGlobalBase::addWordSearch(const char *const (&words)[3])
{
    WordSearch c;
    c.fields = new QComboBox(Panel1);
    c.fields->setObjectName(QStringLiteral("ComboBox1"));
    c.operators = new QComboBox(Panel1);
    c.operators->setObjectName(QStringLiteral("ComboBox2"));
    // The visible text stays empty here and is filled in by the generation's translation.
    // runWordSearch reads the data, so a change of language does not alter the SQL.
    for (const char *palavra : words)
        c.operators->addItem(QString(), QString::fromUtf8(palavra));
    for (const char *comparacao : {"=", "<", "<=", ">", ">=", "<>"})
        c.operators->addItem(QString::fromLatin1(comparacao), QString::fromLatin1(comparacao));
    c.upper = new QRadioButton(Panel1);
    c.upper->setObjectName(QStringLiteral("RadioMaiuscula"));
    // The three radios share Panel1 as parent, so Qt makes them exclude each other, and checking
    // one here means that a mode is chosen from the start.
    c.upper->setChecked(true);
    c.lower = new QRadioButton(Panel1);
    c.lower->setObjectName(QStringLiteral("RadioMinuscula"));
    c.asTyped = new QRadioButton(Panel1);
    c.asTyped->setObjectName(QStringLiteral("RadioIdentico"));

    c.layout = new QGridLayout(Panel1);
    c.layout->setContentsMargins(6, 4, 6, 2);
    c.layout->setVerticalSpacing(2);
    c.layout->addWidget(c.fields, 0, 0);
    c.layout->addWidget(c.operators, 0, 1);
    // The edit spans columns 2 to 5 while the radios below take 2, 3 and 4. The stretch on column
    // 5 absorbs the spare width, so the radios stay packed to the left under a wide edit.
    c.layout->addWidget(Word_Search, 0, 2, 1, 4);
    c.layout->addWidget(c.upper, 1, 2);
    c.layout->addWidget(c.lower, 1, 3);
    c.layout->addWidget(c.asTyped, 1, 4);
    c.layout->setColumnStretch(5, 1);
    setTabOrder(c.fields, c.operators);
    setTabOrder(c.operators, Word_Search);
    return c;
}

bool PesquisaGlobalBase::openLookup(const WordSearch &controls, const QString &sql, const QString &orderField,
                                    int defaultField, int defaultOperator, pgStyle style)
{
    Query->close();
    // Drops conditions and orderings that earlier searches and title clicks wrote into the
    // statement, since it is rebuilt from the caller's SQL.
    Query->setSql(lookupSql(sql, orderField));
    Query->open();

    const bool busca = style == pgWordSearch;
    Panel1->setVisible(busca);
    // Disabling the action also disables its F3 key, so no search can start from it while the
    // panel is hidden.
    Pesquisar1->setEnabled(busca);
    if (busca) {
        Word_Search->clear();  // a new statement: what was searched in another one means nothing here
        controls.fields->clear();
        // The names come from the opened result, hence the open above: the list offers the columns
        // that the outer select really returns.
        controls.fields->addItems(Query->fieldNames());
        // From 1-based to the combo's 0-based index: 1 selects the first field, while 0 becomes -1
        // and leaves the combo without a selection.
        controls.fields->setCurrentIndex(defaultField - 1);
        controls.operators->setCurrentIndex(defaultOperator - 1);
    }
    return busca;
}

void PesquisaGlobalBase::runWordSearch(const WordSearch &controls)
{
    // Upper is the fallback, used when neither of the other two radios is checked.
    SearchCase modo = SearchCase::Upper;
    if (controls.lower->isChecked())
        modo = SearchCase::Lower;
    else if (controls.asTyped->isChecked())
        modo = SearchCase::AsTyped;
    const QString condicao = lookupSearchLine(controls.fields->currentText(),
                                              controls.operators->currentData().toString(), Word_Search->text(), modo);
    // Starts from the query's current statement, not from the caller's SQL, so an ordering chosen
    // by a title click survives the search.
    Query->setSql(withLookupSearch(Query->sql(), condicao));
    Query->open();
}

// Passes no direction, so the database's default order applies and a second click on the same
// title writes the same ORDER BY again.
void PesquisaGlobalBase::sortByTitle(const QString &fieldName)
{
    BusyCursor busy;
    Query->setSql(withOrderBy(Query->sql(), fieldName));
    Query->open();
}

bool PesquisaGlobalBase::runDialog()
{
    const bool ok = korva::ui::runModal(this) == QDialog::Accepted;
    // OK alone is not enough: after a search that matched nothing there is no row to return, so
    // the result is the same as for a cancel.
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
    // The result is recorded before the window closes, because runDialog compares what runModal
    // returns with QDialog::Accepted.
    korva::ui::setModalResult(this, result);
    QWidget::close();
}

void PesquisaGlobalBase::searchAndFocusGrid()
{
    // When the search did not run, the focus stays in the edit so that the user can correct the
    // text. The visibility test skips the focus change if the dialog is no longer on screen.
    if (search(m_searchItem) && isVisible())
        m_grid->setFocus();
}

bool PesquisaGlobalBase::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search edit belongs to the panel's menu item, not to the dialog's OK1.
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Ctrl+Enter and Alt+Enter pass through to the normal handling; Shift+Enter still counts
        // as Enter.
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Qt asks with ShortcutOverride before it fires a shortcut. Accepting it makes the key
            // arrive as a plain KeyPress instead of triggering OK1, which would close the dialog.
            event->accept();
            // One keystroke brings both event types here; firing on KeyPress alone keeps the
            // search from running twice.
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
    // retranslate is virtual, so a change of language while the dialog exists also refreshes the
    // texts set by the generation's override.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void PesquisaGlobalBase::retranslate()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
}

PesquisaGlobalPanelBase::PesquisaGlobalPanelBase(const QString &objectName, const QString &searchItem, QWidget *parent)
    : PesquisaGlobalBase(objectName, searchItem, parent)
{
    useLookupCatalogue();
    ToolButton1 = addToolSeparator(QStringLiteral("ToolButton1"));
    addTabela();

    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setIcon(glyphPesquisar());
    B_Pesquisa->setIconSize({18, 18});
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa->setMinimumWidth(100);
    // A click on the button leaves the focus where it was, for instance in the search edit.
    B_Pesquisa->setFocusPolicy(Qt::NoFocus);
    connect(B_Pesquisa, &QToolButton::clicked, this, guard([this] { B_PesquisaClick(B_Pesquisa); }));
    attachPopup(Panel1, PopupMenu2);

    // The grid reads through this source from the same Query object that searches and sorts
    // reopen, so the grid need not be connected again.
    DataSource1 = new korva::ui::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(false);
    DBGrid1 = new korva::ui::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    connect(DBGrid1, &korva::ui::DBGrid::titleClicked, this,
            guard([this](int, const QString &fieldName) { DBGrid1TitleClick(fieldName); }));
    // Comes after DBGrid1 exists. The generation still has to call layOut, which this constructor
    // leaves out.
    setUpGrid(DBGrid1);
}

// Goes through the button, so F3, Enter in the edit and a mouse click all end in B_PesquisaClick.
// The answer is true whatever the search found, so after Enter the grid takes the focus even when
// it is empty.
bool PesquisaGlobalPanelBase::search(QObject *)
{
    B_Pesquisa->click();
    return true;
}

void PesquisaGlobalPanelBase::retranslate()
{
    PesquisaGlobalBase::retranslate();
    // The texts of both generations live in the shared context of the "lookup" catalogue.
    B_Pesquisa->setText(QCoreApplication::translate("korva::framework::PesquisaGlobalBase", "&Pesquisar"));
    Pesquisar1->setText(QCoreApplication::translate("korva::framework::PesquisaGlobalBase", "&Pesquisar"));
    searchItem()->setText(QCoreApplication::translate("korva::framework::PesquisaGlobalBase", "&Localizar"));
}

} // namespace korva::framework
