/*
 * Presents one client-side routine call as a statement: the first step makes the call and stores
 * its value, the column readers convert that value while the row is current, and a reset allows
 * another run.
 */
#include "platform/db/routinecall.h"
#include "platform/db/connection.h"

namespace korva::db {

bool RoutineCallStatement::step()
{
    if (m_ran) {
        m_onRow = false;
        return false;
    }
    // Set before the call, so if the call throws, a further step returns false until reset()
    // instead of calling again.
    m_ran = true;
    m_result = m_c.callClientSide(m_call, m_values);
    m_onRow = columnCount() > 0;
    return m_onRow;
}

// The bound values are kept, so the next step repeats the call with them.
void RoutineCallStatement::reset()
{
    m_ran = false;
    m_onRow = false;
    m_result.clear();
}

CellType RoutineCallStatement::type(int col) const
{
    const QVariant v = cell(col);
    if (!v.isValid() || v.isNull())
        return CellType::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return CellType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return CellType::Float;
    case QMetaType::QByteArray:
        return v.toByteArray().isEmpty() ? CellType::Null : CellType::Blob;
    default:
        return v.toString().isEmpty() ? CellType::Null : CellType::Text;  // Oracle: the empty string is NULL
    }
}

QByteArrayView RoutineCallStatement::bytes(int col) const
{
    const QVariant v = cell(col);
    // The member keeps the bytes alive for the returned view; the next bytes() call replaces them.
    m_bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    return m_bytes;
}

} // namespace korva::db
