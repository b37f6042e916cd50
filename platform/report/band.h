// Bands and groups of a report. A band is a horizontal strip of items as wide as the printable area;
// a group prints a header before and a footer after each run of rows with the same value of its field.
#pragma once

#include "platform/report/item.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korva::report {

class RenderContext;

class Band
{
public:
    explicit Band(double height = 0) : height(height) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    // Millimetres; the band grows when an item that stretches needs more room.
    double height;
    // A hidden band prints nothing and takes no room.
    bool visible = true;
    // Fills the band's whole strip when valid.
    QColor background;
    // Runs before each printing of the band, with the row it prints: the place to show or hide items (or the
    // band itself) by the data.
    std::function<void(const RenderContext &)> beforePrint;

    // Adds an item, printed in the order added: band.add<FieldItem>(QRectF(0.8, 0, 10.1, 5.3), "SERIE").
    template <typename T, typename... Args> T &add(Args &&...args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T &added = *item;
        m_items.push_back(std::move(item));
        return added;
    }
    const std::vector<std::unique_ptr<Item>> &items() const { return m_items; }
    // The item of that name, or null.
    Item *item(const QString &name) const;

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

class Group
{
public:
    explicit Group(QString field) : field(std::move(field)) {}
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    // A new group begins where this field's value (or an outer group's) changes from one row to the next.
    QString field;
    Band header;
    Band footer;
    // Each group begins on a fresh page.
    bool newPage = false;
    // Page numbers restart at each group, and "of m" counts the group's pages (implies newPage).
    bool resetPageNumber = false;
    // The header prints again at the top of each further page the group runs onto.
    bool reprintHeader = false;
};

} // namespace korva::report
