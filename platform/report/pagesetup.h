// The paper of a report: size, orientation, margins (millimetres) and the font its texts start from.
#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace korva::report {

struct PageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Left, top, right, bottom, in millimetres from the paper's edges.
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};
    // What a text item's own font leaves unset comes from here.
    QFont font{QStringLiteral("Arial"), 10};

    // The paper in millimetres, as oriented.
    QSizeF paperSize() const;
    // The paper less its margins: where the bands go (millimetres from the paper's top-left corner).
    QRectF printableRect() const;
    // Paper and orientation for a device, without margins: pages are painted from the paper's corner.
    QPageLayout pageLayout() const;
};

} // namespace korva::report
