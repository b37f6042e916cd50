// The accounting inconsistencies window: a grid over KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO with a
// row count in its footer, and the company and period its printed report carries in its head.
#include "module/framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "module/dbroutines/U_Consultas.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

#include "module/framework/FormGlyphs.h"
#include "module/framework/QueryGridModel.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/printerdevice.h"
#include "platform/report/report.h"
#include "platform/ui/guard.h"

// Lists recorded accounting inconsistencies in a grid and prints the same rows as a report. The
// constructor builds the grid over Q_Inconsistencia, opens the query, reads the company name and
// server date, and lays out the report once. Texts are not fixed at that point: retranslate fills
// those on screen, and preparaRelatorio fills the report's just before printing, so both follow
// the active language. This pointer is set and cleared by TF_Erro::contabilizacaoOnline, which
// also reopens the query.
TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// DESCRICAO is a cut of at most 250 characters for the grid, whereas the report prints the full
// DESCRICAO_ERRO that I.* brings along.
const QStringList kInconsistencias{
    QStringLiteral("select I.*,"),
    QStringLiteral("       substr(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
    QStringLiteral("  from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
    QStringLiteral(" order by I.DATA, I.ESPECIE"),
};

} // namespace

// The order of steps matters: the model needs the query, the view needs the model, the report
// reads the query, and retranslate touches the button, the model and the footer.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    // Adds to the height whatever the toolbar has beyond 37 pixels, so the area below it keeps its
    // size: a toolbar of 45 gives a height of 568.
    resize(885, 560 + Panel_ToolBar->height() - 37);

    ToolButton1 = addToolSeparator(QStringLiteral("ToolButton1"));
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), korva::framework::glyphImprime());
    connect(B_Imprime, &QToolButton::clicked, this, korva::ui::guard([this] { B_ImprimeClick(B_Imprime); }));

    // Owned by this window as a QObject child, while the model and the report's data source only
    // refer to it.
    Q_Inconsistencia = new korva::db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencia->setSql(kInconsistencias);

    // The order of these entries gives the column numbers used for the widths below. Each heading
    // is only marked for translation here, and the field names must match the select.
    DS_Inconsistencia = new korva::framework::QueryGridModel(
        Q_Inconsistencia,
        {
            {QT_TR_NOOP("Empresa"), QStringLiteral("CODIGO_EMPRESA"), Qt::AlignRight},
            {QT_TR_NOOP("Data"), QStringLiteral("DATA"), Qt::AlignLeft},
            {QT_TR_NOOP("Chave"), QStringLiteral("CHAVE"), Qt::AlignRight},
            {QT_TR_NOOP("Espécie"), QStringLiteral("ESPECIE"), Qt::AlignLeft},
            {QT_TR_NOOP("Documento"), QStringLiteral("DOCUMENTO"), Qt::AlignLeft},
            {QT_TR_NOOP("Descrição"), QStringLiteral("DESCRICAO"), Qt::AlignLeft},
        },
        "TF_ProcessarContabilizacaoInconsistencia", this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));

    cxGrid1 = new QWidget(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setModel(DS_Inconsistencia);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setAlternatingRowColors(true);
    // Row height follows the font, with 6 pixels to spare.
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(cxGrid1DBTableView1->fontMetrics().height() + 6);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->horizontalHeader()->setHighlightSections(false);
    // Sets columns 0 to 4 only; the last one, Descrição, takes the remaining width through
    // setStretchLastSection.
    for (auto [coluna, largura] : {std::pair{0, 70}, {1, 85}, {2, 80}, {3, 80}, {4, 120}})
        cxGrid1DBTableView1->setColumnWidth(coluna, largura);

    cxGrid1Footer = new QLabel(cxGrid1);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setFrameShape(QFrame::StyledPanel);
    cxGrid1Footer->setMargin(3);
    cxGrid1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read after the widths are set, so the footer is 70 pixels wide and sits under the first
    // column.
    cxGrid1Footer->setFixedWidth(cxGrid1DBTableView1->columnWidth(0));

    auto *gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(2);
    // The stretch factor gives extra height to the grid, and the footer keeps its own.
    gridLayout->addWidget(cxGrid1DBTableView1, 1);
    gridLayout->addWidget(cxGrid1Footer, 0, Qt::AlignLeft);
    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(4, 4, 4, 4);
    client->addWidget(cxGrid1);

    // Connected before the query is opened, so that a model reset caused by the opening already
    // updates the row count.
    connect(DS_Inconsistencia, &QAbstractItemModel::modelReset, this, [this] { atualizaRodape(); });
    Q_Inconsistencia->open();

    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // In Qt's format "MM" is the month, while "mm" would give minutes.
    const QString hoje = DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy"));
    // The period is a single day, with the server's date at both ends.
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
    montaRelatorio();
    retranslate();
}

// Defined here because the header only forward-declares the report types, and unique_ptr needs
// them complete to delete them. The members go before the base class deletes its children, so the
// data source is gone before the query it reads.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// Runs once per window and sets up the layout only. Translated texts, company and period stay
// empty until preparaRelatorio.
void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    using korva::report::FieldItem;
    using korva::report::LineItem;
    using korva::report::TextItem;
    m_relatorio = std::make_unique<korva::report::Report>();
    m_linhas = std::make_unique<korva::report::QueryDataSource>(*Q_Inconsistencia);
    // The public pointers are plain views; m_relatorio and m_linhas own the objects.
    Relatorio = m_relatorio.get();
    Q_Relatorio = m_linhas.get();
    korva::report::Report &r = *m_relatorio;
    r.page.paper = QPageSize::A4;
    r.page.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    r.setDataSource(Q_Relatorio);
    const double largura = r.page.printableRect().width();
    // Creates a text item and, when a source text is given, registers it for translation at print
    // time. With a null source the caller supplies the text and preparaRelatorio's loop leaves it
    // alone.
    const auto texto = [this](korva::report::Band &band, const QRectF &rect, const char *fonte,
                              int pontos) -> TextItem & {
        TextItem &item = band.add<TextItem>(rect);
        item.style.font.setPointSize(pontos);
        if (fonte)
            m_textosRelatorio.emplace_back(&item, fonte);
        return item;
    };
    const auto linha = [largura](korva::report::Band &band, double top) {
        band.add<LineItem>(QRectF(0, top, largura, 0), Qt::Horizontal);
    };

    // Head: title, company and period, the column heads between two rules.
    r.pageHeader.height = 26;
    TextItem &titulo = texto(r.pageHeader, QRectF(largura / 2, 0, largura / 2, 7),
                             QT_TR_NOOP("Relação Inconsistências Contabilização"), 14);
    titulo.style.font.setBold(true);
    titulo.style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    linha(r.pageHeader, 8);
    // Each pass writes a fixed label and an empty value beside it, storing the value's address in
    // m_empresa or m_periodo so that preparaRelatorio can fill it.
    for (auto [top, rotulo, valor] :
         {std::tuple{9.5, QT_TR_NOOP("Empresa:"), &m_empresa}, std::tuple{14.5, QT_TR_NOOP("Período:"), &m_periodo}}) {
        texto(r.pageHeader, QRectF(0, top, 17, 4.5), rotulo, 9).style.font.setItalic(true);
        *valor = &texto(r.pageHeader, QRectF(17, top, largura - 17, 4.5), nullptr, 9);
        (*valor)->style.font.setItalic(true);
    }
    // The column heads start at 21 and are 4 high, so they end at 25, between the rules at 20.3
    // and 25.3 and within the band's 26.
    linha(r.pageHeader, 20.3);
    linha(r.pageHeader, 25.3);

    // One row per inconsistency; the whole description wraps and grows the row.
    struct Coluna
    {
        const char *cabecalho;
        const char *campo;
        double left, width;
        Qt::Alignment alinhamento;
        const char *mascara;
    };
    // One entry drives both the heading and the field, which keeps them aligned. Columns must not
    // overlap: DATA starts at 17 and is 18 wide, ending at 35, and CHAVE starts at 36.
    const Coluna colunas[] = {
        {QT_TR_NOOP("Empresa"), "CODIGO_EMPRESA", 0, 14, Qt::AlignRight, ""},
        {QT_TR_NOOP("Data"), "DATA", 17, 18, Qt::AlignLeft, "dd/mm/yyyy"},
        {QT_TR_NOOP("Chave"), "CHAVE", 36, 20, Qt::AlignRight, ""},
        {QT_TR_NOOP("Espécie"), "ESPECIE", 59, 17, Qt::AlignLeft, ""},
        {QT_TR_NOOP("Documento"), "DOCUMENTO", 77, 29, Qt::AlignLeft, ""},
        {QT_TR_NOOP("Descrição"), "DESCRICAO_ERRO", 108, largura - 108, Qt::AlignLeft, ""},
    };
    // Just holds a field: offset 0.2 plus height 4.
    r.detail.height = 4.2;
    for (const Coluna &c : colunas) {
        texto(r.pageHeader, QRectF(c.left, 21, c.width, 4), c.cabecalho, 8).style.alignment = c.alinhamento;
        FieldItem &campo = r.detail.add<FieldItem>(QRectF(c.left, 0.2, c.width, 4), QString::fromLatin1(c.campo),
                                                   QString::fromLatin1(c.mascara));
        campo.style.font.setPointSize(8);
        campo.style.alignment = c.alinhamento;
    }
    // Relies on DESCRICAO_ERRO being the last entry of colunas, since the loop adds fields in that
    // order; a column placed after it would receive the stretching instead.
    auto &descricao = static_cast<FieldItem &>(*r.detail.items().back());
    descricao.stretch = true;
    descricao.style.wordWrap = true;

    // Foot of every page: rule, system, print date, page number.
    r.pageFooter.height = 7;
    linha(r.pageFooter, 0.5);
    // The null source keeps this line out of the translated texts, so it prints the same in every
    // language.
    texto(r.pageFooter, QRectF(0, 1.5, 100, 4), nullptr, 8).text = QStringLiteral("Korva - Sistemas Corporativos - RB");
    // Label and value are placed end to end: 122 + 14 gives 136, where the date starts, and 174 +
    // 10 gives 184, where the page number starts.
    texto(r.pageFooter, QRectF(122, 1.5, 14, 4), QT_TR_NOOP("Emissão:"), 8);
    r.pageFooter.add<korva::report::DateTimeItem>(QRectF(136, 1.5, 22, 4), QStringLiteral("dd/mm/yyyy"))
        .style.font.setPointSize(8);
    texto(r.pageFooter, QRectF(174, 1.5, 10, 4), QT_TR_NOOP("Pag.:"), 8);
    auto &pagina =
        r.pageFooter.add<korva::report::PageNumberItem>(QRectF(184, 1.5, largura - 184, 4), QStringLiteral("%1"));
    pagina.style.font.setPointSize(8);
    pagina.style.alignment = Qt::AlignRight | Qt::AlignTop;

    // Capturing this is sound because the window owns the report and outlives it.
    r.beforePrint = [this](korva::report::Report &) { preparaRelatorio(); };
}

void TF_ProcessarContabilizacaoInconsistencia::preparaRelatorio()
{
    m_relatorio->title = tr("Inconsistências Contábeis");
    for (auto &[item, fonte] : m_textosRelatorio)
        item->text = tr(fonte);
    // Read from the public fields at this moment, so a company or period changed after
    // construction still reaches the print.
    m_empresa->text = sEmpresaContabil;
    m_periodo->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    korva::report::printWithDialog(m_relatorio->render(), this);
}

// Groups digits by the default locale: 1234 rows read "Total:1.234" in a Brazilian one. Called on
// model resets and again by retranslate, since the label itself is translated.
void TF_ProcessarContabilizacaoInconsistencia::atualizaRodape()
{
    // Footer summary "Total:,0": the row count with thousands grouping.
    cxGrid1Footer->setText(tr("Total:") + QLocale().toString(DS_Inconsistencia->rowCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent *event)
{
    // The base class handles the event first, then this window renews its own texts.
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_ProcessarContabilizacaoInconsistencia::retranslate()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    DS_Inconsistencia->retranslate();
    atualizaRodape();
}
