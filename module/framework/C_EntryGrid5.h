// The browse form: a grid over one main query with the record commands (new, change, delete, find,
// filter, print, leave) kept in step with the session's permissions and the query's contents.
#pragma once

#include "module/framework/C_Global_Form5.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TF_FiltroGlobal2;
class TF_Listagem5;

namespace korva::db {
class Query;
class UpdateSql;
}
namespace korva::ui {
class DataSource;
class DBGrid;
}
namespace korva::framework {
struct FilterField;
}

class TF_EntryGrid5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *owner = nullptr);
    ~TF_EntryGrid5() override;

    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Altera1 = nullptr;
    QAction *Exclui1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Filtro1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *N2 = nullptr;
    QAction *Sair1 = nullptr;
    korva::db::Query *MainTable = nullptr;
    korva::ui::DataSource *DS_MainTable = nullptr;
    korva::db::UpdateSql *UPD_MainTable = nullptr;
    korva::db::Query *Q_Criterio_Filtro2 = nullptr;
    korva::db::UpdateSql *Upd_Criterio = nullptr;
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QWidget *Template_Separator1 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Pesquisa_Principal = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_LimpaFiltro = nullptr;  // shown while a filter is active
    QLabel *lblFiltroAtivo = nullptr;       // the active filter's criteria, right of the tool strip
    QAction *LimpaFiltro1 = nullptr;
    QToolButton *B_Print = nullptr;
    QWidget *Template_Separator2 = nullptr;
    QToolButton *B_Sair = nullptr;
    QWidget *Template_Separator3 = nullptr;
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid the print command lists (a descendant sets the one it has).
    korva::ui::DBGrid *Grid = nullptr;
    korva::ui::DBGrid *cxGridTV = nullptr;
    korva::ui::DBGrid *cxGridBandTV = nullptr;

    static QString IDS_0();

    // The grid the print command lists and the filter names its columns by: Grid, cxGridTV or cxGridBandTV.
    korva::ui::DBGrid *gradePrincipal() const;
    // What the filter offers: the grid's visible, captioned columns over fields of MainTable (empty without a
    // grid: the filter then offers every field by name).
    QList<korva::framework::FilterField> camposDoFiltro() const;
    // Forgets the criteria and reopens MainTable without them.
    void LimpaFiltro();
    // The listing of the grid over MainTable as it stands (filter included), previewed with its export.
    void Listagem();
    // The export dialog over MainTable as it stands, the listing as its PDF.
    void Exportar();

    void Ativa_Desativa_Botoes();
    // Server-side sort by a grid column (ascending).
    void CliqueTitulo(korva::ui::DBGrid *grid, int column);
    // Server-side sort with direction: DESC when the column is sorted ascending now, ASC otherwise.
    void CliqueTituloCxGrid(korva::ui::DBGrid *view, int column, bool ascendingNow);

    virtual void FormShow(QObject *Sender);
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_AlteraClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void B_FiltroClick(QObject *Sender);
    virtual void B_PrintClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A right click anywhere a control does not take it for itself opens the form's command menu.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    // Shows or hides the active filter's line and its clear command.
    void mostraFiltroAtivo();
    // The listing of the grid as it is on screen; null without a grid.
    std::unique_ptr<TF_Listagem5> criaListagem();
    void sortBy(korva::ui::DBGrid *grid, int column, const QString &direction);
};
