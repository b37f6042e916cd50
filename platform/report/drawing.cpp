// Items' drawing collected per band, with the style tables the pages share.
#include "platform/report/drawing.h"

#include "platform/report/measure.h"

#include <algorithm>
#include <limits>

namespace korva::report::detail {

// The cache keeps one entry per item, its latest style. A restyled item fails the comparison, gets
// a new row in the table and replaces its entry; older rows must stay, since operations already
// written refer to them by index. An item that goes from style A to B and back to A therefore
// takes three rows.
int OpWriter::textStyle(const void *owner, const TextStyle &style)
{
    const auto cached = m_textStyles.constFind(owner);
    if (cached != m_textStyles.constEnd() && cached->style == style)
        return cached->index;
    // When both wrapping flags are set, wrapping anywhere wins; with neither, no wrap flag is
    // passed on.
    int flags = int(style.alignment);
    if (style.wrapAnywhere)
        flags |= Qt::TextWrapAnywhere;
    else if (style.wordWrap)
        flags |= Qt::TextWordWrap;
    QFont font = style.font.resolve(m_doc.setup.font);
    // Every attribute counts as set: a painter would otherwise take the unset ones from its device's font, and
    // resolve() marks only the item's own.
    font.setResolveMask(QFont::AllPropertiesResolved);
    m_doc.textStyles.push_back({font, style.color, flags, style.angle});
    const int index = int(m_doc.textStyles.size() - 1);
    m_textStyles.insert(owner, {style, index});
    return index;
}

double OpWriter::text(const void *owner, const QRectF &rect, const TextStyle &style, const QString &text, bool stretch)
{
    // An empty text adds neither an operation nor a style, but the item still keeps its
    // rectangle's height.
    if (text.isEmpty())
        return rect.height();
    DrawOp op(OpKind::Text);
    op.style = textStyle(owner, style);
    op.rect = rect;
    if (!stretch) {
        op.text = text;
        m_ops.push_back(std::move(op));
        return rect.height();
    }
    // Broken here, on the measuring device, so every device prints the same lines in the room measured.
    const bool wraps = style.wordWrap || style.wrapAnywhere;
    // Without wrapping the width is made so large that in practice only the text's own line breaks
    // split it.
    const double width = wraps ? rect.width() : std::numeric_limits<double>::max() / 4;
    // Measured with the resolved font from the table, the one the operation refers to, not with
    // the item's partly set font.
    WrappedText wrapped = wrapText(m_doc.textStyles[size_t(op.style)].font, text, width, style.wrapAnywhere);
    op.text = std::move(wrapped.text);
    op.preBroken = true;
    // A text can only enlarge its rectangle: 12 mm of lines in a 5 mm rectangle give 12, while 4
    // mm of lines leave it at 5.
    op.rect.setHeight(std::max(rect.height(), wrapped.height));
    const double height = op.rect.height();
    m_ops.push_back(std::move(op));
    return height;
}

void OpWriter::pageNumber(const void *owner, const QRectF &rect, const TextStyle &style, const QString &format)
{
    // The format is stored unfilled because a page's number and count are known only once
    // Paginator::numberPages has run, after all bands are placed.
    DrawOp op(OpKind::PageNumber);
    op.style = textStyle(owner, style);
    op.rect = rect;
    op.text = format;
    m_ops.push_back(std::move(op));
}

double OpWriter::richText(const void *owner, const QRectF &rect, const QFont &font, const QString &html, bool stretch)
{
    if (html.isEmpty())
        return rect.height();
    DrawOp op(OpKind::RichText);
    // Only the font is set here; the other attributes keep TextStyle's defaults.
    TextStyle style;
    style.font = font;
    op.style = textStyle(owner, style);
    op.rect = rect;
    op.text = html;
    if (stretch)
        op.rect.setHeight(
            std::max(rect.height(), richTextHeight(m_doc.textStyles[size_t(op.style)].font, html, rect.width())));
    const double height = op.rect.height();
    m_ops.push_back(std::move(op));
    return height;
}

void OpWriter::image(const QRectF &rect, const QImage &image, bool keepAspectRatio)
{
    if (image.isNull())
        return;
    DrawOp op(OpKind::Image);
    // Copies of a QImage share their cache key until one is modified, so they share one stored
    // picture. The same file loaded twice yields two keys and is stored twice.
    const auto known = m_images.constFind(image.cacheKey());
    if (known != m_images.constEnd()) {
        op.image = *known;
    } else {
        m_doc.images.push_back(image);
        op.image = int(m_doc.images.size() - 1);
        m_images.insert(image.cacheKey(), op.image);
    }
    op.rect = rect;
    if (keepAspectRatio) {
        // A 200 x 100 pixel picture in a 40 x 40 mm rectangle becomes 40 x 20 mm, with 10 mm left
        // free above and below.
        const QSizeF fitted = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        op.rect.setSize(fitted);
        op.rect.moveCenter(rect.center());
    }
    m_ops.push_back(std::move(op));
}

void OpWriter::shape(OpKind kind, const QRectF &rect, const ShapeStyleData &style, bool growsWithBand)
{
    auto &styles = m_doc.shapeStyles;
    // Equal styles share one row, found by a linear search over every attribute.
    auto found = std::find(styles.begin(), styles.end(), style);
    // The iterator is taken again from insert(), as growing the vector may invalidate the old one;
    // operations keep an index for the same reason.
    if (found == styles.end())
        found = styles.insert(styles.end(), style);
    DrawOp op(kind);
    op.style = int(found - styles.begin());
    op.rect = rect;
    op.growsWithBand = growsWithBand;
    m_ops.push_back(std::move(op));
}

} // namespace korva::report::detail
