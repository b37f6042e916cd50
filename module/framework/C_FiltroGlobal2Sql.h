// The criteria filter's SQL: criteria rows turned into a WHERE clause of literals (quotes doubled, numbers
// and dates validated first), the split of a statement at its marker lines, and the checked rewrite of a
// query, so that a criterion that is not valid never reaches the query the user sees.
#pragma once

#include "platform/db/field.h"
#include "platform/db/params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::framework {

// One row of the criteria store: connector ("E"/"OU"), field, operator and one or two values.
struct Criterio
{
    QString conector{};
    QString campo{};
    QString operador{};
    QString valor1{};
    QString valor2{};
};

// The operators of a criterion, in the order the dialog lists them.
QStringList filterOperators();

enum class FilterFault { None, InvalidCriteria, InvalidDate };

// A value written as a literal of a field class: quoted text, a date conversion or a plain number.
struct FilterLiteral
{
    QString text{};
    FilterFault fault = FilterFault::None;
};
FilterLiteral filterLiteral(const QString &value, db::FieldClass fieldClass);

// A comma-separated list of numbers or quoted texts (the "DENTRO" operand), validated as typed.
bool isLiteralList(const QString &list);

// The class of a field of the filtered query by name; nullopt when the query has no such field.
using FieldClassOf = std::function<std::optional<db::FieldClass>(const QString &name)>;

// Where a fault lies: the criterion (from 0) and its value (1 or 2; 0 for the criterion as a whole).
// row -1: no criterion in particular (the engine refused the statement).
struct FilterFaultPlace
{
    int row = -1;
    int value = 0;
};

// The filter lines for `criteria` (WHERE marker, "WHERE ", one line per criterion), or the first fault
// and its place (an invalid date wins over other faults, since it is reported on its own).
struct FilterClause
{
    QStringList lines{};
    FilterFault fault = FilterFault::None;
    FilterFaultPlace place{};
};
FilterClause filterClause(const QList<Criterio> &criteria, const FieldClassOf &fieldClassOf);

// The statement without its old filter (body) and its ORDER BY part (tail).
struct FilterSplit
{
    QStringList body{};
    QStringList tail{};
};
FilterSplit splitAtMarkers(const QStringList &sql);

// Statement that checks a filtered body: returns no rows, fails where the filtered statement would.
QStringList filterCheckSql(const QStringList &filteredBody, bool hasCriteria);

// Current types and values of a query's parameters, by position, and their restoration.
std::vector<db::Param> saveParams(db::Query &query);
void restoreParams(db::Query &query, const std::vector<db::Param> &values);

// Rewrites `table`'s filter with `criteria` after checking the new statement on the same database with
// the table's parameter values; on any fault `table` keeps its statement, parameters and rows. Errors
// of the final reopen propagate. `place`, when given, receives where a fault of the criteria lies.
FilterFault applyFilter(db::Query &table, const QList<Criterio> &criteria, FilterFaultPlace *place = nullptr);

} // namespace korva::framework
