// Dates as the ERP stores them: floating-point days since 1899-12-30, the day fraction being the time.
#pragma once

#include <QDateTime>

namespace korva::db {

// QDateTime (local, no time zone games) -> days since 1899-12-30. Invalid gives NaN.
double toOraDate(const QDateTime &dt);
double toOraDate(const QDate &d);
// Days since 1899-12-30 -> QDateTime, rounded to the millisecond. Invalid outside Oracle's range of dates.
QDateTime fromOraDate(double days);
// Whether the date lies in Oracle's range, 1 January 4712 BC to 31 December 9999.
bool isOraDate(const QDate &d);

} // namespace korva::db
