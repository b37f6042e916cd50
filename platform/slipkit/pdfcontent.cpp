// A PDF content stream built from millimetres measured from the top-left corner of an A4 page.
// Numbers are written with at most three decimals of a point, enough for a 0.25 mm bar.
#include "platform/slipkit/pdfcontent.h"

#include <cmath>
#include <cstdint>

namespace korva::slipkit {

namespace {

// Appends PDF operators to one string, converting millimetres to points on the way. Coordinates go
// through point and number, and consecutive text calls share one text object, which endText closes
// before other operators are written or the data is handed out. The font and cap members mirror
// what the stream has already set, so those settings are not repeated, and clear must reset them
// along with the data.
constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

const char *PdfContent::fontResource(StandardFont font)
{
    return font == StandardFont::HelveticaBold ? "/F2" : "/F1";
}

void PdfContent::number(double v)
{
    std::int64_t milli = std::llround(v * 1000);
    // The sign is taken after rounding, so -0.0001 is written as 0 and not as -0.
    const bool negative = milli < 0;
    if (negative)
        milli = -milli;
    char buf[24];
    char *end = buf + sizeof buf;
    char *p = end;
    *--p = ' ';
    const int frac = int(milli % 1000);
    if (frac != 0) {
        // Digits are filled in backwards. For 0.05, frac is 50, which becomes f = 5 with digits =
        // 2, so the zero after the dot is kept.
        int f = frac, digits = 3;
        while (f % 10 == 0) {
            f /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i, f /= 10)
            *--p = char('0' + f % 10);
        *--p = '.';
    }
    std::int64_t whole = milli / 1000;
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = '-';
    m_data.append(p, std::size_t(end - p));
}

void PdfContent::point(double xMm, double yMm)
{
    number(xMm * kPointsPerMm);
    // PDF measures y upwards from the bottom edge, so y = 0 mm becomes 842.
    number(kPageHeightPt - yMm * kPointsPerMm);
}

void PdfContent::endText()
{
    if (m_inText) {
        m_data += "ET\n";
        m_inText = false;
    }
}

void PdfContent::setLineWidth(double mm)
{
    endText();
    if (!m_capsSet) {
        m_data += "2 J 2 j\n"; // square caps and bevel joins, as the slip was first drawn
        m_capsSet = true;
    }
    number(mm * kPointsPerMm);
    m_data += "w\n";
}

void PdfContent::setDash(double on, double off)
{
    endText();
    if (on <= 0) {
        m_data += "[] 0 d\n";
        return;
    }
    m_data += '[';
    number(on * kPointsPerMm);
    number(off * kPointsPerMm);
    m_data += "] 0 d\n";
}

void PdfContent::line(double x1, double y1, double x2, double y2)
{
    endText();
    point(x1, y1);
    m_data += "m ";
    point(x2, y2);
    m_data += "l S\n";
}

void PdfContent::fillRect(double x, double y, double w, double h)
{
    endText();
    // The re operator starts at the lower-left corner, which is y + h when measuring downwards.
    point(x, y + h);
    number(w * kPointsPerMm);
    number(h * kPointsPerMm);
    m_data += "re f\n";
}

void PdfContent::text(StandardFont font, double points, double x, double baseline, const QByteArray &winAnsi)
{
    if (winAnsi.isEmpty())
        return;
    if (!m_inText) {
        m_data += "BT\n";
        m_inText = true;
    }
    // The font outlasts ET in PDF, so the remembered values stay valid across text objects.
    if (int(font) != m_font || points != m_fontSize) {
        m_font = int(font);
        m_fontSize = points;
        m_data += fontResource(font);
        m_data += ' ';
        number(points);
        m_data += "Tf\n";
    }
    m_data += "1 0 0 1 ";
    point(x, baseline);
    m_data += "Tm (";
    const std::size_t start = m_data.size();
    m_data.resize(start + std::size_t(winAnsi.size()) * 4); // the longest escape is four bytes
    char *p = m_data.data() + start;
    for (const char ch : winAnsi) {
        // Unsigned, or bytes from 128 up would count as below 32 where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')' || c == '\\') {
            *p++ = '\\';
            *p++ = ch;
        } else if (c < 32) {
            *p++ = '\\';
            *p++ = char('0' + (c >> 6));
            *p++ = char('0' + ((c >> 3) & 7));
            *p++ = char('0' + (c & 7));
        } else {
            *p++ = ch;
        }
    }
    m_data.resize(std::size_t(p - m_data.data()));
    m_data += ") Tj\n";
}

void PdfContent::drawForm(const QByteArray &name)
{
    endText();
    // The name is copied as it is, so it must bring its own leading slash.
    m_data.append(name.constData(), std::size_t(name.size()));
    m_data += " Do\n";
}

QByteArrayView PdfContent::data()
{
    endText();
    // The view points into m_data and holds only until the next drawing call or clear.
    return QByteArrayView(m_data.data(), qsizetype(m_data.size()));
}

void PdfContent::clear()
{
    m_data.clear();
    m_inText = false;
    m_capsSet = false;
    m_font = -1;
    m_fontSize = 0;
}

} // namespace korva::slipkit
