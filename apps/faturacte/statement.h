// The SQL statement a command is given on its command line, translated and checked: what `sql` and `export`
// share. A second statement after ";" never runs: the translation refuses it (ORA-00933).
#pragma once

#include <QString>

#include <memory>

namespace korva::db {
struct Translation;
}

namespace faturacte {

// Translates the statement; refuses parameters, since the command line has no way to give their values
// (one would silently run as NULL).
std::shared_ptr<const korva::db::Translation> translateCommandStatement(const QString &sql);

// As above, and refuses (UsageError) anything but one query that only reads: a SELECT or WITH that calls
// no routine or sequence that writes.
void requireReadOnlyQuery(const QString &sql);

} // namespace faturacte
