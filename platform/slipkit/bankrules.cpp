// The table of banks the kit issues slips for, and the encoding of a filled slip.
#include "platform/slipkit/bankrules.h"

#include "platform/slipkit/banks.h"
#include "platform/slipkit/febraban.h"
#include "platform/slipkit/pixcode.h"
#include "platform/slipkit/slipkiterror.h"

#include <array>

namespace korva::slipkit {

namespace {

// Finds the layout for a slip's bank and turns the filled slip into its bar code, digitable line
// and printed texts. The table ties a bank code to a layout function and an amount limit; encoding
// runs that function first, checks what it returned and the amount, then assembles the bar code
// and derives the digitable line from it. Problems are thrown as SlipError, so a caller gets
// either a complete result or none. This limit is the largest ten-digit count of cents,
// 99.999.999,99.
constexpr int64_t kMaxCents = 9999999999LL;
// Caixa's manual caps the amount at 9.999.999,99.
constexpr int64_t kMaxCentsCaixa = 999999999LL;

const std::array<BankRule, 13> kRules = {{
    {"001", "001-9", "Banco do Brasil", banks::bancoDoBrasil, kMaxCents},
    {"033", "033-7", "Santander", banks::santander, kMaxCents},
    {"041", "041-8", "Banrisul", banks::banrisul, kMaxCents},
    {"085", "085-1", "Ailos", banks::ailos, kMaxCents},
    {"104", "104-0", "CAIXA", banks::caixa, kMaxCentsCaixa},
    {"237", "237-2", "Bradesco", banks::bradesco, kMaxCents},
    {"341", "341-7", "Itaú", banks::itau, kMaxCents},
    {"399", "399-9", "HSBC", banks::hsbc, kMaxCents},
    {"422", "422-7", "Safra", banks::safra, kMaxCents},
    {"707", "707-2", "Daycoval", banks::daycoval, kMaxCents},
    {"745", "745-5", "Citibank", banks::citibank, kMaxCents},
    {"748", "748-X", "Sicredi", banks::sicredi, kMaxCents},
    {"756", "756-0", "Sicoob", banks::sicoob, kMaxCents},
}};

} // namespace

// Codes are compared as exact text, so "1" does not find "001" here; hasSlipLayout normalises
// first. The reference points into the constant table, so it stays valid after the call.
const BankRule &bankRule(const QString &code)
{
    for (const BankRule &r : kRules)
        if (code == QLatin1String(r.code))
            return r;
    if (code == QLatin1String("000") || code.isEmpty())
        throw SlipError(QStringLiteral("o boleto não tem banco (Cedente.ContaBancaria.Banco.Codigo)"));
    if (code == QLatin1String("107") || code == QLatin1String("741"))
        throw SlipError(
            QStringLiteral("o banco %1 não tem leiaute de boleto próprio: emita-o com o código de banco 237")
                .arg(code));
    throw SlipError(
        QStringLiteral(
            "o banco %1 não tem leiaute de boleto; seus boletos devem ser emitidos por um banco correspondente")
            .arg(code));
}

bool hasSlipLayout(const QString &code)
{
    TgbCodigoBanco c;
    try {
        // The assignment does the parsing and may throw, which here simply means no layout: a
        // caller asking the question needs no error handling.
        c = code;
    } catch (const SlipError &) {
        return false;
    }
    for (const BankRule &r : kRules)
        if (c.value() == QLatin1String(r.code))
            return true;
    return false;
}

SlipCode encodeSlip(const TgbTitulo &titulo)
{
    const BankRule &rule = bankRule(titulo.Cedente.ContaBancaria.Banco.Codigo.value());
    SlipCode code;
    code.fields = rule.fields(titulo);
    // Each layout joins fixed-width pieces, and this catches a set of pieces that does not fill
    // positions 20-44 before the bar code is assembled around them.
    if (code.fields.freeField.size() != 25)
        throw SlipError(QStringLiteral("banco %1: o campo livre \"%2\" não tem 25 dígitos")
                            .arg(QLatin1String(rule.code), code.fields.freeField));
    // on the units, not the cents: -0.001 rounds to 0,00 but is no amount a slip can carry
    if (titulo.ValorDocumento.units() < 0)
        throw SlipError(QStringLiteral("o valor do documento é negativo"));
    const int64_t cents = titulo.ValorDocumento.cents();
    if (cents > rule.maxCents)
        throw SlipError(QStringLiteral("o valor do documento %1 é maior do que o banco %2 aceita em um boleto")
                            .arg(titulo.ValorDocumento.formatBrl(), QLatin1String(rule.code)));
    const int factor = febraban::dueDateFactor(titulo.DataVencimento.date());
    // Readability is judged from the processing date, or from today when the slip has none, so the
    // same slip without that date may pass on one day and not on another.
    febraban::checkDueDateReadable(titulo.DataVencimento.date(), titulo.DataProcessamento.isValid()
                                                                     ? titulo.DataProcessamento.date()
                                                                     : QDate::currentDate());
    code.barcode = febraban::assembleBarcode(QLatin1String(rule.code), factor, cents, code.fields.freeField);
    code.linhaDigitavel = febraban::digitableLine(code.barcode);
    code.bancoImpresso = QLatin1String(rule.digit);
    // Names such as "Itaú" hold non-ASCII characters and need UTF-8 decoding; the codes are plain
    // ASCII, so Latin-1 is enough for them.
    code.bancoNome = QString::fromUtf8(rule.name);
    code.pix = pix::payload(titulo);
    return code;
}

} // namespace korva::slipkit
