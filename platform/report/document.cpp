// Painting a rendered page: the one code path of the PDF file, the printer and the screen.
#include "platform/report/document.h"

#include "platform/report/drawing.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace korva::report {

using detail::DocumentData;
using detail::DrawOp;
using detail::OpKind;

namespace {

// Paints one page's operations, remembering which text or shape style the painter currently
// carries so that a run with the same style sets it once. Text and shapes share the painter's pen,
// so setting one kind of style must forget the other. Code added here that changes pen, font or
// brush must restore them or reset these indexes.
class PagePainter
{
public:
    // Layout is in millimetres and an inch is 25.4 of them: at 96 dpi, 25.4 mm become 96 pixels.
    // The painter must already be active, since its device is read here.
    PagePainter(const DocumentData &doc, QPainter &painter)
        : m_doc(doc), m_painter(painter), m_sx(painter.device()->logicalDpiX() / 25.4),
          m_sy(painter.device()->logicalDpiY() / 25.4)
    {}

    void paint(const detail::PageData &page)
    {
        // Stored order is paint order: a later operation covers an earlier one.
        for (const DrawOp &op : page.ops) {
            switch (op.kind) {
            case OpKind::Text:
                text(op, op.text);
                break;
            case OpKind::PageNumber:
                // With number 2 and count 5, "%1 of %2" prints "2 of 5". Plain replacement is used
                // because arg() fills the lowest marker present, so a text holding only %2 would
                // get the page number.
                text(op, QString(op.text)
                             .replace(QLatin1String("%1"), QString::number(page.number))
                             .replace(QLatin1String("%2"), QString::number(page.count)));
                break;
            case OpKind::RichText:
                richText(op);
                break;
            case OpKind::Image:
                // The image is stretched to fill the rectangle, whatever its own proportions.
                m_painter.drawImage(device(op.rect), m_doc.images[size_t(op.image)]);
                break;
            default:
                shape(op);
                break;
            }
        }
    }

private:
    QRectF device(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_sx, mm.y() * m_sy, mm.width() * m_sx, mm.height() * m_sy);
    }

    const detail::TextStyleData &useTextStyle(int index)
    {
        const detail::TextStyleData &style = m_doc.textStyles[size_t(index)];
        if (index != m_textStyle) {
            m_painter.setFont(style.font);
            m_painter.setPen(style.color);
            m_textStyle = index;
            // The shape's pen has just been overwritten, so the next shape must set its own even
            // if its style index is unchanged.
            m_shapeStyle = -1;
        }
        return style;
    }

    void text(const DrawOp &op, const QString &text)
    {
        const detail::TextStyleData &style = useTextStyle(op.style);
        int flags = style.flags;
        // Layout already chose the line breaks; wrapping again with this device's font metrics
        // could break them a second time.
        if (op.preBroken)
            flags &= ~(Qt::TextWordWrap | Qt::TextWrapAnywhere);
        // Only top-aligned text gets the extra height below: centred or bottom-aligned text would
        // move with a taller rectangle.
        QRectF r = device(op.rect);
        // Lines broken at layout fill the room measured at 1200 dpi; a screen's hinted font may need a little
        // more, which must not cut off the last line.
        if (op.preBroken && (flags & Qt::AlignTop))
            r.setHeight(r.height() * 1.5);
        if (style.angle == 0) {
            m_painter.drawText(r, flags, text);
            return;
        }
        m_painter.save();
        m_painter.translate(r.center());
        // QPainter turns clockwise for positive angles, so the minus makes the style's angle
        // counter-clockwise.
        m_painter.rotate(-style.angle);
        // The origin is now the rectangle's centre, hence the negative half sizes. The box keeps
        // its unrotated width and height, so turned text may overrun it and must not be clipped.
        m_painter.drawText(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()), flags | Qt::TextDontClip,
                           text);
        m_painter.restore();
    }

    void richText(const DrawOp &op)
    {
        // Bypasses useTextStyle(): font and colour go to the text document, and save/restore
        // leaves the painter matching the remembered indexes.
        const detail::TextStyleData &style = m_doc.textStyles[size_t(op.style)];
        const QRectF r = device(op.rect);
        QTextDocument doc;
        // Font sizes follow the device's resolution, not the screen's.
        doc.documentLayout()->setPaintDevice(m_painter.device());
        // The default margin would inset the text from its rectangle.
        doc.setDocumentMargin(0);
        doc.setDefaultFont(style.font);
        doc.setHtml(op.text);
        // Only the width limits the text; lines that need more than the rectangle's height run on
        // below it.
        doc.setTextWidth(r.width());
        m_painter.save();
        m_painter.translate(r.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        // This is the default colour; colours set in the HTML still win.
        context.palette.setColor(QPalette::Text, style.color);
        doc.documentLayout()->draw(&m_painter, context);
        m_painter.restore();
    }

    void shape(const DrawOp &op)
    {
        const detail::ShapeStyleData &style = m_doc.shapeStyles[size_t(op.style)];
        if (op.style != m_shapeStyle) {
            // Qt draws a zero-width pen as a one-pixel line, so no width has to mean no pen.
            if (style.penWidth > 0 && style.penColor.isValid())
                m_painter.setPen(QPen(style.penColor, style.penWidth * m_sx, Qt::SolidLine, Qt::SquareCap));
            else
                m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
            m_shapeStyle = op.style;
            m_textStyle = -1;
        }
        const QRectF r = device(op.rect);
        switch (op.kind) {
        case OpKind::Line:
            // Lines are vertical or horizontal only: any height draws down the left edge, zero
            // height draws along the top.
            m_painter.drawLine(r.topLeft(), op.rect.height() > 0 ? r.bottomLeft() : r.topRight());
            break;
        case OpKind::Ellipse:
            m_painter.drawEllipse(r);
            break;
        case OpKind::RoundedRect:
            m_painter.drawRoundedRect(r, style.radius * m_sx, style.radius * m_sy);
            break;
        default:
            m_painter.drawRect(r);
            break;
        }
    }

    const DocumentData &m_doc;
    QPainter &m_painter;
    const double m_sx, m_sy; // device pixels per millimetre
    int m_textStyle = -1;
    int m_shapeStyle = -1;
};

// The cast is unchecked: the pointer must have come from a DocumentData, as the constructor below
// ensures.
const DocumentData *pages(const std::shared_ptr<const void> &d)
{
    return static_cast<const DocumentData *>(d.get());
}

} // namespace

// Without data the document has no pages and an empty title, and reports the paper and layout of a
// default PageSetup.
Document::Document() = default;

Document::Document(std::shared_ptr<const DocumentData> data) : d(std::move(data)) {}

int Document::pageCount() const
{
    return d ? int(pages(d)->pages.size()) : 0;
}

// `index` counts from 0 through the whole document; the result is the number printed for %1, or 0
// when there is no such page.
int Document::runPageNumber(int index) const
{
    return index >= 0 && index < pageCount() ? pages(d)->pages[size_t(index)].number : 0;
}

int Document::runPageCount(int index) const
{
    return index >= 0 && index < pageCount() ? pages(d)->pages[size_t(index)].count : 0;
}

QString Document::title() const
{
    return d ? pages(d)->title : QString();
}

QSizeF Document::pageSize() const
{
    return d ? pages(d)->setup.paperSize() : PageSetup().paperSize();
}

QPageLayout Document::pageLayout() const
{
    return d ? pages(d)->setup.pageLayout() : PageSetup().pageLayout();
}

void Document::paintPage(int index, QPainter &painter) const
{
    if (!d || index < 0 || index >= pageCount())
        return;
    // Gives the caller's painter back with its own pen, font and brush.
    painter.save();
    // A new PagePainter for each page starts with no remembered style, so it assumes nothing about
    // the painter's state.
    PagePainter(*pages(d), painter).paint(pages(d)->pages[size_t(index)]);
    painter.restore();
}

} // namespace korva::report
