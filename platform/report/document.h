// A rendered report: its pages, each painted on any device by one code path. Copies share the pages.
#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace korva::report {

#pragma GCC visibility push(hidden)
namespace detail {
struct DocumentData;
}
#pragma GCC visibility pop

class Document
{
public:
    // No pages.
    Document();
    explicit Document(std::shared_ptr<const detail::DocumentData> data);

    int pageCount() const;
    // Page `index` (0-based) as its own pages number it: n of m within its numbering run (a group that
    // restarts the numbering); the whole document is one run when no group restarts it. 0 out of range.
    int runPageNumber(int index) const;
    int runPageCount(int index) const;
    QString title() const;
    // The paper in millimetres, as oriented.
    QSizeF pageSize() const;
    // Paper and orientation, no margins: devices paint from the paper's corner.
    QPageLayout pageLayout() const;

    // Paints page `index` (0-based) with its top-left corner at the painter's origin, one millimetre being
    // the device's logical resolution / 25.4 pixels; the painter's own transformation applies on top (a
    // screen zoom). Fonts follow the device's resolution too, so the device decides the scale alone.
    void paintPage(int index, QPainter &painter) const;

private:
    // The pages, typed in document.cpp: the library keeps their layout to itself.
    std::shared_ptr<const void> d;
};

} // namespace korva::report
