// Splits an SQL script of the ERP's dialect into statements and runs them.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::db {
class Connection;
}

namespace korva::erp {

// A statement ends with ';' at the end of a line; a trigger, function or block (a statement that starts
// with CREATE [TEMP] TRIGGER, CREATE [OR REPLACE] FUNCTION or BEGIN) ends at a line holding only '/'.
// Lines starting with "--" are dropped, except two markers, each naming the engine it is for
// ("sqlite" or "postgresql"); other engines skip the statement:
//  - "--@native ENGINE": the statement is in that engine's own dialect and skips the translation;
//  - "--@session ENGINE": a native statement that defines a session-scoped object (a TEMP table, index or
//    trigger): every connection gets its own private copy.
// A marked statement keeps its marker as its first line.
inline constexpr char kNativeMarker[] = "--@native";
inline constexpr char kSessionMarker[] = "--@session";
QStringList splitScript(const QString &script);

// Runs the statements of the script meant for the connection's engine, in order.
void runScript(korva::db::Connection &c, const QString &script);

} // namespace korva::erp
