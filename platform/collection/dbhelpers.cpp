/*
 * Runs small queries and turns the variants they return into plain values. firstRow and scalarOf
 * flatten a result to its first row or first cell. The converters test isNull before reading, so a
 * missing row and a NULL column come out alike. Nothing is kept between calls.
 */
#include "platform/collection/dbhelpers.h"

#include "platform/db/oradate.h"

#include <cmath>

namespace korva::collection::detail {

QVariantHash firstRow(korva::db::Connection &c, const QString &sql, const QVariantList &values)
{
    const auto rs = c.exec(sql, values);
    QVariantHash out;
    if (rs.rows.empty())
        return out;
    for (int i = 0; i < rs.columns.size(); ++i)
        out.insert(rs.columns.at(i).toUpper(), rs.rows.front().at(i));
    return out;
}

QVariant scalarOf(korva::db::Connection &c, const QString &sql, const QVariantList &values)
{
    const auto rs = c.exec(sql, values);
    return rs.rows.empty() || rs.rows.front().isEmpty() ? QVariant() : rs.rows.front().front();
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QString text(const QVariant &v)
{
    return isNull(v) ? QString() : v.toString().trimmed();
}

QDate dayOf(const QVariant &v)
{
    if (isNull(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    bool ok = false;
    // Text that is not a number fails here and gives a null date, just as NULL does.
    const double d = v.toDouble(&ok);
    return ok ? korva::db::fromOraDate(d).date() : QDate();
}

QDateTime timeOf(const QVariant &v)
{
    if (isNull(v))
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? korva::db::fromOraDate(d) : QDateTime();
}

double dayNumber(const QDate &d)
{
    return korva::db::toOraDate(d);
}

qint64 centsOf(const QVariant &v)
{
    // Rounding matters: 0.29 * 100.0 lands just below 29, and truncation would lose a cent.
    return isNull(v) ? 0 : qint64(std::llround(v.toDouble() * 100.0));
}

double amountOf(qint64 cents)
{
    return double(cents) / 100.0;
}

QString onlyDigits(const QString &s)
{
    QString d;
    // Compares with ASCII bounds because QChar::isDigit also accepts digits of other scripts.
    for (const QChar ch : s)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            d.append(ch);
    return d;
}

QString withoutLeadingZeros(const QString &digits)
{
    int lead = 0;
    // "00120" gives "120"; "000" gives "".
    while (lead < digits.size() && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    return digits.mid(lead);
}

double nextval(korva::db::Connection &c, const QString &sequence)
{
    // An identifier cannot be a bind value, so the name is spliced into the statement.
    return scalarOf(c, QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(sequence)).toDouble();
}

} // namespace korva::collection::detail
