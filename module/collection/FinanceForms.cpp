/*
 * Small helpers that give the finance windows the same look. A window makes its grid once, sets
 * the captions, which also fix the column count, then the row count, fills the cells and last fits
 * the columns. The helpers keep no state; amounts come in as whole cents.
 */
#include "module/collection/FinanceForms.h"

#include "module/framework/C_Form5.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>

namespace korva::finance {

void sairNoFim(TF_Single_Form5 *form)
{
    // A tool bar whose layout is not a box layout, or that has none, is left as it is.
    auto *layout = qobject_cast<QBoxLayout *>(form->ToolBar1->layout());
    if (!layout)
        return;
    layout->removeWidget(form->B_Sair);
    // the strip's last item is its closing stretch
    layout->insertWidget(layout->count() - 1, form->B_Sair);
}

QTableWidget *gradeSomenteLeitura(QWidget *parent, const QString &objectName)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(objectName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    return grid;
}

void preencheTitulos(QTableWidget *grid, const QStringList &captions)
{
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
}

void celula(QTableWidget *grid, int row, int col, const QString &text, bool right)
{
    // The grid takes ownership of the item, and the tooltip shows the whole text when the column
    // cuts it. Row and column must already exist.
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, col, item);
}

void ajustaColunas(QTableWidget *grid)
{
    grid->resizeColumnsToContents();
    // sizing to contents fixes the last section too; turning the stretch on again gives it the spare width
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

// Brazilian format with two decimals and no currency sign: 125037 cents give "1.250,37".
QString dinheiro(qint64 cents)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(cents) / 100.0, 'f', 2);
}

// An invalid or null date gives an empty text.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace korva::finance
