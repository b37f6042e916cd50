// The invoice list.
#include "module/invoicing/U_Fatura_CTe.h"
#include "module/invoicing/ControlesSelecao.h"
#include "module/invoicing/U_FaturaCTeDetalhe.h"
#include "module/invoicing/U_Fatura_Cte_Impressao.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_FaturaOperacoes.h"

#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/NumEdit.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using korva::db::DataSetState;
using korva::ui::guard;
using korva::ui::MsgKind;

// Shows the invoice list: filters for company, customer, issue period and state feed the
// parameters of MainTable, and the grid displays its rows. A search runs through B_LocalizaClick,
// which checks the filters and binds the states; AbreFaturas then binds the rest and reopens the
// table. The hooks set on MainTable check or fill inserts, posts and deletes, and they also apply
// in the detail window, which is handed the same table. A refusal shows its text and throws
// korva::Abort. Two fields steer the customer box: m_refocando mutes its exit check while the code
// moves the focus, and m_tomadorPesquisado holds the customer last searched for.
TF_Fatura_CTe *F_Fatura_CTe = nullptr;

namespace {

// Used by both the filter check boxes and the grid's rows, so a state has the same colour in the
// two places.
const QColor kCorAbertas = Qt::black;
const QColor kCorFechadas = QColor(0, 0, 128); // navy
const QColor kCorCanceladas = Qt::red;

// Execution does not come back from here, so the callers need no return or else after a refusal.
// The text is shown before the exception unwinds the operation.
[[noreturn]] void recusa(MsgKind kind, const QString &texto)
{
    korva::ui::showMessage(kind, texto);
    throw korva::Abort();
}

} // namespace

// Configures the table and its hooks first, then builds the widgets, and opens the queries last,
// because opening them reads the filter widgets.
TF_Fatura_CTe::TF_Fatura_CTe(QWidget *owner) : TF_EntryGrid5(owner)
{
    setObjectName(QStringLiteral("F_Fatura_CTe"));
    // The root form's fixed size does not suit a list: sizeable, with room for its filters.
    setMinimumSize(900, 520);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1100, 660);
    // With several windows alive, the global stays with the first one; the destructor clears it
    // only when it points to the window being destroyed.
    if (!F_Fatura_CTe)
        F_Fatura_CTe = this;

    fatura::configuraFaturas(*MainTable, *UPD_MainTable);
    MainTable->beforeInsert = [this](korva::db::Query &) { MainTableBeforeInsert(); };
    MainTable->afterInsert = [this](korva::db::Query &) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](korva::db::Query &) { MainTableBeforePost(); };
    MainTable->beforeDelete = [this](korva::db::Query &) { MainTableBeforeDelete(); };

    Q_Empresa = new korva::db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa->setSql(fatura::sqlEmpresas());
    DS_Empresa = new korva::ui::DataSource(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    Q_Parametros = new korva::db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Parametros->setSql(fatura::sqlParametros());

    // The order matters: buildGrid adds to the layout that buildFilters installs, and retranslate
    // sets texts on the widgets of both.
    buildFilters();
    buildGrid();
    retranslate();

    // Creation: the list starts empty, since the state parameters have no value until the first locate.
    Q_Empresa->open();
    // Must come before abreParametros and AbreFaturas, as both take the company from this combo.
    dblEmpresa->setKeyValue(EmpresaAtual());
    abreParametros();
    // Customer 0 stands for all customers. The company's default customer is filled in when the
    // clerk picks a company, in dblEmpresaCloseUp.
    edtEmitente->setValue(0);
    AbreFaturas();
}

// The hooks capture this window. They are cleared before its own part goes away, since an event of
// the table during the rest of the teardown would otherwise call methods of a half-destroyed
// object.
TF_Fatura_CTe::~TF_Fatura_CTe()
{
    MainTable->beforeInsert = nullptr;
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->beforeDelete = nullptr;
    if (F_Fatura_CTe == this)
        F_Fatura_CTe = nullptr;
}

// Builds the filter panel and the client area's main layout. No captions are set here: retranslate
// does that, and it finds the labels and the group box by the object names given below, so a name
// changed here must change there too.
void TF_Fatura_CTe::buildFilters()
{
    auto *filtros = new QGroupBox(clientArea());
    filtros->setObjectName(QStringLiteral("pnlFiltros"));
    auto *grid = new QGridLayout(filtros);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    dblEmpresa = new korva::ui::DBLookupCombo(filtros);
    dblEmpresa->setObjectName(QStringLiteral("dblEmpresa"));
    dblEmpresa->setListSource(DS_Empresa);
    dblEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    dblEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    dblEmpresa->setMinimumWidth(360);
    connect(dblEmpresa, &korva::ui::DBLookupCombo::keySelected, this, guard([this] { dblEmpresaCloseUp(); }));

    edtEmitente = new TNumEdit(filtros);
    edtEmitente->setObjectName(QStringLiteral("edtEmitente"));
    edtEmitente->setDecimals(0);
    edtEmitente->setShowSeparator(true);
    edtEmitente->setFixedWidth(90);
    // F3 and the search on leaving the box are handled in eventFilter.
    edtEmitente->installEventFilter(this);
    b_emitente = new QToolButton(filtros);
    b_emitente->setObjectName(QStringLiteral("b_emitente"));
    b_emitente->setAutoRaise(true);
    b_emitente->setText(QStringLiteral("..."));
    // Without a focus policy, a click on this button does not take the focus from the customer
    // box, so the exit check does not run before the search dialog opens.
    b_emitente->setFocusPolicy(Qt::NoFocus);
    connect(b_emitente, &QToolButton::clicked, this, guard([this] { b_emitenteClick(); }));
    lblEmitenteNome = new QLabel(filtros);
    lblEmitenteNome->setObjectName(QStringLiteral("lblEmitenteNome"));
    QFont bold = lblEmitenteNome->font();
    bold.setBold(true);
    lblEmitenteNome->setFont(bold);
    lblEmitenteNome->setStyleSheet(QStringLiteral("color: navy;"));
    lblEmitenteNome->setMinimumWidth(280);

    ckbPeriodo = new QCheckBox(filtros);
    ckbPeriodo->setObjectName(QStringLiteral("ckbPeriodo"));
    connect(ckbPeriodo, &QCheckBox::clicked, this, guard([this] { ckbPeriodoClick(); }));
    edtDataInicial = new korva::ui::DateEdit(filtros);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new korva::ui::DateEdit(filtros);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    for (auto *d : {edtDataInicial, edtDataFinal})
        d->setFixedWidth(90);

    // Makes one state check box; the colour goes into the palette's WindowText, which is the role
    // its caption is drawn with.
    const auto estado = [&](const QString &name, const QColor &cor) {
        auto *c = new QCheckBox(filtros);
        c->setObjectName(name);
        c->setFont(bold);
        QPalette pal = c->palette();
        pal.setColor(QPalette::WindowText, cor);
        c->setPalette(pal);
        return c;
    };
    cbAbertas = estado(QStringLiteral("cbAbertas"), kCorAbertas);
    cbFechadas = estado(QStringLiteral("cbFechadas"), kCorFechadas);
    cbcanceladas = estado(QStringLiteral("cbcanceladas"), kCorCanceladas);
    // One state has to be ticked for a search to be accepted, so the window starts with the open
    // invoices.
    cbAbertas->setChecked(true);

    auto *lblEmpresa = new QLabel(filtros);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    auto *lblTomador = new QLabel(filtros);
    lblTomador->setObjectName(QStringLiteral("lblTomador"));
    auto *lblAte = new QLabel(filtros);
    lblAte->setObjectName(QStringLiteral("lblAte"));
    auto *lblSituacao = new QLabel(filtros);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));

    auto *tomador = new QHBoxLayout;
    tomador->setSpacing(2);
    tomador->addWidget(edtEmitente);
    tomador->addWidget(b_emitente);
    tomador->addSpacing(6);
    tomador->addWidget(lblEmitenteNome, 1);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(ckbPeriodo);
    periodo->addWidget(edtDataInicial);
    periodo->addSpacing(4);
    periodo->addWidget(lblAte);
    periodo->addSpacing(4);
    periodo->addWidget(edtDataFinal);
    periodo->addStretch(1);
    auto *estados = new QHBoxLayout;
    estados->setSpacing(14);
    estados->addWidget(cbAbertas);
    estados->addWidget(cbFechadas);
    estados->addWidget(cbcanceladas);
    estados->addStretch(1);

    grid->addWidget(lblEmpresa, 0, 0);
    grid->addWidget(dblEmpresa, 0, 1);
    grid->addWidget(lblTomador, 0, 2);
    grid->addLayout(tomador, 0, 3);
    grid->addLayout(periodo, 1, 1);
    grid->addWidget(lblSituacao, 1, 2);
    grid->addLayout(estados, 1, 3);
    grid->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(filtros);
    setTabOrder(dblEmpresa, edtEmitente);
    setTabOrder(edtEmitente, ckbPeriodo);
    setTabOrder(ckbPeriodo, edtDataInicial);
    setTabOrder(edtDataInicial, edtDataFinal);
    setTabOrder(edtDataFinal, cbAbertas);
    setTabOrder(cbAbertas, cbFechadas);
    setTabOrder(cbFechadas, cbcanceladas);
}

// Adds the grid, the selection bar and two entries of the popup menu below the filters. Needs
// buildFilters to have run.
void TF_Fatura_CTe::buildGrid()
{
    cxgFaturaCTe = new korva::ui::DBGrid(clientArea());
    cxgFaturaCTe->setObjectName(QStringLiteral("cxgFaturaCTe"));
    cxgFaturaCTe->setDataSource(DS_MainTable);
    cxgFaturaCTe->setCentredHeaders(true);
    cxgFaturaCTe->setAlternatingRowColors(true);
    // Colours the whole row, as the column is ignored. The comparison uses the stored Portuguese
    // text and not the translated one the column displays, so the colours hold in each language of
    // the session.
    cxgFaturaCTe->setCellColorHook([this](int row, int) {
        korva::ui::CellColors cores;
        korva::db::Field *f = MainTable->findField(QStringLiteral("DESC_SITUACAO"));
        // Without the field, the cell keeps the default colours.
        if (!f)
            return cores;
        const QString situacao = MainTable->cellValue(row, f->index()).toString();
        if (situacao == QLatin1String("Aberta"))
            cores.foreground = kCorAbertas;
        else if (situacao == QLatin1String("Fechada"))
            cores.foreground = kCorFechadas;
        else if (situacao == QLatin1String("Cancelada"))
            cores.foreground = kCorCanceladas;
        return cores;
    });
    // Goes through the button and not straight to B_AlteraClick, so a double-click does nothing
    // while editing is disabled.
    connect(cxgFaturaCTe, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });

    // The bar calls back with no argument to invert the ticks, or with the value that MarcaSelecao
    // writes into SEL on each row.
    const fatura::BarraSelecao rodape = fatura::barraSelecao(
        clientArea(), this, [this] { InverteSelecao(); }, [this](int valor) { MarcaSelecao(valor); });
    b_InverterSelecao = rodape.inverter;
    b_DesmarcarTodos = rodape.desmarcar;
    b_SelecionarTodos = rodape.selecionar;

    // The cast is unchecked: it relies on buildFilters having given the client area a QVBoxLayout.
    // The stretch of 1 lets the grid take the spare height, while the bar keeps its own.
    auto *layout = static_cast<QVBoxLayout *>(clientArea()->layout());
    layout->addWidget(cxgFaturaCTe, 1);
    layout->addWidget(rodape.barra);

    // The filter names the grid's columns and the listing prints it as shown.
    Grid = cxgFaturaCTe;
    Listagem1 = new QAction(this);
    Listagem1->setObjectName(QStringLiteral("Listagem1"));
    Exportar1 = new QAction(this);
    Exportar1->setObjectName(QStringLiteral("Exportar1"));
    PopupMenu1->insertActions(N2, {Listagem1, Exportar1});
    connect(Listagem1, &QAction::triggered, this, guard([this] { Listagem(); }));
    connect(Exportar1, &QAction::triggered, this, guard([this] { Exportar(); }));
    // Worked out each time the menu opens, because the table may have been reloaded or emptied
    // since the last time.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        for (QAction *a : {Listagem1, Exportar1})
            a->setEnabled(MainTable->active() && !MainTable->isEmpty());
    });
}

// Runs once from the constructor and again on each language change. The columns are rebuilt whole
// because their captions are part of them; fields, widths and formats must therefore be set here
// too, or a language change would lose them.
void TF_Fatura_CTe::retranslate()
{
    setWindowTitle(tr("Fatura CTe"));
    cxgFaturaCTe->setEmptyText(tr("Nenhuma fatura na lista. Escolha a empresa, o tomador (0 = todos) e as "
                                  "situações e use Localiza."));
    findChild<QGroupBox *>(QStringLiteral("pnlFiltros"))->setTitle(tr("Filtros"));
    findChild<QLabel *>(QStringLiteral("lblEmpresa"))->setText(tr("Empresa"));
    findChild<QLabel *>(QStringLiteral("lblTomador"))->setText(tr("Tomador"));
    findChild<QLabel *>(QStringLiteral("lblAte"))->setText(tr("até"));
    findChild<QLabel *>(QStringLiteral("lblSituacao"))->setText(tr("Situação"));
    ckbPeriodo->setText(tr("Periodo Emissão"));
    cbAbertas->setText(tr("Abertas"));
    cbFechadas->setText(tr("Fechadas"));
    cbcanceladas->setText(tr("Canceladas"));
    b_emitente->setToolTip(tr("Pesquisa o tomador (F3)"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    Listagem1->setText(tr("Listagem…"));
    Exportar1->setText(tr("Exportar…"));

    using korva::ui::GridColumn;
    QList<GridColumn> cols;
    // The tick column has no caption and shows SEL as a check box; B_PrintClick later collects the
    // rows where SEL is 1.
    GridColumn sel;
    sel.fieldName = QStringLiteral("SEL");
    sel.checkBox = true;
    sel.width = 28;
    cols << sel;
    // every column but the tick is read-only: the list edits no invoice in place (its key least of all)
    const auto col = [&](const QString &caption, const QString &field, int width) {
        // Collects the settings shared by the text columns. Extra settings are made through
        // cols.last() right after the call, so they must stay directly under the column they
        // belong to.
        GridColumn c;
        c.caption = caption;
        c.fieldName = field;
        c.width = width;
        c.readOnly = true;
        cols << c;
    };
    col(tr("ID"), QStringLiteral("ID_CTE_FATURA"), 60);
    col(tr("Fatura"), QStringLiteral("NUMERO_FATURA"), 85);
    col(tr("Tomador"), QStringLiteral("TOMADOR"), 250);
    cols.last().stretch = true;  // the name takes the room a wide window gives
    col(tr("Vencimento"), QStringLiteral("DATA_VENCIMENTO"), 85);
    col(tr("Emissão"), QStringLiteral("DATA_EMISSAO"), 85);
    col(tr("Criação"), QStringLiteral("DATA_CRIACAO"), 85);
    col(tr("Usuario Criação"), QStringLiteral("USUARIO_CRIACAO"), 105);
    col(tr("Situação"), QStringLiteral("DESC_SITUACAO"), 80);
    // Translates only what is displayed; the field keeps the Portuguese text that the colour hook
    // compares.
    cols.last().displayText = fatura::TextoExibido;
    col(tr("Data Cancelamento"), QStringLiteral("CANCELAMENTO_DATA"), 120);
    col(tr("Motivo Cancelamento"), QStringLiteral("CANCELAMENTO_MOTIVO"), 320);
    GridColumn chave;
    chave.fieldName = QStringLiteral("ID_CTE_FATURA");
    chave.visible = false;
    chave.readOnly = true;
    cols << chave;
    // Dates are recognised by field name: DATA_VENCIMENTO matches the prefix, while
    // CANCELAMENTO_DATA does not begin with DATA_ and has to be named. A new date column with
    // another kind of name would need adding here.
    for (GridColumn &c : cols)
        if (c.fieldName.startsWith(QLatin1String("DATA_")) || c.fieldName == QLatin1String("CANCELAMENTO_DATA"))
            c.displayFormat = QStringLiteral("dd/mm/yyyy");
    cxgFaturaCTe->setColumns(cols);
}

// The base class handles the event first; the texts are then set again in the new language.
void TF_Fatura_CTe::changeEvent(QEvent *event)
{
    TF_EntryGrid5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

double TF_Fatura_CTe::EmpresaSelecionada() const
{
    return dblEmpresa->keyValue().toDouble();
}

// Creates the detail window on first use and keeps it in the global, so later calls get the same
// window. A detail that already exists is returned as it is, whoever created it.
TF_FaturaCTeDetalhe *TF_Fatura_CTe::detalhe()
{
    if (!F_FaturaCTeDetalhe)
        F_FaturaCTeDetalhe = new TF_FaturaCTeDetalhe(this);
    return F_FaturaCTeDetalhe;
}

// On each showing, the date boxes are brought in line with the period check box and the open state
// is ticked again; the other two states keep what the clerk last chose.
void TF_Fatura_CTe::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    ckbPeriodoClick();
    cbAbertas->setChecked(true);
    // The result is not used: the call makes sure the detail window exists before the first
    // command needs it.
    detalhe();
}

// Reloads the list. Company, customer and period are read from the filters as they stand now, but
// the three state parameters are left alone and keep the values of the last accepted
// B_LocalizaClick. A reload after an edit therefore repeats those states even if the check boxes
// have been changed since.
void TF_Fatura_CTe::AbreFaturas()
{
    MainTable->close();
    MainTable->paramByName(QStringLiteral("FILTRA_DATA")).setAsFloat(ckbPeriodo->isChecked() ? 1 : 0);
    // Gives midnight of the chosen day, so 15/03 is sent as 15/03 00:00, or an empty value when
    // the box holds no valid date.
    const auto data = [](korva::ui::DateEdit *e) {
        const QDate d = e->date();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    };
    // An empty value does not say what type it has, so the parameter is declared as a date before
    // it is bound.
    MainTable->paramByName(QStringLiteral("DATA_INICIO")).setDataType(korva::db::ParamType::DateTime);
    MainTable->paramByName(QStringLiteral("DATA_INICIO")).setValue(data(edtDataInicial));
    MainTable->paramByName(QStringLiteral("DATA_FINAL")).setDataType(korva::db::ParamType::DateTime);
    MainTable->paramByName(QStringLiteral("DATA_FINAL")).setValue(data(edtDataFinal));
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(EmpresaSelecionada());
    MainTable->paramByName(QStringLiteral("TOMADOR")).setAsFloat(edtEmitente->Value());
    MainTable->open();
}

// Reloads the parameter row of the company chosen in the combo; dblEmpresaCloseUp takes the
// default customer from it.
void TF_Fatura_CTe::abreParametros()
{
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(EmpresaSelecionada());
    Q_Parametros->open();
}

// Proposes the chosen company's default customer, or 0 with no name when the company has no
// parameter row. Does not search: the list keeps its rows until the clerk uses Localiza or leaves
// the customer box with a code other than the last one searched.
void TF_Fatura_CTe::dblEmpresaCloseUp()
{
    abreParametros();
    if (!Q_Parametros->isEmpty()) {
        edtEmitente->setValue(Q_Parametros->fieldByName(QStringLiteral("CODIGO_ENTIDADE")).asFloat());
        lblEmitenteNome->setText(Q_Parametros->fieldByName(QStringLiteral("NOME")).asString());
    } else {
        edtEmitente->setValue(0);
        lblEmitenteNome->clear();
    }
}

void TF_Fatura_CTe::ckbPeriodoClick()
{
    fatura::aplicaPeriodo(ckbPeriodo, edtDataInicial, edtDataFinal);
}

// Both handlers called here can throw korva::Abort. They are not connected slots wrapped in guard,
// so they go through runGuarded instead.
bool TF_Fatura_CTe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtEmitente) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
            korva::ui::runGuarded([this] { b_emitenteClick(); });
            // The key is used up here, so neither the box nor the base class sees it.
            return true;
        }
        // Leaving the box searches; entering it does not, or the search would take the focus away from the
        // clerk who came to type another code.
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A message box taking the activation is not leaving the box; nor is the focus given back after a
            // refusal.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_refocando)
                korva::ui::runGuarded([this] { edtEmitenteExit(); });
        }
    }
    return TF_EntryGrid5::eventFilter(watched, event);
}

// Turns the code typed in the box into the entity's ID_ENTIDADE and refuses an inactive customer
// with a message and korva::Abort. A code with no entity gives 0 and no message. With
// focarAoRecusar the clerk is put back in the box to type another code.
double TF_Fatura_CTe::entidadeDoTomador(bool focarAoRecusar)
{
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :codigo_entidade")});
    // The box holds CODIGO_ENTIDADE while EntidadeAtiva is asked by ID_ENTIDADE, hence this query.
    q.paramByName(QStringLiteral("codigo_entidade")).setAsFloat(edtEmitente->Value());
    q.open();
    const double id = q.isEmpty() ? 0 : q.field(0).asFloat();
    if (id != 0 && EntidadeAtiva(id) == 0) {
        korva::ui::showMessage(MsgKind::Error, tr("Atenção! Esse Tomador encontra-se inativado no Sistema. "
                                                  "Verificar o Cadastro de Entidades! "));
        if (focarAoRecusar) {
            // The flag covers just the focus change, so a FocusOut raised by it does not start the
            // exit check again.
            m_refocando = true;
            edtEmitente->setFocus();
            m_refocando = false;
        }
        throw korva::Abort();
    }
    return id;
}

void TF_Fatura_CTe::edtEmitenteExit()
{
    // An unchanged box leaves the list as it is (re-sorting it under a double-click opened another invoice).
    if (edtEmitente->Value() == m_tomadorPesquisado)
        return;
    // Zero is a valid choice: it clears the name and lists the invoices of all customers.
    if (edtEmitente->Value() == 0) {
        lblEmitenteNome->clear();
        B_LocalizaClick(B_Localiza);
        return;
    }
    const QVariant nome = BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE ETD"), QStringLiteral("ETD.NOME"),
                                     QStringLiteral("ETD.CODIGO_ENTIDADE"), edtEmitente->Value());
    // An unknown code clears the name and does not search. As m_tomadorPesquisado is not updated,
    // leaving the box again repeats the lookup.
    if (nome.isNull()) {
        lblEmitenteNome->clear();
        return;
    }
    lblEmitenteNome->setText(nome.toString());
    // Called for its check, not its result: an inactive customer throws here and the search below
    // does not run.
    entidadeDoTomador(true);
    B_LocalizaClick(B_Localiza);
}

// Picks the customer from the search dialog, then does what leaving the box would do. The explicit
// call to edtEmitenteExit is needed because the focus stays in the box; picking the customer
// already searched for does not reload the list.
void TF_Fatura_CTe::b_emitenteClick()
{
    const QVariant valor = fatura::pesquisa()->Open(fatura::sqlPesquisaTomador(), 1, 2, 1, pgWordSearch);
    // Nothing was chosen, so the box and the list stay as they are.
    if (valor.isNull())
        return;
    edtEmitente->setValue(valor.toDouble());
    m_refocando = true;
    edtEmitente->setFocus();
    m_refocando = false;
    edtEmitenteExit();
}

void TF_Fatura_CTe::B_LocalizaClick(QObject *Sender)
{
    // The tomador box is left by the base handler; its own check must not run the search a second time.
    m_refocando = true;
    // Clears the flag even when the base handler throws. Left at true, it would keep the customer
    // box from ever searching on exit again.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_refocando};
    TF_EntryGrid5::B_LocalizaClick(Sender);
    m_refocando = false;
    // This check and the period check throw before the state parameters are written, so a later
    // reload still uses the last accepted states.
    if (!cbAbertas->isChecked() && !cbFechadas->isChecked() && !cbcanceladas->isChecked()) {
        korva::ui::showMessage(MsgKind::Information, tr("Selecione pelo menos uma situação!"));
        cbAbertas->setFocus();
        throw korva::Abort();
    }
    // AbreFaturas would send an invalid date as an empty parameter, so a ticked period needs two
    // valid dates here. Equal dates pass: 10/03 to 10/03 is a one-day period, while 10/03 to 09/03
    // is refused.
    if (ckbPeriodo->isChecked()) {
        const QDate inicio = edtDataInicial->typedDate();
        const QDate fim = edtDataFinal->typedDate();
        QString erro;
        if (!inicio.isValid() || !fim.isValid())
            erro = tr("Período inicial e/ou final inválido !");
        else if (fim < inicio)
            erro = tr("Período inicial não pode ser maior que o final !");
        if (!erro.isEmpty()) {
            korva::ui::showMessage(MsgKind::Error, erro);
            edtDataInicial->setFocus();
            throw korva::Abort();
        }
    }
    const auto flag = [](QCheckBox *c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    MainTable->paramByName(QStringLiteral("ABERTAS")).setAsString(flag(cbAbertas));
    MainTable->paramByName(QStringLiteral("FECHADAS")).setAsString(flag(cbFechadas));
    MainTable->paramByName(QStringLiteral("CANCELADAS")).setAsString(flag(cbcanceladas));
    AbreFaturas();
    // Set only after the list has opened. If the search fails, the old value remains and leaving
    // the box with the new code tries again.
    m_tomadorPesquisado = edtEmitente->Value();
}

// Hands the list's own table to the detail window, so the insertion goes through this window's
// hooks.
void TF_Fatura_CTe::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    TF_FaturaCTeDetalhe *d = detalhe();
    try {
        d->NovoRegistro(MainTable);
    } catch (...) {
        // A refused insertion (no instruction) leaves nothing behind.
        if (MainTable->state() == DataSetState::Insert)
            MainTable->cancel();
        throw;
    }
}

// Every new invoice — from the list's Novo or from the detail's — is for the customer the list shows.
void TF_Fatura_CTe::MainTableBeforeInsert()
{
    // In the filter 0 means all customers, but an invoice belongs to a single one.
    if (edtEmitente->Value() == 0) {
        korva::ui::showMessage(MsgKind::Information, tr("Atenção! Informe o Tomador!"));
        throw korva::Abort();
    }
    // The insertion was not started from the customer box, so a refusal does not move the focus
    // there.
    entidadeDoTomador(false);
}

// Fills a new invoice with its defaults. The billing instruction is looked up first, so a company
// without one is refused before a number is drawn from the sequence.
void TF_Fatura_CTe::MainTableAfterInsert()
{
    const double empresa = EmpresaSelecionada();
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The cast to qint64 writes the company code with all its digits. As a double, QString::number
    // would keep six significant digits and turn 1234567 into 1.23457e+06.
    q.setSql({QStringLiteral("SELECT codigo_instrucao_cobranca FROM korva_ven.parametros"),
              QStringLiteral(" WHERE codigo_instrucao_cobranca IS NOT NULL"),
              QStringLiteral("AND codigo_empresa = ") + QString::number(qint64(empresa))});
    q.open();
    if (q.isEmpty())
        recusa(MsgKind::Error, tr("Instrução de fatura não parametrizada em:") + QLatin1Char('\r') +
                                   tr("Parametros de Vendas aba Frete aba CTE!"));
    const QVariant instrucao = q.field(0).value();

    const auto set = [this](const char *name, const QVariant &v) {
        MainTable->fieldByName(QLatin1String(name)).setValue(v);
    };
    // Drawn now and not at the post, because the invoice number is built from it.
    const double id = ProximaSequencia(QStringLiteral("korva_fis.sq_cte_fatura"));
    set("ID_CTE_FATURA", id);
    set("NUMERO_FATURA", fatura::numeroFatura(id, DataHoraServidor().date()));
    set("CODIGO_EMPRESA", empresa);
    // The time is cut to 00:00. Issue and due date start on the same day, which
    // MainTableBeforePost accepts.
    const auto hoje = [] { return QDateTime(DataHoraServidor().date(), QTime(0, 0)); };
    set("DATA_EMISSAO", hoje());
    set("DATA_VENCIMENTO", hoje());
    set("DATA_CRIACAO", hoje());
    set("SITUACAO", QStringLiteral("A"));
    set("DESC_SITUACAO", fatura::RotuloSituacao(QStringLiteral("A")));  // the list shows it before any reload
    set("ID_ENTIDADE_TOMADOR", edtEmitente->Value());
    set("USUARIO_CRIACAO", UsuarioBanco());
    set("TOMADOR", lblEmitenteNome->text().trimmed());
    set("CODIGO_INSTRUCAO", instrucao);
    set("DESCONTA_QUEBRA_PESO", 0);
}

// Being a hook of the table, this also covers posts made from the detail window. The first refusal
// throws, so the clerk sees one message at a time.
void TF_Fatura_CTe::MainTableBeforePost()
{
    // A field with only blanks counts as missing, like a null one; a stored 0 counts as filled.
    const auto vazio = [this](const char *name) {
        const korva::db::Field &f = MainTable->fieldByName(QLatin1String(name));
        return f.isNull() || f.asString().trimmed().isEmpty();
    };
    if (vazio("ID_ESPECIE_COBRANCA"))
        recusa(MsgKind::Error, tr("Atenção! É necessário informar a Espécie de Cobrança. Por favor, verifique!"));
    if (vazio("SEQUENCIAL_CONTA_CORRENTE"))
        recusa(MsgKind::Error, tr("Atenção! É necessário informar a Conta Corrente. Por favor, verifique!"));
    // The package refuses such an invoice when it is closed; saying it now keeps the clerk's edit.
    const QDate emissao = MainTable->fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date();
    const QDate vencimento = MainTable->fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date();
    // Compares days without the time. With issue on 10/05, a due date of 10/05 passes and 09/05 is
    // refused; when either date is unset the comparison is skipped.
    if (emissao.isValid() && vencimento.isValid() && vencimento < emissao)
        recusa(MsgKind::Error, tr("Atenção! A Data de Vencimento não pode ser anterior à Data de Emissão. Por favor, "
                                  "verifique!"));
}

void TF_Fatura_CTe::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // Kept before the reload, which closes the table and loses the current row.
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_CTE_FATURA")).value();
    detalhe()->AlteraRegistro(MainTable);
    AbreFaturas();
    // Puts the clerk back on the edited invoice. If the edit took it out of the filter, for
    // example by closing it while only open ones are listed, there is no such row to return to.
    MainTable->locate(QStringLiteral("ID_CTE_FATURA"), id);
}

// Checks twice on purpose: first against the rows already loaded, for a quick answer, then in
// MainTableBeforeDelete against the database while the delete runs. Both use confereExclusao, so
// the texts are the same.
void TF_Fatura_CTe::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    TF_FaturaCTeDetalhe *d = detalhe();
    d->AbreCtes();
    try {
        confereExclusao(!d->qryCte->isEmpty(), MainTable->fieldByName(QStringLiteral("SITUACAO")).asString(),
                        MainTable->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_CONVERTIDO")).asFloat());
        d->ExcluiRegistro(MainTable, true, 0);
    } catch (const fatura::Recusa &r) {
        recusa(MsgKind::Warning, r.message());  // a refusal of the delete itself: shown after its rollback
    }
}

// Throws fatura::Recusa and shows nothing itself, because one of its callers runs inside a
// transaction and a message box there would hold the invoice's lock until the clerk answers. CT-e
// are tested first, then the closed state, then the title, where 0 means none: an open invoice
// with no CT-e and title 0 passes.
void TF_Fatura_CTe::confereExclusao(bool temCtes, const QString &situacao, double tituloConvertido) const
{
    if (temCtes)
        throw fatura::Recusa(fatura::TipoMensagem::Aviso, tr("Existem Documentos que compõe essa fatura.") + QLatin1Char('\r') +
                                                              tr("Exclua os documentos antes de excluir a Fatura!"));
    if (situacao == QLatin1String("F"))
        throw fatura::Recusa(fatura::TipoMensagem::Aviso, tr("A Fatura esta Fechada, por favor reabra para poder excluir."));
    if (tituloConvertido > 0)
        throw fatura::Recusa(fatura::TipoMensagem::Aviso,
                             tr("A Fatura existe titulo convertido, por favor reabra para poder excluir."));
}

// While the question was open, another clerk may have added CT-e to the invoice or closed it, and its items
// would go with it: checked again inside the delete's transaction, under the invoice's lock.
void TF_Fatura_CTe::MainTableBeforeDelete()
{
    // Has to come before the count, since this read takes the lock. Counting first could miss a
    // CT-e added by another operation between the two statements.
    const fatura::Fatura f = fatura::LeFatura(MainTable->fieldByName(QStringLiteral("ID_CTE_FATURA")).asFloat());
    auto itens = ConsultaTemporaria({QStringLiteral("SELECT COUNT(1) QTDE FROM KORVA_FIS.CTE_FATURA_ITEM"),
                                     QStringLiteral(" WHERE ID_CTE_FATURA = :ID_CTE_FATURA")});
    itens->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(f.id);
    // A COUNT without grouping returns one row even for an invoice with no items, so the field can
    // be read without testing for an empty result.
    itens->open();
    confereExclusao(itens->fieldByName(QStringLiteral("QTDE")).asInteger() > 0, f.situacao, f.tituloConvertido);
}

void TF_Fatura_CTe::B_PrintClick(QObject *)
{
    // The base's print command is the listing of the grid: here it is "Listagem…", and Imprime prints invoices.
    LimpaClausulaIn(1);
    MainTable->checkBrowseMode();
    int marcadas = 0;
    // If either field is absent the loop does not run, and the method ends in the same refusal as
    // when no invoice is ticked.
    korva::db::Field *sel = MainTable->findField(QStringLiteral("SEL"));
    korva::db::Field *id = MainTable->findField(QStringLiteral("ID_CTE_FATURA"));
    for (int row = 0; sel && id && row < MainTable->recordCount(); ++row) {
        if (MainTable->cellValue(row, sel->index()).toString() != QLatin1String("1"))
            continue;
        // List 1 was emptied at the start, so it holds the invoices ticked now and none from an
        // earlier printing.
        InsereClausulaIn(1, MainTable->cellValue(row, id->index()).toDouble());
        ++marcadas;
    }
    if (marcadas == 0)
        recusa(MsgKind::Information, tr("Por favor selecione um Fatura para continuar!"));
    TF_Fatura_Cte_Impressao impressao(MainTable, this);
    korva::ui::runModal(&impressao);
}

// Works on the loaded rows without a reload, since it needs the present ticks: 1 becomes 0, and 0
// or an empty value becomes 1.
void TF_Fatura_CTe::InverteSelecao()
{
    MainTable->first();
    fatura::marcaLinhas(*MainTable,
                        [](const QVariant &v) { return QVariant(v.toString() == QLatin1String("1") ? 0 : 1); });
}

void TF_Fatura_CTe::MarcaSelecao(int valor)
{
    // Fresh rows first: marks not yet printed are dropped, as the reload gives every row SEL 0.
    MainTable->close();
    // Reopens with the parameters already bound, not through AbreFaturas, so filters changed since
    // the last reload do not alter which invoices get marked.
    MainTable->open();
    MainTable->first();
    fatura::marcaLinhas(*MainTable, [valor](const QVariant &) { return QVariant(valor); });
}

// Writes the state to the database first, because refrescaFatura reads the invoice back from
// there.
void TF_Fatura_CTe::atualizaSituacaoFatura(double idFatura, const QString &Situacao)
{
    fatura::AtualizaSituacao(idFatura, Situacao);
    refrescaFatura(idFatura);
}

void TF_Fatura_CTe::refrescaFatura(double idFatura)
{
    // Only the current row is refreshed; when the list stands on another invoice nothing happens.
    // The tests for a closed or empty table come first, so the key is read only when there is a
    // row.
    if (!MainTable->active() || MainTable->isEmpty() ||
        MainTable->fieldByName(QStringLiteral("ID_CTE_FATURA")).asFloat() != idFatura)
        return;
    // What the package wrote is shown as stored, not as an edit: closing the detail then asks nothing.
    const fatura::Fatura f = fatura::LeFatura(idFatura);
    const auto refresca = [this](const char *name, const QVariant &v) {
        MainTable->refreshFieldValue(MainTable->fieldByName(QLatin1String(name)).index(), v);
    };
    refresca("SITUACAO", f.situacao);
    refresca("DESC_SITUACAO", fatura::RotuloSituacao(f.situacao));
    // The structure marks absence with an invalid date, an empty text or 0, and the row uses null.
    // A title of 0 therefore becomes an empty field here, and a reopened invoice no longer shows
    // its old title.
    refresca("CANCELAMENTO_DATA", f.cancelamento.isValid() ? QVariant(f.cancelamento) : QVariant());
    refresca("CANCELAMENTO_MOTIVO", f.motivoCancelamento.isEmpty() ? QVariant() : QVariant(f.motivoCancelamento));
    refresca("SEQUENCIAL_TITULO_CONVERTIDO", f.tituloConvertido != 0 ? QVariant(f.tituloConvertido) : QVariant());
}
