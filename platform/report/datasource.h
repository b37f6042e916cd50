// The rows a report prints: an interface with random access by row and field name, and two adapters
// (a query's result, a list of maps).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace korva::db {
class Query;
}

namespace korva::report {

class DataSource
{
public:
    virtual ~DataSource();
    virtual int rowCount() const = 0;
    // The value of `field` in row `row` (0-based); null when the value is null.
    virtual QVariant value(int row, const QString &field) const = 0;
};

// Rows given as maps of field name to value (a missing name reads as null).
class ListDataSource : public DataSource
{
public:
    ListDataSource() = default;
    explicit ListDataSource(QList<QVariantMap> rows) : m_rows(std::move(rows)) {}
    void setRows(QList<QVariantMap> rows) { m_rows = std::move(rows); }
    const QList<QVariantMap> &rows() const { return m_rows; }

    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;

private:
    QList<QVariantMap> m_rows;
};

// The open result of a query, read in place: the query's cursor does not move. Field names match without
// regard to case, as the query's own do; a name the result does not have is an error.
class QueryDataSource : public DataSource
{
public:
    explicit QueryDataSource(db::Query &query) : m_query(query) {}

    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;

private:
    int column(const QString &field) const;

    db::Query &m_query;
    mutable QHash<QString, int> m_columns; // as asked -> column, filled on first use
};

} // namespace korva::report
