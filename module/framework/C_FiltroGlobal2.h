// TF_FiltroGlobal2: the criteria filter of the browse forms. The user lists criteria (connector, field,
// operator, one or two values); Filtro turns them into the WHERE part of a query's statement, checks it
// with a statement that returns no rows, and only then reopens the query with it.
#pragma once

#include "module/framework/C_Global_Form5.h"

#include <vector>

class QLabel;
class QToolButton;

namespace korva::db {
class Query;
class UpdateSql;
} // namespace korva::db
namespace korva::ui {
class DataSource;
}
class QComboBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace korva::framework {

// A field the filter offers: the caption the user knows it by and the query's column behind it.
struct FilterField
{
    QString caption{};
    QString field{};
};

// One criterion on screen, left to right: connector, field, operator, first and second value.
struct CriteriaRow
{
    QWidget *panel = nullptr;
    QComboBox *DBComboBox3 = nullptr;
    QComboBox *DBComboBox1 = nullptr;
    QComboBox *DBComboBox2 = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QLineEdit *DBEdit2 = nullptr;
};

// The repeating rows over the criteria store: one panel per record, edits written to the record at once,
// the record of the focused row made current.
class CriteriaRows : public QWidget
{
    Q_OBJECT
public:
    CriteriaRows(korva::db::Query *store, QWidget *parent);

    void setFields(const QList<FilterField> &fields);
    // Marks a criterion's value (1 or 2; 0: its field) as the one at fault, with the message as its tip, and
    // gives it the focus. The mark goes with the next edit of the row or the next reload.
    void markFault(int row, int value, const QString &message);
    bool isMarked(int row, int value) const;
    int rowCount() const { return int(m_rows.size()); }
    const CriteriaRow &row(int i) const { return m_rows.at(size_t(i)); }
    // Rebuilds the rows from the store.
    void reload();

    static constexpr int RowHeight = 29;

private:
    CriteriaRow makeRow(int index);
    void write(int index, const QString &field, const QString &value);
    void operatorChanged(int index, const QString &op);
    void applyValueStates(const CriteriaRow &r, const QString &op);
    void focusChanged(QWidget *now);

    QWidget *faultWidget(int row, int value) const;
    void clearMarks(int row);

    korva::db::Query *m_store;
    QList<FilterField> m_fields;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QScrollArea *m_scroll = nullptr;
    std::vector<CriteriaRow> m_rows;
    bool m_loading = false;
    bool m_pendingReload = false;
};

} // namespace korva::framework

class TF_FiltroGlobal2 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);

    // Runs the dialog for `MTable` and, when the user confirms valid criteria, rewrites and reopens it.
    // Sets OK. `fields` are what the field lists offer (captions over columns); empty: every column of
    // `MTable` by name. Criteria at fault keep the dialog open, the faulty value marked.
    void Filtro(korva::db::Query &MTable, const QList<korva::framework::FilterField> &fields = {});

    // Empties `target` (closed and reopened) and appends a copy of every row of `source`, column by position.
    static void CopiaCriterios(korva::db::Query &source, korva::db::Query &target);

    korva::ui::DataSource *DS_Criterio = nullptr;
    korva::db::Query *Q_Criterio = nullptr;
    korva::db::UpdateSql *Upd_Criterio = nullptr;
    QWidget *Panel1 = nullptr;
    korva::framework::CriteriaRows *DBCtrlGrid1 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *DBNavigator1 = nullptr;
    QToolButton *NavInsert = nullptr;
    QToolButton *NavDelete = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QString CampoDefault;
    bool OK = false;

    void Q_CriterioAfterInsert();
    void B_OK1Click(QObject *Sender);
    void B_Cancela1Click(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    // Applies the criteria to the filtered query; false, with the fault shown and marked, when they are not valid.
    bool aplicaCriterios();

    korva::db::Query *m_table = nullptr;
};
