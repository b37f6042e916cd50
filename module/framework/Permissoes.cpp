// Permission flags of the session.
#include "module/framework/Permissoes.h"

#include "platform/db/query.h"

// Fetches three package values with a single select from DUAL, which yields exactly one row; NVL
// turns a null into 0, so an unset value fails the comparison with 1 and reads as false.
Permissoes LePermissoes()
{
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, "
                             "NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
                             "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL")});
    q.open();
    return {q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1,
            q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1,
            q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1};
}
