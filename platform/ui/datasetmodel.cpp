// The dataset's table model.
#include "platform/ui/datasetmodel.h"

#include "platform/ui/cellformat.h"
#include "platform/ui/guard.h"

#include <QBrush>
#include <QSet>

namespace korva::ui {

// Presents a db::Query to Qt's views as a table, reading cells from the query when asked and
// keeping only a row count, the resolved columns with their field indexes, and cached footer
// texts. The query's signals, connected in setQuery, reset the model or adjust the row count, and
// then drop the footers through dataTouched. Painting runs from data to text, isChecked and
// alignmentOf, which find their field through the index table built by resolveColumns. Edits run
// the other way: setData checks flags, moves the query's cursor to the row and writes through the
// field.
DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataSetModel::setQuery(db::Query *query)
{
    if (m_query == query)
        return;
    // The previous query may live on, and its signals would otherwise keep changing the row count
    // of the new one.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_query = query;
    if (query) {
        m_connections << connect(query, &db::Query::dataReset, this, [this] { reset(); });
        // The cached row count changes between the begin and end calls, where Qt's model protocol
        // expects rowCount() to change.
        m_connections << connect(query, &db::Query::rowInserted, this, [this](int row) {
            beginInsertRows({}, row, row);
            ++m_rowCount;
            endInsertRows();
            dataTouched();
        });
        m_connections << connect(query, &db::Query::rowRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
            --m_rowCount;
            endRemoveRows();
            dataTouched();
        });
        m_connections << connect(query, &db::Query::rowChanged, this, [this](int row) {
            // A row outside the known range repaints nothing, but the footers are still
            // recomputed.
            if (row >= 0 && row < m_rowCount)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            dataTouched();
        });
        // The QPointer is already null when destroyed is emitted, so reset() finds no query and
        // ends with no rows.
        m_connections << connect(query, &QObject::destroyed, this, [this] {
            m_connections.clear();
            reset();
        });
    }
    reset();
}

// Takes the row count afresh, 0 without an open query, and resolves the columns inside the same
// model reset, because generated columns can change along with the result.
void DataSetModel::reset()
{
    beginResetModel();
    m_rowCount = m_query && m_query->active() ? m_query->recordCount() : 0;
    resolveColumns();
    endResetModel();
    dataTouched();
}

// Replaces the declared columns; an empty list brings back the columns generated from the query's
// visible fields. The reset is needed because the number of columns may change.
void DataSetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_declared = columns;
    resolveColumns();
    endResetModel();
    dataTouched();
}

QList<GridColumn> DataSetModel::columns() const
{
    return m_columns;
}

const GridColumn &DataSetModel::column(int column) const
{
    return m_columns.at(column);
}

// Rebuilds the three lists that run parallel by column: m_columns, m_fieldIndex and m_summaries.
// Declared columns survive a closed query, though without fields behind them; generated ones
// disappear. Must run between beginResetModel and endResetModel, since it can change
// columnCount().
void DataSetModel::resolveColumns()
{
    const bool open = m_query && m_query->active();
    if (!m_declared.isEmpty()) {
        m_columns = m_declared;
    } else {
        m_columns.clear();
        if (open)
            for (int i = 0; i < m_query->fieldCount(); ++i) {
                const db::Field &f = m_query->field(i);
                if (!f.visible)
                    continue;
                GridColumn c;
                c.caption = f.displayLabel();
                c.fieldName = f.fieldName();
                c.readOnly = f.readOnly;
                m_columns << c;
            }
    }
    // Starts at -1, so a column whose name matches no field stays in the grid and field() returns
    // null for it.
    m_fieldIndex.assign(size_t(m_columns.size()), -1);
    if (open)
        for (int c = 0; c < m_columns.size(); ++c)
            if (const db::Field *f = m_query->findField(m_columns[c].fieldName))
                m_fieldIndex[size_t(c)] = f->index();
    m_summaries.assign(size_t(m_columns.size()), std::nullopt);
}

// Clears the cached footers before the signal, so a listener that calls summaryText at once gets a
// fresh value.
void DataSetModel::dataTouched()
{
    std::fill(m_summaries.begin(), m_summaries.end(), std::nullopt);
    emit summariesChanged();
}

// The first match wins, ignoring case; -1 when no column shows the field.
int DataSetModel::columnOfField(const QString &fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

db::Field *DataSetModel::field(int column) const
{
    if (column < 0 || size_t(column) >= m_fieldIndex.size() || m_fieldIndex[size_t(column)] < 0 || !m_query ||
        !m_query->active())
        return nullptr;
    return &m_query->field(m_fieldIndex[size_t(column)]);
}

void DataSetModel::setCellColorHook(CellColorHook hook)
{
    m_colorHook = std::move(hook);
    // The colours of existing cells may differ under the new hook, so the whole table is announced
    // as changed.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

void DataSetModel::setCentredHeaders(bool on)
{
    m_centredHeaders = on;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::value(int row, int column) const
{
    const db::Field *f = field(column);
    return f ? m_query->cellValue(row, f->index()) : QVariant();
}

QString DataSetModel::text(int row, int column) const
{
    const db::Field *f = field(column);
    if (!f)
        return {};
    const GridColumn &c = m_columns.at(column);
    // The column's own format takes precedence over the field's.
    const QString shown = formatValue(f->fieldClass(), m_query->cellValue(row, f->index()),
                                      c.displayFormat.isEmpty() ? f->displayFormat : c.displayFormat);
    // The column's displayText function comes last and receives the formatted text, not the raw
    // value.
    return c.displayText ? c.displayText(shown) : shown;
}

// Compares the unformatted text with checkedValue, ignoring case, so display formats do not affect
// the tick. A null gives "" and therefore counts as unticked unless checkedValue is empty too.
bool DataSetModel::isChecked(int row, int column) const
{
    const db::Field *f = field(column);
    if (!f)
        return false;
    const QString v = formatValue(f->fieldClass(), m_query->cellValue(row, f->index()));
    return v.compare(m_columns.at(column).checkedValue, Qt::CaseInsensitive) == 0;
}

// An explicit alignment wins, then check boxes are centred, then numbers go right and the rest
// left. Without a field, as when the query is closed, a column falls to the left.
Qt::Alignment DataSetModel::alignmentOf(int column) const
{
    const GridColumn &c = m_columns.at(column);
    if (c.alignment)
        return c.alignment;
    if (c.checkBox)
        return Qt::AlignCenter;
    const db::Field *f = field(column);
    const bool number = f && (f->fieldClass() == db::FieldClass::Float || f->fieldClass() == db::FieldClass::Integer);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.size())
        return {};
    const int row = index.row(), col = index.column();
    const GridColumn &c = m_columns.at(col);
    switch (role) {
    case Qt::DisplayRole:
        // No text for a check-box cell, or the view would draw it beside the tick.
        return c.checkBox ? QVariant() : QVariant(text(row, col));
    case Qt::EditRole:
        return c.checkBox ? value(row, col) : QVariant(text(row, col));
    case Qt::CheckStateRole:
        if (c.checkBox)
            return isChecked(row, col) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(col));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_colorHook)
            return {};
        // Called separately for the background and for the foreground, so the hook runs twice for
        // a cell when a view asks for both.
        const CellColors colors = m_colorHook(row, col);
        const QColor &color = role == Qt::BackgroundRole ? colors.background : colors.foreground;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Row numbers count from 1. Handled before the bounds test below, which applies to columns
        // only.
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment(m_centredHeaders ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &c = m_columns.at(index.column());
    const db::Field *fld = field(index.column());
    // The model, the column and the field can each forbid editing, and a column without a field is
    // never editable.
    const bool editable = !m_readOnly && !c.readOnly && fld && !fld->readOnly;
    // A check-box column gets the checkable flag instead of the editable one, so views toggle it
    // and open no text editor. setData relies on these same flags.
    if (editable)
        f |= c.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// Model rows count from 0 and record numbers from 1: row 0 is record 1. Staying put when the
// cursor is already there matters, because a move would post the edit in progress.
void DataSetModel::moveTo(int row)
{
    if (m_query->currentRow() != row)
        m_query->setRecNo(row + 1);
}

void DataSetModel::setChecked(int row, int column, bool checked)
{
    db::Field *f = field(column);
    if (!f || row < 0 || row >= m_rowCount)
        return;
    const GridColumn &c = m_columns.at(column);
    // Outside the try block: if the move itself throws, this method has not begun an edit, so
    // cancel() is not called.
    moveTo(row);
    try {
        m_query->edit();
        f->setAsString(checked ? c.checkedValue : c.uncheckedValue);
        m_query->post();
    } catch (...) {
        // a refused post must not leave a half-made tick behind in the record
        m_query->cancel();
        throw;
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // setData can be called directly and not only by a view, so the flags are checked again here.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int row = index.row(), col = index.column();
    // Only Qt::Checked ticks the cell; a partially checked value clears it.
    if (role == Qt::CheckStateRole && m_columns.at(col).checkBox)
        return runGuarded([&] { setChecked(row, col, value.toInt() == Qt::Checked); });
    if (role != Qt::EditRole || m_columns.at(col).checkBox)
        return false;
    // the record stays in edit; leaving the row posts it, as the dataset does for every move
    return runGuarded([&] {
        moveTo(row);
        m_query->edit();
        field(col)->setAsString(value.toString());
    });
}

bool DataSetModel::hasSummaries() const
{
    for (const GridColumn &c : m_columns)
        if (c.summary != SummaryKind::None)
            return true;
    return false;
}

// Works out the footer on first request and caches it, including the empty text of a column
// without a summary. With a distinct field, only the first row of each of its values counts: keys
// A, A, B with amounts 10, 10, 5 give a count of 2 and a sum of 15, not 25.
QString DataSetModel::summaryText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    std::optional<QString> &cached = m_summaries[size_t(column)];
    if (cached)
        return *cached;
    const GridColumn &c = m_columns.at(column);
    // The rows that count: all, or the first of each value of the distinct field.
    std::vector<int> rows;
    rows.reserve(size_t(m_rowCount));
    // A distinct field name the query does not know gives null here, and then all rows count.
    const db::Field *distinct = c.summaryDistinctField.isEmpty() ? nullptr : m_query->findField(c.summaryDistinctField);
    QSet<QString> seen;
    for (int r = 0; r < m_rowCount; ++r) {
        if (distinct) {
            // Keys are compared as text, so null and empty values share the key "" and count once
            // together.
            const QString key = m_query->cellValue(r, distinct->index()).toString();
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        rows.push_back(r);
    }
    const int count = int(rows.size());
    QString text;
    if (c.summary == SummaryKind::Count) {
        text = c.summaryFormat.isEmpty() ? QString::number(count) : db::formatFloat(count, c.summaryFormat);
    } else if (c.summary == SummaryKind::Sum) {
        double sum = 0;
        // A null cell adds 0. A column without a field still shows a sum, of 0.
        if (const db::Field *f = field(column))
            for (const int r : rows)
                sum += m_query->cellValue(r, f->index()).toDouble();
        // Falls back to the column's display format but not to the field's; with neither, the sum
        // appears as a plain number.
        const QString format = !c.summaryFormat.isEmpty() ? c.summaryFormat : c.displayFormat;
        text = formatValue(db::FieldClass::Float, sum, format);
    }
    cached = text;
    return text;
}

} // namespace korva::ui
