// Check-digit arithmetic shared by the bar code and the banks' number rules.
#include "platform/slipkit/checkdigits.h"

namespace korva::slipkit::checkdigit {

// Walks strings of decimal digits and turns weighted sums into check digits, keeping no state
// between calls. Characters are converted by subtracting '0', so callers must pass ASCII digits
// only.
int mod10(QStringView digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int p = (digits[i].unicode() - '0') * weight;
        sum += p / 10 + p % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return (10 - sum % 10) % 10;
}

int weightedSumFromRight(QStringView digits, const std::vector<int> &weights)
{
    int sum = 0;
    size_t w = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weights[w];
        // The index wraps by the list's size, so weights must not be empty when there are digits
        // to sum.
        w = (w + 1) % weights.size();
    }
    return sum;
}

int weightedSumFromLeft(QStringView digits, const std::vector<int> &weights)
{
    int sum = 0;
    size_t w = 0;
    for (const QChar c : digits) {
        sum += (c.unicode() - '0') * weights[w];
        w = (w + 1) % weights.size();
    }
    return sum;
}

int mod11Remainder(QStringView digits, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    return sum % 11;
}

int mod11Barcode(QStringView digits43)
{
    // The remainder is 0 to 10, so dv is 1 to 11; remainders 0 and 1 give 11 and 10, which become
    // 1.
    const int dv = 11 - mod11Remainder(digits43);
    return dv >= 10 ? 1 : dv;
}

} // namespace korva::slipkit::checkdigit
