// The browse form.
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_FiltroGlobal2.h"
#include "module/framework/C_FiltroGlobal2Sql.h"
#include "module/framework/C_Listagem5.h"
#include "module/framework/C_Preview.h"
#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/framework/FormCommands.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/GridSort.h"
#include "module/framework/Permissoes.h"
#include "module/framework/RecordGlyphs.h"
#include "module/framework/U_RelatorioExportar.h"

#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/errors.h"
#include "platform/report/pdfdevice.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QContextMenuEvent>
#include <QToolButton>

#include <memory>

using korva::ui::guard;

// Builds the queries, the strip, the menu and the handlers a browse window starts with. MainTable
// gets no SQL text here, and the New, Change and Delete handlers are empty, so a descendant has to
// supply them.
TF_EntryGrid5::TF_EntryGrid5(QWidget *owner) : TF_Global_Form5(owner)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("EntryGrid5"));  // descendants set their own
    // a browse window is sizeable: the root form's fixed size would clip its tool strip
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(800, 500);

    UPD_MainTable = new korva::db::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable = new korva::db::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    // Changes stay in the cache until applyUpdates, which is how the detail forms save: they edit
    // this query and apply it inside their own transaction.
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(UPD_MainTable);
    // The three hooks keep the commands in step with the rows. They capture this, so the
    // destructor has to clear them.
    MainTable->afterOpen = [this](korva::db::Query &) { Ativa_Desativa_Botoes(); };
    MainTable->afterPost = [this](korva::db::Query &) { Ativa_Desativa_Botoes(); };
    MainTable->afterDelete = [this](korva::db::Query &) { Ativa_Desativa_Botoes(); };
    DS_MainTable = new korva::ui::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    Upd_Criterio = new korva::db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    // The statements hold nothing but an SQL comment: the criteria rows live in the query's cache,
    // and the update object is there to make the query editable.
    Upd_Criterio->modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio->insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio->deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio_Filtro2 = new korva::db::Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setDatabaseName(QStringLiteral("Data_base"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);
    // The condition 1 = 0 returns no rows, so the query starts empty, while each rpad gives its
    // column a width. rpad(' ',30) makes CAMPO 30 characters wide, the size in its field
    // definition below; change both together.
    Q_Criterio_Filtro2->setSql({QStringLiteral("select  rpad(' ',2) conector, "),
                                QStringLiteral("           rpad(' ',30) campo,"),
                                QStringLiteral("           rpad(' ',15) operador,"),
                                QStringLiteral("           rpad(' ',40) valor1,"),
                                QStringLiteral("           rpad(' ',40) valor2"),
                                QStringLiteral("    from dual"),
                                QStringLiteral("where 1 = 0")});
    Q_Criterio_Filtro2->addFieldDef(QStringLiteral("CONECTOR"), korva::db::FieldClass::String, 2);
    Q_Criterio_Filtro2->addFieldDef(QStringLiteral("CAMPO"), korva::db::FieldClass::String, 30);
    Q_Criterio_Filtro2->addFieldDef(QStringLiteral("OPERADOR"), korva::db::FieldClass::String, 15);
    Q_Criterio_Filtro2->addFieldDef(QStringLiteral("VALOR1"), korva::db::FieldClass::String, 40);
    Q_Criterio_Filtro2->addFieldDef(QStringLiteral("VALOR2"), korva::db::FieldClass::String, 40);

    addToolSeparator(QStringLiteral("Template_Separator3"));
    B_Novo = addToolButton(QStringLiteral("B_Novo"), korva::framework::glyphNovo());
    B_Altera = addToolButton(QStringLiteral("B_Altera"), korva::framework::glyphAltera());
    B_Exclui = addToolButton(QStringLiteral("B_Exclui"), korva::framework::glyphExclui());
    Template_Separator1 = addToolSeparator(QStringLiteral("Template_Separator1"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), korva::framework::glyphLocaliza());
    B_Pesquisa_Principal = addToolButton(QStringLiteral("B_Pesquisa_Principal"), korva::framework::glyphLocaliza());
    // This button is hidden and no click is connected here, so a descendant that shows it must
    // also connect it.
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = addToolButton(QStringLiteral("B_Filtro"), korva::framework::glyphFiltro());
    B_LimpaFiltro = addToolButton(QStringLiteral("B_LimpaFiltro"), korva::framework::glyphLimpaFiltro());
    // mostraFiltroAtivo shows this button, its menu item and the label while there are criteria.
    B_LimpaFiltro->setVisible(false);
    B_Print = addToolButton(QStringLiteral("B_Print"), korva::framework::glyphImprime());
    Template_Separator2 = addToolSeparator(QStringLiteral("Template_Separator2"));
    B_Sair = addToolButton(QStringLiteral("B_Sair"), korva::framework::glyphSair());
    Template_Separator3 = findChild<QWidget *>(QStringLiteral("Template_Separator3"));
    // Right of the strip, after its stretch: which filter narrows the rows.
    lblFiltroAtivo = new QLabel(ToolBar1);
    lblFiltroAtivo->setObjectName(QStringLiteral("lblFiltroAtivo"));
    lblFiltroAtivo->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    lblFiltroAtivo->setWordWrap(true);
    lblFiltroAtivo->setMaximumWidth(420);
    lblFiltroAtivo->setVisible(false);
    // The cast relies on the tool strip having a horizontal box layout; another layout type would
    // make it invalid.
    static_cast<QHBoxLayout *>(ToolBar1->layout())->addWidget(lblFiltroAtivo);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = commandItem(this, PopupMenu1, QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = commandItem(this, PopupMenu1, QStringLiteral("Altera1"), QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = commandItem(this, PopupMenu1, QStringLiteral("Exclui1"), QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    N1 = separatorItem(this, PopupMenu1, QStringLiteral("N1"));
    Filtro1 = commandItem(this, PopupMenu1, QStringLiteral("Filtro1"), QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    LimpaFiltro1 = commandItem(this, PopupMenu1, QStringLiteral("LimpaFiltro1"), QKeySequence(), B_LimpaFiltro);
    LimpaFiltro1->setVisible(false);
    Imprime1 = commandItem(this, PopupMenu1, QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    N2 = separatorItem(this, PopupMenu1, QStringLiteral("N2"));
    Sair1 = commandItem(this, PopupMenu1, QStringLiteral("Sair1"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);

    connect(B_Novo, &QToolButton::clicked, this, guard([this] { B_NovoClick(B_Novo); }));
    connect(B_Altera, &QToolButton::clicked, this, guard([this] { B_AlteraClick(B_Altera); }));
    connect(B_Exclui, &QToolButton::clicked, this, guard([this] { B_ExcluiClick(B_Exclui); }));
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(B_Localiza); }));
    connect(B_Filtro, &QToolButton::clicked, this, guard([this] { B_FiltroClick(B_Filtro); }));
    connect(B_LimpaFiltro, &QToolButton::clicked, this, guard([this] { LimpaFiltro(); }));
    connect(B_Print, &QToolButton::clicked, this, guard([this] { B_PrintClick(B_Print); }));
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(B_Sair); }));
    // Must stay last: it sets the texts of all buttons and menu items and ends in
    // mostraFiltroAtivo, which also uses the label and the criteria query.
    retranslate();
}

// The hooks go first, because they call back into a form whose descendant part is already
// destroyed. The queries themselves are children of the form and are deleted later by QObject.
TF_EntryGrid5::~TF_EntryGrid5()
{
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
    MainTable->close();  // FormDestroy
}

QString TF_EntryGrid5::IDS_0()
{
    // The trailing space matters: criaListagem appends the window title directly, giving for
    // example "Listagem EntryGrid5".
    return tr("Listagem ");
}

void TF_EntryGrid5::retranslate()
{
    B_Novo->setText(tr("&Novo"));
    B_Altera->setText(tr("&Altera"));
    B_Exclui->setText(tr("&Exclui"));
    B_Localiza->setText(tr("&Localiza"));
    B_Pesquisa_Principal->setText(QStringLiteral("&Pesquisa"));
    B_Filtro->setText(tr("&Filtro"));
    B_LimpaFiltro->setText(tr("Limpa Filtro"));
    B_LimpaFiltro->setToolTip(tr("Mostra todos os registros, sem o filtro"));
    // Two words in bold do not fit the strip's button width.
    B_LimpaFiltro->setMinimumWidth(0);
    B_LimpaFiltro->setMaximumWidth(QWIDGETSIZE_MAX);
    B_LimpaFiltro->setFixedWidth(qMax(ToolButtonWidth, B_LimpaFiltro->sizeHint().width() + 8));
    B_Print->setText(tr("&Imprime"));
    B_Sair->setText(tr("&Sair"));
    B_Novo->setToolTip(tr("Cria um novo registro"));
    B_Altera->setToolTip(tr("Altera o registro corrente"));
    B_Exclui->setToolTip(tr("Exclui o registro corrente"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Pesquisa_Principal->setToolTip(tr("Localiza um registro"));
    B_Filtro->setToolTip(tr("Filtra os dados"));
    B_Print->setToolTip(tr("Imprime relatório de conferência"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    // The menu items copy their captions from the buttons, so this must follow the button texts
    // above.
    const QList<QPair<QAction *, QToolButton *>> items = {
        {Novo1, B_Novo}, {Altera1, B_Altera}, {Exclui1, B_Exclui}, {Filtro1, B_Filtro}, {LimpaFiltro1, B_LimpaFiltro}, {Imprime1, B_Print}, {Sair1, B_Sair}};
    for (const auto &[item, button] : items)
        item->setText(button->text());
    // The label holds a translated prefix and column captions, so it is built again in the new
    // language.
    mostraFiltroAtivo();
}

void TF_EntryGrid5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_Global_Form5::changeEvent(event);
}

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; they must not run the opening steps again.
    if (!event->spontaneous())
        korva::ui::runGuarded([this] { FormShow(this); });
}

// Opens the criteria query, reads the permissions and then opens the main query. The flags must be
// set before MainTable opens, because its afterOpen hook already uses them to set the buttons.
void TF_EntryGrid5::FormShow(QObject *)
{
    Q_Criterio_Filtro2->open();
    // Lets the window paint before the main query is fetched. Other waiting events run here too,
    // at a time when MainTable may not be open yet.
    QCoreApplication::processEvents();
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable->open();
    // Repeated so that the buttons follow the new flags even when open() did not fire afterOpen.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::closeEvent(QCloseEvent *event)
{
    // MainTable stays open until the destructor; the criteria query is opened again by the next
    // FormShow.
    Q_Criterio_Filtro2->close();  // the filter's criteria are forgotten with the window
    event->accept();
}

void TF_EntryGrid5::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent *event)
{
    // Without key preview only keys sent to the form itself arrive here; Enter moves on, memos included.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

// Sets the commands from the permissions and from whether there are rows. NO_Update is not
// consulted: the detail form's AlteraRegistro opens the record read-only when updating is not
// allowed, so Altera still serves for viewing.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    // active() comes first so that isEmpty() is not asked of a closed query.
    const bool rows = MainTable->active() && !MainTable->isEmpty();
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false while
    // the window is not shown yet, and the buttons would then be skipped.
    for (QToolButton *b : {B_Altera, B_Print})
        if (!b->isHidden())
            b->setEnabled(rows);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(rows && !NO_Delete);
    // The items copy the buttons' state, so a shortcut cannot run a command whose button is
    // disabled.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

// Shared by both title clicks. The lambda holds direction by reference, so it is valid during this
// call and must not be stored.
void TF_EntryGrid5::sortBy(korva::ui::DBGrid *grid, int column, const QString &direction)
{
    korva::framework::resortGrid(grid, column, [&direction](const QStringList &lines, const QString &field) {
        return korva::framework::withTitleSort(lines, field, direction);
    });
}

void TF_EntryGrid5::CliqueTitulo(korva::ui::DBGrid *grid, int column)
{
    // The empty direction leaves the choice between ascending and descending to withTitleSort.
    sortBy(grid, column, {});
}

// The new direction is the reverse of the present one: ascendingNow true gives DESC, false gives
// ASC.
void TF_EntryGrid5::CliqueTituloCxGrid(korva::ui::DBGrid *view, int column, bool ascendingNow)
{
    sortBy(view, column, ascendingNow ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

void TF_EntryGrid5::B_NovoClick(QObject *) {}

void TF_EntryGrid5::B_AlteraClick(QObject *) {}

void TF_EntryGrid5::B_ExcluiClick(QObject *) {}

void TF_EntryGrid5::B_LocalizaClick(QObject *)
{
    // The focused control hands its edited value to its field before a descendant's search runs.
    leaveActiveControl(this);
}

// Runs the filter dialog on a copy of the criteria. The copy comes back only when the dialog ended
// with OK, so a cancelled dialog leaves the last accepted criteria in place for the next time.
void TF_EntryGrid5::B_FiltroClick(QObject *)
{
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // Deletes the dialog and clears the member on every way out, also when Filtro throws.
    struct Release {
        TF_EntryGrid5 *form;
        ~Release()
        {
            delete form->F_FiltroGlobal2;
            form->F_FiltroGlobal2 = nullptr;
        }
    } release{this};
    TF_FiltroGlobal2::CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(*MainTable, camposDoFiltro());
    if (F_FiltroGlobal2->OK)
        TF_FiltroGlobal2::CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
    mostraFiltroAtivo();
}

// The first grid that is set wins, in the order Grid, cxGridTV, cxGridBandTV. The result is null
// when the descendant set none, and callers have to test for it.
korva::ui::DBGrid *TF_EntryGrid5::gradePrincipal() const
{
    return Grid ? Grid : cxGridTV ? cxGridTV : cxGridBandTV;
}

// Offers the filter what the user sees as columns. Hidden, check box and untitled columns are left
// out, as are fields MainTable does not have. When two columns show the same field, the first one
// gives the caption.
QList<korva::framework::FilterField> TF_EntryGrid5::camposDoFiltro() const
{
    QList<korva::framework::FilterField> campos;
    const korva::ui::DBGrid *grid = gradePrincipal();
    if (!grid)
        return campos;
    QStringList vistos;
    for (const korva::ui::GridColumn &c : grid->columns()) {
        if (!c.visible || c.checkBox || c.caption.trimmed().isEmpty() || vistos.contains(c.fieldName) ||
            !MainTable->findField(c.fieldName))
            continue;
        vistos << c.fieldName;
        campos << korva::framework::FilterField{c.caption, c.fieldName};
    }
    return campos;
}

// Writes the criteria as one line of text and shows or hides everything that tells of an active
// filter. A row with field NOME, caption Nome, operator LIKE and value ABC becomes "Nome like
// ABC"; a second row is added with its connector in front.
void TF_EntryGrid5::mostraFiltroAtivo()
{
    QStringList criterios;
    if (Q_Criterio_Filtro2->active() && !Q_Criterio_Filtro2->isEmpty()) {
        const QList<korva::framework::FilterField> campos = camposDoFiltro();
        const auto texto = [this](const char *name) {
            return Q_Criterio_Filtro2->fieldByName(QLatin1String(name)).asString().trimmed();
        };
        // The loop moves the cursor of the query, so the current row is remembered and set again
        // afterwards.
        const int atual = Q_Criterio_Filtro2->recNo();
        for (Q_Criterio_Filtro2->first(); !Q_Criterio_Filtro2->eof(); Q_Criterio_Filtro2->next()) {
            QString campo = texto("CAMPO");
            // A field without a matching column keeps its field name in the text.
            for (const korva::framework::FilterField &f : campos)
                if (f.field == campo)
                    campo = f.caption;
            QString linha = campo + QLatin1Char(' ') + texto("OPERADOR").toLower();
            for (const char *valor : {"VALOR1", "VALOR2"})
                if (!texto(valor).isEmpty())
                    linha += QLatin1Char(' ') + texto(valor);
            // The connector of the first row is left out, since nothing stands before it.
            if (!criterios.isEmpty())
                linha = texto("CONECTOR") + QLatin1Char(' ') + linha;
            criterios << linha;
        }
        if (atual > 0)
            Q_Criterio_Filtro2->setRecNo(atual);
    }
    const bool ativo = !criterios.isEmpty();
    lblFiltroAtivo->setText(ativo ? tr("Filtro ativo: %1").arg(criterios.join(QLatin1Char(' '))) : QString());
    lblFiltroAtivo->setVisible(ativo);
    B_LimpaFiltro->setVisible(ativo);
    LimpaFiltro1->setVisible(ativo);
}

// Removes the filter and then the criteria. If applyFilter throws, the criteria and the label stay
// as they were, so the window does not claim to be unfiltered.
void TF_EntryGrid5::LimpaFiltro()
{
    // A pending edit is settled before the query is changed.
    MainTable->checkBrowseMode();
    korva::framework::applyFilter(*MainTable, {});
    // Reopening is enough to empty the criteria: the SELECT returns no rows, and the rows were not
    // written to the database.
    Q_Criterio_Filtro2->close();
    Q_Criterio_Filtro2->open();
    mostraFiltroAtivo();
}

void TF_EntryGrid5::B_PrintClick(QObject *)
{
    Listagem();
}

// Builds the listing of the main grid for both the preview and the PDF export. The caller owns the
// result, which is empty when the form has no grid.
std::unique_ptr<TF_Listagem5> TF_EntryGrid5::criaListagem()
{
    using korva::framework::ListingGrid;
    MainTable->checkBrowseMode();
    korva::ui::DBGrid *grid = gradePrincipal();
    if (!grid)
        return {};
    // The tests follow the order of gradePrincipal, so the kind matches the grid that was chosen
    // there.
    const ListingGrid kind = grid == Grid       ? ListingGrid::DataGrid
                             : grid == cxGridTV ? ListingGrid::TableView
                                                : ListingGrid::BandedTableView;
    auto listagem = std::make_unique<TF_Listagem5>();
    listagem->CriaRelatorio(grid, kind);
    listagem->QRLabel1->text = IDS_0() + windowTitle();
    return listagem;
}

void TF_EntryGrid5::Listagem()
{
    std::unique_ptr<TF_Listagem5> listagem = criaListagem();
    if (!listagem)
        return;
    // The global pointer is set just for the time of the preview. Because forget is declared after
    // listagem, it is destroyed first, and the pointer is cleared before the report is freed.
    F_Listagem5 = listagem.get();
    struct Forget
    {
        ~Forget() { F_Listagem5 = nullptr; }
    } forget;
    PreviewReport(*listagem, this, gradePrincipal()->dataSet());
}

void TF_EntryGrid5::Exportar()
{
    MainTable->checkBrowseMode();
    // Stays empty when there is no grid, so the export receives no PDF function. That is also why
    // the lambda uses the listing without a null test.
    ExportaPdf pdf;
    if (gradePrincipal())
        pdf = [this](const QString &caminho) {
            // The listing is built when the function is called, so an export that never calls it
            // does not pay for one.
            const std::unique_ptr<TF_Listagem5> listagem = criaListagem();
            // A false result is turned into an exception, so the export does not go on as if the
            // PDF had been written.
            if (!korva::report::writePdf(listagem->render(), caminho))
                throw korva::Abort();
        };
    exportar_relatorio(MainTable, pdf, MainTable->fieldCount());
}

void TF_EntryGrid5::B_SairClick(QObject *)
{
    close();
}
