// What the lookup dialogs share. PesquisaGlobalBase, for every generation: the tool strip's OK and Cancela
// (and the hidden Tabela), the search panel with its edit, the result query, the grid's common settings,
// the popup menus and their keys (F3 searches, Enter chooses, Esc cancels, Enter in the search edit
// searches and moves to the grid), and the word search over the wrapped statement of generations 5 and 2.
// PesquisaGlobalPanelBase adds what the second and first generations share: the Pesquisar button inside
// the search panel and a data-aware grid.
#pragma once

#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobalStyle.h"

#include <QVariant>

class QAction;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace korva::db {
class Query;
}
namespace korva::ui {
class DataSource;
class DBGrid;
} // namespace korva::ui

namespace korva::framework {

class PesquisaGlobalBase : public TF_Global_Form5
{
    Q_OBJECT
public:
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    korva::db::Query *Query = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);

protected:
    // `searchItem` is the object name of the search edit's Enter item (Localizar1 or Pesquisar2). Builds
    // OK and Cancela, Panel1 with Word_Search, PopupMenu2 and Query; the generation adds the rest of the
    // tool strip, the grid (setUpGrid) and the layout (layOut).
    PesquisaGlobalBase(const QString &objectName, const QString &searchItem, QWidget *parent);

    // The item of PopupMenu2 that Enter in the search edit fires.
    QAction *searchItem() const { return m_searchItem; }
    // The hidden Tabela button, after what the generation puts on the tool strip.
    void addTabela();
    // `menu` pops up on a right click on `widget`.
    void attachPopup(QWidget *widget, QMenu *menu);
    // The grid's common settings (row selection, bold titles, double click chooses) and PopupMenu1, the
    // form's and the grid's menu.
    void setUpGrid(QTableView *grid);
    // Sets the client area's layout (Panel1 over the grid) and the given size of the client area.
    void layOut(int clientWidth, int clientHeight);

    // The search command behind Pesquisar1 and the Enter item; false when it did not run.
    virtual bool search(QObject *sender) = 0;
    // Enter in the search edit: search, then the grid takes the focus.
    void searchAndFocusGrid();
    // Shows the dialog modally; true when it closed with OK on a current row.
    bool runDialog();
    // Sets the texts; the generation's override sets its own.
    virtual void retranslate();

    // The word search of generations 5 and 2: the field list, the operator list (the generation's three
    // word operators in its order, then the comparisons; each operator kept as item data, the words' texts
    // the generation's to translate) and the case radios around the search edit, in Panel1's grid.
    struct WordSearch
    {
        QComboBox *fields;
        QComboBox *operators;
        QRadioButton *upper;
        QRadioButton *lower;
        QRadioButton *asTyped;
        QGridLayout *layout;
    };
    WordSearch addWordSearch(const char *const (&words)[3]);
    // Wraps `sql` in the lookup statement and opens it; shows the search panel and enables Pesquisar1 with
    // pgWordSearch, and then fills the field list and selects the defaults (1-based). True with the panel.
    bool openLookup(const WordSearch &controls, const QString &sql, const QString &orderField, int defaultField,
                    int defaultOperator, pgStyle style);
    // Puts the typed condition between the markers and reopens the query (the caller holds the hourglass).
    void runWordSearch(const WordSearch &controls);
    // Orders the wrapped statement by the clicked column, the search condition kept.
    void sortByTitle(const QString &fieldName);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void close(int result);

    QAction *m_searchItem = nullptr;
    QTableView *m_grid = nullptr;
};

class PesquisaGlobalPanelBase : public PesquisaGlobalBase
{
    Q_OBJECT
public:
    QWidget *ToolButton1 = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    korva::ui::DataSource *DataSource1 = nullptr;
    korva::ui::DBGrid *DBGrid1 = nullptr;

    virtual void B_PesquisaClick(QObject *Sender) = 0;
    virtual void DBGrid1TitleClick(const QString &fieldName) = 0;

protected:
    // Registers the "lookup" catalogue; `searchItem` as for PesquisaGlobalBase.
    PesquisaGlobalPanelBase(const QString &objectName, const QString &searchItem, QWidget *parent);

    bool search(QObject *sender) override;
    void retranslate() override;
};

// Registers the catalogue of the lookup and filter dialogs ("lookup") with the language dispatcher; the
// dialogs whose texts it holds call it when created. The module removes it before it is unloaded.
void useLookupCatalogue();

// The hourglass for the duration of a command, reset also when it fails.
struct BusyCursor
{
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace korva::framework
