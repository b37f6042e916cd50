// Helpers the bank layouts share to read fields of the slip object as fixed-width digit strings.
#include "platform/slipkit/bankfields.h"

#include "platform/slipkit/slipkiterror.h"

namespace korva::slipkit::detail {

// Turns slip fields into digit strings of known width, so the bank layouts can build their codes
// by plain concatenation. A value is trimmed, refused when blank or holding anything but ASCII 0
// to 9, and stripped of leading zeros before the padding helpers widen it again, so a bad value
// surfaces as a SlipError that names its field.
QString significant(const QString &value, const char *field)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        throw SlipError(QStringLiteral("%1 não informado").arg(QLatin1String(field)));
    for (const QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw SlipError(QStringLiteral("%1 \"%2\" deve conter só dígitos").arg(QLatin1String(field), v));
    qsizetype i = 0;
    // Stopping one short of the end keeps the last zero, so "000" gives "0", not an empty string.
    while (i < v.size() - 1 && v.at(i) == QLatin1Char('0'))
        ++i;
    return v.mid(i);
}

QString digits(const QString &value, int width, const char *field)
{
    const QString s = significant(value, field);
    // The width is compared after the leading zeros are gone: "00012" fits a width of 2 and
    // returns "12".
    if (s.size() > width)
        throw SlipError(
            QStringLiteral("%1 \"%2\" tem mais de %3 dígitos").arg(QLatin1String(field), value.trimmed()).arg(width));
    return s.rightJustified(width, QLatin1Char('0'));
}

QString digitsOrZero(const QString &value, int width, const char *field)
{
    return value.trimmed().isEmpty() ? QString(width, QLatin1Char('0')) : digits(value, width, field);
}

QString optionalDigits(const QString &value, int width, const char *field)
{
    return value.trimmed().isEmpty() ? QString() : digits(value, width, field);
}

QString withDigit(const QString &number, const QString &digit)
{
    return digit.trimmed().isEmpty() ? number : number + QLatin1Char('-') + digit.trimmed();
}

QChar digitChar(int d)
{
    return QChar('0' + d);
}

} // namespace korva::slipkit::detail
