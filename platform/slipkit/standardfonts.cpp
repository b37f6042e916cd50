// Helvetica and Helvetica-Bold, two of the PDF standard fonts: WinAnsi text and advance widths.
// Viewers bring these fonts themselves, so nothing is embedded; their widths are Arial's, which the layout uses.
#include "platform/slipkit/standardfonts.h"

#include <cstdint>

namespace korva::slipkit {

namespace {

// Advance widths (1/1000 em) of WinAnsi codes 32..255, from Adobe's Helvetica and Helvetica-Bold metrics;
// 0 where WinAnsi has no character (127, 129, 141, 143, 144, 157).
constexpr std::uint16_t kHelveticaWidths[224] = {
    278,  278, 355, 556,  556, 889, 667, 191, 333, 333, 389, 584,  278, 333, 278,  278, 556,  556,  556, 556,  556,
    556,  556, 556, 556,  556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722,  722, 667,  611,  778, 722,  278,
    500,  667, 556, 833,  722, 778, 667, 778, 722, 667, 611, 722,  667, 944, 667,  667, 611,  278,  278, 278,  469,
    556,  333, 556, 556,  500, 556, 556, 278, 556, 556, 222, 222,  500, 222, 833,  556, 556,  556,  556, 333,  500,
    278,  556, 500, 722,  500, 500, 500, 334, 260, 334, 584, 0,    556, 0,   222,  556, 333,  1000, 556, 556,  333,
    1000, 667, 333, 1000, 0,   611, 0,   0,   222, 222, 333, 333,  350, 556, 1000, 333, 1000, 500,  333, 944,  0,
    500,  667, 278, 333,  556, 556, 556, 556, 260, 556, 333, 737,  370, 556, 584,  333, 737,  333,  400, 584,  333,
    333,  333, 578, 537,  278, 333, 333, 365, 556, 834, 834, 834,  611, 667, 667,  667, 667,  667,  667, 1000, 722,
    667,  667, 667, 667,  278, 278, 278, 278, 722, 722, 778, 778,  778, 778, 778,  584, 778,  722,  722, 722,  722,
    667,  667, 611, 556,  556, 556, 556, 556, 556, 889, 500, 556,  556, 556, 556,  278, 278,  278,  278, 556,  556,
    556,  556, 556, 556,  556, 584, 611, 556, 556, 556, 556, 500,  556, 500,
};
// Indexed like the regular table, by code minus 32: 'A' (65) is entry 33, 722 here against 667 in
// the regular face. Both tables need all 224 entries in code order, since one missing number would
// shift the width of each character after it.
constexpr std::uint16_t kHelveticaBoldWidths[224] = {
    278,  333, 474, 556,  556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278,  278, 556,  556,  556, 556,  556,
    556,  556, 556, 556,  556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722,  722, 667,  611,  778, 722,  278,
    556,  722, 611, 833,  722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,  667, 611,  333,  278, 333,  584,
    556,  333, 556, 611,  556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889,  611, 611,  611,  611, 389,  556,
    333,  611, 556, 778,  556, 556, 500, 389, 280, 389, 584, 0,   556, 0,   278,  556, 500,  1000, 556, 556,  333,
    1000, 667, 333, 1000, 0,   611, 0,   0,   278, 278, 500, 500, 350, 556, 1000, 333, 1000, 556,  333, 944,  0,
    500,  667, 278, 333,  556, 556, 556, 556, 280, 556, 333, 737, 370, 556, 584,  333, 737,  333,  400, 584,  333,
    333,  333, 611, 556,  278, 333, 333, 365, 556, 834, 834, 834, 611, 722, 722,  722, 722,  722,  722, 1000, 722,
    667,  667, 667, 667,  278, 278, 278, 278, 722, 722, 778, 778, 778, 778, 778,  584, 778,  722,  722, 722,  722,
    667,  667, 611, 556,  556, 556, 556, 556, 556, 889, 556, 556, 556, 556, 556,  278, 278,  278,  278, 611,  611,
    611,  611, 611, 611,  611, 584, 611, 611, 611, 611, 611, 556, 611, 556,
};

// Unicode of WinAnsi codes 128..159 (0: no character).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Maps one UTF-16 unit to exactly one byte. Codes from 0x80 up may come out as negative values
// where char is signed, so a reader has to go through unsigned char, as textWidth does.
char winAnsiCode(char16_t c)
{
    // In these two ranges Unicode and WinAnsi agree, so the value is kept: U+00E7 becomes byte
    // 0xE7. 0x7F to 0x9F are left out because WinAnsi puts other characters there, or none.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return ' ';
    // The position in the table gives the byte: U+2013 is entry 22, so 0x80 + 22 = 0x96. Without
    // the test for 0, U+0000 would match the first gap and come out as 0x81.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c && c != 0)
            return char(0x80 + i);
    return '?';
}

} // namespace

// Returns a string literal, which the caller must not free. Here and in textWidth, whatever is not
// HelveticaBold counts as the regular face; a further font needs a branch in both, or its name and
// widths part ways.
const char *standardFontName(StandardFont font)
{
    return font == StandardFont::HelveticaBold ? "Helvetica-Bold" : "Helvetica";
}

QByteArray toWinAnsi(const QString &text)
{
    // One byte per UTF-16 unit is the most the loop can write, so the buffer never grows and needs
    // no initial fill.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    for (const QChar c : text)
        if (!c.isLowSurrogate()) // a character beyond the BMP gives one '?' from its high half
            *p++ = winAnsiCode(c.unicode());
    // Skipped low surrogates leave an unwritten tail, which is cut off here: 'A' followed by an
    // emoji is three units but gives the two bytes "A?".
    out.truncate(p - out.constData());
    return out;
}

// Adds up the widths in 1/1000 em and scales the sum once. "PIX" in the regular face is 667 + 278
// + 667 = 1612 units, so 16.12 points at size 10; empty text gives 0.
double textWidth(StandardFont font, double points, const QByteArray &winAnsi)
{
    const std::uint16_t *widths = font == StandardFont::HelveticaBold ? kHelveticaBoldWidths : kHelveticaWidths;
    long units = 0;
    for (const char ch : winAnsi) {
        // Where char is signed, byte 0xE7 would read as -25 and fail the test below, so accented
        // letters would count as having no width.
        const auto code = static_cast<unsigned char>(ch);
        // The tables start at 32, so lower codes add nothing; toWinAnsi produces none of them. The
        // highest code, 255, reaches the last entry, 223.
        if (code >= 32)
            units += widths[code - 32];
    }
    return double(units) * points / 1000.0;
}

} // namespace korva::slipkit
