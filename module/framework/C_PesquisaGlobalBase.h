// What the second and first generations of the lookup dialog share: the tool strip (OK, Cancela, hidden
// Tabela), the search panel with its edit and Pesquisar button, the read-only grid over the result
// query, the popup menus and their keys (F3 searches, Enter chooses, Esc cancels, Enter in the search
// edit searches and moves to the grid).
#pragma once

#include "module/framework/C_Global_Form5.h"

#include <QVariant>

class QAction;
class QLineEdit;
class QMenu;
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
    QWidget *ToolButton1 = nullptr;
    QToolButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    korva::db::Query *Query = nullptr;
    korva::ui::DataSource *DataSource1 = nullptr;
    korva::ui::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void B_PesquisaClick(QObject *Sender) = 0;
    virtual void DBGrid1TitleClick(const QString &fieldName) = 0;

protected:
    // `searchItem` is the object name of the search edit's Enter item (Localizar1 or Pesquisar2).
    PesquisaGlobalBase(const QString &objectName, const QString &searchItem, QWidget *parent);

    // The item of PopupMenu2 that Enter in the search edit fires.
    QAction *searchItem() const { return m_searchItem; }
    // Shows the dialog modally; true when it closed with OK on a current row.
    bool runDialog();
    // Enter in the search edit: search, then the grid takes the focus.
    void searchAndFocusGrid();
    // Sets the client area's layout (Panel1 over the grid) and the given size of the client area.
    void layOut(int clientWidth, int clientHeight);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void close(int result);
    void retranslateBase();

    QAction *m_searchItem = nullptr;
};

// Registers the catalogue of the lookup and filter dialogs ("lookup") with the language dispatcher; every
// dialog calls it when created. The module removes it before it is unloaded.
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
