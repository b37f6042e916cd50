/*
 * Builds a main window whose two menus open the invoice list, through a callback from the caller,
 * and the two bank-file windows, on the caller's database. The constructor creates menus and
 * actions without text; retranslate() fills the texts in, at the end of construction and again at
 * each language change. The database is held by reference, so it must outlive the window.
 */
#include "erpmenu.h"

#include "module/collection/U_RemessaBancaria.h"
#include "module/collection/U_RetornoBancario.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>

using korva::ui::guard;

ErpMainWindow::ErpMainWindow(korva::db::Database &db, std::function<void()> openInvoices) : m_db(db)
{
    setObjectName(QStringLiteral("ErpMainWindow"));
    m_billing = menuBar()->addMenu(QString());
    m_billing->setObjectName(QStringLiteral("mnuFaturamento"));
    // The callback moves into the action's lambda, so openInvoices must not be used after this
    // line.
    m_invoices = m_billing->addAction(QString(), this, guard([open = std::move(openInvoices)] { open(); }));
    m_invoices->setObjectName(QStringLiteral("actFaturas"));
    m_billing->addSeparator();
    m_quit = m_billing->addAction(QString(), this, &QWidget::close);
    m_finance = menuBar()->addMenu(QString());
    m_finance->setObjectName(QStringLiteral("mnuFinanceiro"));
    // The dialog is a local object: each click builds a new one, destroyed once runModal returns.
    m_remittance = m_finance->addAction(QString(), this, guard([this] {
                                            TF_RemessaBancaria w(m_db);
                                            korva::ui::runModal(&w);
                                        }));
    m_remittance->setObjectName(QStringLiteral("actRemessa"));
    m_return = m_finance->addAction(QString(), this, guard([this] {
                                        TF_RetornoBancario w(m_db);
                                        korva::ui::runModal(&w);
                                    }));
    m_return->setObjectName(QStringLiteral("actRetorno"));
    auto *label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setText(QStringLiteral("KORVA"));
    label->setStyleSheet(QStringLiteral("font-size: 32pt; color: #1f3a68;"));
    setCentralWidget(label);
    resize(640, 360);
    // Comes last, since it dereferences the menu and action pointers set above.
    retranslate();
}

void ErpMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ErpMainWindow::retranslate()
{
    setWindowTitle(tr("Korva ERP"));
    m_billing->setTitle(tr("&Faturamento"));
    m_invoices->setText(tr("&Faturas de CT-e..."));
    m_quit->setText(tr("&Sair"));
    m_finance->setTitle(tr("F&inanceiro"));
    m_remittance->setText(tr("&Remessa Bancária..."));
    m_return->setText(tr("Re&torno Bancário..."));
}
