// Drawn glyphs of the lookup and filter dialogs.
#include "module/framework/C_PesquisaGlobalGlyphs.h"

#include "module/framework/FormGlyphs.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace korva::framework {
namespace {

// A criterion row: a small table line with an accent sign on its right.
void row(QPainter &p)
{
    // Leaves its pen and white brush set on the painter, so callers choose their own pen before
    // they draw the sign over it.
    p.setPen(QPen(kGlyphNavy, 1.1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 4.5, 12, 7));
    p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 11.5));
}

} // namespace

QIcon glyphPesquisar()
{
    return drawnGlyph({24, 24}, [](QPainter &p) {
        p.setPen(QPen(kGlyphNavy, 2.0));
        p.setBrush(QColor(0xdd, 0xea, 0xfb));
        p.drawEllipse(QPointF(10, 10), 6.2, 6.2);
        p.setPen(QPen(QColor(0x9a, 0x6a, 0x3c), 3.4, Qt::SolidLine, Qt::RoundCap));
        // The handle starts 4.8 right of and below the lens centre, about 6.8 along the diagonal,
        // so it meets the rim of radius 6.2 without entering the glass.
        p.drawLine(QPointF(14.8, 14.8), QPointF(20.5, 20.5));
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this highlight runs from 100 to 170 degrees, the upper left.
        p.drawArc(QRectF(6.2, 6.2, 7.6, 7.6), 100 * 16, 70 * 16);
    });
}

QIcon glyphInsereCriterio()
{
    return drawnGlyph({16, 16}, [](QPainter &p) {
        row(p);
        p.setPen(QPen(QColor(0x2e, 0x9d, 0x3f), 2.2, Qt::SolidLine, Qt::RoundCap));
        // Both strokes cross at (12, 12), over the row's lower right corner.
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    });
}

QIcon glyphExcluiCriterio()
{
    return drawnGlyph({16, 16}, [](QPainter &p) {
        row(p);
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    });
}

} // namespace korva::framework
