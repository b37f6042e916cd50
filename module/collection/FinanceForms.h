// What the finance windows share: the Sair button moved after their own commands, a read-only grid, money and
// dates as the module shows them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;
class TF_Single_Form5;

namespace korva::finance {

// Puts the base form's Sair button at the end of the tool strip, after the buttons added since.
void sairNoFim(TF_Single_Form5 *form);
// A grid of whole rows, not editable, one row chosen at a time.
QTableWidget *gradeSomenteLeitura(QWidget *parent, const QString &objectName);
void preencheTitulos(QTableWidget *grid, const QStringList &captions);
// Sets a cell's text (right-aligned when `right`).
void celula(QTableWidget *grid, int row, int col, const QString &text, bool right = false);
// Columns as wide as their contents, the last one taking the rest of the grid.
void ajustaColunas(QTableWidget *grid);
QString dinheiro(qint64 cents);
QString data(const QDate &d);

} // namespace korva::finance
