// Paper geometry of a report.
#include "platform/report/pagesetup.h"

namespace korva::report {

QSizeF PageSetup::paperSize() const
{
    // The size is given upright, so landscape swaps the sides: A4 turns from 210 x 297 into 297 x
    // 210 mm.
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::printableRect() const
{
    // Upright A4 with the default margins leaves 197.3 x 284.3 mm.
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(margins);
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace korva::report
