// FEBRABAN bank-slip code: the 44-digit bar code, the 47-digit digitable line, the due-date factor,
// and the checker that reads back what a person typed.
#include "platform/slipkit/febraban.h"

#include "platform/slipkit/checkdigits.h"
#include "platform/slipkit/slipkiterror.h"

#include <algorithm>

namespace korva::slipkit::febraban {

namespace {

// Builds slip codes and reads typed ones back, with the 44-digit bar code as the form both
// directions pass through. assembleBarcode lays out the fields and then fills in the general
// digit; digitableLine reorders that code into three parts with digits of their own. checkCode
// goes the other way, stopping at the first failed check before it decodes the fields. Due dates
// travel as a four-digit factor that repeats, so reading one back needs a reference day.
const QDate kBase(1997, 10, 7);
const QDate kFirstExpressible(2000, 7, 3); // factor 1000 of the first cycle
constexpr int kCycle = 9000;

bool allDigits(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Line part k (1..3): the digits it is built from, as positions of the bar code.
QString partSource(const QString &bc, int k)
{
    // Together the parts carry bar code positions 0 to 3 and 19 to 43. Positions 4 to 18, the
    // general digit, factor and amount, go into the line without a part digit.
    switch (k) {
    case 1:
        return bc.mid(0, 4) + bc.mid(19, 5);
    case 2:
        return bc.mid(24, 10);
    default:
        return bc.mid(34, 10);
    }
}

} // namespace

int dueDateFactor(const QDate &due)
{
    if (due.isNull())
        return 0;
    if (due < kFirstExpressible)
        throw SlipError(QStringLiteral("a data de vencimento %1 é anterior a 03/07/2000 e não cabe no código de barras")
                            .arg(due.toString(QStringLiteral("dd/MM/yyyy"))));
    qint64 days = kBase.daysTo(due);
    // Stepping back whole cycles keeps the result within 1000 to 9999: day 10000 becomes 1000,
    // never 0, which stands for no date.
    while (days > 9999)
        days -= kCycle;
    return int(days);
}

void checkDueDateReadable(const QDate &due, const QDate &today)
{
    if (due.isNull())
        return;
    // A date is readable when it survives the round trip through its factor. The comparison comes
    // first because dueDateFactor throws for earlier dates.
    const auto readable = [&today](const QDate &d) {
        return d >= kFirstExpressible && dueDateFromFactor(dueDateFactor(d), today) == d;
    };
    if (readable(due))
        return;
    // The window runs from today - 4499 to today + 4500, since a tie goes to the later cycle, and
    // is cut off at the first expressible date. Both searches start just outside it and step
    // inwards.
    QDate first = std::max(kFirstExpressible, today.addDays(-kCycle / 2 - 1));
    while (!readable(first))
        first = first.addDays(1);
    QDate last = today.addDays(kCycle / 2 + 1);
    while (!readable(last))
        last = last.addDays(-1);
    const QString f = QStringLiteral("dd/MM/yyyy");
    throw SlipError(QStringLiteral("a data de vencimento %1 está fora do período que o código de barras representa "
                                   "(%2 a %3)")
                        .arg(due.toString(f), first.toString(f), last.toString(f)));
}

QDate dueDateFromFactor(int factor, const QDate &today)
{
    if (factor < 1000 || factor > 9999)
        return {};
    const QDate first = kBase.addDays(factor);
    // With factor 1000 and today 01/03/2025, delta is 9007 and k is (9007 + 4500) / 9000 = 1,
    // giving 22/02/2025.
    const qint64 delta = first.daysTo(today);
    // Nearest cycle; a date exactly between two cycles goes to the later one.
    const qint64 k = delta <= -kCycle / 2 ? 0 : (delta + kCycle / 2) / kCycle;
    return first.addDays(k * kCycle);
}

int generalDigit(const QString &barcode44)
{
    // Leaving out index 4 lets assembleBarcode call this while a placeholder still stands there.
    return checkdigit::mod11Barcode(QString(barcode44.left(4) + barcode44.mid(5)));
}

QString assembleBarcode(const QString &bank3, int factor, int64_t cents, const QString &freeField25)
{
    if (cents < 0 || cents > 9999999999LL)
        throw SlipError(QStringLiteral("o valor de %1 centavos não cabe no código de barras").arg(cents));
    Q_ASSERT(bank3.size() == 3 && freeField25.size() == 25 && allDigits(freeField25));
    // The width given to arg only pads, so factor must be 0 to 9999 for the code to stay 44 digits
    // long.
    QString bc = bank3 + QLatin1Char('9') + QLatin1Char('0') +
                 QStringLiteral("%1").arg(factor, 4, 10, QLatin1Char('0')) +
                 QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + freeField25;
    bc[4] = QChar('0' + generalDigit(bc));
    return bc;
}

int linePartDigit(const QString &partDigits)
{
    return checkdigit::mod10(partDigits);
}

QString digitableLine(const QString &bc)
{
    QString parts[3];
    for (int k = 1; k <= 3; ++k) {
        const QString src = partSource(bc, k);
        const QString full = src + QChar('0' + linePartDigit(src));
        // Part 1 has 9 source digits and the others 10, so with the check digit 5 digits follow
        // the dot in part 1 and 6 in the others.
        parts[k - 1] = full.left(5) + QLatin1Char('.') + full.mid(5);
    }
    return parts[0] + QLatin1Char(' ') + parts[1] + QLatin1Char(' ') + parts[2] + QLatin1Char(' ') + bc.at(4) +
           QLatin1Char(' ') + bc.mid(5, 14);
}

QString barcodeFromLineDigits(const QString &l)
{
    // Indices 9, 20 and 31 hold the part digits, which the bar code does not carry, so they are
    // skipped.
    return l.mid(0, 4) + l.at(32) + l.mid(33, 14) + l.mid(4, 5) + l.mid(10, 10) + l.mid(21, 10);
}

CodeCheck checkCode(const QString &typed, const QDate &today)
{
    CodeCheck r;
    QString digits;
    for (const QChar c : typed) {
        // isDigit also accepts digits of other scripts, which the later subtraction of '0' would
        // misread.
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('\t')) {
            r.error = QStringLiteral("character '%1' is not a digit (digit %2)").arg(c).arg(digits.size() + 1);
            return r;
        }
    }
    if (digits.size() == 47) {
        // Each of the first three parts carries its own modulo-10 digit at line positions 10, 21 and 32.
        static const int starts[3] = {0, 10, 21};
        static const int lengths[3] = {9, 10, 10};
        for (int k = 0; k < 3; ++k) {
            const int expected = linePartDigit(digits.mid(starts[k], lengths[k]));
            const int pos = starts[k] + lengths[k]; // 0-based position of the part's digit
            if (digits.at(pos).unicode() - '0' != expected) {
                r.wrongDigit = pos + 1;
                r.error = QStringLiteral("field %1 does not match its check digit: digit %2 is %3, expected %4 "
                                         "(the error is in digits %5 to %2)")
                              .arg(k + 1)
                              .arg(pos + 1)
                              .arg(digits.at(pos))
                              .arg(expected)
                              .arg(starts[k] + 1);
                return r;
            }
        }
        r.barcode = barcodeFromLineDigits(digits);
    } else if (digits.size() == 44) {
        // A bar code has no part digits, so only the general digit below checks it.
        r.barcode = digits;
    } else {
        r.error = QStringLiteral("%1 digits: a digitable line has 47 and a bar code 44").arg(digits.size());
        return r;
    }
    const int general = generalDigit(r.barcode);
    if (r.barcode.at(4).unicode() - '0' != general) {
        const bool line = digits.size() == 47;
        // The same digit sits at index 32 of the line and index 4 of the bar code, hence the two
        // positions.
        r.wrongDigit = line ? 33 : 5;
        r.error = line ? QStringLiteral("the general check digit (digit 33) is %1, expected %2 (the error is in "
                                        "digit 33 or in the amount and due-date digits 34 to 47)")
                             .arg(r.barcode.at(4))
                             .arg(general)
                       : QStringLiteral("the general check digit (digit 5) is %1, expected %2")
                             .arg(r.barcode.at(4))
                             .arg(general);
        return r;
    }
    r.ok = true;
    r.line = digitableLine(r.barcode);
    r.bank = r.barcode.left(3);
    r.factor = r.barcode.mid(5, 4).toInt();
    r.dueDate = dueDateFromFactor(r.factor, today);
    // Ten digits can exceed a 32-bit int.
    r.cents = r.barcode.mid(9, 10).toLongLong();
    r.freeField = r.barcode.mid(19);
    return r;
}

} // namespace korva::slipkit::febraban
