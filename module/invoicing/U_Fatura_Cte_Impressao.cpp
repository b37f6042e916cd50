/*
 * Puts the options of the printed invoice on a form as check boxes and turns their state into a
 * report. The constructor ticks the boxes from the default options, prepares the query and
 * installs the same handler for the preview and the print command. That handler reads the boxes,
 * takes the company from the current row of the list, opens the query and gives it to the report
 * as its rows. The list query is borrowed and not freed here, so it has to outlive the form.
 */
#include "module/invoicing/U_Fatura_Cte_Impressao.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/framework/C_Preview.h"
#include "module/invoicing/U_FaturaImpressaoRelatorio.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/printerdevice.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"

#include <QCheckBox>
#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

TF_Fatura_Cte_Impressao::TF_Fatura_Cte_Impressao(korva::db::Query *ListaFaturas, QWidget *parent)
    : TF_Print_Form5(parent), m_lista(ListaFaturas)
{
    setObjectName(QStringLiteral("F_Fatura_Cte_Impressao"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(16, 10, 16, 12);
    layout->setSpacing(6);
    const auto opcao = [&](const char *nome, bool marcada) {
        auto *box = new QCheckBox(clientArea());
        box->setObjectName(QLatin1String(nome));
        box->setChecked(marcada);
        layout->addWidget(box);
        return box;
    };
    // A default-constructed options object supplies the initial ticks, so the form repeats no
    // default of its own.
    const fatura::OpcoesImpressao padrao;
    CB_PesoOrigem = opcao("CB_PesoOrigem", padrao.pesoOrigem);
    CB_PesoDestino = opcao("CB_PesoDestino", padrao.pesoDestino);
    CB_Quebra = opcao("CB_Quebra", padrao.quebra);
    CB_Seguro = opcao("CB_Seguro", padrao.seguro);
    CB_ValorICMS = opcao("CB_ValorICMS", padrao.icms);
    layout->addStretch();

    qryFatura = new korva::db::Query(this);
    qryFatura->setObjectName(QStringLiteral("qryFatura"));
    qryFatura->setDatabaseName(QStringLiteral("Data_Base"));
    qryFatura->setSql(fatura::sqlImpressaoFatura());

    // Both commands build the same report; the sender tells them apart.
    EventoVisualizaFilho = [this](QObject *Sender) { ImprimeFatura(Sender); };
    EventoImprimeFilho = [this](QObject *Sender) { ImprimeFatura(Sender); };
    resize(300, ToolBarHeight + 160);
    // The boxes were created without text; their captions and the window title come from here.
    retranslate();
}

TF_Fatura_Cte_Impressao::~TF_Fatura_Cte_Impressao() = default;

fatura::OpcoesImpressao TF_Fatura_Cte_Impressao::Opcoes() const
{
    fatura::OpcoesImpressao o;
    o.pesoOrigem = CB_PesoOrigem->isChecked();
    o.pesoDestino = CB_PesoDestino->isChecked();
    o.quebra = CB_Quebra->isChecked();
    o.seguro = CB_Seguro->isChecked();
    o.icms = CB_ValorICMS->isChecked();
    return o;
}

void TF_Fatura_Cte_Impressao::ImprimeFatura(QObject *Sender)
{
    // Read once and handed to both the query and the report, so the rows and the layout follow the
    // same choices.
    const fatura::OpcoesImpressao opcoes = Opcoes();
    // Without an open list that has rows, the company stays a null variant and no field is read.
    const QVariant empresa = m_lista && m_lista->active() && !m_lista->isEmpty()
                                 ? m_lista->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                 : QVariant();
    fatura::AbreImpressaoFatura(*qryFatura, opcoes, empresa);
    // Nothing of that company staged, or no bank account: nothing to print, and nothing to say.
    if (qryFatura->isEmpty())
        return;
    const std::unique_ptr<korva::report::Report> relatorio =
        fatura::RelatorioFatura(opcoes, {LogotipoEmpresa(), UsuarioBanco()});
    korva::report::QueryDataSource linhas(*qryFatura);
    relatorio->setDataSource(&linhas);
    if (Sender == B_Visualiza) {
        // Closes the query on leaving the preview branch, including when Preview throws.
        struct Fecha
        {
            korva::db::Query &q;
            ~Fecha() { q.close(); }
        } fecha{*qryFatura};
        Preview(Sender, *relatorio);
        return;
    }
    const auto progresso = ProgressoPaginas(this, false);
    // The pages are rendered as an argument, so they exist before printWithDialog is entered.
    korva::report::printWithDialog(relatorio->render(), this, progresso->callback());
}

void TF_Fatura_Cte_Impressao::changeEvent(QEvent *event)
{
    TF_Print_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_Fatura_Cte_Impressao::retranslate()
{
    setWindowTitle(tr("Impressão Fatura CTe"));
    CB_PesoOrigem->setText(tr("Peso Origem"));
    CB_PesoDestino->setText(tr("Peso Destino"));
    CB_Quebra->setText(tr("Quebra"));
    CB_Seguro->setText(tr("Seguro"));
    CB_ValorICMS->setText(tr("Valor ICMS"));
}
