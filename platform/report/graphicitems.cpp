// Pictures, rules and shapes.
#include "platform/report/graphicitems.h"

#include "platform/report/drawing.h"

namespace korva::report {

using detail::OpKind;

double ImageItem::layout(const RenderContext &, detail::OpWriter &out) const
{
    out.image(rect, image, keepAspectRatio);
    return rect.height();
}

double LineItem::layout(const RenderContext &, detail::OpWriter &out) const
{
    // The rectangle is flattened to zero height or width, because the operation carries no
    // orientation of its own. For that reason a horizontal rule ignores growWithBand:
    // Paginator::place() would add height to it.
    const QRectF along = orientation == Qt::Horizontal ? QRectF(rect.left(), rect.top(), rect.width(), 0)
                                                       : QRectF(rect.left(), rect.top(), 0, rect.height());
    out.shape(OpKind::Line, along, {width, color, QColor(), 0}, growWithBand && orientation == Qt::Vertical);
    return rect.height();
}

double ShapeItem::layout(const RenderContext &, detail::OpWriter &out) const
{
    const OpKind kind = shape == Shape::Ellipse            ? OpKind::Ellipse
                        : shape == Shape::RoundedRectangle ? OpKind::RoundedRect
                                                           : OpKind::Rect;
    // Growth is only flagged here and applied by Paginator::place() once the band's final height
    // is known; the returned height stays the item's own, so a shape never makes its band grow.
    out.shape(kind, rect, {penWidth, penColor, fill, radius}, growWithBand);
    return rect.height();
}

} // namespace korva::report
