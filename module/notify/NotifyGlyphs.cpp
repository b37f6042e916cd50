// Glyphs of the notification composer.
#include "module/notify/NotifyGlyphs.h"

#include "module/framework/FormGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace korva::notify {

namespace {

using korva::framework::kGlyphNavy;

// The flap is two lines from the top corners, meeting a tenth of the height below the centre. For
// the 10 x 7 box at (1.5, 2.5) they meet at (6.5, 6.7).
void envelope(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kGlyphNavy, 1.2));
    p.setBrush(QColor(0xf4, 0xf0, 0xd8));
    p.drawRect(r);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + r.height() * 0.1));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + r.height() * 0.1));
}

void sinal(QPainter &p, const QPointF &c, bool mais)
{
    p.setPen(QPen(mais ? QColor(0, 128, 0) : QColor(160, 0, 0), 2));
    p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
    if (mais)
        p.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x(), c.y() + 3));
}

// One stroke: up the left side, clockwise over the top arc, down to (11, 11), round the bottom arc
// and up to (3.5, 5). arcTo joins the gap to its start with a straight line, here from (11, 11) to
// (11, 12).
void clipe(QPainter &p)
{
    QPainterPath path;
    path.moveTo(6, 12);
    path.lineTo(6, 4);
    path.arcTo(QRectF(6, 1.5, 5, 5), 180, -180);
    path.lineTo(11, 11);
    path.arcTo(QRectF(3.5, 8.5, 7.5, 7), 0, -180);
    path.lineTo(3.5, 5);
    p.setPen(QPen(kGlyphNavy, 1.3));
    // Qt would close and fill the open path if a brush were set, and the clip would become a solid
    // shape.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

QIcon glyphEnviar()
{
    return korva::framework::drawnGlyph({24, 24}, [](QPainter &p) {
        envelope(p, QRectF(6.5, 7.5, 15, 11));
        p.setPen(QPen(QColor(0x3c, 0x8c, 0x3c), 1.6));
        // The strokes end at x = 4.5, two units short of the envelope.
        for (double y : {9.5, 13.0, 16.5})
            p.drawLine(QPointF(1.0, y), QPointF(4.5, y));
    });
}

QIcon glyphAdicionaEmail()
{
    return korva::framework::drawnGlyph({16, 16}, [](QPainter &p) {
        envelope(p, QRectF(1.5, 2.5, 10, 7));
        sinal(p, QPointF(11.5, 12), true);
    });
}

QIcon glyphAnexar()
{
    return korva::framework::drawnGlyph({16, 16}, [](QPainter &p) {
        clipe(p);
        sinal(p, QPointF(12, 12.5), true);
    });
}

QIcon glyphRemoverAnexo()
{
    return korva::framework::drawnGlyph({16, 16}, [](QPainter &p) {
        clipe(p);
        sinal(p, QPointF(12, 12.5), false);
    });
}

} // namespace korva::notify
