// Splits an SQL script of the ERP's dialect into statements and runs them.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::db {
class Connection;
}

namespace korva::erp {

// A statement ends with ';' at the end of a line; a trigger or block (a statement that starts with
// CREATE TRIGGER or BEGIN) ends at a line holding only '/'. Lines starting with "--" are dropped, except
// the marker "--@native": the statement after it is in the engine's own dialect and skips the translation
// (it keeps the marker as its first line). The marker "--@session" is a native statement that defines a
// session-scoped object (a TEMP table, index or trigger): every connection gets its own private copy.
inline constexpr char kNativeMarker[] = "--@native";
inline constexpr char kSessionMarker[] = "--@session";
QStringList splitScript(const QString &script);

// Runs every statement of the script in order.
void runScript(korva::db::Connection &c, const QString &script);

} // namespace korva::erp
