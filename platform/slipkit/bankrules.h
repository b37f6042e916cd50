// Per-bank slip rules: the free field of the bar code, the nosso número's check digit and printed forms.
#pragma once

#include "platform/slipkit/titulo.h"

#include <QString>

#include <cstdint>

namespace korva::slipkit {

// What a bank's layout makes of a slip.
struct BankFields
{
    QString freeField;           // bar-code positions 20-44
    QString nossoNumeroImpresso; // as printed in the "Nosso número" box
    QString agenciaCodigo;       // as printed in the "Agência/Código do beneficiário" box
    QString carteira;            // as printed in the "Carteira" box
};

struct BankRule
{
    const char *code;  // "237"
    const char *digit; // the bank's published digit: "237-2"
    const char *name;  // printed beside the code
    BankFields (*fields)(const TgbTitulo &);
    int64_t maxCents; // largest amount the bank's manual accepts
};

// The rule of a bank code ("237"); throws SlipError naming the bank when the kit has no layout for it.
const BankRule &bankRule(const QString &code);
// Whether the kit lays out slips of that bank code ("237", "1" or "001").
bool hasSlipLayout(const QString &code);

// Everything the slip encodes and prints, computed from a filled slip object.
struct SlipCode
{
    QString barcode;        // 44 digits
    QString linhaDigitavel; // "AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV"
    QString bancoImpresso;  // "237-2"
    QString bancoNome;
    BankFields fields;
    QString pix; // the Pix BR Code printed beside the instructions; empty: none
};

// Throws SlipError for a slip that cannot be encoded: unknown bank, a field missing, too long or not a number,
// Pix data that makes no valid BR Code.
SlipCode encodeSlip(const TgbTitulo &titulo);

} // namespace korva::slipkit
