// The render context as the paginator provides it to items and band events.
#include "platform/report/rendercontext.h"

#include "platform/report/paginator.h"

namespace korva::report {

// Answers what items and band events ask while a band prints, by passing each question to the
// paginator together with the band's row or the end of the rows printed so far. A group is first
// turned into its nesting level, and a negative level stands for no usable group.
RenderContext::~RenderContext() = default;

namespace detail {

QVariant BandContext::value(const QString &field) const
{
    return m_paginator.value(m_row, field);
}

double BandContext::sum(const QString &field, const Group *group) const
{
    // A negative level starts the sum at row 0, so a null group sums the whole report so far.
    const int level = group ? m_paginator.level(group) : -1;
    const int from = level < 0 ? 0 : m_paginator.groupStart(level);
    return m_paginator.sum(field, from, m_printedEnd);
}

double BandContext::groupTotal(const QString &field, const Group &group) const
{
    const int level = m_paginator.level(&group);
    if (level < 0)
        return 0;
    // The sum stops before its end row while groupEnd() is the last row itself: a group on rows 3
    // to 5 is summed from 3 up to 6.
    return m_paginator.sum(field, m_paginator.groupStart(level), m_paginator.groupEnd(level) + 1);
}

int BandContext::groupFirstRow(const Group &group) const
{
    const int level = m_paginator.level(&group);
    return level < 0 ? -1 : m_paginator.groupStart(level);
}

int BandContext::groupLastRow(const Group &group) const
{
    const int level = m_paginator.level(&group);
    return level < 0 ? -1 : m_paginator.groupEnd(level);
}

const DataSource *BandContext::data() const
{
    return m_paginator.data();
}

QDateTime BandContext::printTime() const
{
    return m_paginator.printTime();
}

} // namespace detail

} // namespace korva::report
