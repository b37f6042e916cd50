// Print and preview glyphs: the tool strip's navy with the framework's accent colours.
#include "module/framework/PrintGlyphs.h"

#include "module/framework/FormGlyphs.h"

#include <QPainter>
#include <QPolygonF>

namespace korva::framework {

namespace {

// Draws each icon as vector shapes on a small logical square and hands the painting function to
// drawnGlyph. The view and export icons share a ruled page that must be painted first, because the
// lens or arrow goes on top of it. The navigation icons all come from one right-pointing triangle,
// mirrored for backward steps and given a bar for the ends.
const QColor kPaper(0xf6, 0xf8, 0xfc);
const QColor kTextLine(0x70, 0x7a, 0x90);

void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kGlyphNavy, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(kTextLine, 1.0));
    // Ruled lines stop short of the bottom border: for a page from 2.5 to 18.5 they fall at 5.5,
    // 8, 10.5, 13 and 15.5.
    for (qreal y = r.top() + 3; y < r.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

} // namespace

QIcon glyphVisualiza()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        sheet(p, QRectF(3.5, 2.5, 12, 16));
        p.setPen(QPen(kGlyphNavy, 2.0));
        // Alpha 200 lets the page's lines show faintly through the lens.
        p.setBrush(QColor(0xd8, 0xe6, 0xf8, 200));
        p.drawEllipse(QPointF(14.0, 13.0), 4.8, 4.8);
        p.setPen(QPen(QColor(0x6b, 0x4a, 0x2a), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17.6, 16.6), QPointF(21.5, 20.5));
    });
}

QIcon glyphExporta()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        sheet(p, QRectF(2.5, 2.5, 12, 18));
        p.setPen(QPen(QColor(0x1e, 0x8c, 0x3a), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(10.0, 13.0), QPointF(21.0, 13.0));
        p.drawPolyline(QPolygonF({QPointF(17.5, 9.5), QPointF(21.0, 13.0), QPointF(17.5, 16.5)}));
    });
}

QIcon glyphEnvia()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        p.setPen(QPen(kGlyphNavy, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf2, 0xe6, 0xc4));
        p.drawRect(QRectF(2.5, 5.5, 19, 13));
        p.drawPolyline(QPolygonF({QPointF(2.5, 5.5), QPointF(12.0, 13.0), QPointF(21.5, 5.5)}));
    });
}

QIcon glyphPagina(PageStep step)
{
    return drawnGlyph({16, 16}, [step](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGlyphNavy);
        const bool back = step == PageStep::First || step == PageStep::Prior;
        // Pointing right, mirrored for the backward steps.
        if (back) {
            // Together the two calls map x to 16 - x, so a tip at 12 lands at 4.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        const bool toEnd = step == PageStep::First || step == PageStep::Last;
        // With a bar the triangle spans 3.5 to 10.5, leaving a gap before the bar at 11.5.
        const qreal x = toEnd ? 3.5 : 5.0;
        p.drawPolygon(QPolygonF({QPointF(x, 3), QPointF(x + 7, 8), QPointF(x, 13)}));
        if (toEnd)
            p.drawRect(QRectF(11.5, 3, 2, 10));
    });
}

} // namespace korva::framework
