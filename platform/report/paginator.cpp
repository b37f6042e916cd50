// Pagination: one pass over the rows places every band; page numbers ("of m") are filled in at paint time.
#include "platform/report/paginator.h"

#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <algorithm>

namespace korva::report::detail {

// A report without a data source counts as one with no rows. Groups start with the empty range 0
// to -1 until beginGroup() sets their real one.
Paginator::Paginator(const Report &report, DocumentData &doc, QDateTime printTime)
    : m_report(report), m_doc(doc), m_data(report.dataSource()), m_printTime(std::move(printTime)), m_writer(doc),
      m_area(report.page.printableRect()), m_rows(m_data ? m_data->rowCount() : 0),
      m_levels(int(report.groups().size())), m_groupStart(size_t(m_levels), 0), m_groupEnd(size_t(m_levels), -1)
{}

// Rows outside the data give an invalid value, so bands printed for row -1 in an empty report can
// still ask for fields.
QVariant Paginator::value(int row, const QString &field) const
{
    if (!m_data || row < 0 || row >= m_rows)
        return {};
    return m_data->value(row, field);
}

// The first request for a field reads every row once into running totals; later ones are a single
// subtraction. Values 10, 20, 30 give 0, 10, 30, 60, so rows [1, 3) sum to 60 - 10 = 50. Both
// bounds must lie within 0 and the row count when the range is not empty.
double Paginator::sum(const QString &field, int from, int to) const
{
    if (to <= from)
        return 0;
    auto sums = m_prefixSums.find(field);
    if (sums == m_prefixSums.end()) {
        std::vector<double> prefix(size_t(m_rows) + 1, 0.0);
        for (int r = 0; r < m_rows; ++r)
            prefix[size_t(r) + 1] = prefix[size_t(r)] + m_data->value(r, field).toDouble();
        sums = m_prefixSums.insert(field, std::move(prefix));
    }
    return (*sums)[size_t(to)] - (*sums)[size_t(from)];
}

int Paginator::level(const Group *group) const
{
    const auto &groups = m_report.groups();
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].get() == group)
            return int(i);
    return -1;
}

// Marks where groups begin. With two levels and rows (A, 1), (A, 2), (B, 2) the marks are 0, 1, 0:
// at the last row the inner value is unchanged, yet the inner group starts anew because the outer
// one does.
void Paginator::findBreaks()
{
    m_breakLevel.assign(size_t(m_rows), m_levels);
    if (m_rows > 0)
        m_breakLevel[0] = 0;
    const auto &groups = m_report.groups();
    for (int g = m_levels - 1; g >= 0; --g) {
        const QString &field = groups[size_t(g)]->field;
        QVariant previous = m_rows > 0 ? m_data->value(0, field) : QVariant();
        for (int r = 1; r < m_rows; ++r) {
            QVariant current = m_data->value(r, field);
            if (current != previous)
                m_breakLevel[size_t(r)] = g; // outer levels overwrite inner ones
            previous = std::move(current);
        }
    }
}

void Paginator::run()
{
    findBreaks();
    startPage(m_rows > 0 ? 0 : -1, false);
    const auto &groups = m_report.groups();
    for (int r = 0; r < m_rows; ++r) {
        const int begins = m_breakLevel[size_t(r)];
        if (r > 0) {
            // Footers close from the innermost group outwards, with the previous row as current.
            // This must come before beginGroup(), while the stored group ranges still describe the
            // runs that are ending.
            for (int g = m_levels - 1; g >= begins; --g) {
                printBand(groups[size_t(g)]->footer, context(r - 1, r));
                // Lowered only after the footer has printed, so a footer pushed to a new page
                // still gets its group's header reprinted there.
                m_openLevels = g;
            }
        }
        for (int g = begins; g < m_levels; ++g)
            beginGroup(g, r);
        printBand(m_report.detail, context(r, r + 1));
        // Advanced only after the detail is placed: if row r moves to a new page, the old page's
        // footer and the new page's header are given the rows before r as printed.
        m_printedEnd = r + 1;
    }
    for (int g = m_levels - 1; g >= 0 && m_rows > 0; --g) {
        printBand(groups[size_t(g)]->footer, context(m_rows - 1, m_rows));
        m_openLevels = g;
    }
    // With no rows this gets row -1 and an empty printed range.
    printBand(m_report.summary, context(m_rows - 1, m_rows));
    finishPage();
    numberPages();
}

void Paginator::beginGroup(int level, int row)
{
    const Group &group = *m_report.groups()[size_t(level)];
    m_groupStart[size_t(level)] = row;
    int end = row + 1;
    // A mark above this level is a deeper group's start or none, so the run goes on. With two
    // levels and marks 0, 1, 2, 1, the inner run starting at row 1 ends at row 2. The range is set
    // before the header prints, so the header can already show its group's totals.
    while (end < m_rows && m_breakLevel[size_t(end)] > level)
        ++end;
    m_groupEnd[size_t(level)] = end - 1;
    // If a page starts now, only the outer groups' headers are repeated; this group's own is about
    // to print.
    m_openLevels = level;
    // A page that has no body yet is used as it is, which avoids a blank page before the first
    // group.
    if ((group.newPage || group.resetPageNumber) && m_pageHasBody) {
        finishPage();
        startPage(row, true);
    }
    if (group.resetPageNumber)
        m_runStarts.back() = true;
    printBand(group.header, context(row, row));
    m_openLevels = level + 1;
}

std::optional<Paginator::LaidOut> Paginator::layoutBand(const Band &band, const RenderContext &context)
{
    // Runs first because the event may hide the band or change its items.
    if (band.beforePrint)
        band.beforePrint(context);
    if (!band.visible)
        return std::nullopt;
    double growth = 0;
    for (const auto &item : band.items()) {
        // Growth is the largest excess of an item over its own height: a 5 mm item needing 12 mm
        // turns a 20 mm band into 27 mm.
        if (item->visible)
            growth = std::max(growth, item->layout(context, m_writer) - item->rect.height());
    }
    const double height = band.height + growth;
    // Drawn after the items, since only then is the full height known; the rotation below moves it
    // to the front.
    if (band.background.isValid())
        m_writer.shape(OpKind::Rect, QRectF(0, 0, m_area.width(), height), {0, QColor(), band.background, 0}, false);
    LaidOut laidOut{m_writer.take(), height, growth};
    if (band.background.isValid()) // the fill goes under the items
        std::rotate(laidOut.ops.begin(), laidOut.ops.end() - 1, laidOut.ops.end());
    return laidOut;
}

// Turns band coordinates into paper coordinates. The operations are moved out, so a laid-out band
// can be placed only once.
void Paginator::place(LaidOut &band, double top)
{
    auto &page = m_doc.pages.back().ops;
    for (DrawOp &op : band.ops) {
        if (op.growsWithBand)
            op.rect.setHeight(op.rect.height() + band.growth);
        op.rect.translate(m_area.left(), top);
        page.push_back(std::move(op));
    }
}

void Paginator::printBand(const Band &band, const RenderContext &context)
{
    std::optional<LaidOut> laidOut = layoutBand(band, context);
    if (!laidOut)
        return;
    // The tolerance keeps rounding from pushing out a band that fits exactly. The band's
    // operations have already been taken from the writer, so the page footer and header laid out
    // here cannot mix with them, and its event does not run again.
    if (m_pageHasBody && m_y + laidOut->height > m_bodyBottom + 1e-6) {
        finishPage();
        startPage(context.row(), true);
    }
    place(*laidOut, m_y);
    m_y += laidOut->height;
    m_pageHasBody = true;
    m_lastRow = context.row();
}

void Paginator::startPage(int row, bool continuing)
{
    m_doc.pages.emplace_back();
    // Kept in step with the pages, one entry each; the first page always starts a numbering run.
    m_runStarts.push_back(m_doc.pages.size() == 1);
    m_pageHasBody = false;
    m_y = m_area.top();
    // Reserves the footer's nominal height, the same that finishPage() uses to place it: on
    // upright A4 with default margins, a 10 mm footer ends the body at 280.65 mm.
    m_bodyBottom = m_area.bottom() - (m_report.pageFooter.visible ? m_report.pageFooter.height : 0);
    m_lastRow = row;
    const BandContext here = context(row, m_printedEnd);
    if (std::optional<LaidOut> header = layoutBand(m_report.pageHeader, here)) {
        place(*header, m_y);
        m_y += header->height;
    }
    // The groups this page continues show their headers again where asked; they do not count as the page's
    // body, so a band too tall for any page still goes on this one instead of opening page after page.
    if (continuing) {
        const auto &groups = m_report.groups();
        for (int g = 0; g < m_openLevels; ++g) {
            if (groups[size_t(g)]->reprintHeader) {
                printBand(groups[size_t(g)]->header, here);
                // printBand() sets the flag, so it is cleared after each header; otherwise the
                // next one could start another page from within this call.
                m_pageHasBody = false;
            }
        }
    }
}

// Has to run before startPage(), while the page is still the last one and the last row and printed
// range still belong to it.
void Paginator::finishPage()
{
    if (std::optional<LaidOut> footer = layoutBand(m_report.pageFooter, context(m_lastRow, m_printedEnd)))
        place(*footer, m_area.bottom() - m_report.pageFooter.height);
}

void Paginator::numberPages()
{
    auto &pages = m_doc.pages;
    size_t start = 0;
    // Goes one step past the last page to close the final run. Five pages with runs starting at
    // the first and third are numbered 1 and 2 of 2, then 1, 2 and 3 of 3.
    for (size_t i = 0; i <= pages.size(); ++i) {
        if (i == pages.size() || (i > start && m_runStarts[i])) {
            for (size_t p = start; p < i; ++p) {
                pages[p].number = int(p - start + 1);
                pages[p].count = int(i - start);
            }
            start = i;
        }
    }
}

} // namespace korva::report::detail
