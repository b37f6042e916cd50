// The Oracle built-in functions, installed as SQLite functions on every connection.
// Oracle's null rules hold: a function result that is an empty text is NULL.
#include "platform/db/oraclefunctions.h"
#include "platform/db/connection.h"
#include "platform/db/oradate.h"
#include "platform/db/oraformat.h"
#include "platform/db/routines.h"
#include "platform/errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace korva::db {

namespace {

// Reads the pointer that registerOracleFunctions passed as user data. routineTrampoline's user
// data is a RoutineCall instead, so this must not be called from there.
Connection *conn(sqlite3_context *ctx)
{
    return static_cast<Connection *>(sqlite3_user_data(ctx));
}

// Tests the storage class only, so an empty text that reaches a function is not NULL here,
// although resultText never returns one.
bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString text(sqlite3_value *v)
{
    // The text is fetched before its byte count, since fetching it may convert the value to UTF-8
    // and so change the count.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// Goes by how the value is stored, not by what it looks like: the text '12' is not numeric and
// takes the parsing path in number().
bool isNumeric(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// A number argument; text is converted with the session's settings (Oracle's implicit conversion).
double number(sqlite3_context *ctx, sqlite3_value *v)
{
    // Stored numbers skip the session settings, which matter only for reading text.
    if (isNumeric(v))
        return sqlite3_value_double(v);
    const auto n = parseNumber(text(v), conn(ctx)->nls());
    if (!n)
        throw DatabaseError(QStringLiteral("ORA-01722: invalid number"));
    return *n;
}

// A whole-number argument (positions, lengths, counts, places), truncated as Oracle does; far beyond any text
// or date it is held at +-1e15 so that it converts to an integer type.
qint64 wholeArg(sqlite3_context *ctx, sqlite3_value *v)
{
    // Truncation goes toward zero, so 2.9 becomes 2 and -2.9 becomes -2. NaN is handled apart
    // because clamp would let it through to the integer conversion.
    const double d = std::trunc(number(ctx, v));
    return std::isnan(d) ? 0 : qint64(std::clamp(d, -1e15, 1e15));
}

[[noreturn]] void yearOutOfRange()
{
    throw DatabaseError(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
}

// A date argument (days since 1899-12-30) within Oracle's range of dates.
QDateTime dateArg(sqlite3_context *ctx, sqlite3_value *v)
{
    // A date is just a number here, so text reaching this point must read as a day count; a
    // written date such as '31/12/2024' fails in number() with ORA-01722.
    const QDateTime d = fromOraDate(number(ctx, v));
    if (!d.isValid())
        yearOutOfRange();
    return d;
}

void resultDate(sqlite3_context *ctx, const QDateTime &d)
{
    // Checked on the way out as well, because date arithmetic can carry a valid argument past the
    // range: adding one month to 31 December 9999 ends here with ORA-01841.
    if (!isOraDate(d.date()))
        yearOutOfRange();
    sqlite3_result_double(ctx, toOraDate(d));
}

// Oracle's limit of a text value (VARCHAR2) in SQL, in characters here.
constexpr qsizetype kMaxText = 4000;

// A text built by concatenation or replacement may not outgrow the limit. An argument that is already
// longer can only be a CLOB, and functions on CLOBs have no such limit.
void checkTextLength(qsizetype resultSize, qsizetype longestArg)
{
    // Two pieces of 3000 characters make 6000 and are refused, since neither was over 4000 before;
    // a piece of 5000 plus one of 10 passes.
    if (resultSize > kMaxText && longestArg <= kMaxText)
        throw DatabaseError(QStringLiteral("ORA-01489: result of string concatenation is too large"));
}

// The single exit for text results, which is where the rule that empty text is NULL is kept.
// Functions can therefore build an empty string and leave the rest to this.
void resultText(sqlite3_context *ctx, const QString &s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array is
    // gone when this function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *ctx, double d)
{
    // Whole values below 9e15 lie under 2^53, so the double holds them exactly and they can go
    // back as integers: 3.0 is returned as 3. Fractions, larger values and infinities stay
    // floating point, and SQLite turns a NaN into NULL.
    if (std::fabs(d) < 9e15 && d == std::trunc(d))
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// The text form Oracle gives a value in a concatenation or TO_CHAR without mask.
QString asText(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        // Integers are printed from their 64-bit form, as a trip through double would lose digits
        // above 2^53.
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        // Fifteen significant digits hide binary noise, so the sum of 0.1 and 0.2 reads as 0.3.
        return shortestNumber(sqlite3_value_double(v));
    default:
        return text(v);
    }
}

// Oracle counts characters, not UTF-16 units: a character beyond the Basic Multilingual Plane is one.
std::u32string codePoints(sqlite3_value *v)
{
    // Goes through asText, so numbers are measured and cut by their printed form.
    const QString t = asText(v);
    std::u32string out;
    out.reserve(size_t(t.size()));
    for (const char32_t c : t.toUcs4())
        out.push_back(c);
    return out;
}

using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);

// Wraps a function body so C++ exceptions become SQL errors.
template <typename F>
void guarded(sqlite3_context *ctx, F &&f)
{
    // SQLite calls these functions from C code, which an exception must not cross. A body that can
    // throw therefore has to run inside this wrapper, and its error then fails the SQL statement.
    try {
        f();
    } catch (const korva::Error &e) {
        const QByteArray m = e.message().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Gives every function the signature that Fn and sqlite3_create_function_v2 expect. The parameter
// names ctx, argc and argv are relied on by the bodies.
#define KORVA_SQL_FN(name) void name(sqlite3_context *ctx, int argc, sqlite3_value **argv)

KORVA_SQL_FN(fnSysdate)
{
    // The date comes from the connection rather than from the clock, so the connection decides
    // which moment a statement sees.
    guarded(ctx, [&] { sqlite3_result_double(ctx, conn(ctx)->statementDate()); });
}

KORVA_SQL_FN(fnUser)
{
    guarded(ctx, [&] { resultText(ctx, conn(ctx)->userName().toUpper()); });
}

// NULL arguments add nothing instead of making the whole result NULL: 'a', NULL, 'b' gives 'ab'.
// If nothing but NULLs come in, the text stays empty and resultText returns NULL.
KORVA_SQL_FN(fnConcat)
{
    guarded(ctx, [&] {
        QString s;
        qsizetype longest = 0;
        for (int i = 0; i < argc; ++i) {
            const QString part = asText(argv[i]);
            // The longest single piece is kept because checkTextLength uses it to tell a CLOB from
            // text that outgrew the limit by being joined.
            longest = std::max(longest, part.size());
            s += part;
        }
        checkTextLength(s.size(), longest);
        resultText(ctx, s);
    });
}

// RAISE_APPLICATION_ERROR(-20nnn, text): the application error of a trigger or routine.
KORVA_SQL_FN(fnRaiseApplicationError)
{
    guarded(ctx, [&] {
        // The sign is dropped, so -20001 and 20001 both report ORA-20001.
        const qint64 code = qint64(std::fabs(number(ctx, argv[0])));
        if (code < 20000 || code > 20999)
            throw DatabaseError(QStringLiteral("ORA-21000: error number argument to raise_application_error of %1 "
                                               "is out of range")
                                    .arg(code));
        // The code is filled in first and the message last, so a percent mark within the message
        // is not taken for a placeholder. This function has no normal return: it ends in an error
        // whatever its arguments.
        throw DatabaseError(QStringLiteral("ORA-%1: %2").arg(code).arg(asText(argv[1])));
    });
}

// Returns the chosen argument as it is, keeping its storage type. Nothing here can throw, so it
// runs without guarded().
KORVA_SQL_FN(fnNvl)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

KORVA_SQL_FN(fnNvl2)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// The comparison behind DECODE. Unlike '=' in SQL, it treats two NULLs as equal.
bool decodeEquals(sqlite3_context *ctx, sqlite3_value *a, sqlite3_value *b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    // One stored number is enough to make the comparison numeric: 1 matches the text '1.0' where
    // the decimal character is a point. Text that is no number simply doesn't match, without
    // raising an error. Two texts are compared character by character, so '1' and '1.0' differ.
    if (isNumeric(a) || isNumeric(b)) {
        const auto na = isNumeric(a) ? std::optional<double>(sqlite3_value_double(a)) : parseNumber(text(a), conn(ctx)->nls());
        const auto nb = isNumeric(b) ? std::optional<double>(sqlite3_value_double(b)) : parseNumber(text(b), conn(ctx)->nls());
        return na && nb && *na == *nb;
    }
    return text(a) == text(b);
}

KORVA_SQL_FN(fnDecode)
{
    guarded(ctx, [&] {
        if (argc < 3)
            throw DatabaseError(QStringLiteral("ORA-00938: not enough arguments for function DECODE"));
        int i = 1;
        // Arguments after the first are taken as search and result pairs, and the first match
        // wins. With six arguments, i visits 1 and 3 and stops at 5, where the unpaired argument
        // is the default; with five it also stops at 5, but nothing is left and the result is
        // NULL.
        for (; i + 1 < argc; i += 2)
            if (decodeEquals(ctx, argv[0], argv[i])) {
                sqlite3_result_value(ctx, argv[i + 1]);
                return;
            }
        if (i < argc)
            sqlite3_result_value(ctx, argv[i]);
        else
            sqlite3_result_null(ctx);
    });
}

// TRUNC(number[, places]) / TRUNC(date[, 'MM' | 'Q' | 'YYYY' | 'DD'])
KORVA_SQL_FN(fnTrunc)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        // Dates and numbers are both stored as numbers, so the type of the second argument
        // decides: text means a date format, anything else a count of places.
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
            const QString fmt = text(argv[1]).toUpper();
            const QDate d = dateArg(ctx, argv[0]).date();
            QDate r = d;
            if (fmt == "MM" || fmt == "MONTH" || fmt == "MON")
                r = QDate(d.year(), d.month(), 1);
            else if (fmt == "Q")
                r = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
            else if (fmt == "YYYY" || fmt == "YEAR" || fmt == "RRRR" || fmt == "YY")
                r = QDate(d.year(), 1, 1);
            else if (fmt != "DD" && fmt != "DDD" && fmt != "J")
                throw DatabaseError(QStringLiteral("ORA-01898: too many precision specifiers"));
            // Converting a QDate rather than a QDateTime yields whole days, so the time is dropped
            // for all formats. The day formats need nothing else, which is why they leave r
            // unchanged.
            sqlite3_result_double(ctx, toOraDate(r));
            return;
        }
        // Without a second argument a date is cut like any number: 45000.75 becomes 45000, which
        // is midnight of the same day.
        const double places = argc > 1 ? number(ctx, argv[1]) : 0;
        resultNumber(ctx, decimalTrunc(number(ctx, argv[0]), places));
    });
}

KORVA_SQL_FN(fnRound)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const double places = argc > 1 ? number(ctx, argv[1]) : 0;
        // Halves go away from zero: -2.5 becomes -3. Scaling noise is removed before rounding, so
        // 2.345 to 2 places is seen as 234.5 and gives 2.35.
        resultNumber(ctx, decimalRound(number(ctx, argv[0]), places));
    });
}

KORVA_SQL_FN(fnToChar)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (argc < 2 || isNull(argv[1])) {
            // Without a mask nothing marks the value as a date, so a stored date comes out as its
            // day number.
            resultText(ctx, asText(argv[0]));
            return;
        }
        const QString mask = text(argv[1]);
        // The mask alone decides how the number is read, as a stored date looks like any other
        // number: 'DD/MM/YYYY' formats a date, '990.00' an amount.
        if (isDateMask(mask))
            resultText(ctx, formatDate(dateArg(ctx, argv[0]), mask));
        else
            resultText(ctx, formatNumber(number(ctx, argv[0]), mask, conn(ctx)->nls()));
    });
}

KORVA_SQL_FN(fnToDate)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (isNumeric(argv[0])) {  // already a date
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        // A missing or NULL mask falls back to the session's date format, so the same text may
        // parse in one session and fail in another.
        const QString mask = argc > 1 && !isNull(argv[1]) ? text(argv[1]) : conn(ctx)->nls().dateFormat;
        const auto d = parseDate(text(argv[0]), mask);
        // Both texts go into one arg() call, so a percent mark in the value is not replaced by the
        // mask.
        if (!d)
            throw DatabaseError(QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was "
                                               "expected (%1 / %2)")
                                    .arg(text(argv[0]), mask));
        sqlite3_result_double(ctx, toOraDate(*d));
    });
}

KORVA_SQL_FN(fnToNumber)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // Text is read with the session's separators and refused with ORA-01722 if it is no
        // number; whole results come back as integers.
        resultNumber(ctx, number(ctx, argv[0]));
    });
}

KORVA_SQL_FN(fnSubstr)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const std::u32string s = codePoints(argv[0]);
        const qint64 size = qint64(s.size());
        qint64 pos = wholeArg(ctx, argv[1]);
        if (pos == 0)
            pos = 1;
        // A negative position counts from the end: for 'ABCDE' and -2 it becomes 5 - 2 + 1 = 4,
        // giving 'DE'. If it reaches before the first character, the check below returns NULL
        // rather than starting at 1.
        if (pos < 0)
            pos = size + pos + 1;
        if (pos < 1 || pos > size) {
            sqlite3_result_null(ctx);
            return;
        }
        // Without a length the full size is used, which is enough from any start because substr
        // stops at the end of the text.
        const qint64 len = argc > 2 ? wholeArg(ctx, argv[2]) : size;
        if (len < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        const std::u32string part = s.substr(size_t(pos - 1), size_t(std::min(len, size)));
        resultText(ctx, QString::fromUcs4(part.data(), qsizetype(part.size())));
    });
}

// Shared by LPAD and RPAD, which differ only in the side the filling is put on.
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = asText(argv[0]);
        // Oracle's LPAD and RPAD give at most a text value's length, cutting what is beyond
        const qint64 n = std::min<qint64>(wholeArg(ctx, argv[1]), kMaxText);
        const QString p = argc > 2 ? asText(argv[2]) : QStringLiteral(" ");
        // The check for an empty filling is also what lets the loop below end, since adding an
        // empty text would never reach the wanted length.
        if (n <= 0 || p.isEmpty()) {  // '' is NULL; an empty text from elsewhere pads with nothing either
            sqlite3_result_null(ctx);
            return;
        }
        // A text that is already long enough is cut on the right for both functions:
        // LPAD('abcdef', 4) gives 'abcd'.
        if (s.size() >= n) {
            resultText(ctx, s.left(n));
            return;
        }
        QString fill;
        fill.reserve(n - s.size() + p.size());
        // Whole copies are added until the gap is covered, then the surplus is cut. LPAD('abc', 8,
        // 'xy') needs 5 characters, builds 'xyxyxy', keeps 'xyxyx' and returns 'xyxyxabc'.
        while (fill.size() < n - s.size())
            fill += p;
        fill.truncate(n - s.size());
        resultText(ctx, left ? fill + s : s + fill);
    });
}

KORVA_SQL_FN(fnLpad) { pad(ctx, argc, argv, true); }
KORVA_SQL_FN(fnRpad) { pad(ctx, argc, argv, false); }

KORVA_SQL_FN(fnInstr)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const std::u32string s = codePoints(argv[0]);
        const std::u32string sub = codePoints(argv[1]);
        const qint64 size = qint64(s.size());
        const qint64 pos = argc > 2 ? wholeArg(ctx, argv[2]) : 1;
        const qint64 occurrence = argc > 3 ? wholeArg(ctx, argv[3]) : 1;
        if (occurrence < 1)
            throw DatabaseError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
        // a negative position counts from the end and searches backwards; occurrences may overlap
        qint64 from = pos > 0 ? pos - 1 : size + pos;
        qint64 found = -1;
        for (qint64 k = 0; k < occurrence; ++k) {
            // Tested again on each pass because the step below can leave the text. After a
            // backward match at index 0, from is -1, which as an unsigned index would make rfind
            // search the whole text again.
            if (pos == 0 || from < 0 || from > size) {
                found = -1;
                break;
            }
            const size_t at = pos > 0 ? s.find(sub, size_t(from)) : s.rfind(sub, size_t(from));
            found = at == std::u32string::npos ? -1 : qint64(at);
            if (found < 0)
                break;
            // Moving by one character, not by the length of the match, is what lets occurrences
            // overlap. In 'banana', the second 'an' from the left is sought from index 2 and found
            // at 3, so the result is 4.
            from = pos > 0 ? found + 1 : found - 1;
        }
        // Zero means not found, which is why matches are reported from 1.
        sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
    });
}

// The divisor of every '/' (the translation wraps it): Oracle refuses a zero one, SQLite would give NULL.
KORVA_SQL_FN(fnDivisor)
{
    guarded(ctx, [&] {
        // The numeric type also recognises text that looks like a number, so '0' is refused like
        // 0. A NULL divisor passes through and makes the division NULL.
        const int type = sqlite3_value_numeric_type(argv[0]);
        if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && sqlite3_value_double(argv[0]) == 0)
            throw DatabaseError(QStringLiteral("ORA-01476: divisor is equal to zero"));
        sqlite3_result_value(ctx, argv[0]);
    });
}

// Takes the place of SQLite's own upper(), which by default changes only ASCII letters; Qt's
// conversion also covers accented ones. LOWER does the same below.
KORVA_SQL_FN(fnUpper)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            resultText(ctx, asText(argv[0]).toUpper());
    });
}

KORVA_SQL_FN(fnLower)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            resultText(ctx, asText(argv[0]).toLower());
    });
}

void trimImpl(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool l, bool r)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = asText(argv[0]);
        // The second argument is a set of characters, not a word: LTRIM('xyxabc', 'xy') removes x,
        // y and x and gives 'abc'.
        const QString set = argc > 1 ? text(argv[1]) : QStringLiteral(" ");
        qsizetype a = 0, b = s.size();
        if (l)
            while (a < b && set.contains(s[a]))
                ++a;
        // The right end stops at a, so a text made up only of trimmed characters ends with a equal
        // to b, and the empty result becomes NULL.
        if (r)
            while (b > a && set.contains(s[b - 1]))
                --b;
        resultText(ctx, s.mid(a, b - a));
    });
}

KORVA_SQL_FN(fnTrim) { trimImpl(ctx, argc, argv, true, true); }
KORVA_SQL_FN(fnLtrim) { trimImpl(ctx, argc, argv, true, false); }
KORVA_SQL_FN(fnRtrim) { trimImpl(ctx, argc, argv, false, true); }

KORVA_SQL_FN(fnReplace)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        QString s = asText(argv[0]);
        // A NULL search text leaves the value unchanged, while a NULL or missing replacement
        // deletes each match.
        const QString from = isNull(argv[1]) ? QString() : asText(argv[1]);
        const QString to = argc > 2 && !isNull(argv[2]) ? asText(argv[2]) : QString();
        if (!from.isEmpty()) {
            // the size is known before the text is built, which a replacement may multiply
            qsizetype matches = 0;
            // Steps over the whole match, as replace() does, so both see the same matches: 'aa' is
            // counted twice in 'aaaa', not three times.
            for (qsizetype at = s.indexOf(from); at >= 0; at = s.indexOf(from, at + from.size()))
                ++matches;
            // A text of 1000 characters 'a', each replaced by 5 characters, would grow to 1000 +
            // 1000 * (5 - 1) = 5000 and is refused before any of it is built.
            checkTextLength(s.size() + matches * (to.size() - from.size()),
                            std::max({s.size(), from.size(), to.size()}));
            s.replace(from, to);
        }
        resultText(ctx, s);
    });
}

KORVA_SQL_FN(fnMod)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const double a = number(ctx, argv[0]), b = number(ctx, argv[1]);
        // The quotient is truncated toward zero, so the result takes the sign of the dividend:
        // MOD(-7, 3) is -7 - 3 * -2 = -1. A zero divisor returns the dividend, as in Oracle,
        // instead of an error.
        resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
    });
}

KORVA_SQL_FN(fnFloor)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            resultNumber(ctx, std::floor(number(ctx, argv[0])));
    });
}

KORVA_SQL_FN(fnCeil)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            resultNumber(ctx, std::ceil(number(ctx, argv[0])));
    });
}

KORVA_SQL_FN(fnAddMonths)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime d = dateArg(ctx, argv[0]);
        const qint64 months = wholeArg(ctx, argv[1]);
        // more months than Oracle's range of dates spans cannot land in it (and would not fit an int)
        if (months > 12 * 15000 || months < -12 * 15000)
            yearOutOfRange();
        // addMonths falls back to the month's last day when the day doesn't exist there: 30
        // January plus one month is 28 or 29 February.
        QDate nd = d.date().addMonths(int(months));
        // The test looks at the starting date, not the result: 28 February 2023 plus one month is
        // first 28 March and then moves to 31 March.
        if (d.date().day() == d.date().daysInMonth())  // last day stays last day
            nd = QDate(nd.year(), nd.month(), nd.daysInMonth());
        resultDate(ctx, QDateTime(nd, d.time()));
    });
}

KORVA_SQL_FN(fnLastDay)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime d = dateArg(ctx, argv[0]);
        const QDate nd(d.date().year(), d.date().month(), d.date().daysInMonth());
        // Only the day changes; the time of the argument is kept, as in ADD_MONTHS.
        resultDate(ctx, QDateTime(nd, d.time()));
    });
}

KORVA_SQL_FN(fnLength)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            sqlite3_result_int64(ctx, qint64(codePoints(argv[0]).size()));
    });
}

// Sequences live in the table korva_sequence(name, value, increment).
void sequenceStep(sqlite3_context *ctx, sqlite3_value **argv, bool advance)
{
    guarded(ctx, [&] {
        Connection *c = conn(ctx);
        // Lower-cased so that any spelling of the name reaches the same row and the same session
        // key.
        const QString name = text(argv[0]).toLower();
        // The update holds the write lock until the statement's unit ends, so the value read back is ours.
        if (advance)
            c->exec(QStringLiteral("UPDATE korva_sequence SET value = value + increment WHERE name = :n"), {name});
        const ResultSet r = c->exec(QStringLiteral("SELECT value FROM korva_sequence WHERE name = :n"), {name});
        // An unknown name makes the update touch no row, so it shows only here. CURRVAL passes
        // this check too, and thus reports a missing sequence before an undrawn one.
        if (r.rows.empty())
            throw DatabaseError(QStringLiteral("ORA-02289: sequence %1 does not exist").arg(name.toUpper()));
        const QString drawn = QStringLiteral("currval:") + name;
        // NEXTVAL records its value in the connection's state, and CURRVAL only reads that record,
        // so it fails until NEXTVAL has run for the sequence on this connection.
        if (advance)
            c->state()[drawn] = r.rows.front().front();
        else if (!c->state().contains(drawn))
            throw DatabaseError(
                QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name.toUpper()));
        // CURRVAL is this session's last drawn value, not the counter another session may have moved
        resultNumber(ctx, c->state().value(drawn).toDouble());
    });
}

KORVA_SQL_FN(fnNextval) { sequenceStep(ctx, argv, true); }
KORVA_SQL_FN(fnCurrval) { sequenceStep(ctx, argv, false); }

// NLS conversions of text bound into number and date columns (used by the schema's triggers).
KORVA_SQL_FN(fnNlsNumber)
{
    guarded(ctx, [&] {
        // Only text is converted; numbers, NULL and blobs pass through untouched, so a trigger can
        // apply this to a value whatever its type.
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        resultNumber(ctx, number(ctx, argv[0]));
    });
}

KORVA_SQL_FN(fnNlsDate)
{
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        const QString t = text(argv[0]);
        auto d = parseDate(t, conn(ctx)->nls().dateFormat);
        // parseDate refuses leftover characters, so a text with a time fails the plain format and
        // needs this second try. With DD/MM/YYYY, '31/12/2024' passes the first and '31/12/2024
        // 10:30:00' the second.
        if (!d)
            d = parseDate(t, conn(ctx)->nls().dateFormat + QStringLiteral(" HH24:MI:SS"));
        if (!d)
            throw DatabaseError(QStringLiteral("ORA-01861: literal does not match format string"));
        sqlite3_result_double(ctx, toOraDate(*d));
    });
}

// Every registered routine goes through this trampoline; user data is the connection, the routine
// is found by the name the function was registered under (auxiliary pointer would dangle on replace).
struct RoutineCall {
    // Not owned: the connection must outlive the registration that holds this pointer.
    Connection *connection;
    QString name;
};

void routineTrampoline(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *call = static_cast<RoutineCall *>(sqlite3_user_data(ctx));
    guarded(ctx, [&] {
        QVariantList args;
        args.reserve(argc);
        for (int i = 0; i < argc; ++i) {
            switch (sqlite3_value_type(argv[i])) {
            case SQLITE_NULL:
                args << QVariant();
                break;
            case SQLITE_INTEGER:
                // Integers are handed over as double, so a routine sees a single numeric type;
                // values beyond 2^53 may be rounded.
                args << double(sqlite3_value_int64(argv[i]));
                break;
            case SQLITE_FLOAT:
                args << sqlite3_value_double(argv[i]);
                break;
            case SQLITE_BLOB:
                args << QByteArray(static_cast<const char *>(sqlite3_value_blob(argv[i])), sqlite3_value_bytes(argv[i]));
                break;
            default:
                args << text(argv[i]);
            }
        }
        const QVariant v = routines::call(*call->connection, call->name, args);
        // The result's type picks the SQL form. Text still goes through resultText, so a routine
        // that returns an empty string yields NULL.
        if (!v.isValid() || v.isNull()) {
            sqlite3_result_null(ctx);
        } else if (v.typeId() == QMetaType::QString) {
            resultText(ctx, v.toString());
        } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
            // A plain date converts to midnight and so to a whole day number; an invalid one gives
            // NaN, which SQLite stores as NULL.
            sqlite3_result_double(ctx, toOraDate(v.toDateTime()));
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            resultNumber(ctx, v.toDouble());
        }
    });
}

// Frees the RoutineCall allocated in registerRoutineFunction. SQLite calls it when the function is
// replaced, when the connection closes, or when the registration itself fails.
void destroyRoutineCall(void *p)
{
    delete static_cast<RoutineCall *>(p);
}

} // namespace

void registerOracleFunctions(sqlite3 *db, Connection *c)
{
    struct Def {
        const char *name;
        // The accepted number of arguments, with -1 for any number. Functions with optional
        // arguments need one entry per count, and their bodies test argc before reading the
        // optional ones.
        int args;
        Fn fn;
        // Lets SQLite compute a call with constant arguments once and reuse the result. It must
        // stay false for korva_nextval, which has to draw a new value at each call.
        bool deterministic;
    };
    static const Def defs[] = {
        {"korva_sysdate", 0, fnSysdate, true}, {"korva_user", 0, fnUser, false},
        {"korva_concat", -1, fnConcat, true},   {"nvl", 2, fnNvl, true},
        {"nvl2", 3, fnNvl2, true},              {"decode", -1, fnDecode, true},
        {"trunc", 1, fnTrunc, true},            {"trunc", 2, fnTrunc, true},
        {"round", 1, fnRound, true},            {"round", 2, fnRound, true},
        {"to_char", 1, fnToChar, true},         {"to_char", 2, fnToChar, true},
        {"to_date", 1, fnToDate, true},         {"to_date", 2, fnToDate, true},
        {"to_number", 1, fnToNumber, true},     {"to_number", 2, fnToNumber, true},
        {"substr", 2, fnSubstr, true},          {"substr", 3, fnSubstr, true},
        {"lpad", 2, fnLpad, true},              {"lpad", 3, fnLpad, true},
        {"rpad", 2, fnRpad, true},              {"rpad", 3, fnRpad, true},
        {"instr", 2, fnInstr, true},            {"instr", 3, fnInstr, true},
        {"instr", 4, fnInstr, true},            {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},            {"trim", 1, fnTrim, true},
        {"trim", 2, fnTrim, true},              {"ltrim", 1, fnLtrim, true},
        {"ltrim", 2, fnLtrim, true},            {"rtrim", 1, fnRtrim, true},
        {"rtrim", 2, fnRtrim, true},            {"replace", 2, fnReplace, true},
        {"replace", 3, fnReplace, true},        {"mod", 2, fnMod, true},
        {"floor", 1, fnFloor, true},            {"ceil", 1, fnCeil, true},
        {"add_months", 2, fnAddMonths, true},   {"last_day", 1, fnLastDay, true},
        {"length", 1, fnLength, true},          {"korva_nextval", 1, fnNextval, false},
        {"korva_currval", 1, fnCurrval, false}, {"korva_nls_number", 1, fnNlsNumber, false},
        {"korva_nls_date", 1, fnNlsDate, false}, {"raise_application_error", 2, fnRaiseApplicationError, false},
    };
    for (const Def &d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The same names and argument counts replace SQLite's built-ins, such as round or substr,
        // on this connection only. No destructor is given because the Connection isn't owned by
        // SQLite.
        sqlite3_create_function_v2(db, d.name, d.args, flags, c, d.fn, nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "korva_divisor", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, c, fnDivisor, nullptr,
                               nullptr, nullptr);
}

void registerRoutineFunction(sqlite3 *db, Connection *c, const QString &name)
{
    const QByteArray n = name.toUtf8();
    // Takes any number of arguments and leaves checking them to the routine. It isn't marked
    // deterministic, since a routine may read or change data. SQLite owns the RoutineCall from
    // here on, so registering a name again frees the earlier one.
    sqlite3_create_function_v2(db, n.constData(), -1, SQLITE_UTF8, new RoutineCall{c, name}, routineTrampoline,
                               nullptr, nullptr, destroyRoutineCall);
}

} // namespace korva::db
