// A routine called with plain values, run by the connection itself: what a server engine gets in place of
// `BEGIN pkg.proc(:a, 1); END;` or `SELECT pkg.fn(:a) x FROM DUAL`, since the server cannot call back into
// the client. It behaves as a prepared statement: bound, stepped (the call runs on the first step), reset.
#pragma once

#include "platform/db/engine.h"
#include "platform/db/translator.h"

namespace korva::db {

class Connection;

class RoutineCallStatement final : public EngineStatement
{
public:
    RoutineCallStatement(Connection &c, ProcedureCall call) : m_c(c), m_call(std::move(call)) {}

    void bind(const QVariantList &values) override { m_values = values; }
    bool step() override;
    void reset() override;
    qint64 changes() const override { return 0; }

    // A procedure gives no columns; a SELECT of a function's value gives one row of one column.
    int columnCount() const override { return m_call.column.isEmpty() ? 0 : 1; }
    QString columnName(int col) const override { return col == 0 ? m_call.column : QString(); }
    QByteArray declaredType(int) const override { return {}; }

    CellType type(int col) const override;
    qint64 integer(int col) const override { return cell(col).toLongLong(); }
    double real(int col) const override { return cell(col).toDouble(); }
    QByteArrayView bytes(int col) const override;

private:
    QVariant cell(int col) const { return col == 0 && m_onRow ? m_result : QVariant(); }

    Connection &m_c;
    ProcedureCall m_call;
    QVariantList m_values;
    QVariant m_result;
    mutable QByteArray m_bytes;
    bool m_ran = false;
    bool m_onRow = false;
};

} // namespace korva::db
