// The criteria filter's SQL building and its checked rewrite of a query.
#include "module/framework/C_FiltroGlobal2Sql.h"

#include "module/framework/C_PesquisaGlobalSql.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QDate>
#include <QRegularExpression>

namespace korva::framework {

namespace {

// Maps the operator text stored in a criterion to its SQL keyword. Three names share LIKE, so
// criterionLine tells them apart by name and not by keyword.
struct SqlOperator
{
    const char *name;
    const char *sql;
};

// The operators of a criterion and what each writes; the value text is built in criterionLine.
constexpr SqlOperator Operators[] = {
    {"CONTENDO", "LIKE"},   {"DENTRO", "IN"}, {"DIFERENTE", "<>"},   {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"}, {"IGUAL", "="},   {"INICIADO", "LIKE"},  {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="},  {"MENOR", "<"},   {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"},
};

// Matches the whole name, case included, so the caller trims it first. The result points into the
// constant table and is not to be freed; an unknown name gives nullptr, which criterionLine
// reports as InvalidCriteria.
const SqlOperator *findOperator(const QString &name)
{
    for (const SqlOperator &op : Operators)
        if (name == QLatin1String(op.name))
            return &op;
    return nullptr;
}

// An accepted number goes into the statement unquoted, exactly as typed, so the pattern takes only
// a sign, digits and a point followed by digits. "-3.50" passes; "1,5", ".5", "5.", "1e3" and an
// empty text do not.
bool isNumber(const QString &s)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(s).hasMatch();
}

// A date in the short date format (dd/mm/yyyy; day and month may have one digit).
QDate parseDate(const QString &s)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const auto m = shape.match(s);
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; QDate checks the calendar. "31/02/2024" matches but gives
    // an invalid date, the same answer as for text of the wrong shape.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool isTextClass(db::FieldClass c)
{
    return c == db::FieldClass::String || c == db::FieldClass::Memo;
}

// The outcome of one criterion: its SQL line or, with an empty text, its fault.
struct Line
{
    QString text;
    FilterFault fault = FilterFault::None;
    int value = 0;  // the value at fault (1 or 2), 0 for the criterion as a whole
};

// Builds the line in stages, leaving at the first fault: operator and field, then connector, then
// value. Faults in the first two stages keep value 0, the criterion as a whole; those in an
// operand name value 1 or 2.
Line criterionLine(const Criterio &c, bool first, const FieldClassOf &fieldClassOf)
{
    const QString campo = c.campo.trimmed();
    const SqlOperator *op = findOperator(c.operador.trimmed());
    const std::optional<db::FieldClass> cls = campo.isEmpty() ? std::nullopt : fieldClassOf(campo);
    if (!op || !cls)
        return {{}, FilterFault::InvalidCriteria};

    // The first criterion follows WHERE directly, so its stored connector is neither written nor
    // checked. From the second on, anything but E or OU is a fault.
    QString connector;
    if (!first) {
        const QString k = c.conector.trimmed();
        if (k == QLatin1String("E"))
            connector = QStringLiteral("AND");
        else if (k == QLatin1String("OU"))
            connector = QStringLiteral("OR");
        else
            return {{}, FilterFault::InvalidCriteria};
    }

    const QString name = QLatin1String(op->name);
    const QString v1 = c.valor1.trimmed();
    const QString v2 = c.valor2.trimmed();
    FilterLiteral value;
    if (name == QLatin1String("NULO")) {
        value = {};
    } else if (name == QLatin1String("DENTRO")) {
        // The list goes between the parentheses as typed, so it must pass the literal check first.
        if (!isLiteralList(v1))
            return {{}, FilterFault::InvalidCriteria, 1};
        value.text = QLatin1Char('(') + v1 + QLatin1Char(')');
    } else if (name == QLatin1String("ENTRE")) {
        const FilterLiteral a = filterLiteral(v1, *cls);
        const FilterLiteral b = filterLiteral(v2, *cls);
        // An invalid date wins, then the first value's fault.
        const bool secondAtFault =
            b.fault == FilterFault::InvalidDate ? a.fault != FilterFault::InvalidDate : a.fault == FilterFault::None;
        // With a numeric field, "5" and "x" give a fault only in b, so the result is
        // InvalidCriteria at value 2. With "x" and "y" the first value is reported.
        if (a.fault != FilterFault::None || b.fault != FilterFault::None)
            return {{}, secondAtFault ? b.fault : a.fault, secondAtFault ? 2 : 1};
        value.text = a.text + QStringLiteral(" AND ") + b.text;
    } else if (name == QLatin1String("INICIADO")) {
        // The wildcard is added before the value becomes a literal, so it ends up inside the
        // quotes: "Sil" becomes the text Sil%. On other field classes it spoils the value: "12%"
        // is not a number and "01/02/2024%" is not a date, so the LIKE operators are refused
        // there.
        value = filterLiteral(v1 + QLatin1Char('%'), *cls);
    } else if (name == QLatin1String("FINALIZADO")) {
        value = filterLiteral(QLatin1Char('%') + v1, *cls);
    } else if (name == QLatin1String("CONTENDO")) {
        value = filterLiteral(QLatin1Char('%') + v1 + QLatin1Char('%'), *cls);
    } else {
        value = filterLiteral(v1, *cls);
    }
    if (value.fault != FilterFault::None)
        return {{}, value.fault, 1};
    // The first line has an empty connector and starts with the blanks. For NULO the value text is
    // empty and the line ends after IS NULL.
    return {connector + QStringLiteral("  ") + quoteIdentifier(campo) + QLatin1Char(' ') + QLatin1String(op->sql) +
                QLatin1Char(' ') + value.text,
            FilterFault::None};
}

} // namespace

QStringList filterOperators()
{
    QStringList ops;
    for (const SqlOperator &op : Operators)
        ops << QLatin1String(op.name);
    return ops;
}

// The field's class, not the look of the value, decides the form: "10" is quoted for a text field
// and left bare for a numeric one. Classes other than text and DateTime must pass as numbers.
FilterLiteral filterLiteral(const QString &value, db::FieldClass fieldClass)
{
    if (isTextClass(fieldClass))
        return {quoteLiteral(value), FilterFault::None};
    if (fieldClass == db::FieldClass::DateTime) {
        const QDate d = parseDate(value);
        if (!d.isValid())
            return {{}, FilterFault::InvalidDate};
        return {QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral("', 'DD-MM-YYYY')"),
                FilterFault::None};
    }
    if (!isNumber(value))
        return {{}, FilterFault::InvalidCriteria};
    return {value, FilterFault::None};
}

// Scans once from left to right, with i on the next unread character. Each pass of the outer loop
// reads one item and the comma after it; success is possible only right after a complete item.
bool isLiteralList(const QString &list)
{
    // item := number | 'text with '' for a quote'; items separated by commas, blanks allowed around them.
    qsizetype i = 0;
    const qsizetype n = list.size();
    auto skipBlanks = [&] {
        while (i < n && list.at(i).isSpace())
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= n)
            return false; // empty list or trailing comma
        if (list.at(i) == u'\'') {
            ++i;
            for (;;) {
                if (i >= n)
                    return false; // unterminated
                if (list.at(i) == u'\'') {
                    // A doubled quote belongs to the text, so both characters are skipped and the
                    // item goes on. In 'a''b' the pair in the middle is passed over and the last
                    // quote closes the item.
                    if (i + 1 < n && list.at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (i < n && list.at(i) != u',' && !list.at(i).isSpace())
                ++i;
            // Two commas in a row leave an empty item here, which is not a number, so "1,,2" is
            // refused.
            if (!isNumber(list.mid(start, i - start)))
                return false;
        }
        skipBlanks();
        if (i >= n)
            return true;
        // After an item only a comma may follow; "1 2" stops here.
        if (list.at(i) != u',')
            return false;
        ++i;
    }
}

// Without criteria the result has no lines and no fault, which removes the filter when applied.
FilterClause filterClause(const QList<Criterio> &criteria, const FieldClassOf &fieldClassOf)
{
    FilterClause clause;
    for (qsizetype i = 0; i < criteria.size(); ++i) {
        if (i == 0)
            clause.lines << WhereMarker << QStringLiteral("WHERE ");
        const Line line = criterionLine(criteria.at(i), i == 0, fieldClassOf);
        // A date fault ends the search at once, while other faults are only remembered, the first
        // one winning. If row 0 has a bad number and row 2 a bad date, the answer is InvalidDate
        // at row 2.
        if (line.fault == FilterFault::InvalidDate)
            return {{}, FilterFault::InvalidDate, {int(i), line.value}};
        if (line.fault != FilterFault::None && clause.fault == FilterFault::None) {
            clause.fault = line.fault;
            clause.place = {int(i), line.value};
        }
        clause.lines << line.text;
    }
    // Lines gathered around a faulty criterion are dropped, so a fault never comes with a partial
    // clause.
    if (clause.fault != FilterFault::None)
        clause.lines.clear();
    return clause;
}

FilterSplit splitAtMarkers(const QStringList &sql)
{
    FilterSplit s{sql, {}};
    const int w = lastMarkerLine(sql, WhereMarker);
    const int o = lastMarkerLine(sql, OrderByMarker);
    if (o >= 0) {
        s.tail = sql.mid(o);
        s.body = sql.first(o);
    }
    // The old filter goes, with any condition the statement itself had after the marker.
    if (w >= 0 && w < s.body.size())
        s.body.erase(s.body.begin() + w, s.body.end());
    return s;
}

QStringList filterCheckSql(const QStringList &filteredBody, bool hasCriteria)
{
    return filteredBody + QStringList{hasCriteria ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")};
}

// Returns copies, so the values outlive a later change of the query's statement.
std::vector<db::Param> saveParams(db::Query &query)
{
    std::vector<db::Param> saved;
    for (int i = 0; i < query.params().count(); ++i)
        saved.push_back(query.params().at(i));
    return saved;
}

void restoreParams(db::Query &query, const std::vector<db::Param> &values)
{
    // Pairs parameters by position, not by name; when the counts differ, the surplus on either
    // side is left alone.
    const int n = qMin(query.params().count(), int(values.size()));
    for (int i = 0; i < n; ++i) {
        db::Param &p = query.params().at(i);
        p.setDataType(values[size_t(i)].dataType());
        p.setValue(values[size_t(i)].value());
    }
}

// Works in three steps: build the clause, try it on a separate query, then change the table.
// Nothing is set on the table before the trial succeeds, so each early return leaves it as it was.
FilterFault applyFilter(db::Query &table, const QList<Criterio> &criteria, FilterFaultPlace *place)
{
    const FilterClause clause = filterClause(criteria, [&table](const QString &name) -> std::optional<db::FieldClass> {
        if (db::Field *f = table.findField(name))
            return f->fieldClass();
        return std::nullopt;
    });
    // Written on success too. Without a fault in the criteria it holds row -1, which is also what
    // the caller sees when the engine refuses the statement.
    if (place)
        *place = clause.place;
    if (clause.fault != FilterFault::None)
        return clause.fault;

    // Taken before the statement is replaced, since the values are needed twice: for the trial and
    // for the table's new statement.
    const std::vector<db::Param> parameters = saveParams(table);
    FilterSplit split = splitAtMarkers(table.sql());
    split.body << clause.lines;

    db::Query check;
    check.setObjectName(QStringLiteral("QryTeste"));
    if (db::Database *d = table.database())
        check.setDatabase(d);
    else
        check.setDatabaseName(table.databaseName());
    // The trial uses the body alone; the ORDER BY tail is joined again only for the table.
    check.setSql(filterCheckSql(split.body, !criteria.isEmpty()));
    restoreParams(check, parameters);
    try {
        check.open();
        check.close();
    } catch (const korva::Error &) {
        // The engine's refusal is the answer: the statement would not run, so the table keeps its own.
        return FilterFault::InvalidCriteria;
    }

    table.setSql(split.body + split.tail);
    restoreParams(table, parameters);
    table.open();
    return FilterFault::None;
}

} // namespace korva::framework
