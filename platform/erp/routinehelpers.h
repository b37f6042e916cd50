// Small helpers shared by the stand-in's stored routines.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/routines.h"

#include <QVariant>

// Internal to the library: never exported (see platform/public-api.map).
#pragma GCC visibility push(hidden)
namespace korva::erp::detail {

// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(korva::db::Connection &c, const QString &sql, const QVariantList &values = {});
// The first row (empty when none), columns by upper-case name.
QVariantHash row(korva::db::Connection &c, const QString &sql, const QVariantList &values = {});

// Raises an application error "ORA-<code>: text" as the ERP's packages do.
[[noreturn]] void raiseApp(int code, const QString &text);

bool isNull(const QVariant &v);
double num(const QVariant &v, double def = 0);
// SYSDATE of the running statement as a day number (one value from its start to its end), and its date.
double now(korva::db::Connection &c);
double today(korva::db::Connection &c);
double nextval(korva::db::Connection &c, const QString &sequence);
double round2(double x);
QString dateText(double days); // dd/mm/yyyy
QString numberText(double x);  // shortest text

// Registration of each group of routines (used by registerRoutines).
void addIfMissing(const QString &name, int minArgs, int maxArgs, korva::db::RoutineFn fn,
                  korva::db::RoutineEffect effect = korva::db::RoutineEffect::Writes);
// A routine that only reads the database (package state aside).
inline void addReader(const QString &name, int minArgs, int maxArgs, korva::db::RoutineFn fn)
{
    addIfMissing(name, minArgs, maxArgs, std::move(fn), korva::db::RoutineEffect::ReadsOnly);
}
void registerKorvaRoutines();
void registerFaturaRoutines();
void registerFinanceiroRoutines();

} // namespace korva::erp::detail
#pragma GCC visibility pop
