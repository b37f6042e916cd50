// The generation-5 lookup dialog: statement wrapping, word search, title sort and the chosen value.
#include "module/framework/C_PesquisaGlobal5.h"

#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/QueryGridModel.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using korva::ui::guard;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

// The word operators, first in the operator list (positions 1 to 3, the comparisons follow); the
// Portuguese words are what Predicado understands.
const char *const kPalavras[] = {QT_TRANSLATE_NOOP("TF_PesquisaGlobal5", "Iniciado"),
                                 QT_TRANSLATE_NOOP("TF_PesquisaGlobal5", "Finalizado"),
                                 QT_TRANSLATE_NOOP("TF_PesquisaGlobal5", "Contendo")};

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : PesquisaGlobalBase(QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("Localizar1"), parent)
{
    ToolBar2 = ToolBar1;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    Panel2 = Panel_Separator_1;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ToolButton2 = addToolSeparator(QStringLiteral("ToolButton2"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), korva::framework::glyphPesquisa());
    B_Localiza->setEnabled(false);
    addTabela();
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(B_Localiza); }));

    Localizar1 = searchItem();
    m_busca = addWordSearch(kPalavras);
    ComboBox1 = m_busca.fields;
    ComboBox2 = m_busca.operators;
    RadioMaiuscula = m_busca.upper;
    RadioMinuscula = m_busca.lower;
    RadioIdentico = m_busca.asTyped;
    m_busca.layout->setColumnMinimumWidth(0, 140);
    connect(Word_Search, &QLineEdit::textChanged, this,
            guard([this](const QString &texto) { B_Localiza->setEnabled(!texto.isEmpty()); }));
    attachPopup(Word_Search, PopupMenu2);

    DataSource1 = new korva::framework::QueryGridModel(Query, {}, nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DataSource1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guard([this](int coluna) { DBGrid1TitleClick(coluna); }));
    connect(DataSource1, &QAbstractItemModel::modelReset, this, guard([this] { QueryAfterOpen(); }));
    setUpGrid(DBGrid1);

    layOut(540, 438);
    retranslate();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QString TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor)
{
    return korva::framework::Predicado(operador, valor);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    const bool busca = openLookup(m_busca, SQL, OrderField, DefaultField, DefaultOperator, Style);
    B_Localiza->setVisible(busca);
    if (busca) {
        // ROWID may be returned, but is not offered for searching.
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
    }
    m_tag = busca ? 1 : 0;

    QVariant resultado;
    if (runDialog()) {
        const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
        resultado = Query->cellValue(linha, ResultField - 1);
    }
    Query->close();
    return resultado;
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int coluna = 0; coluna < DataSource1->columnCount(); ++coluna)
        DBGrid1->setColumnHidden(coluna, DataSource1->fieldName(coluna).toUpper() == QLatin1String("ROWID"));
    DBGrid1->resizeColumnsToContents();
    int total = 0;
    for (int coluna = 0; coluna < DataSource1->columnCount(); ++coluna) {
        DBGrid1->setColumnWidth(coluna, qMin(DBGrid1->columnWidth(coluna) + 8, 260));
        if (!DBGrid1->isColumnHidden(coluna))
            total += DBGrid1->columnWidth(coluna);
    }
    // Wider than the grid: the widest columns (names) give up room, down to 120 px, so that a short last column
    // (an ID, a code) is seen whole instead of being cut at the grid's edge.
    // Before the first showing the grid has no size of its own yet: the dialog's width less its frame stands for it.
    const int espaco = DBGrid1->isVisible() ? DBGrid1->viewport()->width() - 2
                                            : width() - DBGrid1->verticalHeader()->width() - 24;
    while (total > espaco) {
        int larga = -1;
        for (int coluna = 0; coluna < DataSource1->columnCount(); ++coluna)
            if (!DBGrid1->isColumnHidden(coluna) && (larga < 0 || DBGrid1->columnWidth(coluna) > DBGrid1->columnWidth(larga)))
                larga = coluna;
        const int corte = larga < 0 ? 0 : qMin(total - espaco, DBGrid1->columnWidth(larga) - 120);
        if (corte <= 0)
            break;
        DBGrid1->setColumnWidth(larga, DBGrid1->columnWidth(larga) - qMin(corte, 20));
        total -= qMin(corte, 20);
    }
    if (DataSource1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DataSource1->index(0, 0));
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject *)
{
    korva::framework::BusyCursor ampulheta;
    runWordSearch(m_busca);
    if (Query->recordCount() == 1) {
        B_OK->click();
    } else if (Query->recordCount() > 1) {
        // The grid is back on the first row (QueryAfterOpen). Ends the command here, so a search started with Enter
        // leaves the focus in the search text.
        throw korva::Abort();
    }
}

bool TF_PesquisaGlobal5::search(QObject *sender)
{
    if (!B_Localiza->isEnabled())
        return false;
    B_LocalizaClick(sender);
    return true;
}

void TF_PesquisaGlobal5::Localizar1Click(QObject *)
{
    searchAndFocusGrid();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    sortByTitle(DataSource1->fieldName(column));
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    PesquisaGlobalBase::showEvent(event);
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::retranslate()
{
    // Every text from this form's own context ("framework" catalogue), the shared ones included.
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    for (int i = 0; i < 3; ++i)
        ComboBox2->setItemText(i, tr(kPalavras[i]));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
}
