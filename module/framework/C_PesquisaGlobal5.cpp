// The generation-5 lookup dialog: statement wrapping, word search, title sort and the chosen value.
#include "module/framework/C_PesquisaGlobal5.h"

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

#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/QueryGridModel.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

using korva::ui::guard;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

// Operators in list order (positions 1 to 9); the Portuguese words are what Predicado understands.
const char *const kOperadores[] = {QT_TRANSLATE_NOOP("TF_PesquisaGlobal5", "Iniciado"),
                                   QT_TRANSLATE_NOOP("TF_PesquisaGlobal5", "Finalizado"),
                                   QT_TRANSLATE_NOOP("TF_PesquisaGlobal5", "Contendo"),
                                   "=",
                                   "<",
                                   "<=",
                                   ">",
                                   ">=",
                                   "<>"};

// The hourglass for the duration of a command, reset also when it fails.
struct Ampulheta
{
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

bool isEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(540, 438 + Panel_ToolBar->height() - 37);

    ToolBar2 = ToolBar1;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    Panel2 = Panel_Separator_1;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    B_OK = addToolButton(QStringLiteral("B_OK"), korva::framework::glyphOK());
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), korva::framework::glyphCancela());
    ToolButton2 = addToolSeparator(QStringLiteral("ToolButton2"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), korva::framework::glyphPesquisa());
    B_Localiza->setEnabled(false);
    B_Tabela = addToolButton(QStringLiteral("B_Tabela"), QIcon());
    B_Tabela->hide();
    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OKClick(B_OK); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_CancelaClick(B_Cancela); }));
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(B_Localiza); }));

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (const char *operador : kOperadores)
        ComboBox2->addItem(QString(), QString::fromUtf8(operador));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);
    connect(Word_Search, &QLineEdit::textChanged, this,
            guard([this](const QString &texto) { B_Localiza->setEnabled(!texto.isEmpty()); }));
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 2);
    panel->setVerticalSpacing(2);
    panel->addWidget(ComboBox1, 0, 0);
    panel->addWidget(ComboBox2, 0, 1);
    panel->addWidget(Word_Search, 0, 2, 1, 4);
    panel->addWidget(RadioMaiuscula, 1, 2);
    panel->addWidget(RadioMinuscula, 1, 3);
    panel->addWidget(RadioIdentico, 1, 4);
    panel->setColumnStretch(5, 1);
    panel->setColumnMinimumWidth(0, 140);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(Qt::Key_Return);
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    connect(Localizar1, &QAction::triggered, this, guard([this] { Localizar1Click(Localizar1); }));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint &pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); }));

    Query = new korva::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new korva::framework::QueryGridModel(Query, {}, nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DataSource1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    QFont titulos = DBGrid1->horizontalHeader()->font();
    titulos.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titulos);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guard([this](int coluna) { DBGrid1TitleClick(coluna); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guard([this] { B_OKClick(DBGrid1); }));
    connect(DataSource1, &QAbstractItemModel::modelReset, this, guard([this] { QueryAfterOpen(); }));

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
    // The grid's and the form's popup menu: its shortcuts act anywhere in the dialog.
    addActions({Pesquisar1, OK1, Cancela1});
    connect(Pesquisar1, &QAction::triggered, this, guard([this] {
                if (B_Localiza->isEnabled())
                    B_LocalizaClick(Pesquisar1);
            }));
    connect(OK1, &QAction::triggered, this, guard([this] { B_OKClick(OK1); }));
    connect(Cancela1, &QAction::triggered, this, guard([this] { B_CancelaClick(Cancela1); }));
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(DBGrid1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                guard([this, w](const QPoint &pos) { PopupMenu1->popup(w->mapToGlobal(pos)); }));
    }

    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Panel1);
    client->addWidget(DBGrid1, 1);
    setTabOrder(Word_Search, DBGrid1);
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
    Query->close();
    Query->setSql(korva::framework::lookupSql(SQL, OrderField));
    Query->open();

    const bool busca = Style == pgWordSearch;
    B_Localiza->setVisible(busca);
    Panel1->setVisible(busca);
    Pesquisar1->setEnabled(busca);
    if (busca) {
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    m_tag = busca ? 1 : 0;

    QVariant resultado;
    if (korva::ui::runModal(this) == QDialog::Accepted && Query->active() && !Query->isEmpty()) {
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
    for (int coluna = 0; coluna < DataSource1->columnCount(); ++coluna)
        DBGrid1->setColumnWidth(coluna, qMin(DBGrid1->columnWidth(coluna) + 8, 260));
    if (DataSource1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DataSource1->index(0, 0));
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject *)
{
    Ampulheta ampulheta;
    korva::framework::SearchCase modo = korva::framework::SearchCase::Upper;
    if (RadioMinuscula->isChecked())
        modo = korva::framework::SearchCase::Lower;
    else if (RadioIdentico->isChecked())
        modo = korva::framework::SearchCase::AsTyped;
    const QString condicao = korva::framework::lookupSearchLine(
        ComboBox1->currentText(), ComboBox2->currentData().toString(), Word_Search->text(), modo);
    Query->setSql(korva::framework::withLookupSearch(Query->sql(), condicao));
    Query->open();

    if (Query->recordCount() == 1) {
        B_OK->click();
    } else if (Query->recordCount() > 1) {
        // The grid is back on the first row (QueryAfterOpen). Ends the command here, so a search started with Enter
        // leaves the focus in the search text.
        throw korva::Abort();
    }
}

void TF_PesquisaGlobal5::Localizar1Click(QObject *)
{
    if (!B_Localiza->isEnabled())
        return;
    B_LocalizaClick(Localizar1);
    if (isVisible())
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    Ampulheta ampulheta;
    Query->setSql(korva::framework::withOrderBy(Query->sql(), DataSource1->fieldName(column)));
    Query->open();
}

void TF_PesquisaGlobal5::B_OKClick(QObject *)
{
    fecha(QDialog::Accepted);
}

void TF_PesquisaGlobal5::B_CancelaClick(QObject *)
{
    fecha(QDialog::Rejected);
}

void TF_PesquisaGlobal5::fecha(int resultado)
{
    korva::ui::setModalResult(this, resultado);
    close();
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search text belongs to its own menu (Localizar1), not to the dialog's OK1.
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        isEnter(event) && !(static_cast<QKeyEvent *>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            Localizar1->trigger();
        return true;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_PesquisaGlobal5::changeEvent(QEvent *event)
{
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_PesquisaGlobal5::retranslate()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, tr(kOperadores[i]));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
}
