// How a text item prints: font, colour, alignment, wrapping and rotation.
#pragma once

#include <QColor>
#include <QFont>

namespace korva::report {

struct TextStyle
{
    // Only what is set here overrides the report's font (QFont::resolve): setting the size keeps the family.
    QFont font;
    QColor color = Qt::black;
    // Horizontal (left, centre, right) and vertical (top, centre, bottom) placement in the item's rectangle.
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Break lines at word boundaries to fit the width (words longer than the width break anywhere).
    bool wordWrap = false;
    // Break lines at any character (long numbers and codes fill every line).
    bool wrapAnywhere = false;
    // Degrees counter-clockwise about the rectangle's centre (a watermark: 45). Text that does not fit its
    // rectangle is clipped to it, except rotated text, which only takes the rectangle's centre.
    double angle = 0;

    bool operator==(const TextStyle &) const = default;
};

} // namespace korva::report
