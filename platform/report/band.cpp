// Bands and their items.
#include "platform/report/band.h"

namespace korva::report {

Item::~Item() = default;

Item *Band::item(const QString &name) const
{
    for (const auto &i : m_items)
        if (i->name == name)
            return i.get();
    return nullptr;
}

} // namespace korva::report
