// Detail forms: edit one record of a query that belongs to another window (usually a browse form's
// main query). Saving posts the record and applies the query's cached updates inside a transaction.
// Two generations: TF_DetailGrid5 and TF_DetailGrid2 (unit C_DetailGrid2), which differ in details.
#pragma once

#include "module/framework/C_Global_Form5.h"

#include <QHash>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QToolButton;

namespace korva::db {
class Query;
}
namespace korva::ui {
class DBGrid;
}
namespace korva::framework {
class KeyPreview;
}

using TNotifyEvent = std::function<void(QObject *Sender)>;

// State of one component recorded by read-only mode.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
};

// What both generations share; each generation sets its own differences.
class TDetailFormBase : public TF_Global_Form5
{
    Q_OBJECT
public:
    enum class Generation { Five, Two };

    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *Sair1 = nullptr;
    QAction *N1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QToolButton *B_Sair = nullptr;
    QWidget *Template_Separator2 = nullptr;
    QWidget *Template_Separator1 = nullptr;

    std::array<TSavedObject, 513> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    korva::db::Query *MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    std::function<void(bool)> OnCommit;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The form's show handler (read-only mode takes it away and gives it back).
    TNotifyEvent OnShow;

    // Entry operations.
    void NovoRegistro(korva::db::Query *MTable);
    void AlteraRegistro(korva::db::Query *MTable);
    void ConsultaRegistro(korva::db::Query *MTable);

    // Record operations.
    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    void ExecutaOnExit();

    // Leave handler of a control (the OnExit of its form description); it runs when the control loses
    // the focus, and exactly once before a save (ExecutaOnExit).
    void setOnExit(QWidget *control, TNotifyEvent handler);

    virtual void FormShow(QObject *Sender);
    void FormActivate(QObject *Sender);
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_GravaClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);

protected:
    TDetailFormBase(Generation generation, QWidget *owner);
    void FormCreate(QObject *Sender);
    // Close check; false keeps the form open.
    bool FormClose();
    // A record nothing may change (a cancelled document): closing drops whatever edit is pending and asks
    // nothing.
    virtual bool RegistroBloqueado() const { return false; }
    void FormKeyPress(QObject *Sender, QChar &Key);
    void readFlags();
    void leaveReadOnlyMode();
    void runModal();
    void cancelPendingEdit();
    // Deletes the current record of MTable, applies it and commits (rolls back and restores on error).
    void ExcluiCorrente(korva::db::Query *MTable);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A right click anywhere a control does not take it for itself opens the form's command menu.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Generation m_generation;

private:
    void retranslate();
    korva::framework::KeyPreview *m_keyPreview = nullptr;
    QHash<QWidget *, TNotifyEvent> m_onExit;
    QWidget *m_detachedExit = nullptr;
};

class TF_DetailGrid5 : public TDetailFormBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *owner = nullptr);

    // Deletes the current record; asks IDS_0 first when Pergunta, else takes Retorno (6 = yes) as the answer.
    void ExcluiRegistro(korva::db::Query *MTable, bool Pergunta, int Retorno);
    // Sorts the query behind a data grid by one of its columns.
    void CliqueTitulo(korva::ui::DBGrid *grid, int column);

    // Translated strings.
    static QString IDS_0();
    static QString IDS_1();
};
