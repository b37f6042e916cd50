// The ERP database stand-in: schema, stored routines, demo and scale data on the embedded database.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace korva::db {
class Connection;
}

namespace korva::erp {

// What the demo data depends on. Every date of the demo is an offset from baseDate, so the same
// options give the same data; an invalid baseDate means today.
struct DemoOptions
{
    QDate baseDate;
    // Password of the role KORVA_USER (stored salted and hashed). Empty: the role has no password.
    QString rolePassword;
};

// Registers every stored routine of the ERP with the access layer. Safe to call more than once.
void registerRoutines();

// Creates the tables, views, indexes, triggers and sequences on an empty database.
void createSchema(korva::db::Connection &c);

// The bank-file tables (remittances, returns, an account's collection settings): whether the database has
// them, and their creation on a database of an earlier version (one transaction; idempotent).
bool hasBankFileTables(korva::db::Connection &c);
void upgradeBankFiles(korva::db::Connection &c);
// Refuses, with korva::Error, a path that is not an existing file holding the ERP schema. Reads the file
// without changing it: opening a connection on another program's file would convert it.
void requireErpDatabase(const QString &path);

// Loads the demo data set (needs the schema and the routines). Runs in one transaction.
void loadDemoData(korva::db::Connection &c, const DemoOptions &options);

// Adds `ctes` further CT-e documents with their titles, trip orders and freight letters, spread over the
// demo customers and over generated ones (one per 500 CT-e). Needs the demo data.
void addScaleData(korva::db::Connection &c, int ctes);

// Creates a database file with the schema and the demo data (plus scaleCtes CT-e when > 0). Refuses an
// existing file unless force is set, in which case the file is replaced.
void createDemoDatabase(const QString &path, const DemoOptions &options, int scaleCtes = 0, bool force = false);

// Salt (with the hash's parameters) and Argon2id hash of a role's password, as KORVA.PAPEL stores them
// (SAL, SENHA_HASH); a new random salt each time.
QStringList hashedRolePassword(const QString &password);

// Brazilian tax numbers: check digits and the punctuated form.
QString cnpjWithCheckDigits(const QString &twelveDigits); // 12 digits -> 14
QString cpfWithCheckDigits(const QString &nineDigits);    // 9 digits -> 11
bool isValidCnpj(const QString &text);                    // punctuation ignored
bool isValidCpf(const QString &text);
QString formatCnpj(const QString &digits); // 00.000.000/0000-00
QString formatCpf(const QString &digits);  // 000.000.000-00

} // namespace korva::erp
