// The ERP stand-in's main window: a menu that opens the CT-e invoicing module (through its entry point, as
// the ERP does) and the finance area's bank-file windows (remittance and return).
#pragma once

#include <QMainWindow>

#include <functional>

namespace korva::db {
class Database;
}

class ErpMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    ErpMainWindow(korva::db::Database &db, std::function<void()> openInvoices);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    korva::db::Database &m_db;
    QMenu *m_billing = nullptr;
    QMenu *m_finance = nullptr;
    QAction *m_invoices = nullptr;
    QAction *m_remittance = nullptr;
    QAction *m_return = nullptr;
    QAction *m_quit = nullptr;
};
