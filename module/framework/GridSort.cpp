// Server-side title sort of a data grid.
#include "module/framework/GridSort.h"

#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>

namespace korva::framework {

void resortGrid(korva::ui::DBGrid *grid, int column, const SortRewrite &rewrite)
{
    // A null grid and a grid without a query both end in the early return below, before the
    // pointer is changed.
    korva::db::Query *q = grid ? grid->dataSet() : nullptr;
    if (!q || column < 0 || column >= grid->columns().size())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Its destructor also runs when the rewrite or the reopening throws, so each override pushed
    // is popped once.
    struct ResetCursor
    {
        ~ResetCursor() { QApplication::restoreOverrideCursor(); }
    } reset;
    q->setSql(rewrite(q->sql(), grid->columns().at(column).fieldName));
    q->open();
}

} // namespace korva::framework
