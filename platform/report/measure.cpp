// Text measurement on a fixed high-resolution device: a report breaks its lines the same way whether it is
// previewed, printed or written to a PDF.
#include "platform/report/measure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <QTextLayout>

namespace korva::report::detail {

namespace {

// The PDF writer's own resolution.
constexpr int kMeasureDpi = 1200;

// Built once, on first use. A single pixel is enough, since nothing is painted on it and only its
// resolution counts: 1200 / 0.0254 rounds to 47244 dots per metre.
const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

// About 47.24 dots per millimetre; the functions here multiply widths by it before layout and
// divide results by it afterwards.
double measureDotsPerMm()
{
    return kMeasureDpi / 25.4;
}

} // namespace korva::report::detail

namespace korva::report {

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &detail::measureDevice()).horizontalAdvance(text) / detail::measureDotsPerMm();
}

} // namespace korva::report

namespace korva::report::detail {

WrappedText wrapText(const QFont &font, const QString &text, double width, bool anywhere)
{
    WrappedText result;
    if (text.isEmpty())
        return result;
    const double dots = measureDotsPerMm();
    QString laidOut = text;
    // QTextLayout breaks lines at the line separator character, not at '\n'. The swap is one
    // character for one, so positions still match the text.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font, &measureDevice());
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // Each line needs its width before its text range can be read; createLine() returns an invalid
    // line once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width * dots);
        QString part = laidOut.mid(line.textStart(), line.textLength());
        // The separator that ended a line has to go, or join() would double the break. Blank lines
        // stay as empty strings and still count: "a\n\nb" gives three lines.
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    result.text = lines.join(QLatin1Char('\n'));
    result.lines = int(lines.size());
    // Height comes from the line count, not from the layout's positions: three lines at a spacing
    // of 4 mm take 12 mm.
    result.height = lines.size() * QFontMetricsF(font, &measureDevice()).lineSpacing() / dots;
    return result;
}

double richTextHeight(const QFont &font, const QString &html, double width)
{
    const double dots = measureDotsPerMm();
    QTextDocument doc;
    // Set before the font and the HTML so that they are laid out at the measuring resolution; the
    // cast is there because Qt takes a non-const device.
    doc.documentLayout()->setPaintDevice(const_cast<QImage *>(&measureDevice()));
    // The default document margin would narrow the lines and add to the height.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    doc.setTextWidth(width * dots);
    return doc.size().height() / dots;
}

} // namespace korva::report::detail
