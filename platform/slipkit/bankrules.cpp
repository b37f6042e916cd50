// The table of banks the kit issues slips for, and the encoding of a filled slip.
#include "platform/slipkit/bankrules.h"

#include "platform/slipkit/banks.h"
#include "platform/slipkit/febraban.h"
#include "platform/slipkit/slipkiterror.h"

#include <array>

namespace korva::slipkit {

namespace {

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

const BankRule &bankRule(const QString &code)
{
    for (const BankRule &r : kRules)
        if (code == QLatin1String(r.code))
            return r;
    if (code == QLatin1String("000") || code.isEmpty())
        throw SlipError(QStringLiteral("the slip has no bank (Cedente.ContaBancaria.Banco.Codigo)"));
    if (code == QLatin1String("107") || code == QLatin1String("741"))
        throw SlipError(QStringLiteral("bank %1 has no slip layout of its own: issue it with bank code 237").arg(code));
    throw SlipError(
        QStringLiteral("bank %1 has no slip layout in this kit; its slips cannot be issued here").arg(code));
}

SlipCode encodeSlip(const TgbTitulo &titulo)
{
    const BankRule &rule = bankRule(titulo.Cedente.ContaBancaria.Banco.Codigo.value());
    SlipCode code;
    code.fields = rule.fields(titulo);
    if (code.fields.freeField.size() != 25)
        throw SlipError(QStringLiteral("bank %1: free field \"%2\" is not 25 digits")
                            .arg(QLatin1String(rule.code), code.fields.freeField));
    // on the units, not the cents: -0.001 rounds to 0,00 but is no amount a slip can carry
    if (titulo.ValorDocumento.units() < 0)
        throw SlipError(QStringLiteral("ValorDocumento is negative"));
    const int64_t cents = titulo.ValorDocumento.cents();
    if (cents > rule.maxCents)
        throw SlipError(QStringLiteral("ValorDocumento %1 is above what bank %2 accepts on a slip")
                            .arg(titulo.ValorDocumento.formatBrl(), QLatin1String(rule.code)));
    const int factor = febraban::dueDateFactor(titulo.DataVencimento.date());
    code.barcode = febraban::assembleBarcode(QLatin1String(rule.code), factor, cents, code.fields.freeField);
    code.linhaDigitavel = febraban::digitableLine(code.barcode);
    code.bancoImpresso = QLatin1String(rule.digit);
    code.bancoNome = QString::fromUtf8(rule.name);
    return code;
}

} // namespace korva::slipkit
