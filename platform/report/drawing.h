// The drawing a rendered report is made of: a few kinds of operations in millimetres, with the fonts, pens
// and pictures they share, and the writer that items append them through. Painting them is document.cpp's.
#pragma once

#include "platform/report/pagesetup.h"
#include "platform/report/textstyle.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

#pragma GCC visibility push(hidden)

namespace korva::report::detail {

enum class OpKind : quint8 { Text, PageNumber, RichText, Image, Line, Rect, RoundedRect, Ellipse };

struct DrawOp
{
    explicit DrawOp(OpKind kind) : kind(kind) {}
    OpKind kind;
    // Rules and frames whose bottom follows their band's when the band grows.
    bool growsWithBand = false;
    // A text already broken into lines at layout: painted without wrapping again.
    bool preBroken = false;
    int style = -1; // text style (texts) or shape style (lines, shapes)
    int image = -1;
    // Millimetres: from the band's top-left corner while its band is laid out, from the paper's afterwards.
    // A line runs from the top-left to the top-right (horizontal) or bottom-left (vertical) corner.
    QRectF rect;
    // The text, the page-number format (%1 page, %2 pages) or the HTML.
    QString text;
};

struct TextStyleData
{
    QFont font;
    QColor color;
    int flags; // Qt::AlignmentFlag | Qt::TextFlag
    double angle;
};

struct ShapeStyleData
{
    double penWidth; // mm; 0 = no outline
    QColor penColor;
    QColor fill;   // invalid = not filled
    double radius; // mm, rounded rectangles
    bool operator==(const ShapeStyleData &) const = default;
};

struct PageData
{
    std::vector<DrawOp> ops;
    int number = 1; // page n of m, within its numbering run
    int count = 1;
};

struct DocumentData
{
    PageSetup setup;
    QString title;
    std::vector<TextStyleData> textStyles;
    std::vector<ShapeStyleData> shapeStyles;
    std::vector<QImage> images;
    std::vector<PageData> pages;
};

// Collects the operations of one band while its items are laid out, and keeps the document's style tables.
// Each method returns the height (mm) the item takes.
class OpWriter
{
public:
    explicit OpWriter(DocumentData &doc) : m_doc(doc) {}

    double text(const void *owner, const QRectF &rect, const TextStyle &style, const QString &text, bool stretch);
    void pageNumber(const void *owner, const QRectF &rect, const TextStyle &style, const QString &format);
    double richText(const void *owner, const QRectF &rect, const QFont &font, const QString &html, bool stretch);
    void image(const QRectF &rect, const QImage &image, bool keepAspectRatio);
    void shape(OpKind kind, const QRectF &rect, const ShapeStyleData &style, bool growsWithBand);

    // Hands over the operations collected so far.
    std::vector<DrawOp> take() { return std::exchange(m_ops, {}); }

private:
    struct CachedText
    {
        TextStyle style;
        int index;
    };
    int textStyle(const void *owner, const TextStyle &style);

    DocumentData &m_doc;
    std::vector<DrawOp> m_ops;
    QHash<const void *, CachedText> m_textStyles; // by item, re-checked: a band event may restyle an item
    QHash<qint64, int> m_images;                  // by QImage::cacheKey: a logo on every page is stored once
};

} // namespace korva::report::detail

#pragma GCC visibility pop
