// The process-wide registry of SOAP contracts.
#include "module/services/ContractRegistry.h"

#include "platform/errors.h"

#include <QMutexLocker>

#include <algorithm>

namespace korva::services {

QString styleName(Style style)
{
    return style == Style::Document ? QStringLiteral("document") : QStringLiteral("remote-procedure");
}

// The pointer leads into this object's own list, so it is valid only while the Interface lives and
// its operations are unchanged. Keep the copy that Registry::interface returns before calling this
// on it.
const Operation *Interface::operation(const QString &name) const
{
    for (const Operation &op : operations)
        if (op.name == name)
            return &op;
    return nullptr;
}

QString Interface::soapActionFor(const QString &operationName) const
{
    // Works on a copy, so the template can serve the next operation. "urn:x#%operationName%" with
    // "Consulta" gives "urn:x#Consulta"; a template without the marker comes back unchanged.
    QString action = soapAction;
    return action.replace(QLatin1String("%operationName%"), operationName);
}

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

void Registry::registerUnit(const ContractUnit &unit)
{
    QMutexLocker lock(&m_mutex);
    const auto sameName = [&](const ContractUnit &u) { return u.name == unit.name; };
    // Registering the same unit name again changes nothing, and the owner counts stay as they
    // were, so one unregisterUnit is enough to undo it.
    if (std::any_of(m_units.begin(), m_units.end(), sameName))
        return;
    // All clashes are looked for before anything is stored, so a throw leaves the registry as it
    // was.
    for (const ContractUnit &other : m_units)
        for (const Interface &held : other.interfaces)
            for (const Interface &added : unit.interfaces)
                if (held.name == added.name)
                    throw Error(QStringLiteral("interface %1 of unit %2 is already registered by unit %3")
                                    .arg(added.name, unit.name, other.name));
    m_units.push_back(unit);
    for (const DataContract &c : unit.contracts) {
        // A contract is identified by namespace and name together. The first definition registered
        // is the one kept; later units with the same pair only raise its count.
        auto it = std::find_if(m_contracts.begin(), m_contracts.end(), [&](const SharedContract &s) {
            return s.contract.ns == c.ns && s.contract.name == c.name;
        });
        if (it == m_contracts.end())
            it = m_contracts.insert(m_contracts.end(), SharedContract{c, 0});
        ++it->owners;
    }
}

void Registry::unregisterUnit(const QString &unitName)
{
    QMutexLocker lock(&m_mutex);
    auto unit = std::find_if(m_units.begin(), m_units.end(), [&](const ContractUnit &u) { return u.name == unitName; });
    if (unit == m_units.end())
        return;
    // Gives back one ownership for each contract of the unit. A contract shared by two units drops
    // from 2 to 1 and stays; at 0 it is removed below.
    for (const DataContract &c : unit->contracts)
        for (SharedContract &s : m_contracts)
            if (s.contract.ns == c.ns && s.contract.name == c.name)
                --s.owners;
    std::erase_if(m_contracts, [](const SharedContract &s) { return s.owners <= 0; });
    // Comes last because the loop above still reads the contracts through this iterator.
    m_units.erase(unit);
}

bool Registry::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_units.empty() && m_contracts.empty();
}

QStringList Registry::units() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const ContractUnit &u : m_units)
        names << u.name;
    return names;
}

bool Registry::isRegistered(const QString &unitName) const
{
    // The lock is taken inside units(), so none is taken here.
    return units().contains(unitName);
}

// Returns a copy, which stays usable after the lock is released and even after the unit is
// unregistered.
std::optional<Interface> Registry::interface(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    for (const ContractUnit &u : m_units)
        for (const Interface &i : u.interfaces)
            if (i.name == name)
                return i;
    return std::nullopt;
}

QList<Interface> Registry::interfaces() const
{
    QMutexLocker lock(&m_mutex);
    QList<Interface> all;
    for (const ContractUnit &u : m_units)
        all << u.interfaces;
    return all;
}

std::optional<DataContract> Registry::contract(const QString &ns, const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    for (const SharedContract &s : m_contracts)
        if (s.contract.ns == ns && s.contract.name == name)
            return s.contract;
    return std::nullopt;
}

QList<DataContract> Registry::contracts() const
{
    QMutexLocker lock(&m_mutex);
    QList<DataContract> all;
    // A contract shared by several units appears once, since there is one entry per namespace and
    // name.
    for (const SharedContract &s : m_contracts)
        all << s.contract;
    return all;
}

} // namespace korva::services
