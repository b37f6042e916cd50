// TF_PesquisaGlobal2: the second-generation lookup dialog. Wraps the caller's SQL in an outer select with
// the two marker lines, lets the user narrow it with a word search (no automatic choice) and sort it by a
// column title, and returns one column of the chosen row.
#pragma once

#include "module/framework/C_PesquisaGlobalBase.h"

class QComboBox;
class QRadioButton;

class TF_PesquisaGlobal2 : public korva::framework::PesquisaGlobalPanelBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    // Shows the dialog over `SQL` and returns column `ResultField` (1-based) of the chosen row, or null.
    // DefaultField and DefaultOperator are 1-based positions in the field and operator lists.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    // Right-hand part of a search condition, with the value's quotes doubled.
    static QString Predicado(const QString &operador, const QString &valor);

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QAction *Localizar1 = nullptr;

    void B_PesquisaClick(QObject *Sender) override;
    void DBGrid1TitleClick(const QString &fieldName) override;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

private:
    WordSearch m_busca;
};

// The module-wide instance: created at load, freed at unload.
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
