// Reads the contract tables into contract units, and registers and releases them.
#include "module/services/ContractUnits.h"

#include "module/services/ContractTables.h"
#include "platform/errors.h"

#include <QRegularExpression>

namespace korva::services {

namespace {

using namespace tables;

// Function-local statics: the module's start-up may run before this file's globals are constructed.
bool isSchemaType(const QString &type)
{
    static const QStringList types{QStringLiteral("string"), QStringLiteral("int"), QStringLiteral("long"),
                                   QStringLiteral("base64Binary")};
    return types.contains(type);
}

// Name, list item type, list item element, members, result type.
const QRegularExpression &entryPattern()
{
    // For "BuscaCarga(a:B) -> R" groups 1, 4 and 5 are set; for "List=Item[]" groups 1 and 2 are
    // set and group 3 is empty. readContracts and readOperation rely on these numbers.
    static const QRegularExpression re(
        QStringLiteral(R"((\w+)(?:=(\w+)\[(\w*)\])?(?:\(([^)]*)\))?(?:\s*->\s*(\w+))?)"));
    return re;
}

// Name, type, list item element.
const QRegularExpression &memberPattern()
{
    static const QRegularExpression re(QStringLiteral(R"((\w+)(?::(\w+)(?:\[(\w*)\])?)?)"));
    return re;
}

// The entries of a table text, in order. Text the pattern does not take is a fault of the table.
QList<QRegularExpressionMatch> scan(const QString &text, const QRegularExpression &pattern)
{
    // The star lets this match nothing at all, so it succeeds at any position and capturedEnd
    // stays usable as the next offset.
    static const QRegularExpression separators(QStringLiteral("[\\s,]*"));
    // Anchoring makes a match start exactly at the offset; a free search would silently skip over
    // unreadable text instead of reporting it.
    const auto anchored = QRegularExpression::AnchorAtOffsetMatchOption;
    QList<QRegularExpressionMatch> found;
    qsizetype at = 0;
    while ((at = separators.match(text, at, QRegularExpression::NormalMatch, anchored).capturedEnd()) < text.size()) {
        const QRegularExpressionMatch m = pattern.match(text, at, QRegularExpression::NormalMatch, anchored);
        if (!m.hasMatch())
            throw Error(QStringLiteral("contract table: cannot read \"%1\"").arg(text.mid(at, 40)));
        found << m;
        // Both patterns begin with \w+, so each match moves forward by at least one character and
        // the loop ends.
        at = m.capturedEnd();
    }
    return found;
}

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The pointer refers into the list and holds only until the list is changed or destroyed.
const DataContract *findContract(const QList<DataContract> &contracts, const QString &name)
{
    for (const DataContract &c : contracts)
        if (c.name == name)
            return &c;
    return nullptr;
}

// A type must be a schema type or a contract of the unit; gives the contract, if it is one.
const DataContract *resolve(const QList<DataContract> &contracts, const QString &type, const QString &where)
{
    const DataContract *c = findContract(contracts, type);
    // An empty type passes, because it means that the table does not know the type.
    if (!c && !type.isEmpty() && !isSchemaType(type))
        throw Error(QStringLiteral("contract table: %1 names the unknown type %2").arg(where, type));
    return c;
}

QString contractNamespace(const ContractRow &row, const QString &name)
{
    if (row.ns)
        return text(row.ns);
    for (const NamespaceRule &rule : namespaceRules())
        if (text(rule.service) == text(row.service) && name.contains(text(rule.nameContains)))
            return text(dataContractBase) + text(rule.clrNamespace);
    throw Error(QStringLiteral("contract table: no namespace for %1").arg(name));
}

QList<DataContract> readContracts(const QString &service)
{
    QList<DataContract> out;
    for (const ContractRow &row : contractRows()) {
        if (text(row.service) != service)
            continue;
        for (const QRegularExpressionMatch &m : scan(text(row.contracts), entryPattern())) {
            const QString name = m.captured(1), itemType = m.captured(2), itemName = m.captured(3);
            if (findContract(out, name))
                throw Error(QStringLiteral("contract table: %1 appears twice").arg(name));
            DataContract c{name,     contractNamespace(row, name),
                           service,  row.providerNamespace,
                           itemType, itemName.isEmpty() ? itemType : itemName,
                           {}};
            // A field counts as a list only when its brackets name an item element:
            // fields:fieldTO[fields] does, context:string does not.
            for (const QRegularExpressionMatch &f : scan(m.captured(4), memberPattern()))
                c.fields << Field{f.captured(1), f.captured(2), f.capturedLength(3) > 0, f.captured(3)};
            out << c;
        }
    }
    // Types are checked in a second pass, so a contract may refer to one that stands later in the
    // table.
    for (const DataContract &c : out) {
        resolve(out, c.itemType, c.name);
        for (const Field &f : c.fields)
            resolve(out, f.type, c.name + QLatin1Char('.') + f.name);
    }
    return out;
}

Operation readOperation(const InterfaceRow &row, const QRegularExpressionMatch &m, const QList<DataContract> &contracts)
{
    // Without a parenthesised list only the interface's leading parameters are known.
    Operation op{m.captured(1), {}, m.capturedStart(4) >= 0, m.captured(5), {}, {}};
    const QString where = text(row.name) + QLatin1Char('.') + op.name;
    // The added blank keeps the last leading parameter apart from the operation's first one. For
    // InserePontoSMP the result is token, listPontoSMP, idSMP, in that order.
    for (const QRegularExpressionMatch &p :
         scan(text(row.leading) + QLatin1Char(' ') + m.captured(4), memberPattern())) {
        Parameter param{p.captured(1), p.captured(2).isEmpty() ? text(row.defaultType) : p.captured(2), {}, {}};
        // Only contracts bring a namespace and an item name; for schema types and unknown types
        // both stay empty.
        if (const DataContract *c = resolve(contracts, param.type, where)) {
            param.ns = c->ns;
            param.itemName = c->itemName;
        }
        op.parameters << param;
    }
    if (const DataContract *c = resolve(contracts, op.resultType, where))
        op.resultItemName = c->itemName;
    if (row.resultElement)
        op.resultElement = text(row.resultElement).replace(QLatin1String("%operationName%"), op.name);
    return op;
}

Interface readInterface(const InterfaceRow &row, const QList<DataContract> &contracts)
{
    Interface i;
    i.name = text(row.name);
    i.unit = text(row.unit);
    i.service = text(row.description);
    i.ns = text(row.ns);
    i.providerNamespace = row.providerNamespace;
    i.soapAction = text(row.soapAction);
    // Needs the namespace set above. "+ICargas/%operationName%" becomes the namespace followed by
    // "ICargas/%operationName%"; the marker is kept, since one action text serves the whole
    // interface.
    if (i.soapAction.startsWith(QLatin1Char('+')))
        i.soapAction = i.ns + i.soapAction.mid(1);
    i.style = row.style;
    i.encoding = text(row.encoding);
    for (const QRegularExpressionMatch &m : scan(text(row.operations), entryPattern())) {
        if (i.operation(m.captured(1)))
            throw Error(QStringLiteral("contract table: %1 has %2 twice").arg(i.name, m.captured(1)));
        i.operations << readOperation(row, m, contracts);
    }
    return i;
}

QList<ContractUnit> readUnits()
{
    QList<ContractUnit> units;
    for (const InterfaceRow &row : interfaceRows()) {
        // The contracts are read when the unit starts, before any of its interfaces, because
        // readInterface checks operation types against them.
        if (units.isEmpty() || units.last().name != text(row.unit))
            units << ContractUnit{text(row.unit), text(row.service), {}, readContracts(text(row.service))};
        units.last().interfaces << readInterface(row, units.last().contracts);
    }
    return units;
}

} // namespace

const QList<ContractUnit> &contractUnits()
{
    // Read once, on first use. If a table fault throws, the static stays uninitialised and the
    // next call reads again.
    static const QList<ContractUnit> units = readUnits();
    return units;
}

void registerContractUnits(Registry &registry)
{
    // If a unit is refused, the exception ends the loop and the units before it remain registered.
    for (const ContractUnit &unit : contractUnits())
        registry.registerUnit(unit);
}

void releaseContractUnits(Registry &registry)
{
    // Works after a partial registration too, as unregistering an unknown unit changes nothing.
    for (const ContractUnit &unit : contractUnits())
        registry.unregisterUnit(unit.name);
}

} // namespace korva::services
