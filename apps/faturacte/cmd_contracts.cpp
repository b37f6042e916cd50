// faturacte contracts: the SOAP contracts the module registers at load, for administrators who check what a
// deployment would talk to. Nothing is called.
#include "command.h"

#include "module/services/ContractUnits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

namespace {

using namespace korva::services;

// Turns the registry of SOAP contracts into either a JSON document or a readable listing on
// stdout. run() parses the one flag, has the contract units registered and hands
// Registry::instance() to printJson or printText. The JSON side goes through the toJson overloads,
// and the text side builds each line from signature, contractLine and groupBy. Both sides read the
// registry without altering it. A missing string becomes null through orNull in JSON and a visible
// placeholder through orNone in text.
QJsonValue orNull(const QString &s)
{
    return s.isEmpty() ? QJsonValue() : QJsonValue(s);
}

QString orNone(const QString &s)
{
    return s.isEmpty() ? QStringLiteral("(none)") : s;
}

// Each operation carries its own parameters array and result object. The keys stay in place when a
// value is missing, with null as the value, so a reader can tell "not registered" from a misspelt
// key.
QJsonObject toJson(const Interface &i)
{
    QJsonArray operations;
    for (const Operation &op : i.operations) {
        QJsonArray parameters;
        for (const Parameter &p : op.parameters)
            parameters << QJsonObject{{"name", p.name},
                                      {"type", orNull(p.type)},
                                      {"namespace", orNull(p.ns)},
                                      {"itemName", orNull(p.itemName)}};
        // The soapAction here is the one soapActionFor resolves for this operation; the
        // interface's own soapAction is written separately below, so the two can differ.
        operations << QJsonObject{{"name", op.name},
                                  {"soapAction", orNull(i.soapActionFor(op.name))},
                                  {"parameters", parameters},
                                  {"parametersComplete", op.parametersComplete},
                                  {"result", QJsonObject{{"type", orNull(op.resultType)},
                                                         {"element", orNull(op.resultElement)},
                                                         {"itemName", orNull(op.resultItemName)}}}};
    }
    return {{"name", i.name},
            {"unit", i.unit},
            {"service", i.service},
            {"namespace", i.ns},
            {"providerNamespace", i.providerNamespace},
            {"soapAction", orNull(i.soapAction)},
            {"style", styleName(i.style)},
            {"encoding", orNull(i.encoding)},
            {"operationCount", int(i.operations.size())},
            {"operations", operations}};
}

QJsonObject toJson(const DataContract &c)
{
    QJsonArray fields;
    for (const Field &f : c.fields)
        fields << QJsonObject{
            {"name", f.name}, {"type", f.type}, {"list", f.list}, {"externalName", orNull(f.externalName)}};
    // Lists and structures share this one shape: "list" says which kind it is, and itemType,
    // itemName and fields are written in both cases.
    return {{"name", c.name},
            {"namespace", c.ns},
            {"service", c.service},
            {"providerNamespace", c.providerNamespace},
            {"list", c.isList()},
            {"itemType", orNull(c.itemType)},
            {"itemName", orNull(c.itemName)},
            {"fields", fields}};
}

void printJson(const Registry &registry)
{
    // Both arrays keep the order in which the registry returns its entries; nothing is sorted
    // here.
    QJsonArray interfaces, contracts;
    for (const Interface &i : registry.interfaces())
        interfaces << toJson(i);
    for (const DataContract &c : registry.contracts())
        contracts << toJson(c);
    // QJsonObject keeps its keys sorted, so the output shows contracts, interfaces, units whatever
    // the order written here.
    const QJsonObject document{
        {"units", QJsonArray::fromStringList(registry.units())}, {"interfaces", interfaces}, {"contracts", contracts}};
    // The temporary stream flushes when it is destroyed at the end of this statement, so no
    // explicit flush is needed.
    QTextStream(stdout) << QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// A type as one reads it in a signature; a list's item element in brackets.
QString typed(const QString &type, const QString &itemName)
{
    // For example, type ArrayOfNota with item Nota reads "ArrayOfNota [items Nota]"; without an
    // item name the type stands alone.
    return itemName.isEmpty() ? type : QStringLiteral("%1 [items %2]").arg(type, itemName);
}

// A parameter with no registered type shows its bare name; its item name is then not shown either.
QString member(const QString &name, const QString &type, const QString &itemName)
{
    return type.isEmpty() ? name : name + QStringLiteral(": ") + typed(type, itemName);
}

// Builds one line such as "Send(id: int, ...) -> Reply [result element Out]", where each part
// after the name and parentheses appears only if it is registered.
QString signature(const Operation &op)
{
    QStringList parameters;
    for (const Parameter &p : op.parameters)
        parameters << member(p.name, p.type, p.itemName);
    // The dots join the list as a last entry, so an incomplete operation with no known parameters
    // reads "Name(...)" and cannot be mistaken for one that takes none.
    if (!op.parametersComplete)
        parameters << QStringLiteral("...");
    QString s = op.name + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!op.resultType.isEmpty())
        s += QStringLiteral(" -> ") + typed(op.resultType, op.resultItemName);
    // Independent of the result type: an operation can show a result element without an arrow
    // before it.
    if (!op.resultElement.isEmpty())
        s += QStringLiteral(" [result element %1]").arg(op.resultElement);
    return s;
}

QString contractLine(const DataContract &c)
{
    // A list is described by its items alone and returns here, so the field loop below serves
    // structures.
    if (c.isList())
        return QStringLiteral("%1 = list of %2 [items %3]").arg(c.name, c.itemType, c.itemName);
    QStringList fields;
    // A list field named Notas of type Nota, written externally as notas, gives "Notas: Nota[]
    // [written as notas]".
    for (const Field &f : c.fields)
        fields << f.name + QStringLiteral(": ") + f.type + (f.list ? QStringLiteral("[]") : QString()) +
                      (f.externalName.isEmpty() ? QString() : QStringLiteral(" [written as %1]").arg(f.externalName));
    return fields.isEmpty() ? c.name : c.name + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Contracts grouped by a member, groups in the order of their first contract.
QList<std::pair<QString, QList<DataContract>>> groupBy(const QList<DataContract> &contracts, QString DataContract::*key)
{
    // A list of pairs rather than a map, because a map would sort the keys: services B, A, B give
    // group B with two contracts, then group A with one.
    QList<std::pair<QString, QList<DataContract>>> groups;
    for (const DataContract &c : contracts) {
        // The key is a pointer to member, which lets printText group by service first and by
        // namespace inside each service with the same code.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == c.*key; });
        // insert returns an iterator to the new group; the old one may be invalid once the list
        // has grown.
        if (it == groups.end())
            it = groups.insert(groups.end(), {c.*key, {}});
        it->second << c;
    }
    return groups;
}

void printText(const Registry &registry)
{
    QTextStream out(stdout);
    const QList<Interface> interfaces = registry.interfaces();
    const QList<DataContract> contracts = registry.contracts();
    out << interfaces.size() << " interfaces in " << registry.units().size() << " contract units, " << contracts.size()
        << " data contracts; registrations only, no operation is called\n";
    for (const Interface &i : interfaces) {
        out << "\n"
            << i.name << " (unit " << i.unit << ")\n"
            << "  service:     " << i.service << "\n"
            << "  namespace:   " << i.ns << (i.providerNamespace ? " (provider's: configuration)" : "") << "\n"
            << "  SOAP action: " << orNone(i.soapAction) << "\n"
            << "  style:       " << styleName(i.style) << "\n"
            << "  encoding:    " << orNone(i.encoding) << "\n"
            << "  operations:  " << i.operations.size() << "\n";
        for (const Operation &op : i.operations)
            out << "    " << signature(op) << "\n";
    }
    out << "\nData contracts\n";
    for (const auto &[service, own] : groupBy(contracts, &DataContract::service)) {
        // Lists are counted apart, so five contracts of which two are lists print "contracts 3,
        // lists 2".
        const auto lists = std::count_if(own.begin(), own.end(), [](const DataContract &c) { return c.isList(); });
        out << "  " << service << ": contracts " << own.size() - lists << ", lists " << lists << "\n";
        for (const auto &[ns, inNamespace] : groupBy(own, &DataContract::ns)) {
            // first() needs a non-empty group, which groupBy guarantees because it creates a group
            // only when it has a contract to put in it. The marker is read from that first
            // contract and stands for the whole namespace.
            out << "    " << ns << (inNamespace.first().providerNamespace ? " (provider's: configuration)" : "")
                << "\n";
            for (const DataContract &c : inNamespace)
                out << "      " << contractLine(c) << "\n";
        }
    }
}

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool json = faturacte::takeFlag(args, QStringLiteral("--json"));
    // takeFlag has removed --json by now, so whatever is still in args is an error, whether an
    // option here or a plain argument below.
    faturacte::rejectUnknownOptions(args);
    if (!args.isEmpty())
        throw faturacte::UsageError("expected no arguments besides --json");
    // Must come before either printer, since they show just what the registry holds at that
    // moment.
    registerContractUnits();
    if (json)
        printJson(Registry::instance());
    else
        printText(Registry::instance());
    return 0;
}

const faturacte::Registration registration{
    {QStringLiteral("contracts"), QStringLiteral("contracts [--json]   the SOAP contracts the module registers"), run}};

} // namespace
