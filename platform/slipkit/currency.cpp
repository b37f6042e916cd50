// Currency amount with four decimal places, rounded to the nearest on assignment.
#include "platform/slipkit/currency.h"

#include "platform/slipkit/slipkiterror.h"

#include <QRegularExpression>

namespace korva::slipkit {

// Converts between decimal text and an integer count of ten-thousandths, so parsed amounts never
// pass through a double.
Currency Currency::fromText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,13})(?:\\.(\\d{1,8}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        throw SlipError(QStringLiteral("invalid amount \"%1\" (expected digits with a dot, as 1234.56)").arg(text));
    QString frac = m.captured(3);
    // The fifth decimal alone decides the rounding: 1.23456 gives 10000 + 2345 + 1 = 12346 units.
    // The sign is applied afterwards, so halves round away from zero.
    const bool roundUp = frac.size() > 4 && frac.at(4) >= QLatin1Char('5');
    frac = frac.left(4).leftJustified(4, QLatin1Char('0'));
    int64_t units = m.captured(2).toLongLong() * 10000 + frac.toLongLong() + (roundUp ? 1 : 0);
    Currency c;
    c.m_units = m.captured(1).isEmpty() ? units : -units;
    return c;
}

QString Currency::formatBrl() const
{
    const int64_t c = cents();
    const int64_t a = c < 0 ? -c : c;
    QString whole = QString::number(a / 100);
    // Stopping at i > 0 keeps a dot from leading the number: 123 stays as it is and 1234 becomes
    // 1.234.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return (c < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace korva::slipkit
