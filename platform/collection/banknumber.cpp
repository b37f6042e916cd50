/*
 * Recovers the bank's title number from a slip's 47-digit typed line and writes it into remittance
 * records. The line is turned back into the bar code, whose 25-digit free field each bank divides
 * in its own way, and the pieces go into a BankNumber. The record writer then puts those pieces
 * into the fields the bank's layout uses, and a last function gives the number in the form used to
 * match returns.
 */
#include "platform/collection/banknumber.h"

#include "platform/cnab/record.h"
#include "platform/collection/dbhelpers.h"
#include "platform/errors.h"
#include "platform/slipkit/checkdigits.h"
#include "platform/slipkit/febraban.h"

namespace korva::collection {

using namespace detail;

namespace {

// Bradesco's nosso-número digit: mod 11 with weights 2..7 over wallet and number; 1 gives "P", 0 gives "0".
QString bradescoDigit(const QString &walletAndNumber)
{
    const int r = korva::slipkit::checkdigit::mod11Remainder(walletAndNumber, 7);
    // Remainders 2 to 10 give one digit, for example 4 gives 7 and 10 gives 1. Remainders 0 and 1
    // would give 11 and 10, which do not fit in one character, hence the special cases.
    return r == 0 ? QStringLiteral("0") : r == 1 ? QStringLiteral("P") : QString::number(11 - r);
}

} // namespace

BankNumber bankNumber(const QString &linhaDigitavel)
{
    const QString digits = onlyDigits(linhaDigitavel);
    // Dots and spaces are stripped first, so the line may be given as printed. The fixed offsets
    // below depend on this exact length.
    if (digits.size() != 47)
        throw Error(QStringLiteral("a linha digitável \"%1\" não tem 47 dígitos").arg(linhaDigitavel));
    const QString barcode = korva::slipkit::febraban::barcodeFromLineDigits(digits);
    const QString ff = barcode.mid(19, 25); // the free field, bar-code positions 20-44
    BankNumber n;
    n.bank = barcode.left(3);
    if (n.bank == QLatin1String("001")) {
        // The free field is split here as 6 zeros, 17 digits of number and 2 of wallet. Other
        // agreement sizes arrange it differently, so they are refused instead of being cut at the
        // wrong places.
        if (!ff.startsWith(QLatin1String("000000")))
            throw Error(QStringLiteral("Banco do Brasil: a remessa é feita para convênios de 7 dígitos (nosso número "
                                       "de 17 dígitos)"));
        n.nossoNumero = ff.mid(6, 17);
        n.wallet = ff.mid(23, 2);
    } else if (n.bank == QLatin1String("033")) {
        n.nossoNumero = ff.mid(8, 13); // 12 digits and their DV, as Santander's files carry them
        n.wallet = ff.mid(22, 3);
    } else if (n.bank == QLatin1String("104")) {
        // The free field interleaves the modality with the 15 free digits (SIGCB).
        n.nossoNumero = ff.mid(10, 1) + ff.mid(14, 1) + ff.mid(7, 3) + ff.mid(11, 3) + ff.mid(15, 9);
        // The number was put together with the two modality digits first and the 15 free digits
        // after them, 17 in all. With "1" at index 10 and "4" at index 14 of the free field, the
        // modality is "14".
        n.modality = n.nossoNumero.left(2);
    } else if (n.bank == QLatin1String("237")) {
        n.wallet = ff.mid(4, 2);
        n.nossoNumero = ff.mid(6, 11);
        // The free field has no digit for this number, so it is calculated, after wallet and
        // number have been set. Itaú's digit is read straight from its free field.
        n.digit = bradescoDigit(n.wallet + n.nossoNumero);
    } else if (n.bank == QLatin1String("341")) {
        n.wallet = ff.mid(0, 3);
        n.nossoNumero = ff.mid(3, 8);
        n.digit = ff.mid(11, 1);
    } else if (n.bank == QLatin1String("756")) {
        n.modality = ff.mid(5, 2);
        n.nossoNumero = ff.mid(14, 8); // 7 digits and their DV
        n.wallet = ff.mid(0, 1);
    } else {
        throw Error(QStringLiteral("o banco %1 não tem leiaute de remessa").arg(n.bank));
    }
    return n;
}

void writeNossoNumero(korva::cnab::RecordWriter &r, int layout, const BankNumber &n)
{
    const QString bank = n.bank;
    // CNAB 400 uses the same field names for all banks, so one block serves them. The digit is
    // empty except for banks 237 and 341, and the wallet is empty for 104.
    if (layout == 400) {
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        r.setIfPresent(QStringLiteral("nn_dv"), n.digit);
        r.setIfPresent(QStringLiteral("wallet_number"), n.wallet);
        // Itaú's wallet letter: "I" for the direct wallets (109 and its kin)
        if (bank == QLatin1String("341"))
            r.set(QStringLiteral("wallet"), QStringLiteral("I"));
        return;
    }
    // CNAB 240 field sets differ by bank. The chain has no final else: it covers the six banks
    // bankNumber accepts, and for another code it would write nothing, so a bank added there needs
    // a branch here.
    if (bank == QLatin1String("001")) {
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        // wallet 17 is "7" in the file; 11 and 12 are "1"
        r.set(QStringLiteral("wallet"), n.wallet == QLatin1String("17") ? 7 : 1);
    } else if (bank == QLatin1String("033")) {
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        // Wallet "101" is written as 5, and any other wallet as 1.
        r.set(QStringLiteral("wallet"), n.wallet == QLatin1String("101") ? 5 : 1);
    } else if (bank == QLatin1String("104")) {
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        r.set(QStringLiteral("wallet"), 1);
    } else if (bank == QLatin1String("237")) {
        r.set(QStringLiteral("wallet_number"), n.wallet);
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        r.set(QStringLiteral("nn_dv"), n.digit);
        r.set(QStringLiteral("wallet"), 1);
    } else if (bank == QLatin1String("341")) {
        r.set(QStringLiteral("wallet_number"), n.wallet);
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        r.set(QStringLiteral("nn_dv"), n.digit);
    } else if (bank == QLatin1String("756")) {
        r.set(QStringLiteral("nosso_numero"), n.nossoNumero);
        r.set(QStringLiteral("installment"), 1);
        r.set(QStringLiteral("modality"), n.modality);
        r.set(QStringLiteral("form_type"), 1);
        r.set(QStringLiteral("wallet"), 1);
    }
}

// A return item's nossoNumero is held without leading zeros, so the number from the slip must lose
// its own before the two can be compared.
QString returnKey(const BankNumber &n)
{
    return withoutLeadingZeros(n.nossoNumero);
}

} // namespace korva::collection
