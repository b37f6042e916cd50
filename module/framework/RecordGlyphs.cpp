// Drawn record-command glyphs, in the tool strip's navy with one accent colour each.
#include "module/framework/RecordGlyphs.h"

#include "module/framework/FormGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace korva::framework {
namespace {

// Paints the record-command icons on a 24 x 24 logical square, each through a function given to
// drawnGlyph. Two base shapes are shared: a page with a folded corner, under the plus, pencil and
// cross, and a funnel, used plain or crossed out. Later strokes cover earlier ones, so a base
// shape is drawn first. The base shapes also leave their own pen and brush set, so the marks that
// follow must choose theirs.
void sheet(QPainter &p)
{
    QPainterPath page;
    page.moveTo(4.5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(4.5, 21.5);
    page.closeSubpath();
    p.setPen(QPen(kGlyphNavy, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5)}));
}

} // namespace

QIcon glyphNovo()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        sheet(p);
        p.setPen(QPen(QColor(0x2e, 0x9d, 0x3f), 2.4, Qt::SolidLine, Qt::RoundCap));
        // Both strokes are 8 long and cross at (12, 14.5), below the page's fold.
        p.drawLine(QPointF(12, 10.5), QPointF(12, 18.5));
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
    });
}

QIcon glyphGrava()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        p.setPen(QPen(kGlyphNavy, 1.2));
        p.setBrush(QColor(0x3a, 0x5b, 0xa8));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(0xd9, 0xde, 0xe8));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        // The small slot is filled without an outline, which at this size would thicken it
        // noticeably.
        p.setPen(Qt::NoPen);
        p.setBrush(kGlyphNavy);
        p.drawRect(QRectF(13, 4.5, 2.5, 4.5));
    });
}

QIcon glyphAltera()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        sheet(p);
        p.save();
        // The pencil is drawn upright around its own origin and then turned. Its point at (0, 8)
        // lands near (7.3, 18.7), at the lower left, and its other end near (20.8, 5.2).
        p.translate(13, 13);
        p.rotate(45);
        p.setPen(QPen(kGlyphNavy, 1.0));
        p.setBrush(QColor(0xf2, 0xb1, 0x34));
        p.drawRect(QRectF(-2, -9, 4, 13));
        p.setBrush(QColor(0xe8, 0x9a, 0x9a));
        p.drawRect(QRectF(-2, -11, 4, 2));
        QPainterPath tip;
        tip.moveTo(-2, 4);
        tip.lineTo(2, 4);
        tip.lineTo(0, 8);
        tip.closeSubpath();
        p.setBrush(QColor(0xf5, 0xe0, 0xb8));
        p.drawPath(tip);
        p.restore();
    });
}

QIcon glyphExclui()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        sheet(p);
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 10), QPointF(16, 18));
        p.drawLine(QPointF(16, 10), QPointF(8, 18));
    });
}

QIcon glyphLocaliza()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        p.setPen(QPen(kGlyphNavy, 2.0));
        p.setBrush(QColor(0xdd, 0xea, 0xf7));
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.setPen(QPen(kGlyphNavy, 3.2, Qt::SolidLine, Qt::RoundCap));
        // The handle starts just outside the lens, whose edge on this diagonal lies near (14.6,
        // 14.6).
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
    });
}

namespace {

// The mouth is 18 wide and narrows to a spout 4 wide at y = 12; the spout ends on a slant, from 20
// on the right to 18 on the left.
void drawFunnel(QPainter &p)
{
    QPainterPath funnel;
    funnel.moveTo(3, 4);
    funnel.lineTo(21, 4);
    funnel.lineTo(14, 12);
    funnel.lineTo(14, 20);
    funnel.lineTo(10, 18);
    funnel.lineTo(10, 12);
    funnel.closeSubpath();
    p.setPen(QPen(kGlyphNavy, 1.2));
    p.setBrush(QColor(0x4f, 0x8f, 0xd6));
    p.drawPath(funnel);
}

} // namespace

QIcon glyphFiltro()
{
    return drawnGlyph({24, 24}, drawFunnel);
}

QIcon glyphLimpaFiltro()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        drawFunnel(p);
        p.setPen(QPen(QColor(0xc0, 0x10, 0x10), 2.6, Qt::SolidLine, Qt::RoundCap));
        // The cross stays in the lower right quarter, so the funnel's mouth remains recognisable.
        p.drawLine(QPointF(13, 13), QPointF(21, 21));
        p.drawLine(QPointF(21, 13), QPointF(13, 21));
    });
}

} // namespace korva::framework
