// The table model of a dataset: one row per record of the query's result, read on demand (nothing is
// copied), one column per grid column. Edits go through the dataset (edit, set, post), so the model
// shows exactly what the query holds; the query's signals keep the model in step.
#pragma once

#include "platform/db/query.h"
#include "platform/ui/gridcolumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace korva::ui {

// Colours of one cell; an invalid colour keeps the grid's own.
struct CellColors
{
    QColor background;
    QColor foreground;
};
// Asked for every cell painted: (dataset row, grid column).
using CellColorHook = std::function<CellColors(int row, int column)>;

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    db::Query *query() const { return m_query; }
    void setQuery(db::Query *query);

    // Without columns, every visible field of the query is a column (caption = its display label).
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const;
    const GridColumn &column(int column) const;
    int columnOfField(const QString &fieldName) const;
    // The field behind a column, null while the query is closed or the name is unknown.
    db::Field *field(int column) const;

    void setCellColorHook(CellColorHook hook);
    void setCentredHeaders(bool on);
    bool centredHeaders() const { return m_centredHeaders; }
    // A read-only model refuses every edit, check-box columns included.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // The value of a cell as the query holds it, and its text as the grid shows it.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    bool isChecked(int row, int column) const;

    // Ticks or clears a check-box cell: moves the cursor to the row, edits, sets the value and posts.
    // Errors propagate after the edit is cancelled.
    void setChecked(int row, int column, bool checked);

    bool hasSummaries() const;
    // The footer text of a column ("" for a column without a summary). Computed when asked, kept until
    // the data changes.
    QString summaryText(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void summariesChanged();

private:
    void reset();
    void resolveColumns();
    void dataTouched();
    Qt::Alignment alignmentOf(int column) const;
    void moveTo(int row);

    QPointer<db::Query> m_query;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn> m_declared;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldIndex; // by column; -1 when unknown
    int m_rowCount = 0;
    CellColorHook m_colorHook;
    bool m_centredHeaders = true;
    bool m_readOnly = false;
    mutable std::vector<std::optional<QString>> m_summaries;
};

} // namespace korva::ui
