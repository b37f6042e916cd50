// Interleaved 2 of 5 bars of a slip's 44 digits, drawn by zint as rectangles.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace korva::slipkit {

struct ItfBars
{
    std::vector<QRectF> bars; // in the symbol's own units (narrow bar = 1), bars only, no quiet zone
    double width = 0;         // symbol width in the same units
};

// Throws SlipError when zint refuses the digits.
ItfBars itfBars(const QString &digits);

// The dark modules of a QR code (zint, error correction M) in the symbol's own units, and its side.
struct QrModules
{
    std::vector<QRectF> modules;
    double side = 0;
};
// Throws SlipError when zint refuses the text.
QrModules qrModules(const QString &text);

} // namespace korva::slipkit
