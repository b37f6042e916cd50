// A read-only table model over a query's result, for the framework's own grids (lookup, inconsistencies):
// chosen columns with captions and alignment, or every field under its name.
#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace korva::db {
class Query;
}

namespace korva::framework {

class QueryGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        const char *caption; // source text, translated in `captionContext`
        QString field;
        Qt::Alignment alignment;
    };

    // With no columns, every field of the result is a column, captioned with its name.
    QueryGridModel(korva::db::Query *query, std::vector<Column> columns = {}, const char *captionContext = nullptr,
                   QObject *parent = nullptr);

    // Field name of a grid column.
    QString fieldName(int column) const;
    // Re-reads the captions after a language change.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Cell text as the grids show it: dates dd/mm/yyyy, whole numbers without decimals.
    static QString cellText(const QVariant &value);

private:
    void reload();

    korva::db::Query *m_query;
    std::vector<Column> m_declared;
    const char *m_context;
    std::vector<Column> m_columns;
    std::vector<int> m_fieldIndex; // query column of each grid column, -1 when absent
};

} // namespace korva::framework
