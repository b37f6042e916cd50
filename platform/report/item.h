// The base of everything a band prints: a rectangle in millimetres inside the band, a name to find it by
// and a visible flag.
#pragma once

#include <QRectF>
#include <QString>

namespace korva::report {

class RenderContext;

#pragma GCC visibility push(hidden)
namespace detail {
class OpWriter;
}
#pragma GCC visibility pop

class Item
{
public:
    explicit Item(const QRectF &rect) : rect(rect) {}
    virtual ~Item();
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    // Found with Band::item / Report::findItem (a caller hides a column and its caption by name).
    QString name;
    // Left, top, width, height in millimetres from the band's top-left corner.
    QRectF rect;
    // A hidden item prints nothing and takes no room.
    bool visible = true;

    // Appends the item's drawing for one printing of its band (coordinates in the band) and returns the
    // height it takes from its top: the rectangle's, or more when it grows with its content. Internal to the
    // library: its parameter type is.
    virtual double layout(const RenderContext &context, detail::OpWriter &out) const = 0;
};

} // namespace korva::report
