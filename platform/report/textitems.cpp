// Text items: where each one's text comes from.
#include "platform/report/textitems.h"

#include "platform/db/field.h"
#include "platform/report/drawing.h"
#include "platform/report/format.h"
#include "platform/report/rendercontext.h"

#include <QTextDocument>

namespace korva::report {

// Turns each text item into an operation on the OpWriter. Items with plain, field, computed, sum
// and date-time texts share this layout() and differ in textFor(), while page numbers and rich
// text have a layout() of their own.
double TextItem::layout(const RenderContext &context, detail::OpWriter &out) const
{
    return out.text(this, rect, style, textFor(context), stretch);
}

QString TextItem::textFor(const RenderContext &) const
{
    return text;
}

QString FieldItem::textFor(const RenderContext &context) const
{
    return formatValue(context.value(field), format);
}

QString ComputedTextItem::textFor(const RenderContext &context) const
{
    // Calling an empty std::function would throw, so an item without one prints an empty text.
    return compute ? compute(context) : QString();
}

QString SumItem::textFor(const RenderContext &context) const
{
    const double total = context.sum(field, resetAt);
    return format.isEmpty() ? formatValue(total) : db::formatFloat(total, format);
}

QString DateTimeItem::textFor(const RenderContext &context) const
{
    return formatValue(context.printTime(), format);
}

double PageNumberItem::layout(const RenderContext &, detail::OpWriter &out) const
{
    out.pageNumber(this, rect, style, format);
    // The rectangle's own height is returned, so the inherited stretch flag has no effect here.
    return rect.height();
}

double RichTextItem::layout(const RenderContext &context, detail::OpWriter &out) const
{
    QString source = html;
    // A field name takes precedence over html, even when the field's value is empty.
    if (!field.isEmpty()) {
        source = context.value(field).toString();
        // Plain text is escaped on conversion, so a "<" in it prints as a character instead of
        // opening a tag.
        if (!Qt::mightBeRichText(source))
            source = Qt::convertFromPlainText(source, Qt::WhiteSpaceNormal);
    }
    return out.richText(this, rect, font, source, stretch);
}

} // namespace korva::report
