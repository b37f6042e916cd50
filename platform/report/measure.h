// Measuring texts for items that grow with their content, independently of the device that prints them.
#pragma once

#include <QFont>
#include <QString>

namespace korva::report {

// The width (mm) of `text` in `font` as the engine measures it: for placing an item right after a text.
double textWidth(const QFont &font, const QString &text);

} // namespace korva::report

#pragma GCC visibility push(hidden)

namespace korva::report::detail {

struct WrappedText
{
    QString text; // the lines, joined by '\n'
    int lines = 0;
    double height = 0; // mm
};

// Breaks `text` into lines of at most `width` mm in `font`: at word boundaries (a word wider than the line
// breaks anywhere) or, with `anywhere`, at any character. Line breaks in the text are kept.
WrappedText wrapText(const QFont &font, const QString &text, double width, bool anywhere);

// Height (mm) of HTML laid out `width` mm wide with `font` as its default font.
double richTextHeight(const QFont &font, const QString &html, double width);

// Device pixels per millimetre of the measuring device (a high resolution, so font hinting does not matter).
double measureDotsPerMm();

} // namespace korva::report::detail

#pragma GCC visibility pop
