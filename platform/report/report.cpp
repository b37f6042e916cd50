// The report definition and its render.
#include "platform/report/report.h"

#include "platform/report/paginator.h"

namespace korva::report {

// Keeps a report's groups, finds items by name and renders. A render runs beforePrint first, then
// lets a paginator fill a DocumentData, which the returned Document takes over.
Report::Report() = default;
Report::~Report() = default;

Group &Report::addGroup(const QString &field)
{
    // Each group has its own allocation, so references returned earlier survive the vector's
    // growth.
    m_groups.push_back(std::make_unique<Group>(field));
    return *m_groups.back();
}

Item *Report::findItem(const QString &name) const
{
    // The first match wins, with these four bands searched before any group.
    for (const Band *band : {&pageHeader, &detail, &summary, &pageFooter})
        if (Item *found = band->item(name))
            return found;
    for (const auto &group : m_groups) {
        if (Item *found = group->header.item(name))
            return found;
        if (Item *found = group->footer.item(name))
            return found;
    }
    return nullptr;
}

Document Report::render()
{
    if (beforePrint)
        beforePrint(*this);
    // Paper and title are read after beforePrint, so its changes to them count.
    auto data = std::make_shared<detail::DocumentData>();
    data->setup = page;
    data->title = title;
    detail::Paginator(*this, *data, printTime.isValid() ? printTime : QDateTime::currentDateTime()).run();
    return Document(std::move(data));
}

} // namespace korva::report
