// Number and date formatting and parsing as the ERP's database does it (TO_CHAR / TO_DATE masks,
// decimal rounding, the shortest text of a number).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korva::db {

struct NlsSettings;

// round(2.345, 2) = 2.35 and trunc(45.678, 2) = 45.67: decimal, not binary, rounding (half away from zero).
// The places are truncated to an integer; any number of places is allowed.
double decimalRound(double x, double places);
double decimalTrunc(double x, double places);

// The shortest text of a number with '.' as the separator: 5, 2.35, -0.5.
QString shortestNumber(double x);

// TO_CHAR(number, mask): masks of 9, 0, '.', ',', D, G, with optional FM. Too wide -> '#' signs. Any other
// mask raises ORA-01481.
QString formatNumber(double x, const QString &mask, const NlsSettings &nls);
// TO_CHAR(date, mask): DDD, DD, MM, YYYY, YYY, YY, Y, RRRR, RR, HH, HH24, HH12, MI, SS, MON, MONTH, DAY, DY, D,
// AM/PM. An invalid date gives the empty text.
QString formatDate(const QDateTime &dt, const QString &mask);
bool isDateMask(const QString &mask);
// TO_DATE(text, mask); nullopt when the text does not match.
std::optional<QDateTime> parseDate(const QString &text, const QString &mask);
// TO_NUMBER(text): sign, digits, the session's decimal character ('.' too when it is not the group separator)
// and an exponent. Group separators, like anything else, give nullopt (ORA-01722), as in Oracle without a mask.
std::optional<double> parseNumber(const QString &text, const NlsSettings &nls);

} // namespace korva::db
