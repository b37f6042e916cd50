// Re-sorting the query behind a data grid by one of its columns, on the server: the forms' title clicks.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korva::ui {
class DBGrid;
}

namespace korva::framework {

// Gives the query's new SQL lines for the clicked column's field name.
using SortRewrite = std::function<QStringList(const QStringList &lines, const QString &fieldName)>;

// With the busy pointer (restored also on failure): the SQL of the grid's query rewritten by `rewrite` for
// the column's field, and the query reopened. Nothing happens for a grid without a query or a column out of
// range.
void resortGrid(korva::ui::DBGrid *grid, int column, const SortRewrite &rewrite);

} // namespace korva::framework
