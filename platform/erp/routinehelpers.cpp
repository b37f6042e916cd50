// Helpers of the stored routines.
#include "platform/erp/routinehelpers.h"
#include "platform/db/oradate.h"
#include "platform/db/oraformat.h"
#include "platform/db/routines.h"
#include "platform/errors.h"

#include <cmath>

namespace korva::erp::detail {

// Gives the stored routines short forms for queries, null tests, dates, numbers, errors and
// registration. Queries run through the connection, and scalar and row keep only the first row. An
// absent value travels as an invalid QVariant, which isNull recognises and num turns into its
// default, so callers can chain them without checking for a row.
QVariant scalar(korva::db::Connection &c, const QString &sql, const QVariantList &values)
{
    const auto rs = c.exec(sql, values);
    if (rs.rows.empty() || rs.rows.front().isEmpty())
        return {};
    return rs.rows.front().front();
}

QVariantHash row(korva::db::Connection &c, const QString &sql, const QVariantList &values)
{
    const auto rs = c.exec(sql, values);
    QVariantHash h;
    if (rs.rows.empty())
        return h;
    for (int i = 0; i < rs.columns.size(); ++i)
        h.insert(rs.columns.at(i).toUpper(), rs.rows.front().at(i));
    return h;
}

void raiseApp(int code, const QString &text)
{
    throw DatabaseError(QStringLiteral("ORA-%1: %2").arg(code).arg(text));
}

bool isNull(const QVariant &v)
{
    // An empty string counts as null, as in Oracle, whose SQL these routines use.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

double num(const QVariant &v, double def)
{
    if (isNull(v))
        return def;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that does not parse as a number gives def too, not an error.
    return ok ? d : def;
}

double now(korva::db::Connection &c)
{
    return c.statementDate();
}

double today(korva::db::Connection &c)
{
    // The fraction of a day number is the time, so floor leaves midnight.
    return std::floor(now(c));
}

double nextval(korva::db::Connection &c, const QString &sequence)
{
    return num(scalar(c, QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(sequence)));
}

double round2(double x)
{
    return korva::db::decimalRound(x, 2);
}

QString dateText(double days)
{
    return korva::db::fromOraDate(days).toString(QStringLiteral("dd/MM/yyyy"));
}

QString numberText(double x)
{
    return korva::db::shortestNumber(x);
}

void addIfMissing(const QString &name, int minArgs, int maxArgs, korva::db::RoutineFn fn,
                  korva::db::RoutineEffect effect)
{
    // A name already registered keeps its routine, so registering again changes nothing.
    if (!korva::db::routines::find(name))
        korva::db::routines::add(name, minArgs, maxArgs, std::move(fn), effect);
}

} // namespace korva::erp::detail
