// The pagination of a report: walks the rows, prints the bands in order into pages, breaks pages, keeps the
// groups' boundaries and the running sums, and numbers the pages.
#pragma once

#include "platform/report/drawing.h"
#include "platform/report/rendercontext.h"

#include <QDateTime>
#include <QHash>

#include <optional>
#include <vector>

namespace korva::report {
class Band;
class Group;
class Report;
} // namespace korva::report

#pragma GCC visibility push(hidden)

namespace korva::report::detail {

class Paginator;

// The context of one printing of a band.
class BandContext final : public RenderContext
{
public:
    BandContext(const Paginator &paginator, int row, int printedEnd)
        : m_paginator(paginator), m_row(row), m_printedEnd(printedEnd)
    {}
    int row() const override { return m_row; }
    QVariant value(const QString &field) const override;
    double sum(const QString &field, const Group *group = nullptr) const override;
    double groupTotal(const QString &field, const Group &group) const override;
    int groupFirstRow(const Group &group) const override;
    int groupLastRow(const Group &group) const override;
    const DataSource *data() const override;
    QDateTime printTime() const override;

private:
    const Paginator &m_paginator;
    int m_row;
    int m_printedEnd; // rows [0, m_printedEnd) have printed
};

class Paginator
{
public:
    Paginator(const Report &report, DocumentData &doc, QDateTime printTime);
    void run();

    // For BandContext.
    const DataSource *data() const { return m_data; }
    QVariant value(int row, const QString &field) const;
    // Sum of a field over rows [from, to).
    double sum(const QString &field, int from, int to) const;
    // Level of a group of this report (0 = outermost), -1 for another report's.
    int level(const Group *group) const;
    int groupStart(int level) const { return m_groupStart[size_t(level)]; }
    int groupEnd(int level) const { return m_groupEnd[size_t(level)]; }
    QDateTime printTime() const { return m_printTime; }

private:
    BandContext context(int row, int printedEnd) const { return BandContext(*this, row, printedEnd); }
    void findBreaks();
    void beginGroup(int level, int row);
    void printBand(const Band &band, const RenderContext &context);
    struct LaidOut
    {
        std::vector<DrawOp> ops; // in band coordinates
        double height;
        double growth; // beyond the band's own height
    };
    // Runs the band's event and lays out its items; nothing when the band is hidden.
    std::optional<LaidOut> layoutBand(const Band &band, const RenderContext &context);
    void place(LaidOut &band, double top);
    void startPage(int row, bool continuing);
    void finishPage();
    void numberPages();

    const Report &m_report;
    DocumentData &m_doc;
    const DataSource *m_data;
    QDateTime m_printTime;
    OpWriter m_writer;
    QRectF m_area; // printable rectangle, mm
    int m_rows = 0;
    int m_levels = 0;

    std::vector<int> m_breakLevel; // per row: outermost group that begins there (m_levels: none)
    std::vector<int> m_groupStart, m_groupEnd;
    int m_openLevels = 0; // groups whose current run has begun and whose footer has not printed
    mutable QHash<QString, std::vector<double>> m_prefixSums; // per field: sum of rows [0, i)

    double m_y = 0;             // where the next band goes
    double m_bodyBottom = 0;    // above the page footer
    bool m_pageHasBody = false; // something besides the page header and reprinted group headers
    int m_printedEnd = 0;       // rows [0, m_printedEnd) have printed their detail
    int m_lastRow = -1;         // row of the last band placed
    std::vector<bool> m_runStarts;
};

} // namespace korva::report::detail

#pragma GCC visibility pop
