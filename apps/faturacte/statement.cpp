// Checks of a command-line statement.
#include "statement.h"
#include "command.h"

#include "platform/db/translator.h"
#include "platform/errors.h"

namespace faturacte {

std::shared_ptr<const korva::db::Translation> translateCommandStatement(const QString &sql)
{
    auto tr = korva::db::translate(sql);
    // Only the first name in the list is reported, even when the statement has several parameters.
    if (!tr->params.isEmpty())
        throw korva::DatabaseError(
            QStringLiteral("ORA-01008: not all variables bound (:%1; this command binds no values)")
                .arg(tr->params.first()));
    return tr;
}

void requireReadOnlyQuery(const QString &sql)
{
    // Parameters are refused here first, with a DatabaseError, before the UsageError below is
    // considered.
    const auto tr = translateCommandStatement(sql);
    // The size test comes first because front() needs a non-empty list; isQuery alone isn't
    // enough, as a query may call a routine that writes.
    if (tr->statements.size() != 1 || !tr->statements.front().isQuery ||
        tr->statements.front().access != korva::db::Access::Read)
        throw UsageError("only one read-only query (SELECT or WITH) is accepted");
}

} // namespace faturacte
