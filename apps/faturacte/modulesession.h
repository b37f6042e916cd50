// The session of the module's code on the command line: the shared connection Data_Base on an ERP
// database file, set up as the host's is.
#pragma once

#include "module/host/U_Datamodule_Library.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/erp/erp.h"

namespace faturacte {

class Sessao
{
public:
    Sessao(const QString &file, const QString &user)
    {
        korva::erp::requireErpDatabase(file);
        korva::erp::registerRoutines();
        m_db.setDatabaseName(QStringLiteral("Data_Base"));
        m_db.setParams({QStringLiteral("SERVER NAME=") + file, QStringLiteral("USER NAME=") + user});
        m_db.afterConnect = TDataModule_Library::Database1AfterConnect;
        m_db.open();
    }

    // From here on the engine refuses every change, whatever a statement's text says it does.
    void refuseChanges() { m_db.connection()->engine().setReadOnly(true); }

private:
    korva::db::Database m_db;
};

} // namespace faturacte
