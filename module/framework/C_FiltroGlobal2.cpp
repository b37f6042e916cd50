// The criteria filter dialog: the criteria store and its rows, and the Filtro command.
#include "module/framework/C_FiltroGlobal2.h"

#include "module/framework/C_FiltroGlobal2Sql.h"
#include "module/framework/C_PesquisaGlobalBase.h"
#include "module/framework/C_PesquisaGlobalGlyphs.h"
#include "module/framework/FormGlyphs.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/datasource.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using korva::ui::guard;

namespace korva::framework {

namespace {

// These names tie the field definitions of the store to each read and write of a criterion, so
// they must match the column names in the dialog's SQL.
const QString kConector = QStringLiteral("CONECTOR");
const QString kCampo = QStringLiteral("CAMPO");
const QString kOperador = QStringLiteral("OPERADOR");
const QString kValor1 = QStringLiteral("VALOR1");
const QString kValor2 = QStringLiteral("VALOR2");

// Trimming drops padding, so that a stored "E " still matches the list entry "E". Spaces typed at
// either end of a value are lost here as well.
QString text(korva::db::Query &q, const QString &field)
{
    return q.fieldByName(field).asString().trimmed();
}

} // namespace

// Shows one row of controls per record of the store: row index 0 stands for record 1. Edits travel
// from the controls through write() into the store; inserts, deletes and resets come back as
// signals and make reload() build all rows anew. The store is passed in and not owned, and the row
// handlers use it for as long as the rows exist.
CriteriaRows::CriteriaRows(korva::db::Query *store, QWidget *parent) : QWidget(parent), m_store(store)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    m_layout = new QVBoxLayout(m_body);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays last and pushes the rows to the top; reload() inserts each panel before
    // it.
    m_layout->addStretch(1);
    m_scroll->setWidget(m_body);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    // Leaves room for eight rows without scrolling.
    setMinimumHeight(8 * RowHeight + 2);

    // Rows follow the store's shape; edits of values come from the rows themselves.
    for (auto signal : {&korva::db::Query::opened, &korva::db::Query::closed, &korva::db::Query::dataReset})
        connect(m_store, signal, this, guard([this] { reload(); }));
    // A row being inserted is laid out once it is posted: moving the cursor now would end the insert.
    auto rowsChanged = [this] {
        if (m_store->state() == korva::db::DataSetState::Browse)
            reload();
        else
            m_pendingReload = true;
    };
    connect(m_store, &korva::db::Query::rowInserted, this, guard(rowsChanged));
    connect(m_store, &korva::db::Query::rowRemoved, this, guard(rowsChanged));
    // Carries out the rebuild put off during an insert. The flag matters because write() also
    // returns the store to Browse after each keystroke: reloading then would destroy the control
    // being typed in.
    connect(m_store, &korva::db::Query::stateChanged, this, guard([this](korva::db::DataSetState state) {
                if (state == korva::db::DataSetState::Browse && m_pendingReload)
                    reload();
            }));
    // This signal covers the whole application, so focusChanged() has to sort out the widgets that
    // do not belong to these rows.
    connect(qApp, &QApplication::focusChanged, this, guard([this](QWidget *, QWidget *now) { focusChanged(now); }));
}

// The field lists are filled while a row is built, so new fields take effect only through a
// rebuild. A stored field missing from the new list then shows no selection.
void CriteriaRows::setFields(const QList<FilterField> &fields)
{
    m_fields = fields;
    reload();
}

// Maps a fault to its control: value 1 is the first edit, 2 the second, anything else the field
// list. The row counts from 0, and one out of range gives null, which the callers check for.
QWidget *CriteriaRows::faultWidget(int row, int value) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const CriteriaRow &r = m_rows.at(size_t(row));
    return value == 1 ? static_cast<QWidget *>(r.DBEdit1) : value == 2 ? static_cast<QWidget *>(r.DBEdit2) : r.DBComboBox1;
}

void CriteriaRows::markFault(int row, int value, const QString &message)
{
    QWidget *w = faultWidget(row, value);
    if (!w)
        return;
    // The property is the actual mark, read by isMarked() and clearMarks(); the style and tooltip
    // are just its appearance.
    w->setProperty("falha", true);
    w->setStyleSheet(QStringLiteral("background-color: #ffd6d6; border: 1px solid #c00000;"));
    w->setToolTip(message);
    m_scroll->ensureWidgetVisible(w);
    // Taking the focus also moves the store to this row, by way of focusChanged().
    w->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
}

bool CriteriaRows::isMarked(int row, int value) const
{
    const QWidget *w = faultWidget(row, value);
    return w && w->property("falha").toBool();
}

void CriteriaRows::clearMarks(int row)
{
    // The three values reach each control faultWidget() can return, so no mark is left behind.
    // Unmarked controls are skipped and keep their style.
    for (int value : {0, 1, 2})
        if (QWidget *w = faultWidget(row, value); w && w->property("falha").toBool()) {
            w->setProperty("falha", false);
            w->setStyleSheet({});
            w->setToolTip({});
        }
}

// Builds a row, loads it from its record and connects it last, in that order, so that loading is
// not taken for user input. It moves the store's cursor and needs an open store; reload() sees to
// both and restores the cursor afterwards.
CriteriaRow CriteriaRows::makeRow(int index)
{
    CriteriaRow r;
    r.panel = new QWidget(m_body);
    r.panel->setObjectName(QStringLiteral("CriteriaRow%1").arg(index + 1));
    r.panel->setFixedHeight(RowHeight);
    // focusChanged() recognises a row by this property, which holds the index from 0, while the
    // object name counts from 1.
    r.panel->setProperty("criterio", index);
    auto *h = new QHBoxLayout(r.panel);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);
    r.DBComboBox3 = new QComboBox(r.panel);
    r.DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    // These texts are stored as they stand, so they are not passed through tr().
    r.DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    r.DBComboBox3->setFixedWidth(52);
    r.DBComboBox1 = new QComboBox(r.panel);
    r.DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // The caption is what the user sees; the field name rides along as item data and is what gets
    // stored and looked up.
    for (const FilterField &f : m_fields)
        r.DBComboBox1->addItem(f.caption, f.field);
    r.DBComboBox1->setFixedWidth(170);
    r.DBComboBox2 = new QComboBox(r.panel);
    r.DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    r.DBComboBox2->addItems(filterOperators());
    r.DBComboBox2->setFixedWidth(112);
    r.DBEdit1 = new QLineEdit(r.panel);
    r.DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // Matches the 40 characters defined for VALOR1 and VALOR2 in the store.
    r.DBEdit1->setMaxLength(40);
    r.DBEdit2 = new QLineEdit(r.panel);
    r.DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    r.DBEdit2->setMaxLength(40);
    // The two edits share the width left over by the fixed-width lists.
    for (QWidget *w :
         {static_cast<QWidget *>(r.DBComboBox3), static_cast<QWidget *>(r.DBComboBox1),
          static_cast<QWidget *>(r.DBComboBox2), static_cast<QWidget *>(r.DBEdit1), static_cast<QWidget *>(r.DBEdit2)})
        h->addWidget(w, w == r.DBEdit1 || w == r.DBEdit2 ? 1 : 0);

    // Record numbers start at 1, row indexes at 0.
    m_store->setRecNo(index + 1);
    // A stored text that is not in the list gives index -1, which leaves the box without a
    // selection. The same holds for the field and the operator below.
    r.DBComboBox3->setCurrentIndex(r.DBComboBox3->findText(text(*m_store, kConector)));
    r.DBComboBox1->setCurrentIndex(r.DBComboBox1->findData(text(*m_store, kCampo)));
    const QString op = text(*m_store, kOperador);
    r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(op));
    r.DBEdit1->setText(text(*m_store, kValor1));
    r.DBEdit2->setText(text(*m_store, kValor2));
    applyValueStates(r, op);

    // textActivated fires on a user's choice, not on changes made by code.
    connect(r.DBComboBox3, &QComboBox::textActivated, this,
            guard([this, index](const QString &t) { write(index, kConector, t); }));
    // The store keeps the column; the list shows its caption.
    connect(r.DBComboBox1, &QComboBox::activated, this, guard([this, index, box = r.DBComboBox1](int item) {
                write(index, kCampo, box->itemData(item).toString());
            }));
    // Unlike the other signals used here, currentTextChanged also fires when code changes the
    // selection, so this connection must follow the initial setCurrentIndex().
    connect(r.DBComboBox2, &QComboBox::currentTextChanged, this,
            guard([this, index](const QString &t) { operatorChanged(index, t); }));
    // textEdited is silent on setText() and clear(); code that empties an edit has to write the
    // blank to the store itself, as operatorChanged() does.
    connect(r.DBEdit1, &QLineEdit::textEdited, this,
            guard([this, index](const QString &t) { write(index, kValor1, t); }));
    connect(r.DBEdit2, &QLineEdit::textEdited, this,
            guard([this, index](const QString &t) { write(index, kValor2, t); }));
    return r;
}

void CriteriaRows::reload()
{
    // makeRow() walks the cursor through the store. With its signals blocked, that walk cannot
    // start another reload or disturb other listeners.
    const QSignalBlocker block(m_store);
    m_loading = true;
    // This rebuild settles any that was put off.
    m_pendingReload = false;
    // Deleting the panel deletes the controls in it, so the pointers in m_rows are invalid until
    // the list is cleared.
    for (CriteriaRow &r : m_rows)
        delete r.panel;
    m_rows.clear();
    // A closed store leaves the list empty.
    if (m_store->active()) {
        const int current = m_store->recNo();
        for (int i = 0; i < m_store->recordCount(); ++i) {
            m_rows.push_back(makeRow(i));
            m_layout->insertWidget(i, m_rows.back().panel);
        }
        // Puts the cursor back where it was before the rows were read; an empty store has no
        // record to return to.
        if (current > 0)
            m_store->setRecNo(current);
    }
    m_loading = false;
}

// Stores a single field and posts at once, so no edit stays open between keystrokes. Calls made
// while rows are being loaded are ignored.
void CriteriaRows::write(int index, const QString &field, const QString &value)
{
    if (m_loading)
        return;
    // Any change to a row takes away its fault marks, whichever control was at fault.
    clearMarks(index);
    // The cursor must be on the row's own record before edit(), since the edit applies to the
    // current record.
    m_store->setRecNo(index + 1);
    m_store->edit();
    m_store->fieldByName(field).setAsString(value);
    m_store->post();
}

// Keeps the values in step with the operator: NULO uses none, ENTRE both, the others the first.
// Going from ENTRE with 10 and 20 to IGUAL keeps 10 and blanks 20; going on to NULO blanks 10 too.
void CriteriaRows::operatorChanged(int index, const QString &op)
{
    if (m_loading)
        return;
    // The reference points into m_rows, so the writes below must not lead to a reload().
    const CriteriaRow &r = m_rows.at(size_t(index));
    write(index, kOperador, op);
    if (op == QLatin1String("NULO")) {
        r.DBEdit1->clear();
        write(index, kValor1, {});
    }
    if (op != QLatin1String("ENTRE")) {
        r.DBEdit2->clear();
        write(index, kValor2, {});
    }
    applyValueStates(r, op);
}

// An empty or unknown operator counts as one with a single value: the first edit is open and the
// second locked.
void CriteriaRows::applyValueStates(const CriteriaRow &r, const QString &op)
{
    // A value the operator does not use is read-only, with the no-entry cursor.
    const bool first = op != QLatin1String("NULO");
    const bool second = op == QLatin1String("ENTRE");
    r.DBEdit1->setReadOnly(!first);
    r.DBEdit1->setCursor(first ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    r.DBEdit2->setReadOnly(!second);
    r.DBEdit2->setCursor(second ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void CriteriaRows::focusChanged(QWidget *now)
{
    // Climbs from the focused widget to the row panel holding it: focus in an edit of the row with
    // index 2 selects record 3. Focus elsewhere, or none, matches nothing and leaves the cursor
    // alone. The parent check rejects widgets outside this list that carry the same property.
    for (QWidget *w = now; w; w = w->parentWidget()) {
        const QVariant index = w->property("criterio");
        if (index.isValid() && w->parentWidget() == m_body) {
            if (!m_loading && m_store->active() && m_store->recNo() != index.toInt() + 1)
                m_store->setRecNo(index.toInt() + 1);
            return;
        }
    }
}

} // namespace korva::framework

using namespace korva::framework;

// Criteria live in Q_Criterio, are edited through CriteriaRows and reach the caller's query when
// OK is clicked. The store has to exist before the rows, which connect to it in their constructor.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    korva::framework::useLookupCatalogue();

    Q_Criterio = new korva::db::Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setDatabaseName(QStringLiteral("Data_base"));
    // The condition 1 = 0 returns no rows, so the query supplies just the shape of the store; the
    // criteria are added locally as cached rows.
    Q_Criterio->setSql({"select  rpad(' ',2) conector, ", "           rpad(' ',30) campo,",
                        "           rpad(' ',15) operador,", "           rpad(' ',40) valor1,",
                        "           rpad(' ',40) valor2", "    from dual", "where 1 = 0"});
    // The sizes repeat the rpad lengths above, so the two have to be changed together.
    for (auto [name, size] : {std::pair{kConector, 2}, {kCampo, 30}, {kOperador, 15}, {kValor1, 40}, {kValor2, 40}})
        Q_Criterio->addFieldDef(name, korva::db::FieldClass::String, size);
    Upd_Criterio = new korva::db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    // The three statements hold nothing but an SQL comment, so they contain no command that would
    // change a table.
    Upd_Criterio->modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio->insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio->deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio->setCachedUpdates(true);
    Q_Criterio->setUpdateObject(Upd_Criterio);
    Q_Criterio->afterInsert = [this](korva::db::Query &) { Q_CriterioAfterInsert(); };
    DS_Criterio = new korva::ui::DataSource(Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));

    B_OK = addToolButton(QStringLiteral("B_OK"), glyphOK());
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), glyphCancela());
    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OK1Click(B_OK); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_Cancela1Click(B_Cancela); }));

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label5 = new QLabel(Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    DBNavigator1 = new QWidget(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    NavInsert = new QToolButton(DBNavigator1);
    NavInsert->setObjectName(QStringLiteral("NavInsert"));
    NavInsert->setIcon(glyphInsereCriterio());
    NavDelete = new QToolButton(DBNavigator1);
    NavDelete->setObjectName(QStringLiteral("NavDelete"));
    NavDelete->setIcon(glyphExcluiCriterio());
    auto *nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(2);
    for (QToolButton *b : {NavInsert, NavDelete}) {
        b->setAutoRaise(true);
        b->setIconSize({16, 16});
        // Clicking a navigator button leaves the focus in the criteria row, which stays the
        // current record that a delete acts on.
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
    }
    connect(NavInsert, &QToolButton::clicked, this, guard([this] {
                // New criteria go last: they are read top-down, the first one without its connector.
                Q_Criterio->append();
                // Posting at once returns the store to Browse, the state in which the new row can
                // be laid out.
                Q_Criterio->post();
                DBCtrlGrid1->reload();
            }));
    // Deletes without asking, as the navigator was set to.
    connect(NavDelete, &QToolButton::clicked, this, guard([this] {
                // An empty store has no current record to delete.
                if (!Q_Criterio->isEmpty())
                    Q_Criterio->deleteRecord();
            }));

    DBCtrlGrid1 = new CriteriaRows(Q_Criterio, Panel1);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));

    // Header: title and navigator on top, column captions aligned with the row controls below.
    auto *head = new QGridLayout(Panel2);
    head->setContentsMargins(8, 6, 8, 2);
    head->setHorizontalSpacing(4);
    head->addWidget(Label5, 0, 0, 1, 3);
    head->addWidget(DBNavigator1, 0, 3, Qt::AlignRight);
    head->addWidget(Label1, 1, 1);
    head->addWidget(Label2, 1, 2);
    head->addWidget(Label3, 1, 3);
    // The first three widths repeat the fixed widths of the row's lists; change them together or
    // the captions drift away from their columns.
    head->setColumnMinimumWidth(0, 52);
    head->setColumnMinimumWidth(1, 170);
    head->setColumnMinimumWidth(2, 112);
    head->setColumnStretch(3, 1);
    auto *body = new QVBoxLayout(Panel1);
    body->setContentsMargins(6, 0, 6, 6);
    body->setSpacing(0);
    body->addWidget(Panel2);
    body->addWidget(DBCtrlGrid1, 1);
    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(Panel1);

    // Total height grows with the tool strip: 309 for a strip of 37, 317 for one of 45.
    setFixedSize(602, 309 + Panel_ToolBar->height() - 37);
    retranslate();
}

// Runs inside the insert, before the post, so a new row starts as a complete criterion lacking
// just its value. CampoDefault comes from Filtro() and is empty until that has run.
void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->fieldByName(kConector).setAsString(QStringLiteral("E"));
    Q_Criterio->fieldByName(kOperador).setAsString(QStringLiteral("IGUAL"));
    // The new row's field list shows no selection yet.
    Q_Criterio->fieldByName(kCampo).setAsString(CampoDefault);
}

void TF_FiltroGlobal2::B_OK1Click(QObject *)
{
    // Criteria that cannot be applied keep the dialog open with the fault marked. Without a target
    // query there is nothing to apply and OK simply closes.
    if (m_table && !aplicaCriterios())
        return;
    korva::ui::setModalResult(this, QDialog::Accepted);
    close();
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject *)
{
    korva::ui::setModalResult(this, QDialog::Rejected);
    close();
}

// Runs the dialog modally over MTable and leaves the outcome in OK. By the time OK is true,
// aplicaCriterios() has already applied the criteria.
void TF_FiltroGlobal2::Filtro(korva::db::Query &MTable, const QList<FilterField> &fields)
{
    QList<FilterField> campos = fields;
    // With no fields given, each field of the query is offered under its own name.
    if (campos.isEmpty())
        for (const QString &name : MTable.fieldNames())
            campos << FilterField{name, name};
    // The first field offered becomes the default for new criteria.
    CampoDefault = campos.isEmpty() ? QString() : campos.first().field;
    // A store that is already open is left as it is, so criteria from an earlier run on the same
    // dialog are still there.
    if (!Q_Criterio->active())
        Q_Criterio->open();
    // Comes after the open so that the rows are built from an active store with the current field
    // list.
    DBCtrlGrid1->setFields(campos);
    Q_Criterio->first();
    OK = false;
    m_table = &MTable;
    // Clears m_table however this method is left, exceptions included: the query belongs to the
    // caller and must not be reached through this dialog afterwards.
    struct Forget
    {
        korva::db::Query *&table;
        ~Forget() { table = nullptr; }
    } forget{m_table};
    // OK applies the criteria while the dialog is open, so that criteria at fault are corrected in place.
    OK = korva::ui::runModal(this) == QDialog::Accepted;
}

bool TF_FiltroGlobal2::aplicaCriterios()
{
    // Settles an edit under way before the cursor is moved through the rows.
    Q_Criterio->checkBrowseMode();
    QList<Criterio> criterios;
    const int atual = Q_Criterio->recNo();
    // The list keeps the store's order, so a position in it is also the row index that markFault()
    // expects.
    for (Q_Criterio->first(); !Q_Criterio->eof(); Q_Criterio->next())
        criterios << Criterio{text(*Q_Criterio, kConector), text(*Q_Criterio, kCampo), text(*Q_Criterio, kOperador),
                              text(*Q_Criterio, kValor1), text(*Q_Criterio, kValor2)};
    // Returns to the row the user was on; with no rows there is nothing to restore.
    if (atual > 0)
        Q_Criterio->setRecNo(atual);

    FilterFaultPlace place;
    QString mensagem;
    // On a fault, applyFilter() reports the kind as its result and the location through place.
    switch (applyFilter(*m_table, criterios, &place)) {
    case FilterFault::None:
        return true;
    case FilterFault::InvalidCriteria:
        mensagem = tr("Erro no Critério de Seleção!");
        break;
    case FilterFault::InvalidDate:
        mensagem = tr("Data Inválida!") + QStringLiteral("\n\r") + tr("Formato válido : DD/MM/AAAA");
        break;
    }
    korva::ui::showMessage(korva::ui::MsgKind::Error, mensagem);
    // Marking follows the message, so the focus and the selected text are set last and the user
    // can correct the value straight away.
    DBCtrlGrid1->markFault(place.row, place.value, mensagem);
    return false;
}

// Replaces the target's contents with the source's rows, in the same order. Neither cursor is
// restored: the source is left at its end.
void TF_FiltroGlobal2::CopiaCriterios(korva::db::Query &source, korva::db::Query &target)
{
    target.close();
    target.open();
    // A source that is not open counts as having no criteria; the target has been reopened by
    // then.
    if (!source.active())
        return;
    // Fields are paired by position, not by name, so both queries must list their columns in the
    // same order. With 5 fields against 4, the first 4 are copied.
    const int n = qMin(source.fieldCount(), target.fieldCount());
    for (source.first(); !source.eof(); source.next()) {
        target.append();
        for (int i = 0; i < n; ++i)
            target.field(i).setValue(source.field(i).value());
        target.post();
    }
}

void TF_FiltroGlobal2::changeEvent(QEvent *event)
{
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Renews captions and tooltips alone. The connector and operator texts in the rows are stored data
// compared by value, and stay as they are.
void TF_FiltroGlobal2::retranslate()
{
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label5->setText(tr("Critério de Seleção"));
    Label1->setText(tr("Campo"));
    Label2->setText(tr("Operador"));
    Label3->setText(tr("Valor"));
    NavInsert->setToolTip(tr("Inserir critério"));
    NavDelete->setToolTip(tr("Excluir critério"));
}
