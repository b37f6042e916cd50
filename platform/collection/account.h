// A bank account as registered collection sees it: the bank, agency and account, the agreement and layout
// the bank gave the company, the last remittance number, and the company that holds it.
#pragma once

#include <QList>
#include <QString>

namespace korva::db {
class Connection;
}

namespace korva::collection {

struct CollectionAccount
{
    qint64 id = 0;       // SEQUENCIAL_CONTA_CORRENTE
    QString bank;        // three digits: "001"
    QString bankName;
    int layout = 0;      // 240 or 400, as agreed with the bank
    QString agency, agencyDv, account, accountDv;
    QString agreement;   // convênio, beneficiary or transmission code, as the bank wrote it
    QString variation;   // Banco do Brasil's wallet variation
    QString cedente;     // CODIGO_CEDENTE
    qint64 lastNsa = 0;  // the last remittance's sequence number
    int companyCode = 0;
    QString companyName;
    QString companyId;   // CNPJ or CPF digits
    int companyType = 2; // 1 CPF, 2 CNPJ
    QString pixKey;      // a static Pix key the slips may carry
    QString shown() const; // "Itaú 0912 / 45120-0 (conta 2)"
};

// Throws korva::Error when the account does not exist or has no registered-collection settings.
CollectionAccount readAccount(korva::db::Connection &c, qint64 id);
// Every active account with registered-collection settings, of one company (0: all), by id.
QList<CollectionAccount> collectionAccounts(korva::db::Connection &c, int company = 0);

} // namespace korva::collection
