// The first-generation lookup dialog: the WordSearch parameter, the toggling title sort and the results.
#include "module/framework/C_PesquisaGlobal.h"

#include "module/framework/C_FiltroGlobal2Sql.h"
#include "module/framework/C_PesquisaGlobalSql.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace korva::framework;

// Runs a modal lookup whose statement comes from the caller: each showing reopens the query, a
// search rebinds its parameter and reopens it, and a title click reopens it with rewritten SQL.
// All of these share the one Query, so the caller has to set its SQL, ResultField and WordSearch
// before calling Open. The chosen row is copied out of Query before it is closed, which lets
// GetResults answer afterwards.
TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

// The content mode starts checked, matching the fall-through case of searchPattern. retranslate
// comes last because it writes to the label and radio buttons created here.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : PesquisaGlobalPanelBase(QStringLiteral("F_PesquisaGlobal"), QStringLiteral("Pesquisar2"), parent)
{
    Pesquisar2 = searchItem();
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioConteudo = new QRadioButton(Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    Word_Search->setText(QStringLiteral("%"));

    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 2);
    panel->setVerticalSpacing(2);
    panel->addWidget(Label1, 0, 0);
    panel->addWidget(RadioConteudo, 0, 1);
    panel->addWidget(RadioIniciado, 0, 2);
    panel->addWidget(RadioFinalizado, 0, 3);
    panel->addWidget(Word_Search, 1, 0, 1, 4);
    panel->addWidget(B_Pesquisa, 1, 4);
    panel->setColumnStretch(3, 1);

    layOut(426, 336);
    retranslate();
}

// Trims and uppercases the text, then places the wildcard by mode: " ana " gives "%ANA%" for
// content, "ANA%" for beginning and "%ANA" for ending. Empty text leaves only wildcards, "%%" or
// "%".
QString TF_PesquisaGlobal::searchPattern(const QString &text) const
{
    const QString t = text.trimmed().toUpper();
    if (RadioIniciado->isChecked())
        return t + QLatin1Char('%');
    if (RadioFinalizado->isChecked())
        return QLatin1Char('%') + t;
    return QLatin1Char('%') + t + QLatin1Char('%');
}

void TF_PesquisaGlobal::setSearchParameter()
{
    // A statement without the WordSearch parameter is left as it is.
    if (korva::db::Param *p = Query->params().find(QStringLiteral("WordSearch")))
        p->setAsString(searchPattern(Word_Search->text()));
}

QVariant TF_PesquisaGlobal::Open()
{
    QVariant resultado;
    // Emptied first, so a cancelled dialog does not leave the previous choice in Results.
    Results.clear();
    if (runDialog()) {
        // ResultField counts from 1 and field() from 0. Out of range, the return value stays null
        // but Results is still filled.
        if (ResultField >= 1 && ResultField <= Query->fieldCount())
            resultado = Query->field(ResultField - 1).value();
        for (int i = 0; i < Query->fieldCount(); ++i)
            Results << Query->field(i).value();
    }
    // Closed only after the values have been copied from the current row.
    Query->close();
    return resultado;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return index >= 1 && index <= Results.size() ? Results.at(index - 1) : QVariant();
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject *)
{
    BusyCursor busy;
    Query->close();
    setSearchParameter();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const QString &fieldName)
{
    BusyCursor busy;
    const QString antigo = Query->sqlText();
    // The bound values are kept aside and put back after each change of the SQL text, before the
    // query opens, so sorting keeps the current search.
    const std::vector<korva::db::Param> parametros = saveParams(*Query);
    auto restaura = [&] { restoreParams(*Query, parametros); };
    try {
        Query->setSqlText(legacyTitleSortSql(antigo, fieldName));
        restaura();
        Query->open();
    } catch (const korva::Error &) {
        korva::ui::showMessage(korva::ui::MsgKind::Error, tr("Erro no filtro!"));
        Query->setSqlText(antigo);
        restaura();
        Query->open();
        // The old statement is open again by now; Abort ends the command after the message already
        // shown.
        throw korva::Abort();
    }
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    PesquisaGlobalPanelBase::showEvent(event);
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before setSearchParameter, so the first listing is bound to a wildcard-only pattern
    // and not to the text of an earlier showing.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        setSearchParameter();
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::retranslate()
{
    PesquisaGlobalPanelBase::retranslate();
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioConteudo->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioIniciado->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado->setText(tr("Finalizado por"));
    RadioFinalizado->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
}
