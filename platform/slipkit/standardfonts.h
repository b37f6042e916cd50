// Helvetica and Helvetica-Bold, two of the PDF standard fonts: WinAnsi text and advance widths.
#pragma once

#include <QByteArray>
#include <QString>

namespace korva::slipkit {

enum class StandardFont { Helvetica, HelveticaBold };

// The PDF BaseFont name.
const char *standardFontName(StandardFont font);

// The text in WinAnsiEncoding (Windows-1252); characters it lacks become '?', tabs and line breaks blanks.
QByteArray toWinAnsi(const QString &text);

// Advance width in points of WinAnsi text at `points` size, without kerning (as the PDF draws it).
double textWidth(StandardFont font, double points, const QByteArray &winAnsi);

} // namespace korva::slipkit
