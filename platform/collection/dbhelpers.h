// Small readers over a connection shared by the collection code.
#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

#pragma GCC visibility push(hidden)
namespace korva::collection::detail {

// The first row (empty when none), columns by upper-case name.
QVariantHash firstRow(korva::db::Connection &c, const QString &sql, const QVariantList &values = {});
QVariant scalarOf(korva::db::Connection &c, const QString &sql, const QVariantList &values = {});
bool isNull(const QVariant &v);
QString text(const QVariant &v); // trimmed; null gives ""
// A DATE column's day (the layer hands days since 1899-12-30); null gives a null QDate.
QDate dayOf(const QVariant &v);
QDateTime timeOf(const QVariant &v);
double dayNumber(const QDate &d);
// Amounts in whole cents, rounded once.
qint64 centsOf(const QVariant &v);
double amountOf(qint64 cents);
QString onlyDigits(const QString &s);
// Digits without their leading zeros ("" stays "").
QString withoutLeadingZeros(const QString &digits);
// The next value of a sequence of the ERP.
double nextval(korva::db::Connection &c, const QString &sequence);

} // namespace korva::collection::detail
#pragma GCC visibility pop
