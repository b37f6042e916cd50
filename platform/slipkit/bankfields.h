// Helpers the bank layouts share to read fields of the slip object as fixed-width digit strings.
#pragma once

#include "platform/slipkit/titulo.h"

#include <QString>

// Internal to the library: never exported (see platform/public-api.map).
#pragma GCC visibility push(hidden)
namespace korva::slipkit::detail {

// The digits of `value` right-aligned in `width` (leading zeros beyond the width are dropped).
// Throws SlipError naming `field` when it is empty, not all digits, or longer than `width` digits.
QString digits(const QString &value, int width, const char *field);
// Same, but an empty value reads as zero.
QString digitsOrZero(const QString &value, int width, const char *field);
// Same, but an empty value stays empty (fields that are printed only).
QString optionalDigits(const QString &value, int width, const char *field);
// The significant digits of a number (no leading zeros); "0" for zero. Throws like digits().
QString significant(const QString &value, const char *field);
// "X-D", or "X" when the digit is empty.
QString withDigit(const QString &number, const QString &digit);

QChar digitChar(int d);

} // namespace korva::slipkit::detail
#pragma GCC visibility pop
