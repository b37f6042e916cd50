// Items that print text: a fixed text, a field of the current row, a computed text, a running sum, the
// print time, the page number, and HTML.
#pragma once

#include "platform/report/item.h"
#include "platform/report/textstyle.h"

#include <QFont>

#include <functional>

namespace korva::report {

class Group;

// A text printed as given. Base of the items whose text comes from elsewhere.
class TextItem : public Item
{
public:
    explicit TextItem(const QRectF &rect, QString text = {}) : Item(rect), text(std::move(text)) {}

    QString text;
    TextStyle style;
    // Grows downwards to show every line of the (wrapped) text; its band grows with it.
    bool stretch = false;

    double layout(const RenderContext &context, detail::OpWriter &out) const override;

protected:
    // The text for the band being printed.
    virtual QString textFor(const RenderContext &context) const;
};

// A field of the current row under a display mask (see formatValue: "#,0.00;-#,0.00", "dd/mm/yyyy").
class FieldItem : public TextItem
{
public:
    FieldItem(const QRectF &rect, QString field, QString format = {})
        : TextItem(rect), field(std::move(field)), format(std::move(format))
    {}
    QString field;
    QString format;

protected:
    QString textFor(const RenderContext &context) const override;
};

// A text worked out by the caller for each printing: the current row and the running sums are in the context.
class ComputedTextItem : public TextItem
{
public:
    using Compute = std::function<QString(const RenderContext &)>;
    ComputedTextItem(const QRectF &rect, Compute compute) : TextItem(rect), compute(std::move(compute)) {}
    Compute compute;

protected:
    QString textFor(const RenderContext &context) const override;
};

// The sum of a numeric field over the rows printed since `resetAt` last began (the whole report when null),
// under a numeric mask. In the group's footer it is the group's total.
class SumItem : public TextItem
{
public:
    SumItem(const QRectF &rect, QString field, QString format, const Group *resetAt = nullptr)
        : TextItem(rect), field(std::move(field)), format(std::move(format)), resetAt(resetAt)
    {}
    QString field;
    QString format;
    const Group *resetAt;

protected:
    QString textFor(const RenderContext &context) const override;
};

// The time the report was rendered, under a date mask ("dd/mm/yyyy h:nn").
class DateTimeItem : public TextItem
{
public:
    explicit DateTimeItem(const QRectF &rect, QString format = QStringLiteral("dd/mm/yyyy hh:nn"))
        : TextItem(rect), format(std::move(format))
    {}
    QString format;

protected:
    QString textFor(const RenderContext &context) const override;
};

// "Page n of m": `format` with %1 the page's number and %2 the number of pages (of the whole report, or of
// the numbering run when a group restarts the numbering). Filled in when the page is painted, once the
// page count is known.
class PageNumberItem : public TextItem
{
public:
    explicit PageNumberItem(const QRectF &rect, QString format = QStringLiteral("Página %1 de %2"))
        : TextItem(rect), format(std::move(format))
    {}
    QString format;

    double layout(const RenderContext &context, detail::OpWriter &out) const override;
};

// Simple HTML (QTextDocument's subset), given here or read from a field of the current row.
class RichTextItem : public Item
{
public:
    explicit RichTextItem(const QRectF &rect, QString html = {}) : Item(rect), html(std::move(html)) {}

    QString html;
    // When set, the HTML is this field's value (a plain text keeps its line breaks).
    QString field;
    // Default font of the HTML; what it leaves unset comes from the report's font.
    QFont font;
    bool stretch = false;

    double layout(const RenderContext &context, detail::OpWriter &out) const override;
};

} // namespace korva::report
