// TF_Consult_Form5: the consultation window: the single window with the consultation commands after Sair
// (find, details, print, and a hidden chart command) and the server-side title sort of its data grids.
#pragma once

#include "module/framework/C_Form5.h"

class QToolButton;

namespace korva::ui {
class DBGrid;
}

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QWidget *ToolButton1 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Detalhes = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Grafico = nullptr;

    // Sorts the query behind the grid by the column's field, on the server. A query without an ORDER BY
    // marker line gets the WHERE and ORDER BY markers appended; otherwise only the ORDER BY part changes.
    void CliqueTitulo(korva::ui::DBGrid *grid, int column);

    // Handlers; a descendant that re-handles one calls the base first.
    // Takes the focus off the active control, so pending input reaches its field before the search.
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void B_DetalhesClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_GraficoClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
