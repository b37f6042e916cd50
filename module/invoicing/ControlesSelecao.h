// Controls the invoicing windows share: the mark buttons under a grid of tickable rows, the issue-period
// box with its two dates, and the ticking of every row of a dataset.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QCheckBox;
class QObject;
class QToolButton;
class QVariant;
class QWidget;

namespace korva::db {
class Query;
}
namespace korva::ui {
class DateEdit;
}

namespace fatura {

// The strip under a grid of tickable rows with its three mark buttons (b_InverterSelecao, b_DesmarcarTodos,
// b_SelecionarTodos), left-aligned.
struct BarraSelecao
{
    QWidget *barra;
    QToolButton *inverter;
    QToolButton *desmarcar;
    QToolButton *selecionar;
};
// The buttons run inverte, marca(0) and marca(1), guarded, for the lifetime of `context`.
BarraSelecao barraSelecao(QWidget *parent, QObject *context, std::function<void()> inverte,
                          std::function<void(int)> marca);

// Checked: both dates editable on white, enabled, and set to `data` when it is valid. Unchecked: both
// read-only in the colour of menus, disabled and blank.
void aplicaPeriodo(QCheckBox *periodo, korva::ui::DateEdit *inicial, korva::ui::DateEdit *final,
                   const QDate &data = QDate());

// Every row, in order: edit, campo = valor(old value), post; a refused post cancels its edit and stops. The
// grid repaints once, at the end.
void marcaLinhas(korva::db::Query &q, const std::function<QVariant(const QVariant &)> &valor,
                 const QString &campo = QStringLiteral("SEL"));

} // namespace fatura
