// Controls the invoicing windows share.
#include "module/invoicing/ControlesSelecao.h"

#include "platform/db/query.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace fatura {

namespace {

// Draws and wires the mark buttons, switches a pair of period dates on and off, and rewrites one
// field in the rows of a dataset. Marca chooses the glyph that botaoSelecao gives a button, and
// barraSelecao passes the clicks on to functions its caller supplies. The helpers share no state:
// each works on the widgets or the query it is handed.
enum class Marca { Inverter, Desmarcar, Selecionar };

// Drawn in code like the rest of the module's glyphs.
QIcon glyphSelecao(Marca kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    switch (kind) {
    case Marca::Selecionar:
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(QPointF(5, 8), QPointF(7.5, 10.5));
        p.drawLine(QPointF(7.5, 10.5), QPointF(11.5, 5));
        break;
    case Marca::Desmarcar:
        p.setPen(QPen(QColor(128, 0, 0), 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case Marca::Inverter:
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(9, 6), QPointF(11, 8));
        p.drawLine(QPointF(9, 10), QPointF(11, 8));
        break;
    }
    return QIcon(pm);
}

QToolButton *botaoSelecao(QWidget *parent, const QString &name, Marca kind)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(glyphSelecao(kind));
    b->setFixedSize(26, 24);
    return b;
}

} // namespace

BarraSelecao barraSelecao(QWidget *parent, QObject *context, std::function<void()> inverte,
                          std::function<void(int)> marca)
{
    // The strip owns its layout and buttons, so the returned pointers are valid as long as it
    // lives. It is not placed in a layout here; the caller does that.
    auto *barra = new QWidget(parent);
    barra->setObjectName(QStringLiteral("pnlSelecao"));
    auto *botoes = new QHBoxLayout(barra);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(2);
    const BarraSelecao b{barra, botaoSelecao(barra, QStringLiteral("b_InverterSelecao"), Marca::Inverter),
                         botaoSelecao(barra, QStringLiteral("b_DesmarcarTodos"), Marca::Desmarcar),
                         botaoSelecao(barra, QStringLiteral("b_SelecionarTodos"), Marca::Selecionar)};
    for (QToolButton *botao : {b.inverter, b.desmarcar, b.selecionar})
        botoes->addWidget(botao);
    botoes->addStretch(1);
    using korva::ui::guard;
    // The handlers run after this call has returned, so they hold the functions by value: inverte
    // has one user and is moved, marca has two and is copied into each.
    QObject::connect(b.inverter, &QToolButton::clicked, context, guard(std::move(inverte)));
    QObject::connect(b.desmarcar, &QToolButton::clicked, context, guard([marca] { marca(0); }));
    QObject::connect(b.selecionar, &QToolButton::clicked, context, guard([marca] { marca(1); }));
    return b;
}

void aplicaPeriodo(QCheckBox *periodo, korva::ui::DateEdit *inicial, korva::ui::DateEdit *final, const QDate &data)
{
    const bool on = periodo->isChecked();
    const QColor menus = QApplication::palette("QMenu").color(QPalette::Window);
    for (korva::ui::DateEdit *e : {inicial, final}) {
        e->setReadOnly(!on);
        e->setEnabled(on);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, on ? QColor(Qt::white) : menus);
        e->setPalette(pal);
        // A null date blanks the box. When the period is checked without a valid data, neither
        // branch applies and the dates stay as they are.
        if (!on)
            e->setDate(QDate());
        else if (data.isValid())
            e->setDate(data);
    }
}

void marcaLinhas(korva::db::Query &q, const std::function<QVariant(const QVariant &)> &valor, const QString &campo)
{
    q.disableControls();
    // The destructor turns the controls back on when a post throws as well, so the grid is not
    // left frozen.
    struct Enable
    {
        korva::db::Query &q;
        ~Enable() { q.enableControls(); }
    } enable{q};
    // Record numbers start at 1. An empty dataset skips the loop; otherwise the cursor ends on the
    // last row, or on the row whose post was refused.
    for (int row = 1; row <= q.recordCount(); ++row) {
        q.setRecNo(row);
        q.edit();
        korva::db::Field &sel = q.fieldByName(campo);
        sel.setValue(valor(sel.value()));
        try {
            q.post();
        } catch (...) {
            // Leaves the edit state before the error goes on. Rows posted earlier keep their new
            // value.
            q.cancel();
            throw;
        }
    }
}

} // namespace fatura
