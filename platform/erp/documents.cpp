// CNPJ and CPF check digits (modulo 11, as the Receita Federal defines them).
#include "platform/erp/erp.h"

namespace korva::erp {

namespace {

// Strips Brazilian tax numbers down to their digits, then completes, checks or punctuates them.
// Completion appends two check digits, the second computed over the base plus the first.
// Validation recomputes both from the leading digits and compares the whole number. A wrong digit
// count gives an empty string, false or, from the formatters, the text as it came in.
QString digitsOf(const QString &text)
{
    QString d;
    for (QChar ch : text)
        if (ch.isDigit())
            d += ch;
    return d;
}

int mod11Digit(const QString &digits, const QList<int> &weights)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i);
    const int r = sum % 11;
    // Remainders 0 and 1 give digit 0, so the result is one character. Base 112223330001 with w1
    // sums to 102, remainder 3, digit 8; with that 8 appended, w2 gives 120, remainder 10, digit
    // 1.
    return r < 2 ? 0 : 11 - r;
}

QString cnpjDigits(const QString &base)
{
    static const QList<int> w1 = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const QList<int> w2 = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    QString s = base;
    s += QString::number(mod11Digit(s, w1));
    s += QString::number(mod11Digit(s, w2));
    return s;
}

QString cpfDigits(const QString &base)
{
    static const QList<int> w1 = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const QList<int> w2 = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    QString s = base;
    s += QString::number(mod11Digit(s, w1));
    s += QString::number(mod11Digit(s, w2));
    return s;
}

bool allSame(const QString &d)
{
    // Repeated digits can satisfy the arithmetic: 111.111.111-11 gives sums 54 and 65, both
    // remainder 10, digit 1. The empty test must precede at(0).
    return !d.isEmpty() && d.count(d.at(0)) == d.size();
}

} // namespace

QString cnpjWithCheckDigits(const QString &twelveDigits)
{
    const QString d = digitsOf(twelveDigits);
    return d.size() == 12 ? cnpjDigits(d) : QString();
}

QString cpfWithCheckDigits(const QString &nineDigits)
{
    const QString d = digitsOf(nineDigits);
    return d.size() == 9 ? cpfDigits(d) : QString();
}

bool isValidCnpj(const QString &text)
{
    const QString d = digitsOf(text);
    return d.size() == 14 && !allSame(d) && cnpjDigits(d.left(12)) == d;
}

bool isValidCpf(const QString &text)
{
    const QString d = digitsOf(text);
    return d.size() == 11 && !allSame(d) && cpfDigits(d.left(9)) == d;
}

QString formatCnpj(const QString &digits)
{
    const QString d = digitsOf(digits);
    if (d.size() != 14)
        return digits;
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

QString formatCpf(const QString &digits)
{
    const QString d = digitsOf(digits);
    if (d.size() != 11)
        return digits;
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

} // namespace korva::erp
