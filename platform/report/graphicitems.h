// Items that print pictures and rules: an image, a horizontal or vertical line, a box or other shape.
#pragma once

#include "platform/report/item.h"

#include <QColor>
#include <QImage>

namespace korva::report {

// A picture stretched to the rectangle, or scaled to fit it and centred when keeping its proportions.
// A null image prints nothing.
class ImageItem : public Item
{
public:
    explicit ImageItem(const QRectF &rect, QImage image = {}) : Item(rect), image(std::move(image)) {}
    QImage image;
    bool keepAspectRatio = false;

    double layout(const RenderContext &context, detail::OpWriter &out) const override;
};

// A rule along the rectangle's top edge (horizontal) or left edge (vertical).
class LineItem : public Item
{
public:
    LineItem(const QRectF &rect, Qt::Orientation orientation) : Item(rect), orientation(orientation) {}
    Qt::Orientation orientation;
    double width = 0.2; // mm
    QColor color = Qt::black;
    // A vertical rule that keeps its bottom at the band's bottom when the band grows (a table's column rules).
    bool growWithBand = false;

    double layout(const RenderContext &context, detail::OpWriter &out) const override;
};

// A box (or rounded box, or ellipse) with an outline and an optional fill.
class ShapeItem : public Item
{
public:
    enum class Shape { Rectangle, RoundedRectangle, Ellipse };
    explicit ShapeItem(const QRectF &rect, Shape shape = Shape::Rectangle) : Item(rect), shape(shape) {}
    Shape shape;
    double penWidth = 0.2; // mm; 0 = no outline
    QColor penColor = Qt::black;
    QColor fill;       // invalid = not filled
    double radius = 2; // mm, rounded rectangles
    // Keeps its bottom at the band's bottom when the band grows.
    bool growWithBand = false;

    double layout(const RenderContext &context, detail::OpWriter &out) const override;
};

} // namespace korva::report
