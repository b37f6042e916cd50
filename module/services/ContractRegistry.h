// The process-wide registry of SOAP contracts: which contract units are loaded, their interfaces (looked up by
// name) and their data contracts (one entry per namespace and XML name, however many units share it).
// A registration only: nothing here sends a request.
#pragma once

#include "module/services/ServiceContract.h"

#include <QMutex>
#include <QStringList>

#include <optional>
#include <vector>

namespace korva::services {

class Registry
{
public:
    static Registry &instance();

    // Registering a unit that is already registered changes nothing. An interface name another unit holds
    // is refused with korva::Error, the registry left as it was.
    void registerUnit(const ContractUnit &unit);
    // Removes the unit's interfaces and its share of the data contracts; an unknown unit changes nothing.
    void unregisterUnit(const QString &unitName);

    bool isEmpty() const;
    QStringList units() const; // registration order
    bool isRegistered(const QString &unitName) const;

    std::optional<Interface> interface(const QString &name) const;
    QList<Interface> interfaces() const; // in the order their units were registered

    std::optional<DataContract> contract(const QString &ns, const QString &name) const;
    QList<DataContract> contracts() const; // in the order they were first registered

private:
    struct SharedContract
    {
        DataContract contract;
        int owners = 0;
    };

    mutable QMutex m_mutex;
    std::vector<ContractUnit> m_units;
    std::vector<SharedContract> m_contracts;
};

} // namespace korva::services
