// Slip layouts of Banco do Brasil (001), Santander (033), Caixa (104), Bradesco (237) and Itaú (341).
#include "platform/slipkit/banks.h"

#include "platform/slipkit/bankfields.h"
#include "platform/slipkit/checkdigits.h"
#include "platform/slipkit/slipkiterror.h"

#include <algorithm>
#include <array>

namespace korva::slipkit::banks {

using namespace detail;
namespace cd = checkdigit;

namespace {

// Weights 9, 8, ..., 2 from the right; the digit is the remainder itself, 10 printed as "X".
QString digitBB(const QString &number)
{
    // For "1234" the sum is 4*9 + 3*8 + 2*7 + 1*6 = 80, and 80 % 11 = 3 is the digit as it stands,
    // not subtracted from 11.
    const int r = cd::weightedSumFromRight(number, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    return r == 10 ? QStringLiteral("X") : QString(digitChar(r));
}

// Weights 2..7; remainder 0 gives 0 and remainder 1 gives "P".
QString digitBradesco(const QString &number)
{
    // Carteira 19 with number 00000000001 sums to 1*2 + 9*7 + 1*2 = 67, remainder 1, hence "P".
    // Remainders 2 to 10 give 9 down to 1, so digitChar gets a single digit.
    const int r = cd::mod11Remainder(number, 7);
    return r == 0 ? QStringLiteral("0") : r == 1 ? QStringLiteral("P") : QString(digitChar(11 - r));
}

// Weights 2..9; 11 - r, results above 9 become 0.
int digitCaixa(const QString &number)
{
    // Remainders 0 and 1 would give 11 and 10, which do not fit one character; both become 0,
    // while remainder 2 gives 9.
    const int d = 11 - cd::mod11Remainder(number);
    return d > 9 ? 0 : d;
}

QString agencyAndAccount(const TgbContaBancaria &cb, const QString &agency, const QString &account,
                         QString (*digitRule)(const QString &))
{
    if (agency.isEmpty() && account.isEmpty())
        return {};
    // A digit supplied in the slip wins and is printed as given, without comparison with the
    // computed one. The rule only fills a blank digit, and a null rule leaves the blank in place.
    const QString da = cb.DigitoAgencia.trimmed().isEmpty() && digitRule ? digitRule(agency) : cb.DigitoAgencia;
    const QString dc = cb.DigitoConta.trimmed().isEmpty() && digitRule ? digitRule(account) : cb.DigitoConta;
    return withDigit(agency, da) + QStringLiteral(" / ") + withDigit(account, dc);
}

// The nosso número given either as the sequence alone or, at its full width, already led by the convênio.
QString withConvenio(const QString &nn, const QString &convenio, int sequenceWidth)
{
    const QString raw = nn.trimmed();
    const int full = int(convenio.size()) + sequenceWidth;
    // With convênio "1234567" and a sequence width of 10, "12345670000000001" is kept whole and
    // "1" expands to the same 17 digits. A 17-character number with another prefix is read as a
    // sequence and throws unless its leading zeros bring it down to 10 digits.
    if (raw.size() == full && raw.startsWith(convenio))
        return digits(raw, full, "NossoNumero");
    return convenio + digits(raw, sequenceWidth, "NossoNumero");
}

} // namespace

BankFields bancoDoBrasil(const TgbTitulo &t)
{
    const TgbContaBancaria &cb = t.Cedente.ContaBancaria;
    // The convênio's length selects the layout below, so leading zeros must go first: "001234567"
    // counts as seven digits, not nine.
    const QString conv = significant(t.Cedente.CodigoConvenio, "Cedente.CodigoConvenio");
    const QString carteira = digits(t.Carteira, 2, "Carteira");
    BankFields f;
    f.carteira = carteira;
    const QString nn = t.NossoNumero.trimmed();
    // Up to six digits, the agency and account are mandatory, because the ordinary form of this
    // layout carries them in the free field.
    if (conv.size() <= 6) {
        const QString agencia = digits(cb.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia");
        const QString conta = digits(cb.NumeroConta, 8, "Cedente.ContaBancaria.NumeroConta");
        f.agenciaCodigo = agencyAndAccount(cb, agencia, conta, digitBB);
        // One to four digits are padded to 4 and five or six to 6, which leaves a sequence of 7 or
        // 5 digits in the 11-digit nosso número.
        const QString conv6 = conv.rightJustified(conv.size() <= 4 ? 4 : 6, QLatin1Char('0'));
        // The length is taken from the text as typed, zeros included: "000001" has six characters
        // and counts as a free number, while "1" is a sequence. Eleven characters led by the
        // convênio are the full ordinary number, not a free one.
        const bool freeNumber = conv6.size() == 6 && nn.size() > 5 && !(nn.size() == 11 && nn.startsWith(conv6));
        if (freeNumber) {
            // 17 free digits without check digit; service code 21 tells the bank so.
            if (t.CobrancaRegistrada != 0)
                throw SlipError(QStringLiteral("Banco do Brasil: nosso número de mais de 5 dígitos com convênio de 6 dígitos é o "
                                               "número livre de 17 dígitos, só permitido em cobrança sem registro "
                                               "(CobrancaRegistrada = 0)"));
            const QString nn17 = digits(nn, 17, "NossoNumero");
            // 6 + 17 + 2 = 25 digits; agency, account and carteira have no place in this form.
            f.freeField = conv6 + nn17 + QStringLiteral("21");
            f.nossoNumeroImpresso = nn17;
            return f;
        }
        const QString nn11 = withConvenio(nn, conv6, 11 - int(conv6.size()));
        // 11 + 4 + 8 + 2 = 25 digits. The check digit is only printed, not encoded.
        f.freeField = nn11 + agencia + conta + carteira;
        f.nossoNumeroImpresso = nn11 + QLatin1Char('-') + digitBB(nn11);
        return f;
    }
    if (conv.size() > 8)
        throw SlipError(QStringLiteral("Banco do Brasil: o convênio \"%1\" tem mais de 8 dígitos").arg(conv));
    // The sequence takes what the convênio leaves of 17 digits: 10 after seven digits, 9 after
    // eight. Six zeros and the carteira then complete the 25.
    const QString nn17 = withConvenio(nn, conv, 17 - int(conv.size()));
    f.freeField = QStringLiteral("000000") + nn17 + carteira;
    f.nossoNumeroImpresso = nn17;
    // Agency and account are only printed in this layout, so blanks are accepted; when both are
    // blank the box stays empty.
    const QString agencia = optionalDigits(cb.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia");
    const QString conta = optionalDigits(cb.NumeroConta, 8, "Cedente.ContaBancaria.NumeroConta");
    f.agenciaCodigo = agencyAndAccount(cb, agencia, conta, digitBB);
    return f;
}

BankFields santander(const TgbTitulo &t)
{
    const QString psk = digits(t.Cedente.CodigoCedente, 7, "Cedente.CodigoCedente");
    const QString nn12 = digits(t.NossoNumero, 12, "NossoNumero");
    const int r = cd::mod11Remainder(nn12);
    // Number 000000000001 sums to 2 and gets 11 - 2 = 9. Remainder 10 gives 1, the same as 11 -
    // 10; only remainders 0 and 1 leave the subtraction and become 0.
    const int dv = r <= 1 ? 0 : r == 10 ? 1 : 11 - r;
    const QString carteira = digits(t.Carteira, 3, "Carteira");
    // The free field adds up as 1 + 7 + 12 + 1 + 1 + 3 = 25, with the same check digit encoded
    // here and printed after the nosso número.
    BankFields f;
    // IOS: only insurers put their IOF rate here; everyone else writes 0.
    f.freeField = QStringLiteral("9") + psk + nn12 + digitChar(dv) + QStringLiteral("0") + carteira;
    f.nossoNumeroImpresso = nn12 + QLatin1Char('-') + digitChar(dv);
    // The agency is not part of the free field, so it may be blank; the beneficiary code is
    // printed in either case.
    f.agenciaCodigo =
        withDigit(optionalDigits(t.Cedente.ContaBancaria.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia"),
                  t.Cedente.ContaBancaria.DigitoAgencia) +
        QStringLiteral(" / ") + psk;
    f.carteira = carteira;
    return f;
}

BankFields caixa(const TgbTitulo &t)
{
    // Upper case serves only the comparisons; a carteira that is filled in is printed as the slip
    // gives it, trimmed.
    const QString carteira = t.Carteira.trimmed().toUpper();
    if (carteira == QLatin1String("SICOB") || carteira == QLatin1String("SINCO"))
        throw SlipError(
            QStringLiteral("Caixa: o leiaute %1 foi descontinuado; os boletos são emitidos só no SIGCB").arg(carteira));
    const QString code = significant(t.Cedente.CodigoCedente, "Cedente.CodigoCedente");
    QString beneficiary;
    QString printedCode;
    // Both forms fill seven positions: a short code is padded to six and followed by its check
    // digit, so "1" becomes "0000019" and prints as "000001-9", while a seven-digit code is used
    // without a digit.
    if (code.size() <= 6 && !t.Cedente.Cedente7posicoes) {
        const QString b6 = code.rightJustified(6, QLatin1Char('0'));
        beneficiary = b6 + digitChar(digitCaixa(b6));
        printedCode = b6 + QLatin1Char('-') + beneficiary.back();
    } else {
        // A short code with Cedente7posicoes set also lands here and is refused, since its value
        // is below 1100000. The length test comes first, so the number converted is small.
        if (code.size() > 7 || code.toLongLong() < 1100000)
            throw SlipError(QStringLiteral("Caixa: o código do beneficiário \"%1\" não tem 6 dígitos nem 7 dígitos "
                                           "(estes começam em 1100000)")
                                .arg(t.Cedente.CodigoCedente.trimmed()));
        beneficiary = code;
        printedCode = code;
    }
    const QString raw = t.NossoNumero.trimmed();
    QString nn;
    // Length is counted on the typed text. Sixteen characters take the other branch and pass only
    // when leading zeros reduce them to 15 digits or fewer.
    if (raw.size() >= 17) {
        if (raw.size() > 17)
            throw SlipError(
                QStringLiteral("Caixa: o nosso número \"%1\" tem mais de 17 dígitos (o leiaute SINCO, "
                               "descontinuado, não é emitido)")
                    .arg(raw));
        nn = digits(raw, 17, "NossoNumero");
    } else {
        // Type (1 registered, 2 not) and issuer 4 (the beneficiary) lead the 15 free digits.
        nn = QLatin1String(t.CobrancaRegistrada == 0 ? "24" : "14") + digits(raw, 15, "NossoNumero");
    }
    // Only a number given at its full 17 digits can fail here, as the other branch has just put 1
    // or 2 in front.
    if (nn.at(0) != QLatin1Char('1') && nn.at(0) != QLatin1Char('2'))
        throw SlipError(
            QStringLiteral("Caixa: o nosso número \"%1\" deve começar com 1 (com registro) ou 2 (sem registro)").arg(nn));
    // The free field reorders the number. For 14123456789012345 the pieces after the beneficiary
    // are 123, 1, 456, 4 and 789012345: the two leading digits move in between the groups, for 7 +
    // 3 + 1 + 3 + 1 + 9 = 24 digits.
    const QString ff24 = beneficiary + nn.mid(2, 3) + nn.at(0) + nn.mid(5, 3) + nn.at(1) + nn.mid(8, 9);
    BankFields f;
    // This digit covers the reordered 24 digits, whereas the printed one covers the 17 digits in
    // their natural order; the two are not interchangeable.
    f.freeField = ff24 + digitChar(digitCaixa(ff24));
    f.nossoNumeroImpresso = nn + QLatin1Char('-') + digitChar(digitCaixa(nn));
    f.agenciaCodigo = optionalDigits(t.Cedente.ContaBancaria.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia") +
                      QStringLiteral(" / ") + printedCode;
    // A blank carteira is derived from the number's first digit, so a full number supplied in the
    // slip decides it rather than CobrancaRegistrada.
    f.carteira =
        carteira.isEmpty() ? QString::fromLatin1(nn.at(0) == QLatin1Char('1') ? "RG" : "SR") : t.Carteira.trimmed();
    return f;
}

BankFields bradesco(const TgbTitulo &t)
{
    const TgbContaBancaria &cb = t.Cedente.ContaBancaria;
    const QString agencia = digits(cb.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia");
    const QString carteira = digits(t.Carteira, 2, "Carteira");
    const QString nn = digits(t.NossoNumero, 11, "NossoNumero");
    const QString conta = digits(cb.NumeroConta, 7, "Cedente.ContaBancaria.NumeroConta");
    BankFields f;
    // 4 + 2 + 11 + 7 + 1 = 25 digits, closed by a fixed zero. No check digit is encoded.
    f.freeField = agencia + carteira + nn + conta + QLatin1Char('0');
    // The carteira takes part in the check digit, so the same number under another carteira can
    // print a different one.
    f.nossoNumeroImpresso = carteira + QLatin1Char('/') + nn + QLatin1Char('-') + digitBradesco(carteira + nn);
    f.agenciaCodigo = agencyAndAccount(cb, agencia, conta, digitBradesco);
    f.carteira = carteira;
    return f;
}

BankFields itau(const TgbTitulo &t)
{
    // Direct and book-entry carteiras: the nosso número's digit leaves agency and account out.
    static constexpr std::array<int, 5> shortDac = {126, 131, 146, 150, 168};
    // Carteiras that carry the beneficiary's own number ("seu número") and client code in the bar code.
    static constexpr std::array<int, 8> withSeuNumero = {106, 107, 122, 142, 143, 195, 196, 198};
    const TgbContaBancaria &cb = t.Cedente.ContaBancaria;
    const QString carteira = digits(t.Carteira, 3, "Carteira");
    const QString nn = digits(t.NossoNumero, 8, "NossoNumero");
    const QString agencia = digits(cb.CodigoAgencia, 4, "Cedente.ContaBancaria.CodigoAgencia");
    const QString conta = digits(cb.NumeroConta, 5, "Cedente.ContaBancaria.NumeroConta");
    const int dacConta = cd::mod10(QString(agencia + conta));
    // Unlike the other banks of this group, a supplied account digit must equal the computed one,
    // because the computed digit goes into the printed code and the ordinary free field. A blank
    // digit is accepted and filled in.
    if (!cb.DigitoConta.trimmed().isEmpty() && cb.DigitoConta.trimmed() != QString(digitChar(dacConta)))
        throw SlipError(QStringLiteral("Itaú: o dígito da conta %1 está errado para a agência %2 conta %3 (o correto é %4)")
                            .arg(cb.DigitoConta.trimmed(), agencia, conta)
                            .arg(dacConta));
    // The conversion cannot fail, since digits() has already ensured three digits; comparing
    // numbers lets both lists hold plain integers.
    const int c = carteira.toInt();
    const bool isShort = std::find(shortDac.begin(), shortDac.end(), c) != shortDac.end();
    const int dacNN = cd::mod10(isShort ? QString(carteira + nn) : QString(agencia + conta + carteira + nn));
    BankFields f;
    if (std::find(withSeuNumero.begin(), withSeuNumero.end(), c) != withSeuNumero.end()) {
        // 3 + 8 + 7 + 5 = 23 digits, then their own check digit and a zero. NumeroDocumento and
        // CodigoCedente are required only on this path, and agency and account are left out.
        const QString x = carteira + nn + digits(t.NumeroDocumento, 7, "NumeroDocumento") +
                          digits(t.Cedente.CodigoCedente, 5, "Cedente.CodigoCedente");
        f.freeField = x + digitChar(cd::mod10(x)) + QLatin1Char('0');
    } else {
        // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits, holding both the number's digit and the account's
        // digit.
        f.freeField = carteira + nn + digitChar(dacNN) + agencia + conta + digitChar(dacConta) + QStringLiteral("000");
    }
    f.nossoNumeroImpresso = carteira + QLatin1Char('/') + nn + QLatin1Char('-') + digitChar(dacNN);
    f.agenciaCodigo = agencia + QStringLiteral(" / ") + conta + QLatin1Char('-') + digitChar(dacConta);
    f.carteira = carteira;
    return f;
}

} // namespace korva::slipkit::banks
