// TF_PesquisaGlobal5: the lookup dialog. Wraps the caller's SQL in an outer select with the two marker
// lines, lets the user narrow it with a word search and sort it by a column title, and returns one column
// of the chosen row.
#pragma once

#include "module/framework/C_Global_Form5.h"

#include <QVariant>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace korva::db {
class Query;
}
namespace korva::framework {
class QueryGridModel;
}

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaGlobal5 : public TF_Global_Form5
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
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QWidget *ToolButton2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    korva::db::Query *Query = nullptr;
    korva::framework::QueryGridModel *DataSource1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;

    // 1 while the search panel is in use.
    int tag() const { return m_tag; }

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void B_LocalizaClick(QObject *Sender);
    void Localizar1Click(QObject *Sender);
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fecha(int resultado);
    void retranslate();

    int m_tag = 0;
};

// The module-wide instance: created at load, freed at unload.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
