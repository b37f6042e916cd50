// The consultation window's commands and title sort.
#include "module/framework/C_Consult_Form5.h"
#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/framework/FormCommands.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/GridSort.h"
#include "module/framework/RecordGlyphs.h"

#include "platform/ui/guard.h"

#include <QEvent>
#include <QToolButton>

using korva::ui::guard;

// Adds the consultation buttons to the tool strip that the base class provides. All four buttons
// must exist before the connects and before retranslate(), which uses each of them without a null
// test.
TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    ToolButton1 = addToolSeparator(QStringLiteral("ToolButton1"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), korva::framework::glyphLocaliza());
    B_Detalhes = addToolButton(QStringLiteral("B_Detalhes"), korva::framework::glyphDetalhes());
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), korva::framework::glyphImprime());
    B_Grafico = addToolButton(QStringLiteral("B_Grafico"), korva::framework::glyphGrafico());
    // The button is hidden but fully connected, so a descendant with a chart needs just to show it
    // and override B_GraficoClick.
    B_Grafico->setVisible(false);

    // These lambdas call virtual handlers, so a descendant's override runs without a new
    // connection.
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(B_Localiza); }));
    connect(B_Detalhes, &QToolButton::clicked, this, guard([this] { B_DetalhesClick(B_Detalhes); }));
    connect(B_Imprime, &QToolButton::clicked, this, guard([this] { B_ImprimeClick(B_Imprime); }));
    connect(B_Grafico, &QToolButton::clicked, this, guard([this] { B_GraficoClick(B_Grafico); }));
    retranslate();
}

void TF_Consult_Form5::CliqueTitulo(korva::ui::DBGrid *grid, int column)
{
    // withTitleSortByMarker is handed over as the function that rewrites the SQL lines;
    // TF_EntryGrid5 uses the same resortGrid with a different one.
    korva::framework::resortGrid(grid, column, korva::framework::withTitleSortByMarker);
}

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    leaveActiveControl(this);
}

void TF_Consult_Form5::B_DetalhesClick(QObject *) {}

void TF_Consult_Form5::B_ImprimeClick(QObject *) {}

void TF_Consult_Form5::B_GraficoClick(QObject *) {}

void TF_Consult_Form5::changeEvent(QEvent *event)
{
    // The base handles the event first. Qt sends LanguageChange after a translator was installed
    // or removed, so tr() already finds the new texts here.
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_Consult_Form5::retranslate()
{
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Detalhes->setText(tr("&Detalhes"));
    B_Detalhes->setToolTip(tr("Exibir detalhes do item selecionado"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir os dados da consulta"));
    B_Grafico->setText(tr("&Gráfico"));
    B_Grafico->setToolTip(tr("Exibir o gráfico da consulta"));
}
