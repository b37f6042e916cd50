// Slip layouts of Banrisul (041), Ailos (085), HSBC (399), Safra (422), Daycoval (707), Citibank (745),
// Sicredi (748) and Sicoob (756).
#include "platform/slipkit/banks.h"

#include "platform/slipkit/bankfields.h"
#include "platform/slipkit/checkdigits.h"
#include "platform/slipkit/slipkiterror.h"

namespace korva::slipkit::banks {

using namespace detail;
namespace cd = checkdigit;

namespace {

// 11 - r over weights 2..maxWeight, where remainders 0 and 1 give 0.
int mod11ZeroLow(const QString &number, int maxWeight = 9)
{
    // Subtraction is left for remainders 2 to 10, giving 9 to 1, so the result always fits one
    // character.
    const int r = cd::mod11Remainder(number, maxWeight);
    return r <= 1 ? 0 : 11 - r;
}

// Banrisul's double digit: modulo 10, then modulo 11 (weights 2..7) over the number and the first digit;
// a remainder of 1 is not allowed and bumps the first digit.
QString banrisulNC(const QString &number)
{
    int d1 = cd::mod10(number);
    for (;;) {
        const int r = cd::mod11Remainder(QString(number + digitChar(d1)), 7);
        if (r == 1) {
            // Remainder 1 would call for a second digit of 10. Raising the first digit by one adds
            // 2 to the weighted sum and makes the remainder 3; the wrap from 9 to 0 takes 18 away
            // and makes it 5. Either way the next pass returns.
            d1 = (d1 + 1) % 10;
            continue;
        }
        return QString(digitChar(d1)) + digitChar(r == 0 ? 0 : 11 - r);
    }
}

// HSBC CNR: weights 9..2 from the right, the remainder itself, 10 written as 0.
int hsbcCnrDigit(const QString &number)
{
    // Number 0000000000001 gives 1*9 = 9 and so the digit 9; the remainder is used directly, not
    // subtracted from 11.
    const int r = cd::weightedSumFromRight(number, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    return r == 10 ? 0 : r;
}

// For layouts that encode the agency: a blank one throws here, while agencyWithDigit accepts it
// because it only feeds the printed box.
QString agencia4(const TgbTitulo &t)
{
    return digits(t.Cedente.ContaBancaria.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia");
}

// The agency as printed; empty when the slip does not carry one.
QString agencyWithDigit(const TgbTitulo &t)
{
    const QString a = optionalDigits(t.Cedente.ContaBancaria.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia");
    // Returning early keeps a lone "-D" from being printed when there is a digit but no agency.
    return a.isEmpty() ? a : withDigit(a, t.Cedente.ContaBancaria.DigitoAgencia);
}

} // namespace

BankFields banrisul(const TgbTitulo &t)
{
    // Product 1: printed by the bank; 2: printed by the beneficiary.
    const QString produto = QLatin1String(t.EmissaoBoleto == ebBancoEmite ? "1" : "2");
    const QString beneficiario = digits(t.Cedente.CodigoCedente, 7, "Cedente.CodigoCedente");
    const QString nn = digits(t.NossoNumero, 8, "NossoNumero");
    // 1 + 1 + 4 + 7 + 8 + 2 = 23 digits; the double digit computed over all of them completes the
    // 25.
    const QString x = produto + QLatin1Char('1') + agencia4(t) + beneficiario + nn + QStringLiteral("40");
    BankFields f;
    f.freeField = x + banrisulNC(x);
    // The printed pair covers the eight-digit number alone, so it is separate from the pair that
    // closes the free field.
    f.nossoNumeroImpresso = nn + QLatin1Char('-') + banrisulNC(nn);
    f.agenciaCodigo = agencyWithDigit(t) + QStringLiteral(" / ") + beneficiario;
    // The carteira plays no part in the free field here, so it is printed as given and may be
    // blank.
    f.carteira = t.Carteira.trimmed();
    return f;
}

BankFields ailos(const TgbTitulo &t)
{
    const TgbContaBancaria &cb = t.Cedente.ContaBancaria;
    const QString conv = digits(t.Cedente.CodigoConvenio, 6, "Cedente.CodigoConvenio");
    const QString conta = digits(cb.NumeroConta, 7, "Cedente.ContaBancaria.NumeroConta");
    // The account digit is encoded in the free field, so it must be present and numeric; nothing
    // computes it when it is missing.
    const QString contaDv = digits(cb.DigitoConta, 1, "Cedente.ContaBancaria.DigitoConta");
    const QString nn = digits(t.NossoNumero, 9, "NossoNumero");
    // Ailos has a single carteira, "01".
    const QString carteira = t.Carteira.trimmed().isEmpty() ? QStringLiteral("01") : digits(t.Carteira, 2, "Carteira");
    BankFields f;
    // 6 + 7 + 1 + 9 + 2 = 25 digits. This layout adds no check digit of its own.
    f.freeField = conv + conta + contaDv + nn + carteira;
    f.nossoNumeroImpresso = conta + contaDv + nn;
    f.agenciaCodigo = agencyWithDigit(t) + QStringLiteral(" / ") + conta + QLatin1Char('-') + contaDv;
    f.carteira = carteira;
    return f;
}

BankFields hsbc(const TgbTitulo &t)
{
    // The carteira text picks between two unrelated layouts, in upper or lower case; any other
    // value, blank included, reaches the throw at the end.
    const QString layout = t.Carteira.trimmed().toUpper();
    BankFields f;
    f.carteira = layout;
    if (layout == QLatin1String("CNR")) {
        const QDate due = t.DataVencimento.date();
        // The due date is built into both the free field and the printed number, so this layout
        // cannot go on without one.
        if (due.isNull())
            throw SlipError(QStringLiteral("HSBC CNR: o boleto precisa de data de vencimento (DataVencimento)"));
        const QString cedente = digits(t.Cedente.CodigoCedente, 7, "Cedente.CodigoCedente");
        const QString nn = digits(t.NossoNumero, 13, "NossoNumero");
        // Three digits for the day of the year and one for the year: 1 February of a year ending
        // in 5 gives "0325". The zero padding keeps the field at four digits in January too.
        const QString julian =
            QStringLiteral("%1%2").arg(due.dayOfYear(), 3, 10, QLatin1Char('0')).arg(due.year() % 10);
        // 7 + 13 + 4 + 1 = 25 digits. The check digits of the printed number are not encoded.
        f.freeField = cedente + nn + julian + QLatin1Char('2');
        // "4": a slip with due date. The second digit covers the sum of number, beneficiary and date.
        const QString head = nn + digitChar(hsbcCnrDigit(nn)) + QLatin1Char('4');
        // The sum needs 64 bits, as the head alone has 15 digits. Number 0000000000001 gives head
        // 000000000000194; with beneficiary 1234567 and date 010225, read as 10225, the sum is
        // 1244986. Its weighted sum 236 leaves remainder 5, so 0000000000001945 is printed. A new
        // due date therefore means reprinting the number as well.
        const qint64 sum =
            head.toLongLong() + cedente.toLongLong() + due.toString(QStringLiteral("ddMMyy")).toLongLong();
        f.nossoNumeroImpresso = head + digitChar(hsbcCnrDigit(QString::number(sum)));
        f.agenciaCodigo = agencyWithDigit(t) + QStringLiteral(" / ") + cedente;
        return f;
    }
    if (layout == QLatin1String("CSB")) {
        const QString nn = digits(t.NossoNumero, 10, "NossoNumero");
        // Weights stop at 7 here, not at the helper's default of 9; changing that would alter the
        // digit in both the free field and the printed number.
        const int dv = mod11ZeroLow(nn, 7);
        const QString conta = digits(t.Cedente.ContaBancaria.NumeroConta, 7, "Cedente.ContaBancaria.NumeroConta");
        // 10 + 1 + 4 + 7 + 3 = 25 digits. The account's own digit appears only in the printed box
        // and may be blank.
        f.freeField = nn + digitChar(dv) + agencia4(t) + conta + QStringLiteral("001");
        f.nossoNumeroImpresso = nn + QLatin1Char('-') + digitChar(dv);
        f.agenciaCodigo =
            agencyWithDigit(t) + QStringLiteral(" / ") + withDigit(conta, t.Cedente.ContaBancaria.DigitoConta);
        return f;
    }
    throw SlipError(QStringLiteral("HSBC: a carteira deve ser \"CNR\" ou \"CSB\", não \"%1\"").arg(t.Carteira.trimmed()));
}

BankFields safra(const TgbTitulo &t)
{
    const TgbContaBancaria &cb = t.Cedente.ContaBancaria;
    // Agency and account are each joined with their digit because the free field carries both, so
    // neither digit may be blank.
    const QString agencia = agencia4(t) + digits(cb.DigitoAgencia, 1, "Cedente.ContaBancaria.DigitoAgencia");
    const QString conta = digits(cb.NumeroConta, 8, "Cedente.ContaBancaria.NumeroConta") +
                          digits(cb.DigitoConta, 1, "Cedente.ContaBancaria.DigitoConta");
    const QString nn = digits(t.NossoNumero, 8, "NossoNumero");
    const int r = cd::mod11Remainder(nn);
    // Remainder 0 gives 1 and remainder 1 gives 0, which is why mod11ZeroLow does not serve here.
    // Number 00000001 has remainder 2 and gets 9.
    const int dv = r == 0 ? 1 : r == 1 ? 0 : 11 - r;
    BankFields f;
    // 1 + 5 + 9 + 8 + 1 + 1 = 25 digits.
    f.freeField = QLatin1Char('7') + agencia + conta + nn + digitChar(dv) + QLatin1Char('2');
    f.nossoNumeroImpresso = nn + QLatin1Char('-') + digitChar(dv);
    // The joined strings are split again for printing; the fixed widths of 4 and 8 guarantee that
    // the last character is the check digit.
    f.agenciaCodigo = agencia.left(4) + QLatin1Char('-') + agencia.back() + QStringLiteral(" / ") + conta.left(8) +
                      QLatin1Char('-') + conta.back();
    f.carteira = t.Carteira.trimmed();
    return f;
}

BankFields daycoval(const TgbTitulo &t)
{
    const QString agencia = agencia4(t);
    const QString carteira = digits(t.Carteira, 3, "Carteira");
    const QString operacao = digits(t.Cedente.CodigoConvenio, 7, "Cedente.CodigoConvenio");
    const QString nn = digits(t.NossoNumero, 8, "NossoNumero");
    // The digit covers agency, carteira and number only. The operation code and the "00" before
    // the number stay outside it, although the free field holds both.
    const int dv = cd::mod10(QString(agencia + carteira + nn));
    BankFields f;
    // 4 + 3 + 7 + 2 + 8 + 1 = 25 digits.
    f.freeField = agencia + carteira + operacao + QStringLiteral("00") + nn + digitChar(dv);
    f.nossoNumeroImpresso = agencia + t.Cedente.ContaBancaria.DigitoAgencia.trimmed() + QLatin1Char('/') + carteira +
                            QStringLiteral("/00") + nn + QLatin1Char('-') + digitChar(dv);
    // Without a CodigoCedente the operation code is printed in its place, still padded to seven
    // digits; a code that is given loses its leading zeros and takes its own digit if there is
    // one.
    const QString cedente =
        t.Cedente.CodigoCedente.trimmed().isEmpty()
            ? operacao
            : withDigit(significant(t.Cedente.CodigoCedente, "Cedente.CodigoCedente"), t.Cedente.DigitoCodigoCedente);
    f.agenciaCodigo = agencyWithDigit(t) + QStringLiteral(" / ") + cedente;
    f.carteira = carteira;
    return f;
}

BankFields citibank(const TgbTitulo &t)
{
    const QString portfolio = digits(t.Carteira, 3, "Carteira");
    // Base 6 + sequence 2 + digit 1: the "conta cosmos".
    const QString cosmos = digits(t.Cedente.CodigoCedente, 9, "Cedente.CodigoCedente");
    const QString nn = digits(t.NossoNumero, 11, "NossoNumero");
    const int dv = mod11ZeroLow(nn);
    BankFields f;
    // 1 + 3 + 9 + 11 + 1 = 25 digits. The check digit covers the nosso número alone, with weights
    // up to 9.
    f.freeField = QLatin1Char('3') + portfolio + cosmos + nn + digitChar(dv);
    f.nossoNumeroImpresso = nn + QLatin1Char('-') + digitChar(dv);
    f.agenciaCodigo = agencyWithDigit(t) + QStringLiteral(" / ") + cosmos;
    f.carteira = portfolio;
    return f;
}

BankFields sicredi(const TgbTitulo &t)
{
    const QString coop = agencia4(t);
    const QString posto = digits(t.Cedente.ContaBancaria.PostoAgencia, 2, "Cedente.ContaBancaria.PostoAgencia");
    const QString beneficiario = digits(t.Cedente.CodigoCedente, 5, "Cedente.CodigoCedente");
    // Year 2 + byte 1 + sequence 5.
    const QString nn = digits(t.NossoNumero, 8, "NossoNumero");
    // Position 2 exists because digits() has padded the number to eight. A short number such as
    // "1" becomes 00000001 and is refused here.
    if (nn.at(2) == QLatin1Char('0'))
        throw SlipError(
            QStringLiteral("Sicredi: o nosso número \"%1\" tem byte 0 (terceiro dígito); só 1 a 9 são válidos").arg(nn));
    // The type digit below treats whatever is not 1 as unregistered, so other values are stopped
    // before they could be encoded as such.
    if (t.CobrancaRegistrada != 0 && t.CobrancaRegistrada != 1)
        throw SlipError(QStringLiteral("Sicredi: CobrancaRegistrada deve ser 1 (com registro) ou 0, não %1")
                            .arg(t.CobrancaRegistrada));
    // Coop 0001, posto 01, beneficiary 00001 and number 25200001 sum to 92, remainder 4, digit 7,
    // printed as 25/200001-7. Remainders 0 and 1 would give 11 and 10, and the next line turns
    // them into 0.
    const int d = 11 - cd::mod11Remainder(QString(coop + posto + beneficiario + nn));
    const QString nn9 = nn + digitChar(d > 9 ? 0 : d);
    const QString tipoCarteira =
        digits(t.Carteira.trimmed().isEmpty() ? QStringLiteral("1") : t.Carteira, 1, "Carteira");
    // 1 + 1 + 9 + 4 + 2 + 5 + 1 + 1 = 24 digits, and the check digit over them makes 25. The next
    // to last tells whether the slip carries an amount, tested in cents, so a value that rounds to
    // zero cents gives 0.
    const QString x = QLatin1String(t.CobrancaRegistrada == 1 ? "1" : "3") + tipoCarteira + nn9 + coop + posto +
                      beneficiario + QLatin1Char(t.ValorDocumento.cents() > 0 ? '1' : '0') + QLatin1Char('0');
    BankFields f;
    f.freeField = x + digitChar(mod11ZeroLow(x));
    f.nossoNumeroImpresso = nn.left(2) + QLatin1Char('/') + nn.mid(2) + QLatin1Char('-') + nn9.back();
    f.agenciaCodigo = coop + QLatin1Char('.') + posto + QLatin1Char('.') + beneficiario;
    f.carteira = tipoCarteira;
    return f;
}

BankFields sicoob(const TgbTitulo &t)
{
    const TgbCedente &c = t.Cedente;
    const QString carteira = digits(t.Carteira, 1, "Carteira");
    const QString coop = agencia4(t);
    const QString modalidade = digits(c.ContaBancaria.Modalidade, 2, "Cedente.ContaBancaria.Modalidade");
    // The client code goes with its own digit: given apart, or already at the end of the code.
    const QString cliente = c.DigitoCodigoCedente.trimmed().isEmpty()
                                ? digits(c.CodigoCedente, 7, "Cedente.CodigoCedente")
                                : digits(significant(c.CodigoCedente, "Cedente.CodigoCedente") +
                                             digits(c.DigitoCodigoCedente, 1, "Cedente.DigitoCodigoCedente"),
                                         7, "Cedente.CodigoCedente");
    const QString nn = digits(t.NossoNumero, 7, "NossoNumero");
    // The weights run from the left, so the fixed widths matter: 4 + 3 + 7 + 7 = 21 digits. Coop
    // 0001, client 0000019 and number 0000002 sum to 7 + 3 + 9 + 6 = 25, remainder 3, digit 8;
    // number 0000001 sums to 22, remainder 0, digit 0.
    const int r = cd::weightedSumFromLeft(QString(coop + QStringLiteral("000") + cliente + nn), {3, 1, 9, 7}) % 11;
    const int dv = r <= 1 ? 0 : 11 - r;
    const QString parcela = t.Parcela.trimmed().isEmpty() ? QStringLiteral("001") : digits(t.Parcela, 3, "Parcela");
    BankFields f;
    // 1 + 4 + 2 + 7 + 7 + 1 + 3 = 25 digits. A blank parcela counts as the first, "001".
    f.freeField = carteira + coop + modalidade + cliente + nn + digitChar(dv) + parcela;
    f.nossoNumeroImpresso = nn + QLatin1Char('-') + digitChar(dv);
    f.agenciaCodigo = coop + QStringLiteral(" / ") + cliente;
    f.carteira = carteira;
    return f;
}

} // namespace korva::slipkit::banks
