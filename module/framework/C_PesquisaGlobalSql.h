// SQL text rewriting shared by the lookup dialogs, the criteria filter and the browse form's title sort:
// the two marker lines that delimit a statement's editable tail, quoting, and the lookup's word search.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::framework {

inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Index of the last line holding `marker`, or -1. A marker on line 0 counts as absent, and text inside a
// quoted literal or identifier never counts (a searched value may contain the marker's text).
int lastMarkerLine(const QStringList &lines, const QString &marker);
// Whether `line` holds `marker` outside quotes.
bool lineHoldsMarker(const QString &line, const QString &marker);

// "NAME" with inner double quotes doubled.
QString quoteIdentifier(const QString &name);
// 'text' with inner single quotes doubled.
QString quoteLiteral(const QString &text);

// Right-hand part of a lookup condition: LIKE patterns for "Contendo", "Iniciado", "Finalizado", otherwise
// the operator and a quoted value. The value is trimmed and its quotes doubled; ends with a blank.
QString Predicado(const QString &operador, const QString &valor);

// The operators a lookup dialog offers; `Predicado` accepts only these.
bool isLookupOperator(const QString &operador);

enum class SearchCase { Upper, Lower, AsTyped };

// "WHERE Upper("FIELD") LIKE 'X%' " and its kin, as the lookup's search writes it.
QString lookupSearchLine(const QString &fieldName, const QString &operador, const QString &text, SearchCase mode);

// The lookup's statement around the caller's SQL: outer select, both markers, optional ORDER BY.
QStringList lookupSql(const QString &sql, const QString &orderField = {});
// Replaces the lookup's search condition (between the markers) by `whereLine`.
QStringList withLookupSearch(QStringList lines, const QString &whereLine);
// Replaces everything from the last ORDER BY marker on by that marker and "ORDER BY "FIELD" [direction]".
// Without the marker the two lines are appended.
QStringList withOrderBy(QStringList lines, const QString &fieldName, const QString &direction = {});

// The browse form's title sort: as withOrderBy, and the WHERE marker is added first when the whole text
// lacks it, so a later filter finds its place before the ordering.
QStringList withTitleSort(QStringList lines, const QString &fieldName, const QString &direction = {});

// The detail and consultation forms' title sort: as withTitleSort, but the WHERE marker is appended whenever
// no ORDER BY marker was found (a marker on line 0 does not count).
QStringList withTitleSortByMarker(QStringList lines, const QString &fieldName);

// The first-generation lookup's title sort over the whole text (split at the first "where" and
// "order by"): toggles ASC/DESC on repeated clicks of the same field.
QString legacyTitleSortSql(const QString &sqlText, const QString &fieldName);

} // namespace korva::framework
