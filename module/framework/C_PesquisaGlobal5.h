// TF_PesquisaGlobal5: the lookup dialog. Wraps the caller's SQL in an outer select with the two marker
// lines, lets the user narrow it with a word search and sort it by a column title, and returns one column
// of the chosen row.
#pragma once

#include "module/framework/C_PesquisaGlobalBase.h"

class QComboBox;
class QRadioButton;
class QTableView;

namespace korva::framework {
class QueryGridModel;
}

class TF_PesquisaGlobal5 : public korva::framework::PesquisaGlobalBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the dialog over `SQL` and returns column `ResultField` (1-based) of the chosen row, or null.
    // DefaultField and DefaultOperator are 1-based positions in the field and operator lists.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField = {});

    // Right-hand part of a search condition, with the value's quotes doubled.
    static QString Predicado(const QString &operador, const QString &valor);

    QWidget *ToolBar2 = nullptr; // the tool strip's button bar (ToolBar1 of the root form)
    QWidget *Panel2 = nullptr;
    QWidget *ToolButton2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    korva::framework::QueryGridModel *DataSource1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *Localizar1 = nullptr;

    // 1 while the search panel is in use.
    int tag() const { return m_tag; }

    virtual void B_LocalizaClick(QObject *Sender);
    void Localizar1Click(QObject *Sender);
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();

protected:
    void showEvent(QShowEvent *event) override;
    bool search(QObject *sender) override;
    void retranslate() override;

private:
    WordSearch m_busca;
    int m_tag = 0;
};

// The module-wide instance: created at load, freed at unload.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
