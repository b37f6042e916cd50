// A title's number as its bank knows it, read from the slip that was issued: the digitable line carries the
// bar code's free field, where each bank puts its wallet and nosso número. The remittance writes these
// digits and the return import finds the title by them, so both agree with the printed slip by construction.
#pragma once

#include <QString>

namespace korva::cnab {
class RecordWriter;
}

namespace korva::collection {

struct BankNumber
{
    QString bank;        // "237"
    QString wallet;      // carteira as the free field has it ("09", "109", "17"); empty where it has none
    QString nossoNumero; // the bank's number, without its check digit
    QString digit;       // its check digit where the bank's files carry it apart
    QString modality;    // Caixa's and Sicoob's modality
};

// Throws korva::Error when the line is not a slip's digitable line or its bank has no remittance layout here.
BankNumber bankNumber(const QString &linhaDigitavel);

// Fills the nosso-número fields (and the wallet fields that go with them) of a remittance detail: segment P
// for CNAB 240, the detail record for CNAB 400.
void writeNossoNumero(korva::cnab::RecordWriter &record, int layout, const BankNumber &n);

// What the return reader reports as this title's nosso número, in either layout (the digits of the bank's
// return field, leading zeros removed).
QString returnKey(const BankNumber &n);

} // namespace korva::collection
