// Oracle-compatible number and date formatting.
#include "platform/db/oraformat.h"
#include "platform/db/connection.h"
#include "platform/errors.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace korva::db {

namespace {

double scaleNoise(double v)
{
    // 15 significant digits remove the binary noise of x * 10^n (2.345 * 100 = 234.49999999999997).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    const double r = std::strtod(buf, nullptr);
    return std::isfinite(r) ? r : v;  // the largest doubles round up past the range
}

// x * 10^places for places far beyond 308 on either side (a tiny x rounded to 320 places).
double scaleBy(double x, int places)
{
    if (places > 300 || places < -300)
        return x * std::pow(10.0, places / 2) * std::pow(10.0, places - places / 2);
    return x * std::pow(10.0, places);
}

// Rounding or truncating x at `places` decimals (negative: left of the point) by `cut`.
// A double holds 15 significant digits: at a place right of the last of them the number stays as it is,
// and a place left of the first leaves nothing. Both are decided before scaling, which would overflow.
template <typename Cut>
double decimalCut(double x, double places, Cut cut)
{
    if (!std::isfinite(x) || x == 0 || std::isnan(places))
        return x;
    const int leading = int(std::floor(std::log10(std::fabs(x))));  // place of the first significant digit
    if (places > 14 - leading)
        return scaleNoise(x);
    if (places < -leading - 1)
        return 0;
    const int p = int(places);  // Oracle truncates the places to an integer
    const double scaled = scaleNoise(scaleBy(x, p));
    return scaleNoise(scaleBy(cut(scaled), -p));
}

} // namespace

double decimalRound(double x, double places)
{
    return decimalCut(x, std::trunc(places), [](double v) { return std::copysign(std::floor(std::fabs(v) + 0.5), v); });
}

double decimalTrunc(double x, double places)
{
    return decimalCut(x, std::trunc(places), [](double v) { return std::trunc(v); });
}

QString shortestNumber(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    if (std::fabs(x) < 1e15 && x == std::trunc(x))
        return QString::number(qint64(x));
    QString s = QString::number(x, 'g', 15);
    return s;
}

namespace {

// The elements formatNumber knows, in the order Oracle allows them: at least one digit, at most one decimal
// element, group separators only left of it and not first.
bool isNumberMask(const QString &mask)
{
    bool digit = false, decimal = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i].toUpper();
        if (c == u'9' || c == u'0') {
            digit = true;
        } else if (c == u'.' || c == u'D') {
            if (decimal)
                return false;
            decimal = true;
        } else if (c == u',' || c == u'G') {
            if (decimal || i == 0)
                return false;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

QString formatNumber(double x, const QString &maskIn, const NlsSettings &nls)
{
    QString mask = maskIn;
    bool fm = false;
    if (mask.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
        fm = true;
        mask = mask.mid(2);
    }
    if (!isNumberMask(mask))
        throw DatabaseError(QStringLiteral("ORA-01481: invalid number format model"));
    // split the mask at its decimal point
    qsizetype dp = -1;
    for (qsizetype i = 0; i < mask.size(); ++i)
        if (mask[i] == u'.' || mask[i].toUpper() == u'D') {
            dp = i;
            break;
        }
    const QString intMask = dp < 0 ? mask : mask.left(dp);
    const QString fracMask = dp < 0 ? QString() : mask.mid(dp + 1);
    int intDigits = 0;
    for (QChar c : intMask)
        if (c == u'9' || c == u'0')
            ++intDigits;
    const int fracDigits = int(fracMask.size());
    const double r = decimalRound(std::fabs(x), fracDigits);
    const QString fixed = QString::number(r, 'f', fracDigits);
    QString intPart = fracDigits ? fixed.left(fixed.indexOf(u'.')) : fixed;
    const QString fracPart = fracDigits ? fixed.mid(fixed.indexOf(u'.') + 1) : QString();
    if (intPart == QLatin1String("0"))
        intPart.clear();
    if (intPart.size() > intDigits)
        return QString(mask.size() + 1, u'#');
    // fill the integer mask from the right
    QString out;
    int di = int(intPart.size()) - 1;
    // position of the first '0' in the mask: from there on zeros are printed
    const qsizetype firstZero = intMask.indexOf(u'0');
    for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
        const QChar m = intMask[i];
        if (m == u'9' || m == u'0') {
            if (di >= 0)
                out.prepend(intPart[di--]);
            else if (m == u'0' || (firstZero >= 0 && i >= firstZero))
                out.prepend(u'0');
            else
                out.prepend(u' ');
        } else if (m == u',' || m.toUpper() == u'G') {
            const bool digitsLeft = di >= 0 || (firstZero >= 0 && i > firstZero);
            out.prepend(digitsLeft ? (m == u',' ? QChar(u',') : nls.groupSeparator) : QChar(u' '));
        } else {
            out.prepend(m);
        }
    }
    if (out.trimmed().isEmpty() && fracDigits == 0)
        out[out.size() - 1] = u'0';
    if (dp >= 0)
        out += (mask[dp] == u'.' ? QChar(u'.') : nls.decimalSeparator) + fracPart;
    // the sign position: one more character on the left, the '-' right before the first digit
    if (x < 0 && r != 0) {
        const qsizetype first = out.indexOf(QRegularExpression(QStringLiteral("\\S")));
        if (first > 0) {
            out[first - 1] = u'-';
            out.prepend(u' ');
        } else {
            out.prepend(u'-');
        }
    } else {
        out.prepend(u' ');
    }
    if (fm)
        out = out.trimmed();
    return out;
}

bool isDateMask(const QString &mask)
{
    // a lone D is the day of the week (a number mask needs digits)
    static const QRegularExpression re(QStringLiteral("DD|MM|Y|RR|HH|MI|SS|MON|DAY|DY|IW|WW|^D$|^Q$|^J$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(mask).hasMatch();
}

namespace {

const char *const kMonths[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char *const kMonthNames[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                   "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char *const kDays[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
                             "SEXTA-FEIRA",   "SÁBADO",      "DOMINGO"};

struct MaskToken {
    QString code;  // upper case element, or empty for literal
    QString literal;
};

std::vector<MaskToken> splitMask(const QString &mask)
{
    // longest first: the first element that matches is taken (DDD before DD before D, YYYY before Y)
    static const char *elements[] = {"MONTH", "YYYY", "RRRR", "HH24", "HH12", "YYY", "DDD", "MON", "DAY",
                                     "YY",    "RR",   "MM",   "DD",   "HH",   "MI",  "SS",  "DY",  "AM",
                                     "PM",    "IW",   "WW",   "Y",    "D",    "Q",   "J"};
    std::vector<MaskToken> out;
    qsizetype i = 0;
    while (i < mask.size()) {
        if (mask[i] == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out.push_back({{}, mask.mid(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        bool found = false;
        for (const char *e : elements) {
            const QLatin1String el(e);
            if (mask.mid(i, el.size()).compare(el, Qt::CaseInsensitive) == 0) {
                out.push_back({QString(el), {}});
                i += el.size();
                found = true;
                break;
            }
        }
        if (!found)
            out.push_back({{}, QString(mask[i++])});
    }
    return out;
}

} // namespace

QString formatDate(const QDateTime &dt, const QString &mask)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // the last n digits of the year
    const auto year = [&](int n) {
        return QString::number(std::abs(d.year())).rightJustified(4, u'0').right(n);
    };
    QString out;
    for (const MaskToken &m : splitMask(mask)) {
        const QString &c = m.code;
        if (c.isEmpty())
            out += m.literal;
        else if (c == "YYYY" || c == "RRRR")
            out += QString::number(d.year()).rightJustified(4, u'0');
        else if (c == "YYY")
            out += year(3);
        else if (c == "YY" || c == "RR")
            out += year(2);
        else if (c == "Y")
            out += year(1);
        else if (c == "MM")
            out += QString::number(d.month()).rightJustified(2, u'0');
        else if (c == "DDD")
            out += QString::number(d.dayOfYear()).rightJustified(3, u'0');
        else if (c == "DD")
            out += QString::number(d.day()).rightJustified(2, u'0');
        else if (c == "HH24")
            out += QString::number(t.hour()).rightJustified(2, u'0');
        else if (c == "HH" || c == "HH12")
            out += QString::number(t.hour() % 12 == 0 ? 12 : t.hour() % 12).rightJustified(2, u'0');
        else if (c == "MI")
            out += QString::number(t.minute()).rightJustified(2, u'0');
        else if (c == "SS")
            out += QString::number(t.second()).rightJustified(2, u'0');
        else if (c == "MON")
            out += QLatin1String(kMonths[d.month() - 1]);
        else if (c == "MONTH")
            out += QString::fromUtf8(kMonthNames[d.month() - 1]);
        else if (c == "DAY")
            out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
        else if (c == "DY")
            out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3);
        else if (c == "D")
            out += QString::number(d.dayOfWeek() % 7 + 1);
        else if (c == "Q")
            out += QString::number((d.month() + 2) / 3);
        else if (c == "WW") // weeks counted from 1 January, whatever its weekday
            out += QString::number((d.dayOfYear() - 1) / 7 + 1).rightJustified(2, u'0');
        else if (c == "IW")
            out += QString::number(d.weekNumber()).rightJustified(2, u'0');
        else if (c == "J")
            out += QString::number(d.toJulianDay()).rightJustified(7, u'0');
        else if (c == "AM" || c == "PM")
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    }
    return out;
}

std::optional<QDateTime> parseDate(const QString &textIn, const QString &mask)
{
    const QString text = textIn.trimmed();
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false;
    qsizetype pos = 0;
    auto readNumber = [&](int maxDigits, int &out) {
        qsizetype start = pos;
        while (pos < text.size() && pos - start < maxDigits && text[pos].isDigit())
            ++pos;
        if (pos == start)
            return false;
        out = text.mid(start, pos - start).toInt();
        return true;
    };
    for (const MaskToken &m : splitMask(mask)) {
        const QString &c = m.code;
        if (c.isEmpty()) {
            // separators match any non-alphanumeric character
            if (pos < text.size() && !text[pos].isLetterOrNumber())
                ++pos;
            continue;
        }
        bool ok = true;
        if (c == "YYYY" || c == "RRRR") {
            const qsizetype start = pos;
            ok = readNumber(4, year);
            if (ok && pos - start <= 2 && c == "RRRR")
                year += year < 50 ? 2000 : 1900;
        } else if (c == "YY" || c == "RR") {
            ok = readNumber(2, year);
            year += year < 50 ? 2000 : 1900;
        } else if (c == "MM") {
            ok = readNumber(2, month);
        } else if (c == "DD") {
            ok = readNumber(2, day);
        } else if (c == "HH24" || c == "HH" || c == "HH12") {
            ok = readNumber(2, hour);
        } else if (c == "MI") {
            ok = readNumber(2, minute);
        } else if (c == "SS") {
            ok = readNumber(2, second);
        } else if (c == "MON") {
            ok = false;
            for (int k = 0; k < 12; ++k)
                if (text.mid(pos, 3).compare(QLatin1String(kMonths[k]), Qt::CaseInsensitive) == 0) {
                    month = k + 1;
                    pos += 3;
                    ok = true;
                }
        } else if (c == "AM" || c == "PM") {
            hasAmPm = true;
            pm = text.mid(pos, 2).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            pos += 2;
        }
        if (!ok)
            return std::nullopt;
    }
    if (pos < text.size())
        return std::nullopt;
    if (hasAmPm && pm && hour < 12)
        hour += 12;
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

std::optional<double> parseNumber(const QString &textIn, const NlsSettings &nls)
{
    // Oracle's TO_NUMBER without a mask: a sign, digits, one decimal character and an exponent; a group
    // separator is refused ('1.234,56' is ORA-01722 in Brazil as '1,234.56' is in the US).
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString text = textIn.trimmed();
    if (nls.decimalSeparator != u'.') {
        if (nls.groupSeparator == u'.' && text.contains(u'.'))
            return std::nullopt;
        text.replace(nls.decimalSeparator, u'.');
    }
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const double v = text.toDouble();
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace korva::db
