// The second-generation detail form: TF_DetailGrid5's record operations with its own differences
// (overridable Novo and Grava, Grava runs ExecutaOnExit itself, Portuguese-only questions).
#pragma once

#include "module/framework/C_DetailGrid5.h"

class TF_DetailGrid2 : public TDetailFormBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget *owner = nullptr);

    // Always asks "Deseja excluir registro?" before deleting.
    void ExcluiRegistro(korva::db::Query *MTable);
};
