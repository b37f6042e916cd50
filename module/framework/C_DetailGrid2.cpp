// The second-generation detail form.
#include "module/framework/C_DetailGrid2.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

TF_DetailGrid2::TF_DetailGrid2(QWidget *owner) : TDetailFormBase(Generation::Two, owner)
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setWindowTitle(QStringLiteral("F_DetailGrid2"));
}

// Any answer but Yes returns before ExcluiCorrente, so MainTable, which ExcluiCorrente sets, stays
// as it was too. An error in the deletion is rolled back there and passes on to the caller.
void TF_DetailGrid2::ExcluiRegistro(korva::db::Query *MTable)
{
    if (korva::ui::showMessage(korva::ui::MsgKind::Confirmation, QStringLiteral("Deseja excluir registro?"),
                               korva::ui::MsgButtons::YesNo)
        != korva::ui::MsgAnswer::Yes)
        return;
    ExcluiCorrente(MTable);
}
