// Detail forms: entry operations, record operations, read-only mode and the close check.
#include "module/framework/C_DetailGrid5.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/framework/FormCommands.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/GridSort.h"
#include "module/framework/KeyPreview.h"
#include "module/framework/Permissoes.h"
#include "module/framework/RecordGlyphs.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCloseEvent>
#include <QMenu>
#include <QToolButton>

using korva::db::DataSetState;
using korva::ui::guard;

namespace {

// A null query counts as not editing, so the close paths can ask before an entry operation has set
// MainTable.
bool editing(const korva::db::Query *q)
{
    return q && (q->state() == DataSetState::Edit || q->state() == DataSetState::Insert);
}

} // namespace

// Builds the strip, both menus and the handlers for either generation; the generation decides
// separators, hints, one shortcut and the window size. Buttons come before the menu items that
// refer to them, and retranslate() comes after both because it sets the texts of all of them.
TDetailFormBase::TDetailFormBase(Generation generation, QWidget *owner)
    : TF_Global_Form5(owner), m_generation(generation)
{
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const bool five = generation == Generation::Five;
    if (five)
        Template_Separator2 = addToolSeparator(QStringLiteral("Template_Separator2"));
    B_Novo = addToolButton(QStringLiteral("B_Novo"), korva::framework::glyphNovo());
    B_Grava = addToolButton(QStringLiteral("B_Grava"), korva::framework::glyphGrava());
    if (five)
        Template_Separator1 = addToolSeparator(QStringLiteral("Template_Separator1"));
    B_Sair = addToolButton(QStringLiteral("B_Sair"), korva::framework::glyphSair());
    B_Novo->setToolTip(five ? QStringLiteral("Gravar e inserir um registro") : QStringLiteral("Grava e insere um novo registro"));
    B_Grava->setToolTip(five ? QStringLiteral("Gravar e fechar a tela") : QStringLiteral("Grava e fecha a tela"));
    B_Sair->setToolTip(five ? QStringLiteral("Fechar a janela") : QStringLiteral("Fechar a tela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = commandItem(this, PopupMenu1, QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = commandItem(this, PopupMenu1, QStringLiteral("Grava1"), QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    Sair1 = commandItem(this, PopupMenu1, QStringLiteral("Sair1"), QKeySequence(Qt::Key_Escape), B_Sair);
    N1 = separatorItem(this, PopupMenu1, QStringLiteral("N1"));
    setContextMenuPolicy(Qt::DefaultContextMenu);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = commandItem(this, PopupMenu2, QStringLiteral("Adiciona1"), {}, nullptr);
    Modifica1 = commandItem(this, PopupMenu2, QStringLiteral("Modifica1"), {}, nullptr);
    Exclui1 = commandItem(this, PopupMenu2, QStringLiteral("Exclui1"), {}, nullptr);
    // Detail-grid items belong to the descendant's grid: their keys show in the menu, they act through it.
    Adiciona1->setShortcutContext(Qt::WidgetShortcut);
    Modifica1->setShortcutContext(Qt::WidgetShortcut);
    Exclui1->setShortcutContext(Qt::WidgetShortcut);
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1->setShortcut(five ? QKeySequence(Qt::Key_Return) : QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    connect(B_Novo, &QToolButton::clicked, this, guard([this] { B_NovoClick(B_Novo); }));
    connect(B_Grava, &QToolButton::clicked, this, guard([this] { B_GravaClick(B_Grava); }));
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(B_Sair); }));

    // The key arrives by reference, so the handler can change what the focused control receives.
    m_keyPreview = new korva::framework::KeyPreview(this, [this](QChar &key) { FormKeyPress(this, key); });
    if (five) {
        setWindowTitle(QStringLiteral("F_DetailGrid5"));
        setFixedSize(525, 347 + 44);
    } else {
        // sizeable: the root form's fixed size does not apply
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(535, 245 + 44);
    }
    retranslate();
    FormCreate(this);
}

// Called from the constructor, so a descendant's constructor can still replace OnCommit and OnShow
// afterwards.
void TDetailFormBase::FormCreate(QObject *)
{
    // An empty body instead of no function: Grava and ExcluiCorrente call OnCommit without testing
    // it, and calling an empty std::function throws, which would roll back the save.
    OnCommit = [](bool) {};
    // Going through a lambda keeps the call virtual, so a descendant's FormShow runs at show time.
    OnShow = [this](QObject *sender) { FormShow(sender); };
    if (m_generation == Generation::Two)
        SavedObjectsCount = 0;
}

void TDetailFormBase::retranslate()
{
    B_Novo->setText(tr("&Novo"));
    Novo1->setText(tr("&Novo"));
    B_Sair->setText(tr("&Sair"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Exclui1->setText(tr("&Exclui"));
    // These keep their Portuguese captions in every language.
    B_Grava->setText(QStringLiteral("&Grava"));
    Grava1->setText(QStringLiteral("&Grava"));
    Modifica1->setText(QStringLiteral("&Modifica"));
}

void TDetailFormBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_Global_Form5::changeEvent(event);
}

void TDetailFormBase::FormKeyPress(QObject *, QChar &Key)
{
    if (korva::framework::enterNavigation(QApplication::focusWidget(), Key, true) == korva::framework::EnterAction::MoveFocus)
        focusNextChild();
}

// Copies the rights into the form. NO_Insert drives the Novo commands, while NO_Update makes
// AlteraRegistro open read-only and lets FormClose skip its question.
void TDetailFormBase::readFlags()
{
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// Undoes what FormActivate recorded. Entry 0 stands for the form and holds just its OnShow; the
// other entries are restored according to the class name stored there. SavedObjectsCount is left
// as it is, so the caller must reset it. A new kind of component needs a branch both here and in
// FormActivate.
void TDetailFormBase::leaveReadOnlyMode()
{
    for (int i = 0; i < SavedObjectsCount; ++i) {
        TSavedObject &s = SavedObjects[size_t(i)];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        // The QPointer has become null when the component was destroyed after it was recorded.
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            qobject_cast<QToolButton *>(s.SavedObject)->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            qobject_cast<QAction *>(s.SavedObject)->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            qobject_cast<korva::ui::DBGrid *>(s.SavedObject)->setReadOnly(s.ReadOnly);
    }
}

void TDetailFormBase::cancelPendingEdit()
{
    if (editing(MainTable))
        MainTable->cancel();
}

// After the window closes, an edit may still be open: AlteraRegistro starts one at once, and
// FormClose lets an unchanged record go without a question. Cancelling here takes the query out of
// edit state for the window that owns it.
void TDetailFormBase::runModal()
{
    korva::ui::runModal(this);
    cancelPendingEdit();
}

// Opens the form on a new record. Read-only mode is undone before the Novo commands get their
// state from NO_Insert; the other way round, the recorded state would overwrite the permission.
void TDetailFormBase::NovoRegistro(korva::db::Query *MTable)
{
    const bool five = m_generation == Generation::Five;
    if (five)
        MainTable = MTable;
    readFlags();
    leaveReadOnlyMode();
    if (!five)
        MainTable = MTable;
    // The recorded state has been given back, so it is dropped here; otherwise a later
    // AlteraRegistro could take an outdated OnShow from entry 0.
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    Novo();
    runModal();
}

// Opens the form on the current record. Without the right to update it still opens, and
// SaveObjectsNow makes FormActivate turn it read-only once it is shown.
void TDetailFormBase::AlteraRegistro(korva::db::Query *MTable)
{
    MainTable = MTable;
    readFlags();
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    // An earlier read-only opening took OnShow away. It must be back before the window shows, or
    // FormShow would not run and FormActivate would record an empty handler over the kept one.
    if (!OnShow && SavedObjectsCount > 0)
        OnShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    runModal();
}

// Shows the current record without starting an insert or an edit. It calls the library's runModal,
// not the member of that name, so no pending edit is cancelled after closing.
void TDetailFormBase::ConsultaRegistro(korva::db::Query *MTable)
{
    MainTable = MTable;
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    for (QObject *o : std::initializer_list<QObject *>{B_Grava, B_Novo})
        qobject_cast<QWidget *>(o)->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    korva::ui::runModal(this);
    const bool two = m_generation == Generation::Two;
    // Five gives the commands back the state they had; Two enables them whatever it was. With novo
    // false, Five leaves B_Novo disabled and Two enables it.
    B_Grava->setEnabled(two || grava);
    Grava1->setEnabled(two || grava);
    B_Novo->setEnabled(two || novo);
    Novo1->setEnabled(two || novo);
}

// Enters read-only mode when AlteraRegistro has asked for it. Each tool button, action and grid is
// recorded before it is changed, because leaveReadOnlyMode can restore just what stands in
// SavedObjects.
void TDetailFormBase::FormActivate(QObject *)
{
    if (!SaveObjectsNow)
        return;
    raise();
    SavedObjects[0] = TSavedObject{};
    SavedObjects[0].SavedObject = this;
    // Kept in entry 0 and then cleared; AlteraRegistro and leaveReadOnlyMode both rely on finding
    // it there.
    SavedObjects[0].OnShow = OnShow;
    OnShow = nullptr;
    SavedObjectsCount = 1;
    // Returns false when the array is full, and the callers then leave the component unchanged, so
    // nothing is disabled without a way back. With 513 entries and the form in entry 0, there is
    // room for 512 components.
    const auto record = [this](QObject *o, const char *cls, bool enabled, bool readOnly) {
        if (SavedObjectsCount >= int(SavedObjects.size()))
            return false;  // the array is full: further components stay as they are
        TSavedObject &s = SavedObjects[size_t(SavedObjectsCount++)];
        s = TSavedObject{};
        s.SavedObject = o;
        s.SavedClass = QLatin1String(cls);
        s.Enabled = enabled;
        s.ReadOnly = readOnly;
        return true;
    };
    for (QObject *o : findChildren<QObject *>()) {
        // The exact class name is compared, so a subclass with its own meta-object is not matched
        // and stays as it is.
        const QLatin1String cls(o->metaObject()->className());
        // B_Sair, like Sair1 below, stays enabled so that a read-only window can still be closed
        // by its own commands.
        if (cls == QLatin1String("QToolButton") && o != B_Sair) {
            auto *b = static_cast<QToolButton *>(o);
            if (record(o, "TSpeedButton", b->isEnabled(), false))
                b->setEnabled(false);
        } else if (cls == QLatin1String("QAction") && o != Sair1) {
            auto *a = static_cast<QAction *>(o);
            if (record(o, "TMenuItem", a->isEnabled(), false))
                a->setEnabled(false);
        } else if (cls == QLatin1String("korva::ui::DBGrid")) {
            // A grid is made read-only rather than disabled, so its rows can still be scrolled;
            // the false stored for Enabled is not used when restoring.
            auto *g = static_cast<korva::ui::DBGrid *>(o);
            if (record(o, "TDBGrid", false, g->isReadOnly()))
                g->setReadOnly(true);
        }
    }
    // One request covers one opening: showing the window again must not record the already
    // disabled state as the state to restore.
    SaveObjectsNow = false;
}

// Puts the focus on FirstTabField. Nothing happens when no field was set, when it has been
// destroyed, or when it is disabled or takes no focus.
void TDetailFormBase::FormShow(QObject *)
{
    QWidget *f = FirstTabField;
    if (!f)
        return;
    if (m_generation == Generation::Two && !f->isEnabled())
        return;
    if (f->isEnabled() && f->focusPolicy() != Qt::NoFocus)
        f->setFocus();
}

void TDetailFormBase::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // OnShow runs before FormActivate, which may clear it. Both share one guard, so an exception
    // in OnShow also skips FormActivate and does not travel into Qt's event dispatch.
    korva::ui::runGuarded([this] {
        if (OnShow)
            OnShow(this);
        FormActivate(this);
    });
}

// Deletes, applies and commits as one unit. OnCommit(true) marks a deletion and runs before the
// commit, so its database work belongs to the same transaction and an exception from it undoes the
// deletion.
void TDetailFormBase::ExcluiCorrente(korva::db::Query *MTable)
{
    MainTable = MTable;
    korva::db::Database *db = MainTable->database();
    // A transaction that is already open is joined, yet it is committed or rolled back below all
    // the same, together with whatever the caller did in it before.
    if (!db->inTransaction())
        db->startTransaction();
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(true);
        // Tested again because the transaction may have ended in the meantime, for instance in the
        // OnCommit handler.
        if (db->inTransaction())
            db->commit();
    } catch (...) {
        if (db->inTransaction())
            db->rollback();
        Cancela();
        throw;
    }
    // Reached after a successful commit only; on an error the cached updates go through Cancela
    // instead.
    MainTable->commitUpdates();
}

void TDetailFormBase::Novo()
{
    MainTable->insert();
}

void TDetailFormBase::Altera()
{
    // A record already in edit or insert state is left alone, which also matters when Grava calls
    // this after a failed save.
    if (!editing(MainTable))
        MainTable->edit();
}

void TDetailFormBase::Cancela()
{
    MainTable->cancelUpdates();
}

// Posts, applies and commits the record. Two runs the focused control's leave handler here; Five
// does so in the click handlers, so calling Grava directly does not run it. OnCommit(false) marks
// a save, inside the transaction.
void TDetailFormBase::Grava()
{
    if (m_generation == Generation::Two)
        ExecutaOnExit();
    korva::db::Database *db = MainTable->database();
    if (!db->inTransaction())
        db->startTransaction();
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        if (db->inTransaction())
            db->commit();
    } catch (...) {
        if (db->inTransaction())
            db->rollback();
        // The record goes back to edit state so the user can correct it. Rethrowing keeps
        // B_GravaClick from closing the window and B_NovoClick from starting a new record.
        Altera();
        throw;
    }
    MainTable->commitUpdates();
}

void TDetailFormBase::setOnExit(QWidget *control, TNotifyEvent handler)
{
    // A second call for the same control just replaces its handler. Entries are keyed by raw
    // pointer and not removed, so register controls that live as long as the form.
    if (!m_onExit.contains(control))
        control->installEventFilter(this);
    m_onExit.insert(control, std::move(handler));
}

bool TDetailFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *w = static_cast<QWidget *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing the window's activation (a message box) is not leaving the control.
        if (w != m_detachedExit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto it = m_onExit.constFind(w);
            if (it != m_onExit.constEnd() && *it) {
                // A copy, because the handler may itself call setOnExit and thereby change the
                // hash the iterator points into.
                const TNotifyEvent handler = *it;
                // the control writes its text first (its own focus-out runs after this filter)
                if (auto *edit = qobject_cast<korva::ui::DBEdit *>(w))
                    korva::ui::runGuarded([edit] { edit->dataLink()->updateRecord(); });
                // Guarded apart from the write above, so the handler runs even when the field
                // refused the value. The event then goes on in either case: a refusal here does
                // not hold the focus.
                korva::ui::runGuarded([&] { handler(w); });
            }
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

// Makes the focused control write its value and run its leave handler before a save, as if the
// user had left it. An exception goes to the caller, so Grava is not reached. Two does this for a
// DBEdit only, Five for whichever control of this window has the focus.
void TDetailFormBase::ExecutaOnExit()
{
    QWidget *active = QApplication::focusWidget();
    if (active && active->window() != this)
        active = nullptr;
    auto *edit = qobject_cast<korva::ui::DBEdit *>(active);
    if (m_generation == Generation::Two && !edit)
        return;
    // The focused control's leave handler runs here, outside any guard, so that its refusal stops the save;
    // while it runs, the focus-out it causes must not run it a second time (guarded, refusal swallowed).
    const TNotifyEvent kept = active ? m_onExit.value(active) : TNotifyEvent();
    // clearFocus() below sends a focus-out to this control; eventFilter compares against this mark
    // and skips the handler.
    m_detachedExit = active;
    // The destructor runs on an exception too, so the mark is cleared and a refused control gets
    // the focus back. The QPointer covers a control that the handler destroyed.
    struct Restore {
        TDetailFormBase *form;
        QPointer<QWidget> control;
        ~Restore()
        {
            form->m_detachedExit = nullptr;
            if (control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
                control->setFocus();
        }
    } restore{this, active};
    if (active) {
        // The text goes to the field first, so the handler already sees the new value.
        if (edit)
            edit->dataLink()->updateRecord();
        active->clearFocus();
    }
    if (kept)
        kept(active);
}

void TDetailFormBase::B_NovoClick(QObject *)
{
    if (m_generation == Generation::Five)
        ExecutaOnExit();
    Grava();
    Novo();
    // The show handler runs again to bring the focus back to the first field for the next record.
    if (OnShow)
        OnShow(B_Novo);
}

void TDetailFormBase::B_GravaClick(QObject *)
{
    if (m_generation == Generation::Five)
        ExecutaOnExit();
    Grava();
    // close() still passes through closeEvent and FormClose, which find the record already saved.
    close();
}

void TDetailFormBase::B_SairClick(QObject *)
{
    close();
}

// Decides whether the window may close. Without a table or without the right to update it closes
// unasked, and runModal cancels an open edit. Otherwise a changed record leads to the question:
// Cancel stays, Yes closes if the save succeeds, No drops the changes.
bool TDetailFormBase::FormClose()
{
    if (!MainTable || NO_Update)
        return true;
    if (RegistroBloqueado()) {
        cancelPendingEdit();
        return true;
    }
    const bool five = m_generation == Generation::Five;
    // A refused value (an unknown code) is shown once and does not lock the window: the question that
    // follows lets the clerk drop the edit.
    if (five && editing(MainTable))
        korva::ui::runGuarded([this] { ExecutaOnExit(); });
    // Either changes waiting in the cache or changed values in the current record are enough to
    // ask; a query without cached updates is not asked about.
    if (!MainTable->cachedUpdates() || !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return true;
    const QString question = five ? TF_DetailGrid5::IDS_1() : QStringLiteral("Dados alterados. Deseja gravar o registro?");
    const auto answer = korva::ui::showMessage(korva::ui::MsgKind::Confirmation, question, korva::ui::MsgButtons::YesNoCancel);
    if (answer == korva::ui::MsgAnswer::Cancel)
        return false;
    // The guard returns false when Grava failed, so the window stays open on the record that Grava
    // has put back into edit state.
    if (answer == korva::ui::MsgAnswer::Yes)
        return korva::ui::runGuarded([this] { Grava(); });
    Cancela();
    return true;
}

void TDetailFormBase::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TDetailFormBase::closeEvent(QCloseEvent *event)
{
    bool close = true;
    // An exception inside the check counts as a refusal and keeps the window open.
    if (!korva::ui::runGuarded([&] { close = FormClose(); }))
        close = false;
    if (close)
        event->accept();
    else
        event->ignore();
}

// --- TF_DetailGrid5 -----------------------------------------------------------------------------

TF_DetailGrid5::TF_DetailGrid5(QWidget *owner) : TDetailFormBase(Generation::Five, owner)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    FirstTabField = nullptr;
}

QString TF_DetailGrid5::IDS_0()
{
    return tr("Deseja excluir registro?");
}

QString TF_DetailGrid5::IDS_1()
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGrid5::ExcluiRegistro(korva::db::Query *MTable, bool Pergunta, int Retorno)
{
    // The passed Retorno is overwritten when the question is asked. Without it, Retorno 6 deletes
    // at once and 7, like any other value, deletes nothing.
    if (Pergunta)
        Retorno = korva::ui::showMessage(korva::ui::MsgKind::Confirmation, IDS_0(), korva::ui::MsgButtons::YesNo)
                          == korva::ui::MsgAnswer::Yes
                      ? 6
                      : 7;
    if (Retorno != 6)
        return;
    ExcluiCorrente(MTable);
}

void TF_DetailGrid5::CliqueTitulo(korva::ui::DBGrid *grid, int column)
{
    korva::framework::resortGrid(grid, column, korva::framework::withTitleSortByMarker);
}
