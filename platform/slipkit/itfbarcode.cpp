// Interleaved 2 of 5 bars of a slip's 44 digits, drawn by zint as rectangles.
#include "platform/slipkit/itfbarcode.h"

#include "platform/slipkit/slipkiterror.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace korva::slipkit {

// Has zint encode data into vector rectangles and copies them into Qt rectangles that outlive the
// zint symbol. Both functions configure a fresh symbol, encode, build the vector form and only
// then read the rectangle list. itfBars also shifts and scales its bars to a common origin and
// unit height, while qrModules keeps zint's coordinates.
ItfBars itfBars(const QString &digits)
{
    // The deleter frees the symbol on each way out, including the throws below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw SlipError(QStringLiteral("zint: memória esgotada"));
    symbol->symbology = BARCODE_C25INTER;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->height = 50;
    symbol->scale = 0.5f; // vector units then equal the narrow bar
    const QByteArray data = digits.toLatin1();
    // The || skips the vector step when encoding fails, so errtxt still describes that failure.
    // Results below ZINT_ERROR are warnings and are accepted.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        throw SlipError(
            QStringLiteral("o zint não codifica \"%1\": %2").arg(digits, QString::fromLatin1(symbol->errtxt)));
    ItfBars out;
    double left = 1e9, right = 0;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        out.bars.emplace_back(r->x, r->y, r->width, r->height);
        left = std::min(left, double(r->x));
        right = std::max(right, double(r->x + r->width));
    }
    // Normalise so that the first bar starts at 0 and the height is 1.
    double top = 1e9, bottom = 0;
    for (const QRectF &b : out.bars) {
        top = std::min(top, b.top());
        bottom = std::max(bottom, b.bottom());
    }
    // Only y and height are scaled; x is just shifted, so bar widths stay in the units of
    // out.width. Bars spanning y 2 to 27 would end up at y 0 with height 1.
    for (QRectF &b : out.bars)
        b = QRectF(b.x() - left, (b.y() - top) / (bottom - top), b.width(), b.height() / (bottom - top));
    out.width = right - left;
    return out;
}

QrModules qrModules(const QString &text)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw SlipError(QStringLiteral("zint: memória esgotada"));
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 2; // error correction M
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->scale = 0.5f; // vector units then equal one module
    const QByteArray data = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        throw SlipError(QStringLiteral("o zint não codifica o QR: %1").arg(QString::fromLatin1(symbol->errtxt)));
    QrModules out;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        out.modules.emplace_back(r->x, r->y, r->width, r->height);
    // Taken from the whole symbol rather than from the rectangles; the border and whitespace
    // settings of 0 above keep margins out of it.
    out.side = std::max(symbol->vector->width, symbol->vector->height);
    return out;
}

} // namespace korva::slipkit
