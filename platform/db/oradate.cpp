// Conversion between QDateTime and the day-number representation of stored dates.
#include "platform/db/oradate.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace korva::db {

namespace {
// Every date a result gives goes through the C library's local time. While TZ is unset, glibc checks
// /etc/localtime again on every conversion (a stat per date cell); naming that same file once lets it read
// the zone once. Done as the library loads, before any thread runs; a zone the user set stays.
const bool kLocalZoneNamed = [] {
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return false;
    qputenv("TZ", ":/etc/localtime");
    return true;
}();

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
// Oracle's dates run from 4712 BC to 9999 AD.
const QDate kFirst(-4712, 1, 1);
const QDate kLast(9999, 12, 31);
} // namespace

bool isOraDate(const QDate &d)
{
    return d.isValid() && d >= kFirst && d <= kLast;
}

double toOraDate(const QDate &d)
{
    if (!d.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return double(kEpoch.daysTo(d));
}

double toOraDate(const QDateTime &dt)
{
    if (!dt.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return toOraDate(dt.date()) + dt.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime fromOraDate(double days)
{
    // outside the range the conversion to whole days below would overflow
    if (!std::isfinite(days) || days < double(kEpoch.daysTo(kFirst)) || days >= double(kEpoch.daysTo(kLast) + 1))
        return {};
    const double whole = std::floor(days);
    qint64 ms = qint64(std::llround((days - whole) * kMsPerDay));
    qint64 d = qint64(whole);
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        ++d;
    }
    return QDateTime(kEpoch.addDays(d), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace korva::db
