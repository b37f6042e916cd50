// TF_PesquisaGlobal: the first-generation lookup dialog. The caller sets the SQL of `Query` (with a
// parameter WordSearch when the search panel is used), `ResultField` and `WordSearch`; the search binds
// the typed text as that parameter, and a title click toggles the ordering of the whole statement.
#pragma once

#include "module/framework/C_PesquisaGlobalBase.h"

#include <QVariantList>

class QLabel;
class QRadioButton;

class TF_PesquisaGlobal : public korva::framework::PesquisaGlobalPanelBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    // Shows the dialog; returns column ResultField of the chosen row (and fills Results), or null.
    QVariant Open();
    // Entry `index` (1-based) of Results; null outside it.
    QVariant GetResults(int index) const;

    QVariantList Results;
    int ResultField = 1;
    bool WordSearch = false;

    QLabel *Label1 = nullptr;
    QRadioButton *RadioConteudo = nullptr;
    QRadioButton *RadioIniciado = nullptr;
    QRadioButton *RadioFinalizado = nullptr;
    QAction *Pesquisar2 = nullptr;

    void B_PesquisaClick(QObject *Sender) override;
    void DBGrid1TitleClick(const QString &fieldName) override;

    // The WordSearch parameter's value for a typed text and the chosen mode.
    QString searchPattern(const QString &text) const;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

private:
    void setSearchParameter();
};

// The module-wide instance (created at load, freed by LibExit).
extern TF_PesquisaGlobal *F_PesquisaGlobal;
