// Read-only grid model over korva::db::Query; follows the query's open, close and reset signals.
#include "module/framework/QueryGridModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include "platform/db/query.h"

#include <cmath>

namespace korva::framework {

// Shows a query's result as a table without copying its rows: each cell is fetched from the query
// when a view asks for it. Whenever the query opens, closes or resets, the columns and their map
// to query fields are rebuilt together, so both vectors keep the same length and can share one
// index. The constructor does this once itself, to cover a query that is already open. The query
// is held by bare pointer and must stay alive while the model is used.
QueryGridModel::QueryGridModel(korva::db::Query *query, std::vector<Column> columns, const char *captionContext,
                               QObject *parent)
    : QAbstractTableModel(parent), m_query(query), m_declared(std::move(columns)), m_context(captionContext)
{
    for (auto signal : {&korva::db::Query::opened, &korva::db::Query::closed, &korva::db::Query::dataReset})
        connect(m_query, signal, this, &QueryGridModel::reload);
    reload();
}

void QueryGridModel::reload()
{
    beginResetModel();
    const QStringList fields = m_query->active() ? m_query->fieldNames() : QStringList();
    m_columns = m_declared;
    // Declared columns survive a closed query, so their titles stay visible; without them a closed
    // query gives a grid with no columns.
    if (m_declared.empty()) {
        for (const QString &field : fields)
            m_columns.push_back({nullptr, field, Qt::AlignLeft});
    }
    m_fieldIndex.clear();
    for (const Column &column : m_columns) {
        int index = -1;
        // The search ignores case and stops at the first match. A declared field the result lacks
        // keeps -1, and data() then leaves its cells blank instead of failing.
        for (int i = 0; i < fields.size() && index < 0; ++i)
            if (fields.at(i).compare(column.field, Qt::CaseInsensitive) == 0)
                index = i;
        m_fieldIndex.push_back(index);
    }
    endResetModel();
}

QString QueryGridModel::fieldName(int column) const
{
    return column >= 0 && size_t(column) < m_columns.size() ? m_columns[size_t(column)].field : QString();
}

void QueryGridModel::retranslate()
{
    // Without this guard an empty model would announce a last section of -1.
    if (!m_columns.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

int QueryGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query->active() ? 0 : m_query->recordCount();
}

int QueryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || m_fieldIndex[size_t(index.column())] < 0)
        return {};
    const QVariant value = m_query->cellValue(index.row(), m_fieldIndex[size_t(index.column())]);
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment alignment = m_columns[size_t(index.column())].alignment;
        // Columns taken from the result align as their values: numbers to the right.
        if (m_declared.empty() && value.metaType().id() == QMetaType::Double)
            alignment = Qt::AlignRight;
        return QVariant::fromValue(alignment | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return cellText(value);
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const Column &column = m_columns[size_t(section)];
    // A column without a caption shows its field name, untranslated.
    if (!column.caption)
        return column.field;
    return m_context ? QCoreApplication::translate(m_context, column.caption) : QString::fromUtf8(column.caption);
}

QString QueryGridModel::cellText(const QVariant &v)
{
    if (v.isNull())
        return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (type == QMetaType::Double) {
        const double d = v.toDouble();
        // 1200.0 shows as 1200, while 12.5 goes through the locale. The 1e15 bound keeps the cast
        // within the integer's range and also turns infinity away.
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QLocale().toString(d);
    }
    return v.toString();
}

} // namespace korva::framework
