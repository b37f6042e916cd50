// Drawn glyphs: simple flat shapes in the tool strip's navy and a few accent colours.
#include "module/framework/FormGlyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace korva::framework {
namespace {

constexpr qreal kScale = 2.0; // drawn at twice the size so the glyphs stay sharp on dense screens

// A transparent pixmap of the logical size, ready to paint on in logical coordinates.
QPixmap canvas(const QSize &size)
{
    // A 24 x 24 glyph gets 48 x 48 real pixels. The device pixel ratio lets painters keep using
    // coordinates from 0 to 24.
    QPixmap pixmap(size * kScale);
    pixmap.setDevicePixelRatio(kScale);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// The painter passed to the callback is valid just for the duration of the call, so the callback
// must not keep it.
QIcon drawnGlyph(const QSize &size, const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // Painting ends before the icon copies the pixmap, so the copy is taken from a finished
    // picture.
    p.end();
    return QIcon(pixmap);
}

// Painted back to front: frame, door leaf, knob, then the arrow, which crosses the frame's right
// edge at x = 14.5.
QIcon glyphSair()
{
    QPixmap pixmap = canvas({24, 24});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Door frame with the door ajar.
    p.setPen(QPen(kGlyphNavy, 1.5));
    p.setBrush(QColor(0xe8, 0xec, 0xf4));
    p.drawRect(QRectF(3.5, 2.5, 11, 19));
    QPainterPath door;
    // The leaf shares the frame's left edge as its hinge. Its free edge at x = 10.5 starts 2.5
    // lower and ends 1.5 lower than the hinge side, which makes it look swung open.
    door.moveTo(3.5, 2.5);
    door.lineTo(10.5, 5.0);
    door.lineTo(10.5, 23.0);
    door.lineTo(3.5, 21.5);
    door.closeSubpath();
    p.setBrush(QColor(0x9a, 0x6a, 0x3c));
    p.drawPath(door);
    p.setBrush(QColor(0xf2, 0xd0, 0x6b));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(9.0, 13.0), 0.9, 0.9);
    // Arrow leaving through the door.
    p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(13.0, 12.0), QPointF(21.5, 12.0));
    // The arrowhead's tip is the shaft's end point, so the two must move together.
    p.drawPolyline(QPolygonF({QPointF(18.0, 8.5), QPointF(21.5, 12.0), QPointF(18.0, 15.5)}));
    return QIcon(pixmap);
}

// The order of painting gives the depth: the body hides the lower 2 pixels of the upper sheet, and
// the lower sheet is laid over the body's front.
QIcon glyphImprime()
{
    QPixmap pixmap = canvas({24, 24});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGlyphNavy, 1.2));
    // Sheet going in.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    // Body.
    QLinearGradient body(0, 9, 0, 18);
    // Gradient points are in the glyph's coordinates, not relative to the shape, so they have to
    // follow the body if it is moved.
    body.setColorAt(0, QColor(0xd5, 0xdb, 0xe6));
    body.setColorAt(1, QColor(0x8e, 0x9a, 0xb0));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xb0, 0x4a));
    p.drawEllipse(QPointF(18.5, 11.5), 1.0, 1.0);
    // Printed sheet coming out, with lines of text.
    p.setPen(QPen(kGlyphNavy, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QPen(QColor(0x70, 0x7a, 0x90), 1.0));
    p.drawLine(QPointF(8.5, 17.0), QPointF(15.5, 17.0));
    p.drawLine(QPointF(8.5, 19.5), QPointF(13.5, 19.5));
    return QIcon(pixmap);
}

// The lens is painted after the sheet and its text lines, so its filled disc covers the sheet's
// lower right corner and the end of the third line.
QIcon glyphDetalhes()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        p.setPen(QPen(kGlyphNavy, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 2.5, 13, 17));
        p.setPen(QPen(QColor(0x70, 0x7a, 0x90), 1.0));
        for (qreal y : {6.0, 9.0, 12.0})
            p.drawLine(QPointF(6.0, y), QPointF(14.0, y));
        p.setPen(QPen(kGlyphNavy, 1.6));
        p.setBrush(QColor(0xd8, 0xe8, 0xf8));
        p.drawEllipse(QPointF(14.5, 14.5), 4.0, 4.0);
        p.setPen(QPen(kGlyphNavy, 2.4, Qt::SolidLine, Qt::RoundCap));
        // The handle starts about 4.2 from the lens centre, just outside its radius of 4.
        p.drawLine(QPointF(17.5, 17.5), QPointF(21.0, 21.0));
    });
}

// The two axes come first, then three bars whose colour and height are taken from the same index
// of the two arrays.
QIcon glyphGrafico()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        p.setPen(QPen(kGlyphNavy, 1.4));
        p.drawLine(QPointF(3.0, 3.0), QPointF(3.0, 21.0));
        p.drawLine(QPointF(3.0, 21.0), QPointF(21.5, 21.0));
        p.setPen(QPen(kGlyphNavy, 1.0));
        const QColor colours[] = {QColor(0x3c, 0x7a, 0xc8), QColor(0x3c, 0xb0, 0x4a), QColor(0xe0, 0x9a, 0x2a)};
        const qreal heights[] = {9, 15, 6};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[i]);
            // Bars are 4 wide with a gap of 1.5, at x = 5.5, 11 and 16.5. Subtracting the height
            // from 20.5 stands them all on one base line, since y grows downwards: height 15
            // starts at y = 5.5.
            p.drawRect(QRectF(5.5 + i * 5.5, 20.5 - heights[i], 4, heights[i]));
        }
    });
}

// The tick is one polyline rather than two lines, so the round join applies at its corner.
QIcon glyphOK()
{
    QPixmap pixmap = canvas({24, 24});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1e, 0x8c, 0x3a), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.5, 12.5), QPointF(10.0, 18.0), QPointF(19.5, 5.5)}));
    return QIcon(pixmap);
}

// Both strokes are centred on (12, 12), the middle of the glyph.
QIcon glyphCancela()
{
    QPixmap pixmap = canvas({24, 24});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
    return QIcon(pixmap);
}

// The handle is painted last and starts just inside the lens's radius of 5.5, so it covers the rim
// where they meet.
QIcon glyphPesquisa()
{
    QPixmap pixmap = canvas({24, 24});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x70, 0x7a, 0x90), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 21.0), QPointF(11.0, 21.0));
    p.setPen(QPen(kGlyphNavy, 2.0));
    p.setBrush(QColor(0xd8, 0xe6, 0xf8));
    p.drawEllipse(QPointF(13.0, 9.0), 5.5, 5.5);
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x2a), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.2, 12.8), QPointF(4.0, 18.0));
    return QIcon(pixmap);
}

// The left band (76 wide) and the foot strip (41 high) have fixed sizes, and the white area takes
// up the rest. The strip is painted after the band and covers its lower end.
QPixmap errorBackground(const QSize &size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    const QRectF all(0, 0, size.width(), size.height());
    p.fillRect(all, Qt::white);
    // Band behind the icon.
    QLinearGradient band(0, 0, 76, 0);
    band.setColorAt(0, QColor(0xdc, 0xe3, 0xf0));
    band.setColorAt(1, QColor(0xf6, 0xf8, 0xfc));
    p.fillRect(QRectF(0, 0, 76, size.height()), band);
    // Button strip at the foot, with a line above it.
    const qreal foot = size.height() - 41;
    p.fillRect(QRectF(0, foot, size.width(), 41), QColor(0xf0, 0xf2, 0xf6));
    p.setPen(QColor(0xc8, 0xcf, 0xdc));
    p.drawLine(QPointF(0, foot), QPointF(size.width(), foot));
    // Frame: the box has no window border of its own.
    p.setPen(QPen(kGlyphNavy, 1));
    // The half-pixel inset keeps the full width of the 1-pixel pen inside the pixmap; on the edge
    // itself, half of it would be cut off. Drawn last, the frame stays on top of the band and
    // strip.
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    return pixmap;
}

QPixmap errorIcon()
{
    QPixmap pixmap = canvas({48, 49});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(24, 24.5);
    // The gradient's centre lies up and to the left of the disc's, so the light seems to fall from
    // there. Beyond its radius of 26 the end colour continues, which covers the far rim.
    QRadialGradient disc(centre - QPointF(6, 7), 26);
    disc.setColorAt(0, QColor(0xf0, 0x6a, 0x5a));
    disc.setColorAt(1, QColor(0xb3, 0x1b, 0x1b));
    p.setPen(QPen(QColor(0x8a, 0x12, 0x12), 1.2));
    p.setBrush(disc);
    p.drawEllipse(centre, 21, 21);
    // Exclamation mark.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath stroke;
    // The stroke narrows from 6.4 at the top to 3.2 at the bottom; the dot below it starts 2.8
    // further down.
    stroke.moveTo(20.8, 11.5);
    stroke.lineTo(27.2, 11.5);
    stroke.lineTo(25.6, 29.5);
    stroke.lineTo(22.4, 29.5);
    stroke.closeSubpath();
    p.drawPath(stroke);
    p.drawEllipse(QPointF(24, 35.5), 3.2, 3.2);
    return pixmap;
}

} // namespace korva::framework
