// The CT-e selection of an invoice.
#include "module/invoicing/U_FaturaCTeDetalheCTe.h"
#include "module/invoicing/ControlesSelecao.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_Fatura_CTe.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/framework/NumEdit.h"
#include "module/framework/RecordGlyphs.h"

#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

using korva::ui::guard;
using korva::ui::MsgKind;

namespace {

// abreCandidatos binds the combo's text as it stands, so this literal also reaches the query as
// the PRODUTO parameter. Changing it here alone would make a fresh search look for a product of
// that name.
const QString kTodos = QStringLiteral("<TODOS>");
const QColor kVerde(0, 128, 0);

} // namespace

// Builds the form in a fixed order: the query and its data source first, because buildGrid binds
// the grid to them, then the layout, the filters and the grid, and the texts last. Nothing is
// searched here; FormShow runs the first search.
TF_FaturaCTeDetalheCTe::TF_FaturaCTeDetalheCTe(TF_Fatura_CTe *lista, QWidget *owner)
    : TF_DetailGrid2(owner), m_lista(lista)
{
    setObjectName(QStringLiteral("F_FaturaCTeDetalheCTe"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(760, 440);
    resize(1180, 620);

    // Ticks stay in the result: the update object has no statements.
    qrySelecionaCte = new korva::db::Query(this);
    qrySelecionaCte->setObjectName(QStringLiteral("qrySelecionaCte"));
    qrySelecionaCte->setDatabaseName(QStringLiteral("Data_Base"));
    qrySelecionaCte->setCachedUpdates(true);
    updSelecionaCte = new korva::db::UpdateSql(this);
    updSelecionaCte->setObjectName(QStringLiteral("updSelecionaCte"));
    qrySelecionaCte->setUpdateObject(updSelecionaCte);
    fatura::configuraSelecionaCte(*qrySelecionaCte);
    dsSelecionaCte = new korva::ui::DataSource(qrySelecionaCte, this);
    dsSelecionaCte->setObjectName(QStringLiteral("dsSelecionaCte"));

    B_Localizar = addToolButton(QStringLiteral("B_Localizar"), korva::framework::glyphLocaliza());
    connect(B_Localizar, &QToolButton::clicked, this, guard([this] { PesquisaCTe(); }));
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);

    // Must exist before the two builders run: both add their widgets through
    // clientArea()->layout(), and buildGrid casts it back to QVBoxLayout.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    buildFilters();
    buildGrid();
    // Has to follow both builders, since it looks up the labels by object name and uses the
    // pointers without a null check.
    retranslate();
    // The list stays closed until the first showing, and CtesMarcados answers a closed query with
    // an empty list.
    qrySelecionaCte->close();
}

TF_FaturaCTeDetalheCTe::~TF_FaturaCTeDetalheCTe() = default;

// Creates the filter widgets without captions. retranslate fills the texts in, so a language
// change can repeat that step without rebuilding anything.
void TF_FaturaCTeDetalheCTe::buildFilters()
{
    auto *filtros = new QGroupBox(clientArea());
    filtros->setObjectName(QStringLiteral("pnlFiltros"));
    auto *grid = new QGridLayout(filtros);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The object name is the only link between a label and its text: retranslate finds it with
    // findChild. A label renamed here must be renamed there too, or the lookup returns null and is
    // dereferenced.
    const auto rotulo = [&](const QString &name) {
        auto *l = new QLabel(filtros);
        l->setObjectName(name);
        return l;
    };

    txtTomador = new QLineEdit(filtros);
    txtTomador->setObjectName(QStringLiteral("txtTomador"));
    // For display only. The search filters by the invoice's ID_ENTIDADE_TOMADOR and never reads
    // this text.
    txtTomador->setReadOnly(true);
    txtTomador->setFocusPolicy(Qt::NoFocus);
    QFont bold = txtTomador->font();
    bold.setBold(true);
    txtTomador->setFont(bold);
    cbxProduto = new QComboBox(filtros);
    cbxProduto->setObjectName(QStringLiteral("cbxProduto"));
    cbxProduto->setEditable(true);
    // The product may be typed freely, and the search takes the text rather than the selected
    // index. NoInsert keeps Enter from adding the typed text to the list of products.
    cbxProduto->setInsertPolicy(QComboBox::NoInsert);
    cbxProduto->setEditText(kTodos);
    cbxProduto->setMinimumWidth(220);
    edtNumCTE = new TNumEdit(filtros);
    edtNumCTE->setObjectName(QStringLiteral("edtNumCTE"));
    edtNumCTE->setDecimals(0);
    edtNumCTE->setShowSeparator(true);
    edtNumCTE->setFixedWidth(100);
    ckbPeriodo = new QCheckBox(filtros);
    ckbPeriodo->setObjectName(QStringLiteral("ckbPeriodo"));
    // clicked is emitted for the user's clicks but not for setChecked, which is why FormShow calls
    // ckbPeriodoClick itself after clearing the box.
    connect(ckbPeriodo, &QCheckBox::clicked, this, guard([this] { ckbPeriodoClick(); }));
    edtDataInicial = new korva::ui::DateEdit(filtros);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new korva::ui::DateEdit(filtros);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    for (auto *d : {edtDataInicial, edtDataFinal})
        d->setFixedWidth(90);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(ckbPeriodo);
    periodo->addWidget(edtDataInicial);
    periodo->addSpacing(4);
    periodo->addWidget(rotulo(QStringLiteral("lblAte")));
    periodo->addSpacing(4);
    periodo->addWidget(edtDataFinal);
    periodo->addStretch(1);

    grid->addWidget(rotulo(QStringLiteral("lblTomador")), 0, 0);
    grid->addWidget(txtTomador, 0, 1, 1, 3);
    grid->addWidget(rotulo(QStringLiteral("lblProduto")), 1, 0);
    grid->addWidget(cbxProduto, 1, 1);
    grid->addWidget(rotulo(QStringLiteral("lblNumCTE")), 1, 2);
    grid->addWidget(edtNumCTE, 1, 3, Qt::AlignLeft);
    grid->addLayout(periodo, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    clientArea()->layout()->addWidget(filtros);

    setTabOrder(cbxProduto, edtNumCTE);
    setTabOrder(edtNumCTE, ckbPeriodo);
    setTabOrder(ckbPeriodo, edtDataInicial);
    setTabOrder(edtDataInicial, edtDataFinal);
}

// The grid gets its data source here but its columns only in retranslate, because the captions are
// translated texts.
void TF_FaturaCTeDetalheCTe::buildGrid()
{
    cxgSelecionaCTe = new korva::ui::DBGrid(clientArea());
    cxgSelecionaCTe->setObjectName(QStringLiteral("cxgSelecionaCTe"));
    cxgSelecionaCTe->setDataSource(dsSelecionaCte);
    cxgSelecionaCTe->setCentredHeaders(true);
    cxgSelecionaCTe->setAlternatingRowColors(true);
    // "N/A": no freight letter; "0": a letter without weighing ticket, which must stand out.
    cxgSelecionaCTe->setCellColorHook([this](int row, int column) {
        korva::ui::CellColors cores;
        korva::db::Field *ticket = qrySelecionaCte->findField(QStringLiteral("TICKET"));
        // The column is recognised by its field name rather than its position, so the column order
        // in retranslate can change freely. Without a TICKET field in the result, cells keep their
        // default colours.
        if (!ticket || cxgSelecionaCTe->dataModel()->column(column).fieldName != QLatin1String("TICKET"))
            return cores;
        const QString valor = qrySelecionaCte->cellValue(row, ticket->index()).toString();
        if (valor == QLatin1String("N/A"))
            return cores;
        if (valor == QLatin1String("0")) {
            // Text and background share one colour on purpose of the alarm: the cell reads as a
            // solid red block, not as a 0.
            cores.background = Qt::red;
            cores.foreground = Qt::red;
        } else {
            // Whatever is neither "N/A" nor "0" counts as a ticket, for example "4512", and is
            // shown white on green.
            cores.background = kVerde;
            cores.foreground = Qt::white;
        }
        return cores;
    });

    // The bar calls back into this form: one callback inverts the ticks, the other sets them all
    // to the value it is given. The buttons are kept as members because retranslate sets their
    // tooltips.
    const fatura::BarraSelecao rodape = fatura::barraSelecao(
        clientArea(), this, [this] { InverteSelecao(); }, [this](int valor) { MarcaSelecao(valor); });
    b_InverterSelecao = rodape.inverter;
    b_DesmarcarTodos = rodape.desmarcar;
    b_SelecionarTodos = rodape.selecionar;

    // The cast holds because the constructor installed a QVBoxLayout. It is needed for the stretch
    // argument, which gives the grid all the spare height while the button bar keeps its own.
    auto *layout = static_cast<QVBoxLayout *>(clientArea()->layout());
    layout->addWidget(cxgSelecionaCTe, 1);
    layout->addWidget(rodape.barra);
}

// Sets every visible text and rebuilds the column list from scratch. It runs once at the end of
// construction and again on each language change, so it must stay repeatable and must not create
// widgets.
void TF_FaturaCTeDetalheCTe::retranslate()
{
    setWindowTitle(tr("Detalhes Fatura Selecionar CTe"));
    B_Localizar->setText(tr("&Localizar"));
    findChild<QGroupBox *>(QStringLiteral("pnlFiltros"))->setTitle(tr("Filtros"));
    findChild<QLabel *>(QStringLiteral("lblTomador"))->setText(tr("Tomador"));
    findChild<QLabel *>(QStringLiteral("lblProduto"))->setText(tr("Produto"));
    findChild<QLabel *>(QStringLiteral("lblNumCTE"))->setText(tr("Número CTe"));
    findChild<QLabel *>(QStringLiteral("lblAte"))->setText(tr("até"));
    ckbPeriodo->setText(tr("Periodo Emissão"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));

    using korva::ui::GridColumn;
    QList<GridColumn> cols;
    // The one column not marked read-only, so a tick is the only thing the user can change. Its
    // checked value "1" is what CtesMarcados and InverteSelecao test for as the number 1.
    GridColumn sel;
    sel.fieldName = QStringLiteral("SEL");
    sel.checkBox = true;
    sel.checkedValue = QStringLiteral("1");
    sel.uncheckedValue = QStringLiteral("0");
    sel.width = 28;
    cols << sel;
    // Appends a read-only column and returns a pointer to it inside the list, for one more setting
    // in the same statement, as Ticket and Tomador do. The next append may move the elements, so
    // the pointer must not be kept.
    const auto col = [&](const QString &caption, const QString &field, int width, const QString &format = {}) {
        GridColumn c;
        c.caption = caption;
        c.fieldName = field;
        c.width = width;
        c.displayFormat = format;
        c.readOnly = true;
        cols << c;
        return &cols.last();
    };
    const QString valor = QStringLiteral("##,###,##0.00");
    col(tr("Modelo"), QStringLiteral("MODELO_DOCUMENTO_FISCAL"), 55);
    col(tr("Espécie"), QStringLiteral("ESPECIE"), 60);
    col(tr("Série"), QStringLiteral("SERIE"), 45);
    col(tr("Documento"), QStringLiteral("NUMERO_DOCUMENTO"), 80);
    col(tr("Viagem"), QStringLiteral("ID_CTE_VIAGEM"), 70);
    col(tr("Ticket"), QStringLiteral("TICKET"), 70)->alignment = Qt::AlignCenter;
    col(tr("Origem"), QStringLiteral("ORIGEM_VIAGEM"), 125);
    col(tr("Destino"), QStringLiteral("DESTINO_VIAGEM"), 125);
    col(tr("Emissão"), QStringLiteral("DATA_EMISSAO"), 135);
    col(tr("Tomador"), QStringLiteral("TOMADOR"), 170)->stretch = true;
    col(tr("Peso"), QStringLiteral("PESO"), 90, QStringLiteral("##,###,##0.000"));
    col(tr("Produto"), QStringLiteral("PRODUTO_PREDOMINANTE"), 130);
    col(tr("Taxa"), QStringLiteral("TAXA"), 80, valor);
    col(tr("Quebra"), QStringLiteral("QUEBRA"), 70, valor);
    col(tr("Seguro"), QStringLiteral("SEGURO"), 70, valor);
    col(tr("Valor Bruto"), QStringLiteral("TOTAL_BRUTO"), 95, valor);
    col(tr("Valor Líquido"), QStringLiteral("TOTAL_LIQUIDO"), 95, valor);
    col(tr("CTe"), QStringLiteral("ID_CTE"), 60);
    cxgSelecionaCTe->setColumns(cols);
}

// Qt sends LanguageChange when a translator is installed or removed; the base handles the event
// first.
void TF_FaturaCTeDetalheCTe::changeEvent(QEvent *event)
{
    TF_DetailGrid2::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// The base's focus on the first field is left out on purpose: the search below decides where the focus goes.
void TF_FaturaCTeDetalheCTe::FormShow(QObject *)
{
    // Entering a placeholder enables the new-record command by permission; here it would save the placeholder.
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    // The list form's own query is used, so the customer is the one of the invoice current there.
    // With that query closed the name is blank, and abreCandidatos searches with customer 0.
    korva::db::Query *faturas = m_lista->MainTable;
    korva::db::Field *tomador = faturas->active() ? faturas->findField(QStringLiteral("TOMADOR")) : nullptr;
    txtTomador->setText(tomador ? tomador->asString() : QString());
    edtNumCTE->setValue(0);
    // Every showing starts from all products, whatever was typed last time.
    cbxProduto->lineEdit()->deselect();
    cbxProduto->setEditText(kTodos);
    ckbPeriodo->setChecked(false);
    // Called directly because setChecked emits no clicked signal; without it the date edits would
    // keep the state of the last showing.
    ckbPeriodoClick();
    // The search needs only the combo's text, which is already reset to all products, so it can
    // run before the product list is filled.
    PesquisaCTe();
    preencheProdutos();
}

// Refills the product list without disturbing what the combo shows.
void TF_FaturaCTeDetalheCTe::preencheProdutos()
{
    auto produtos = ConsultaTemporaria(fatura::sqlProdutos());
    produtos->open();
    QStringList itens;
    for (produtos->first(); !produtos->eof(); produtos->next())
        itens << produtos->field(0).asString();
    const QString texto = cbxProduto->currentText();
    cbxProduto->clear();
    cbxProduto->addItems(itens);
    cbxProduto->setEditText(texto);
}

// Ticked, the period starts from the server's current date, not the workstation's clock; unticked,
// an invalid date is passed for it.
void TF_FaturaCTeDetalheCTe::ckbPeriodoClick()
{
    fatura::aplicaPeriodo(ckbPeriodo, edtDataInicial, edtDataFinal,
                          ckbPeriodo->isChecked() ? DataHoraServidor().date() : QDate());
}

// Closes and reopens the query with the current filters. The ticks live only in the open result,
// so every call drops them.
bool TF_FaturaCTeDetalheCTe::abreCandidatos()
{
    korva::db::Query *q = qrySelecionaCte;
    q->close();
    korva::db::Query *faturas = m_lista->MainTable;
    korva::db::Field *tomador = faturas->active() ? faturas->findField(QStringLiteral("ID_ENTIDADE_TOMADOR")) : nullptr;
    q->paramByName(QStringLiteral("ID_TOMADOR")).setAsFloat(tomador ? tomador->asFloat() : 0);
    q->paramByName(QStringLiteral("NUMERO_CTE")).setAsFloat(edtNumCTE->Value());
    q->paramByName(QStringLiteral("PRODUTO")).setAsString(cbxProduto->currentText());
    const bool periodo = ckbPeriodo->isChecked();
    // An unticked period or an invalid date becomes a null parameter. Otherwise the day is sent at
    // midnight: 10/05 to 12/05 binds 10/05 00:00 and 12/05 00:00.
    const auto limite = [periodo](korva::ui::DateEdit *e) {
        const QDate d = periodo ? e->date() : QDate();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    };
    for (const auto &[nome, edit] : {std::pair{"DATA_INICIO", edtDataInicial}, std::pair{"DATA_FINAL", edtDataFinal}}) {
        korva::db::Param &p = q->paramByName(QLatin1String(nome));
        // The type is set explicitly because an empty QVariant carries none, and the parameter
        // must stay a date when its value is null.
        p.setDataType(korva::db::ParamType::DateTime);
        p.setValue(limite(edit));
    }
    q->open();
    return !q->isEmpty();
}

// Runs the search and speaks up only when it finds nothing. With a period set the focus goes to
// the start date, the likeliest filter to correct; the empty result stays open.
void TF_FaturaCTeDetalheCTe::PesquisaCTe()
{
    if (abreCandidatos())
        return;
    if (ckbPeriodo->isChecked()) {
        korva::ui::showMessage(MsgKind::Information,
                               tr("Não foi possivél localizar documento(s) no periodo informado!"));
        edtDataInicial->setFocus();
    } else {
        korva::ui::showMessage(MsgKind::Information, tr("Não foi possivél Localizar Documento(s)"));
    }
}

// Every row is marked by its own position: rows sharing a document number (one CT-e with two trip orders,
// or two CT-e of other series) are each marked, and CtesMarcados lists a CT-e once.
void TF_FaturaCTeDetalheCTe::InverteSelecao()
{
    qrySelecionaCte->first();
    // Anything other than 1 becomes 1, a null included since it converts to 0: ticks of 1, 0 and
    // null turn into 0, 1 and 1.
    fatura::marcaLinhas(*qrySelecionaCte, [](const QVariant &v) { return QVariant(v.toDouble() == 1 ? 0 : 1); });
}

// Searches again before marking, so filters changed since the last search take effect and the mark
// falls on the rows they select. InverteSelecao, by contrast, works on the rows already loaded. No
// message appears when nothing is found.
void TF_FaturaCTeDetalheCTe::MarcaSelecao(int valor)
{
    abreCandidatos();
    qrySelecionaCte->first();
    fatura::marcaLinhas(*qrySelecionaCte, [valor](const QVariant &) { return QVariant(valor); });
}

QList<double> TF_FaturaCTeDetalheCTe::CtesMarcados()
{
    QList<double> ids;
    korva::db::Query *q = qrySelecionaCte;
    if (!q->active())
        return ids;
    // Must come before the rows are read, or a tick still in the edit buffer would be missed.
    q->checkBrowseMode();
    const int sel = q->fieldByName(QStringLiteral("SEL")).index();
    const int id = q->fieldByName(QStringLiteral("ID_CTE")).index();
    // The set only detects repeats, while the list keeps the display order: ticked rows with
    // ID_CTE 7, 7 and 9 give 7, 9.
    QSet<double> vistos;
    for (int row = 0; row < q->recordCount(); ++row) {
        if (q->cellValue(row, sel).toDouble() != 1)
            continue;
        const double cte = q->cellValue(row, id).toDouble();
        if (!vistos.contains(cte)) {
            vistos.insert(cte);
            ids << cte;
        }
    }
    return ids;
}
