// The data grid.
#include "platform/ui/dbgrid.h"

#include "platform/ui/datasource.h"
#include "platform/ui/griddelegate.h"
#include "platform/ui/gridfooter.h"
#include "platform/ui/guard.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace korva::ui {

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this)), m_footer(new GridFooter(this))
{
    // The model and the footer are created in the initialiser list because the calls below can
    // reach updateGeometries, which uses both. The grid is their parent and deletes them.
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xf1, 0xf5, 0xfa));
    setPalette(pal);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets this fixed height: a font 16 pixels high gives rows of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, guard([this](int section) {
                // A section beyond the model's columns is still reported, with an empty field
                // name.
                const QString name = section < m_model->columnCount() ? m_model->column(section).fieldName : QString();
                emit titleClicked(section, name);
            }));
    // The footer is a separate widget, so the view's own repainting does not reach it. Whatever
    // shifts, resizes or recalculates the columns has to trigger its update.
    auto repaintFooter = [this] { m_footer->update(); };
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, repaintFooter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, repaintFooter);
    connect(m_model, &DataSetModel::summariesChanged, m_footer, repaintFooter);
    // The view connected its own reset handler in setModel, so that one runs first and drops the
    // current cell. followCursor then selects the dataset's row again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // columns without a width take one from the first rows they show, once
        if (!m_autoSized && m_model->rowCount() > 0)
            applyColumnLayout();
        updateGeometries();
        followCursor();
    });
}

void DBGrid::setDataSource(DataSource *source)
{
    // Without this the grid would go on reacting to the source it has left.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, [this] { relink(); });
        connect(source, &DataSource::currentChanged, this, [this] { followCursor(); });
        // m_source is a QPointer and already null when destroyed arrives, so relink takes the
        // query away from the model.
        connect(source, &QObject::destroyed, this, [this] { relink(); });
    }
    relink();
}

void DBGrid::relink()
{
    db::Query *q = m_source && m_source->enabled() ? m_source->dataSet() : nullptr;
    // dataSetChanged also comes for a plain reload. With the same query the columns are not laid
    // out again, so widths dragged by the user survive.
    if (q != m_model->query()) {
        m_model->setQuery(q);
        applyColumnLayout();
    }
    followCursor();
}

void DBGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    applyColumnLayout();
}

void DBGrid::applyColumnLayout()
{
    const QList<GridColumn> cols = m_model->columns();
    const bool anyStretch = std::any_of(cols.begin(), cols.end(), [](const GridColumn &c) { return c.stretch; });
    // The last section fills the spare width only when no column is marked to stretch; otherwise
    // the two would compete for the same space.
    horizontalHeader()->setStretchLastSection(!anyStretch);
    for (int c = 0; c < cols.size(); ++c) {
        setColumnHidden(c, !cols[c].visible);
        // A column given 40 pixels whose title needs 55 gets 55.
        if (cols[c].width > 0)  // a given width, but never narrower than the column's title
            setColumnWidth(c, std::max(cols[c].width, horizontalHeader()->sectionSizeHint(c)));
        else if (cols[c].checkBox)
            setColumnWidth(c, 28);
        else
            setColumnWidth(c, autoWidth(c));
    }
    // Stays false while there are no rows, so that the first reset that brings some measures the
    // columns again.
    m_autoSized = m_model->rowCount() > 0;
    // The widths are read back from the view before any spare is added, so repeated resizes start
    // from the same base and do not pile up. A hidden column reads as 0.
    m_baseWidths.clear();
    for (int c = 0; c < cols.size(); ++c)
        m_baseWidths << columnWidth(c);
    spreadSpareWidth();
    updateGeometries();
}

// The stretch columns share whatever width the viewport has beyond the others' widths; never less than
// their own width, so a narrow window scrolls instead of squeezing the names.
void DBGrid::spreadSpareWidth()
{
    const QList<GridColumn> cols = m_model->columns();
    // A resize can arrive after the model's columns changed and before applyColumnLayout ran. The
    // stored widths then belong to other columns, and indexing them could run past the end.
    if (m_baseWidths.size() != cols.size())
        return;
    int used = 0;
    QList<int> stretching;
    for (int c = 0; c < cols.size(); ++c) {
        if (isColumnHidden(c))
            continue;
        used += m_baseWidths[c];
        if (cols[c].stretch)
            stretching << c;
    }
    if (stretching.isEmpty())
        return;
    const int spare = std::max(0, viewport()->width() - used);
    for (int i = 0; i < stretching.size(); ++i) {
        const int c = stretching[i];
        // The pixels left by the division go one each to the first stretch columns: 101 spare
        // pixels over two columns give 51 and 50.
        const int share = spare / int(stretching.size()) + (i < spare % int(stretching.size()) ? 1 : 0);
        if (columnWidth(c) != m_baseWidths[c] + share)
            setColumnWidth(c, m_baseWidths[c] + share);
    }
}

int DBGrid::autoWidth(int column) const
{
    // caption, the rows on show and the footer text, with room to breathe
    int width = std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
    // Summaries are measured in bold. One 60 pixels wide needs 74 with its margin, and the column
    // ends up at least 84 wide.
    QFont bold = m_footer->font();
    bold.setBold(true);
    const QString summary = m_model->summaryText(column);
    if (!summary.isEmpty())
        width = std::max(width, QFontMetrics(bold).horizontalAdvance(summary) + 14);
    return width + 10;
}

bool DBGrid::footerVisible() const
{
    return m_model->hasSummaries();
}

void DBGrid::followCursor()
{
    const db::Query *q = m_model->query();
    const int row = q && q->active() ? q->currentRow() : -1;
    const QModelIndex now = currentIndex();
    if (row < 0 || row >= m_model->rowCount()) {
        if (now.isValid()) {
            // m_syncing tells currentChanged that the move came from the dataset. Without it,
            // selecting the row here would be taken for a user's move and sent back to the query.
            m_syncing = true;
            selectionModel()->clear();
            m_syncing = false;
        }
        return;
    }
    // Leaving early avoids scrolling when nothing moved. The selection is checked as well because
    // a row can be current without being selected.
    if (now.isValid() && now.row() == row && selectionModel()->isRowSelected(row, {}))
        return;
    // The user's column is kept when the cursor changes rows. A hidden one is passed over to the
    // right, stopping at the last column.
    int column = now.isValid() ? now.column() : 0;
    while (column < m_model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex target = m_model->index(row, column);
    m_syncing = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
    scrollTo(target);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    db::Query *q = m_model->query();
    if (!q || !q->active() || q->currentRow() == current.row())
        return;
    // leaving a row posts it; a refused post keeps the cursor (and so the grid) where it was
    runGuarded([&] { q->setRecNo(current.row() + 1); });
    // Rows count from 0 and records from 1, so row 3 was requested as record 4. If the query ended
    // up elsewhere, the selection goes back to its real row.
    if (q->currentRow() != current.row())
        followCursor();
}

void DBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Runs after the base class has handled the new size, since the spare is computed from the
    // viewport's width.
    spreadSpareWidth();
}

void DBGrid::updateGeometries()
{
    // The base class sets the margins for the headers alone, so the footer's strip has to be added
    // after it.
    QTableView::updateGeometries();
    const int footerHeight = footerVisible() ? m_footer->sizeHint().height() : 0;
    m_footer->setVisible(footerHeight > 0);
    const QMargins m = viewportMargins();
    if (m.bottom() != footerHeight)
        setViewportMargins(m.left(), m.top(), m.right(), footerHeight);
    const QRect vp = viewport()->geometry();
    // QRect::bottom() is the last row inside the rectangle: a viewport at top 20 and 100 high has
    // bottom 119, so the footer starts at 120.
    m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footerHeight);
    // the view sized its scroll range for the viewport before the footer took its strip
    QScrollBar *bar = verticalScrollBar();
    // The range is in pixels, which matches ScrollPerPixel set in the constructor. Rows totalling
    // 600 in a viewport of 400 scroll from 0 to 200; shorter content gives 0.
    const int content = verticalHeader()->length();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void DBGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_emptyText.isEmpty() || m_model->rowCount() > 0)
        return;
    // The contents of a scroll area are painted on its viewport, not on the widget itself.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_emptyText);
}

bool DBGrid::viewportEvent(QEvent *event)
{
    // A cell too narrow for its text shows the whole text as a tooltip; a cell that shows it all, none.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
        // The width left for text once the style's margin on both sides and 4 more pixels are
        // taken off.
        const int room = visualRect(index).width() - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) > room)
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        else
            QToolTip::hideText();
        // Reporting the event as handled keeps the base class from showing a tooltip of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With a modifier held or a cell editor open, the key belongs to the base class.
    if (!enter || event->modifiers() != Qt::NoModifier || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const int columns = model()->columnCount();
        int next = current.column();
        // With four columns and column 2 hidden, column 1 leads to 3 and 3 wraps to 0. The step
        // limit ends the search even if every column is hidden.
        for (int step = 0; step < columns; ++step) {
            next = (next + 1) % columns;
            if (!isColumnHidden(next))
                break;
        }
        setCurrentIndex(model()->index(current.row(), next));
    }
    // Accepted even without a current cell, so the key does not travel on to the parent widget.
    event->accept();
}

} // namespace korva::ui
