// Currency amount with four decimal places, rounded to the nearest on assignment.
#pragma once

#include <QString>

#include <cmath>
#include <cstdint>

namespace korva::slipkit {

class Currency
{
public:
    Currency() = default;
    Currency(double value) { *this = value; } // NOLINT: assignment from a plain number is the point
    Currency &operator=(double value)
    {
        m_units = std::llround(value * 10000.0);
        return *this;
    }

    // Parses "1234.56" (dot as the decimal separator, no thousands separator) without going through a
    // binary fraction; throws SlipError on anything else.
    static Currency fromText(const QString &text);

    double toDouble() const { return double(m_units) / 10000.0; }
    int64_t units() const { return m_units; }
    // Rounded to cents, half away from zero, as the bar code carries it.
    int64_t cents() const { return m_units >= 0 ? (m_units + 50) / 100 : -((-m_units + 50) / 100); }
    // "1.234,56": Brazilian grouping, two decimals.
    QString formatBrl() const;

    friend bool operator==(Currency a, Currency b) { return a.m_units == b.m_units; }

private:
    int64_t m_units = 0;
};

} // namespace korva::slipkit
