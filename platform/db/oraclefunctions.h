// Installs the Oracle built-in functions and the registered routines on a SQLite connection.
#pragma once

#include <QString>

struct sqlite3;

namespace korva::db {

class Connection;

void registerOracleFunctions(sqlite3 *db, Connection *c);
void registerRoutineFunction(sqlite3 *db, Connection *c, const QString &name);

} // namespace korva::db
