// Data sources of reports.
#include "platform/report/datasource.h"

#include "platform/db/query.h"
#include "platform/errors.h"

namespace korva::report {

DataSource::~DataSource() = default;

QVariant ListDataSource::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(field);
}

int QueryDataSource::rowCount() const
{
    return m_query.active() ? m_query.recordCount() : 0;
}

int QueryDataSource::column(const QString &field) const
{
    // A reopened query may hold other columns: a remembered position counts only while its name still matches.
    const auto known = m_columns.constFind(field);
    if (known != m_columns.constEnd() && *known < m_query.fieldCount() &&
        m_query.field(*known).fieldName().compare(field, Qt::CaseInsensitive) == 0)
        return *known;
    const db::Field *f = m_query.findField(field);
    if (!f)
        throw Error(QStringLiteral("%1: Field '%2' not found").arg(m_query.objectName(), field));
    m_columns.insert(field, f->index());
    return f->index();
}

QVariant QueryDataSource::value(int row, const QString &field) const
{
    return m_query.cellValue(row, column(field));
}

} // namespace korva::report
