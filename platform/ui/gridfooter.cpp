// The grid footer.
#include "platform/ui/gridfooter.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"

#include <QHeaderView>
#include <QPainter>

namespace korva::ui {

// Paints one summary cell under each visible column that has a summary. Each paint reads the
// columns and texts from the grid's model and the positions from its header, so nothing here can
// go stale between paints. The class itself requests no repaint when widths, scrolling or data
// change.
GridFooter::GridFooter(DBGrid *grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GridFooter"));
}

QSize GridFooter::sizeHint() const
{
    // Width 0 states no wish of its own. A font height of 16 gives 24, of which the cells take 20.
    return {0, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    const DataSetModel *model = m_grid->dataModel();
    const QHeaderView *header = m_grid->horizontalHeader();
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    for (int col = 0; col < model->columnCount(); ++col) {
        if (header->isSectionHidden(col) || model->column(col).summary == SummaryKind::None)
            continue;
        // The header's position already includes scrolling and moved columns, so `col` stays the
        // model's column number.
        const QRect cell(header->sectionViewportPosition(col), 2, header->sectionSize(col), height() - 4);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(QPalette::Base));
        p.drawRect(cell.adjusted(1, 0, -1, 0));
        p.setPen(pal.color(QPalette::Mid));
        p.setBrush(Qt::NoBrush);
        // The pen adds a pixel at the right and bottom, so this smaller rectangle ends exactly on
        // the edge of the fill above.
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        const Qt::Alignment align = model->column(col).summary == SummaryKind::Sum ? Qt::AlignRight : Qt::AlignLeft;
        p.setPen(pal.color(QPalette::Text));
        p.drawText(cell.adjusted(5, 0, -6, 0), int(align | Qt::AlignVCenter), model->summaryText(col));
    }
}

} // namespace korva::ui
