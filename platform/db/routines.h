// Registry of the stored routines the ERP database offers (packages and functions), implemented in C++.
// Statements call them by their dotted names; the translation routes those calls here.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace korva::db {

class Connection;

// A routine runs on the caller's connection, inside its transaction. Arguments arrive as
// SQLite gives them (numbers as double or qlonglong, text, null); dates are day numbers.
// Errors are raised by throwing korva::DatabaseError("ORA-20nnn: text").
using RoutineFn = std::function<QVariant(Connection &, const QVariantList &)>;

struct Routine {
    QString name;  // lower case, dotted: "korva.pkg_korva.get_empresa"
    int minArgs = 0;
    int maxArgs = 0;
    RoutineFn fn;
    // Declared to read only: a statement calling it needs no write lock. Anything else may write.
    bool readsOnly = false;
};

enum class RoutineEffect { Writes, ReadsOnly };

namespace routines {

// Registers (or replaces) a routine. Open connections learn it at once.
void add(const QString &name, int minArgs, int maxArgs, RoutineFn fn,
         RoutineEffect effect = RoutineEffect::Writes);
void remove(const QString &name);
const Routine *find(const QString &name);
QStringList names();
// Increases on every change; the translation cache depends on it.
int generation();
// Runs a routine on `c` with its arguments as SQLite would give them (numbers as double, text, null, bytes):
// ORA-06550 when it is not defined, ORA-06553 for a wrong number of arguments.
QVariant call(Connection &c, const QString &name, const QVariantList &args);

} // namespace routines
} // namespace korva::db
