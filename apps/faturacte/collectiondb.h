// The connection of the bank-file commands: an ERP database opened as the given user.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/erp/erp.h"

#include <QString>

namespace faturacte {

class CollectionDb
{
public:
    CollectionDb(const QString &file, const QString &user)
    {
        korva::erp::requireErpDatabase(file);
        korva::erp::registerRoutines();
        m_db.setDatabaseName(QStringLiteral("faturacte_collection"));
        m_db.setParams({QStringLiteral("SERVER NAME=") + file, QStringLiteral("USER NAME=") + user});
        m_db.open();
    }
    korva::db::Connection &connection() { return *m_db.connection(); }

private:
    korva::db::Database m_db;
};

} // namespace faturacte
