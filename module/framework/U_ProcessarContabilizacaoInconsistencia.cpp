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

#include "module/framework/FormGlyphs.h"
#include "module/framework/QueryGridModel.h"
#include "platform/db/query.h"

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

const QStringList kInconsistencias{
    QStringLiteral("select I.*,"),
    QStringLiteral("       substr(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
    QStringLiteral("  from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
    QStringLiteral(" order by I.DATA, I.ESPECIE"),
};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(885, 560 + Panel_ToolBar->height() - 37);

    ToolButton1 = addToolSeparator(QStringLiteral("ToolButton1"));
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), korva::framework::glyphImprime());
    // The printed list comes with the report engine; until then the command is shown but disabled.
    B_Imprime->setEnabled(false);

    Q_Inconsistencia = new korva::db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencia->setSql(kInconsistencias);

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
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(cxGrid1DBTableView1->fontMetrics().height() + 6);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->horizontalHeader()->setHighlightSections(false);
    for (auto [coluna, largura] : {std::pair{0, 70}, {1, 85}, {2, 80}, {3, 80}, {4, 120}})
        cxGrid1DBTableView1->setColumnWidth(coluna, largura);

    cxGrid1Footer = new QLabel(cxGrid1);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setFrameShape(QFrame::StyledPanel);
    cxGrid1Footer->setMargin(3);
    cxGrid1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1Footer->setFixedWidth(cxGrid1DBTableView1->columnWidth(0));

    auto *gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(2);
    gridLayout->addWidget(cxGrid1DBTableView1, 1);
    gridLayout->addWidget(cxGrid1Footer, 0, Qt::AlignLeft);
    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(4, 4, 4, 4);
    client->addWidget(cxGrid1);

    connect(DS_Inconsistencia, &QAbstractItemModel::modelReset, this, [this] { atualizaRodape(); });
    Q_Inconsistencia->open();

    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString hoje = DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
    retranslate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::atualizaRodape()
{
    // Footer summary "Total:,0": the row count with thousands grouping.
    cxGrid1Footer->setText(tr("Total:") + QLocale().toString(DS_Inconsistencia->rowCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent *event)
{
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_ProcessarContabilizacaoInconsistencia::retranslate()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório") + QLatin1Char('\n') +
                          tr("(a impressão deste relatório ainda não está disponível)"));
    DS_Inconsistencia->retranslate();
    atualizaRodape();
}
