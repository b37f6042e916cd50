// What the module registers for an external SOAP service: its interfaces with their operations, and its data
// contracts. Plain values; nothing here calls a service.
#pragma once

#include <QList>
#include <QString>

namespace korva::services {

// Remote-procedure is what a registration gets unless it is marked document style.
enum class Style { RemoteProcedure, Document };

QString styleName(Style style);

struct Parameter
{
    QString name;
    QString type;     // an XML schema type ("string", "int"), a data contract's XML name, or empty when not known
    QString ns;       // the data contract's namespace when the type is one
    QString itemName; // element name of each item when the type is a list
};

struct Operation
{
    QString name;
    QList<Parameter> parameters;
    bool parametersComplete = true; // false: only the leading parameters, or none, are known
    QString resultType;             // empty when not known
    QString resultElement;          // registered result element ("InsereSMPResult", "return"); empty when none
    QString resultItemName;         // element name of each item when the result is a list
};

struct Interface
{
    QString name;
    QString unit;    // the contract unit that registers it
    QString service; // what the provider offers through it
    QString ns;
    bool providerNamespace = false; // the provider owns the namespace: a deployment's configuration, not ours
    QString soapAction;             // pattern with "%operationName%"; empty: none
    Style style = Style::RemoteProcedure;
    QString encoding; // empty: none given
    QList<Operation> operations;

    const Operation *operation(const QString &name) const;
    // The action sent with an operation; empty when the interface has none.
    QString soapActionFor(const QString &operationName) const;
};

struct Field
{
    QString name;
    QString type;
    bool list = false;
    QString externalName; // XML name each value is written under, where it differs from the property's
};

struct DataContract
{
    QString name; // XML name
    QString ns;
    QString service; // the provider whose contracts these are ("Apisul", "SGT", ...)
    bool providerNamespace = false;
    QString itemType;    // a list type: the type of its items
    QString itemName;    // a list type: the element name of each item
    QList<Field> fields; // given only for the small services

    bool isList() const { return !itemType.isEmpty(); }
};

// What one generated client unit registers when the module loads.
struct ContractUnit
{
    QString name;
    QString service;
    QList<Interface> interfaces;
    QList<DataContract> contracts;
};

} // namespace korva::services
