/*
 * Translates between three vocabularies: ERP instruction numbers, the movement codes sent to a
 * bank, and the codes a bank sends back. Going out, instructionKind reduces an ERP number to an
 * Instruction, and remittanceMovement looks that up by bank and layout. Coming back, returnCode
 * picks a table through tableFor and yields an outcome with its text, while reasonText labels the
 * reason codes. The lookups work on constant tables and never throw: a miss comes back as an empty
 * optional, an empty string or the bare code, and the caller decides what it means.
 */
#include "platform/collection/movements.h"

#include <QHash>

namespace korva::collection {

std::optional<Instruction> instructionKind(int erpCode, int cancelCode)
{
    // The configured code is tested before the switch, so it wins over the fixed meanings: with
    // cancelCode 6, an ERP code 6 is a write-off and not a protest. Zero stands for "not
    // configured", because a NULL parameter read with toInt() gives 0; without that guard an
    // instruction with code 0 would become a write-off request. For example, (35, 35) gives
    // WriteOff and (35, 0) gives nothing.
    if (erpCode == cancelCode && cancelCode != 0)
        return Instruction::WriteOff;
    switch (erpCode) {
    case 1: return Instruction::Registration;
    case 2: return Instruction::WriteOff;
    case 4: return Instruction::Rebate;
    case 6: return Instruction::Protest;
    case 10: return Instruction::StopProtest;
    case 31: return Instruction::DueDateChange;
    default: return std::nullopt;
    }
}

QString instructionName(Instruction kind)
{
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added kind that has no name here. The names are lower case because they are placed in the
    // middle of a sentence, as in the message about a bank that does not take an instruction.
    switch (kind) {
    case Instruction::Registration: return QStringLiteral("registro");
    case Instruction::WriteOff: return QStringLiteral("pedido de baixa");
    case Instruction::DueDateChange: return QStringLiteral("alteração de vencimento");
    case Instruction::Rebate: return QStringLiteral("concessão de abatimento");
    case Instruction::Protest: return QStringLiteral("protesto");
    case Instruction::StopProtest: return QStringLiteral("sustação de protesto");
    }
    return {};
}

QString remittanceMovement(const QString &bank, int layout, Instruction kind)
{
    // registration, write-off, due date, rebate, protest, stop protest
    struct Codes
    {
        const char *bank;
        int layout;
        // One slot per Instruction, indexed by the enumerator's numeric value. The order must
        // therefore follow the enum declaration: Registration is 0, WriteOff 1, DueDateChange 2,
        // Rebate 3, Protest 4, StopProtest 5. Reordering the enum alone would send a valid code
        // for the wrong request, and a seventh kind needs a seventh slot here and a value in each
        // row.
        const char *codes[6];
    };
    // One row per bank and layout pair; a pair without a row takes no instructions at all. Bank
    // 237 has two rows because its stop-protest code differs, "11" in layout 240 and "19" in
    // layout 400.
    static const Codes table[] = {
        // FEBRABAN C004; Banco do Brasil takes 10 (stop and write off) but not 11, Sicoob no rebate.
        {"001", 240, {"01", "02", "06", "04", "09", "10"}},
        {"104", 240, {"01", "02", "06", "04", "09", "11"}},
        {"237", 240, {"01", "02", "06", "04", "09", "11"}},
        {"756", 240, {"01", "02", "06", nullptr, "09", "11"}},
        // Itaú and Santander have their own codes for protest handling.
        {"341", 240, {"01", "02", "06", "04", "09", "18"}},
        {"033", 240, {"01", "02", "06", "04", "09", "18"}},
        {"237", 400, {"01", "02", "06", "04", "09", "19"}},
        {"341", 400, {"01", "02", "06", "04", "09", "18"}},
    };
    for (const Codes &c : table)
        if (bank == QLatin1String(c.bank) && layout == c.layout) {
            // A null slot means that the bank has the layout but not this instruction. It ends as
            // the same empty string as a missing row: ("756", 240, Rebate) reads slot 3, finds
            // nullptr and returns "".
            const char *code = c.codes[int(kind)];
            return code ? QString::fromLatin1(code) : QString();
        }
    return {};
}

namespace {

using Table = QHash<QString, ReturnCode>;

// The base table for layout 240, which tableFor uses as it is for three banks and which the Itaú,
// Caixa and Santander tables copy and adjust, so an edit here reaches them too unless they
// override the key. Keys are two-character strings matched exactly, so "6" does not find "06".
// Only 03 is Rejected; 26 and 30 refuse a later instruction or change, not the title's entry, and
// so stay Informative.
Table febraban240()
{
    using O = ReturnOutcome;
    return {
        {QStringLiteral("02"), {O::Confirmed, QStringLiteral("Entrada confirmada")}},
        {QStringLiteral("03"), {O::Rejected, QStringLiteral("Entrada rejeitada")}},
        {QStringLiteral("04"), {O::Informative, QStringLiteral("Transferência de carteira/entrada")}},
        {QStringLiteral("05"), {O::Informative, QStringLiteral("Transferência de carteira/baixa")}},
        {QStringLiteral("06"), {O::Settled, QStringLiteral("Liquidação")}},
        {QStringLiteral("07"), {O::Informative, QStringLiteral("Confirmação do recebimento da instrução de desconto")}},
        {QStringLiteral("08"), {O::Informative, QStringLiteral("Confirmação do cancelamento do desconto")}},
        {QStringLiteral("09"), {O::WrittenOff, QStringLiteral("Baixa")}},
        {QStringLiteral("11"), {O::Informative, QStringLiteral("Títulos em carteira (em ser)")}},
        {QStringLiteral("12"), {O::Informative, QStringLiteral("Confirmação do recebimento da instrução de abatimento")}},
        {QStringLiteral("13"), {O::Informative, QStringLiteral("Confirmação do cancelamento do abatimento")}},
        {QStringLiteral("14"), {O::Informative, QStringLiteral("Confirmação da alteração do vencimento")}},
        {QStringLiteral("15"), {O::Informative, QStringLiteral("Franco de pagamento")}},
        {QStringLiteral("17"), {O::Settled, QStringLiteral("Liquidação após baixa ou de título não registrado")}},
        {QStringLiteral("19"), {O::Informative, QStringLiteral("Confirmação do recebimento da instrução de protesto")}},
        {QStringLiteral("20"), {O::Informative, QStringLiteral("Confirmação da sustação de protesto")}},
        {QStringLiteral("23"), {O::Informative, QStringLiteral("Remessa a cartório")}},
        {QStringLiteral("24"), {O::Informative, QStringLiteral("Retirada de cartório e manutenção em carteira")}},
        {QStringLiteral("25"), {O::WrittenOff, QStringLiteral("Protestado e baixado")}},
        {QStringLiteral("26"), {O::Informative, QStringLiteral("Instrução rejeitada")}},
        {QStringLiteral("27"), {O::Informative, QStringLiteral("Confirmação da alteração de outros dados")}},
        {QStringLiteral("28"), {O::Informative, QStringLiteral("Débito de tarifas/custas")}},
        {QStringLiteral("29"), {O::Informative, QStringLiteral("Ocorrências do pagador")}},
        {QStringLiteral("30"), {O::Informative, QStringLiteral("Alteração de dados rejeitada")}},
        {QStringLiteral("44"), {O::Informative, QStringLiteral("Título pago com cheque devolvido")}},
        {QStringLiteral("45"), {O::Informative, QStringLiteral("Título pago com cheque compensado")}},
        {QStringLiteral("50"), {O::Informative, QStringLiteral("Título pago com cheque pendente de compensação")}},
    };
}

// Starts from the base table and replaces the codes to which this bank gives another meaning.
// QHash::insert overwrites an existing key, so 08, 09, 15 and 17 lose their base entry, while 10
// and 16 are new. The changes in outcome matter most: 08 goes from Informative to Settled, and 17
// from Settled to Informative. With the base entry left in place, a refused data change under 17
// would be taken for a payment.
Table itau240()
{
    using O = ReturnOutcome;
    Table t = febraban240();
    t.insert(QStringLiteral("08"), {O::Settled, QStringLiteral("Liquidação em cartório")});
    t.insert(QStringLiteral("09"), {O::WrittenOff, QStringLiteral("Baixa simples")});
    t.insert(QStringLiteral("10"), {O::SettledOrWrittenOff, QStringLiteral("Baixa por ter sido liquidado")});
    t.insert(QStringLiteral("15"), {O::Informative, QStringLiteral("Baixas rejeitadas")});
    t.insert(QStringLiteral("16"), {O::Informative, QStringLiteral("Instruções rejeitadas")});
    t.insert(QStringLiteral("17"), {O::Informative, QStringLiteral("Alteração de dados rejeitada")});
    // The base meaning of 07 does not hold here and no other is given, so the key is taken out and
    // returnCode answers with nothing instead of a wrong text.
    t.remove(QStringLiteral("07"));
    return t;
}

// Written out in full instead of derived from the 240 table, since the same numbers often differ
// in outcome. Code 15 is a settlement here and Informative there, 10 is a write-off that the base
// table lacks, and 24 rejects the entry where the base table has a withdrawal from the notary.
// Copying a line from one table to the other needs its outcome checked again.
Table bradesco400()
{
    using O = ReturnOutcome;
    return {
        {QStringLiteral("02"), {O::Confirmed, QStringLiteral("Entrada confirmada")}},
        {QStringLiteral("03"), {O::Rejected, QStringLiteral("Entrada rejeitada")}},
        {QStringLiteral("06"), {O::Settled, QStringLiteral("Liquidação normal")}},
        {QStringLiteral("09"), {O::WrittenOff, QStringLiteral("Baixado automaticamente via arquivo")}},
        {QStringLiteral("10"), {O::WrittenOff, QStringLiteral("Baixado conforme instruções da agência")}},
        {QStringLiteral("11"), {O::Informative, QStringLiteral("Em ser")}},
        {QStringLiteral("12"), {O::Informative, QStringLiteral("Abatimento concedido")}},
        {QStringLiteral("13"), {O::Informative, QStringLiteral("Abatimento cancelado")}},
        {QStringLiteral("14"), {O::Informative, QStringLiteral("Vencimento alterado")}},
        {QStringLiteral("15"), {O::Settled, QStringLiteral("Liquidação em cartório")}},
        {QStringLiteral("16"), {O::Informative, QStringLiteral("Título pago em cheque - vinculado")}},
        {QStringLiteral("17"), {O::Settled, QStringLiteral("Liquidação após baixa ou título não registrado")}},
        {QStringLiteral("19"), {O::Informative, QStringLiteral("Confirmação de recebimento de instrução de protesto")}},
        {QStringLiteral("20"), {O::Informative, QStringLiteral("Confirmação de recebimento de instrução de sustação de protesto")}},
        {QStringLiteral("23"), {O::Informative, QStringLiteral("Entrada do título em cartório")}},
        {QStringLiteral("24"), {O::Rejected, QStringLiteral("Entrada rejeitada por CEP irregular")}},
        {QStringLiteral("27"), {O::Informative, QStringLiteral("Baixa rejeitada")}},
        {QStringLiteral("28"), {O::Informative, QStringLiteral("Débito de tarifas/custas")}},
        {QStringLiteral("30"), {O::Informative, QStringLiteral("Alteração de outros dados rejeitados")}},
        {QStringLiteral("32"), {O::Informative, QStringLiteral("Instrução rejeitada")}},
        {QStringLiteral("33"), {O::Informative, QStringLiteral("Confirmação de pedido de alteração de outros dados")}},
        {QStringLiteral("40"), {O::Informative, QStringLiteral("Estorno de pagamento")}},
        {QStringLiteral("55"), {O::Informative, QStringLiteral("Sustado judicial")}},
    };
}

// Also a complete table of its own. Partial settlement (07) counts as Settled like 06 and 08, so
// whoever handles that outcome must look at the amount that came and not assume the full face
// value. Code 32 is a write-off after protest here, whereas the Bradesco table uses 32 for a
// refused instruction. Code 10 leaves the choice between paid and written off to the caller.
Table itau400()
{
    using O = ReturnOutcome;
    return {
        {QStringLiteral("02"), {O::Confirmed, QStringLiteral("Entrada confirmada")}},
        {QStringLiteral("03"), {O::Rejected, QStringLiteral("Entrada rejeitada")}},
        {QStringLiteral("04"), {O::Informative, QStringLiteral("Alteração de dados - nova entrada")}},
        {QStringLiteral("05"), {O::Informative, QStringLiteral("Alteração de dados - baixa")}},
        {QStringLiteral("06"), {O::Settled, QStringLiteral("Liquidação normal")}},
        {QStringLiteral("07"), {O::Settled, QStringLiteral("Liquidação parcial")}},
        {QStringLiteral("08"), {O::Settled, QStringLiteral("Liquidação em cartório")}},
        {QStringLiteral("09"), {O::WrittenOff, QStringLiteral("Baixa simples")}},
        {QStringLiteral("10"), {O::SettledOrWrittenOff, QStringLiteral("Baixa por ter sido liquidado")}},
        {QStringLiteral("11"), {O::Informative, QStringLiteral("Em ser")}},
        {QStringLiteral("12"), {O::Informative, QStringLiteral("Abatimento concedido")}},
        {QStringLiteral("13"), {O::Informative, QStringLiteral("Abatimento cancelado")}},
        {QStringLiteral("14"), {O::Informative, QStringLiteral("Vencimento alterado")}},
        {QStringLiteral("15"), {O::Informative, QStringLiteral("Baixas rejeitadas")}},
        {QStringLiteral("16"), {O::Informative, QStringLiteral("Instruções rejeitadas")}},
        {QStringLiteral("17"), {O::Informative, QStringLiteral("Alteração de dados rejeitados")}},
        {QStringLiteral("19"), {O::Informative, QStringLiteral("Confirma recebimento de instrução de protesto")}},
        {QStringLiteral("20"), {O::Informative, QStringLiteral("Confirma recebimento de instrução de sustação de protesto")}},
        {QStringLiteral("23"), {O::Informative, QStringLiteral("Título enviado a cartório")}},
        {QStringLiteral("24"), {O::Informative, QStringLiteral("Instrução de protesto rejeitada/sustada")}},
        {QStringLiteral("28"), {O::Informative, QStringLiteral("Débito de tarifas/custas")}},
        {QStringLiteral("32"), {O::WrittenOff, QStringLiteral("Baixa por ter sido protestado")}},
        {QStringLiteral("57"), {O::Informative, QStringLiteral("Instrução cancelada")}},
        {QStringLiteral("59"), {O::WrittenOff, QStringLiteral("Baixa por crédito em conta corrente")}},
        {QStringLiteral("63"), {O::Informative, QStringLiteral("Título sustado judicialmente")}},
        {QStringLiteral("69"), {O::Informative, QStringLiteral("Cheque devolvido")}},
    };
}

// Picks the return table for a bank and layout, or nullptr when there is none. The tables are
// function-local statics: all six are built on the first call, whichever bank is asked for, and
// C++ guarantees that this initialization happens once even with several threads. They are const
// and live until the program ends, so the returned pointer stays valid and must not be deleted.
const Table *tableFor(const QString &bank, int layout)
{
    static const Table febraban = febraban240();
    static const Table caixa = [] {
        Table t = febraban240();
        // Codes 46 and 47 are added to this copy only. Since febraban240() returns a fresh table
        // by value, the shared one does not gain them.
        t.insert(QStringLiteral("46"), {ReturnOutcome::Settled, QStringLiteral("Liquidação on-line")});
        t.insert(QStringLiteral("47"), {ReturnOutcome::Informative, QStringLiteral("Estorno de liquidação on-line")});
        return t;
    }();
    static const Table santander = [] {
        Table t = febraban240();
        t.insert(QStringLiteral("93"), {ReturnOutcome::WrittenOff, QStringLiteral("Baixa operacional")});
        t.insert(QStringLiteral("94"), {ReturnOutcome::Informative, QStringLiteral("Cancelamento de baixa operacional")});
        return t;
    }();
    static const Table itau = itau240();
    static const Table bradesco = bradesco400();
    static const Table itau4 = itau400();
    // Layout 400 is settled completely here, so a bank without a 400 table gives nullptr and never
    // falls through to the 240 tables below. Any layout value other than 400 is treated as 240;
    // the number itself is not checked in this function.
    if (layout == 400)
        return bank == QLatin1String("237") ? &bradesco : bank == QLatin1String("341") ? &itau4 : nullptr;
    if (bank == QLatin1String("104"))
        return &caixa;
    if (bank == QLatin1String("033"))
        return &santander;
    if (bank == QLatin1String("341"))
        return &itau;
    if (bank == QLatin1String("001") || bank == QLatin1String("237") || bank == QLatin1String("756"))
        return &febraban;
    return nullptr;
}

} // namespace

std::optional<ReturnCode> returnCode(const QString &bank, int layout, const QString &movement)
{
    const Table *t = tableFor(bank, layout);
    if (!t)
        return std::nullopt;
    // constFind tells a missing key apart from a stored value, which value() would hide behind a
    // default-constructed ReturnCode. The caller gets a copy and does not depend on the table's
    // storage.
    const auto it = t->constFind(movement);
    if (it == t->constEnd())
        return std::nullopt;
    return *it;
}

bool paidIncludesInterest(const QString &bank, int layout)
{
    // True for everything but one pair, including banks and layouts that have no table. ("341",
    // 400) gives false; ("341", 240) and ("237", 400) give true. A caller must add the separate
    // interest itself when this is false, and must not add it when it is true.
    return !(layout == 400 && bank == QLatin1String("341"));
}

QString reasonText(const QString &bank, int layout, const QString &reason)
{
    // The result depends on the reason alone. One table serves every bank and layout, so a text
    // that holds for a single bank cannot be added without first using these parameters.
    Q_UNUSED(bank)
    Q_UNUSED(layout)
    // FEBRABAN C047, table A (rejections); Bradesco and Itaú 400 use the same numbers for the common ones.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("01"), QStringLiteral("Código do banco inválido")},
        {QStringLiteral("02"), QStringLiteral("Código do registro detalhe inválido")},
        {QStringLiteral("03"), QStringLiteral("Código do segmento inválido")},
        {QStringLiteral("04"), QStringLiteral("Código de movimento não permitido para a carteira")},
        {QStringLiteral("05"), QStringLiteral("Código de movimento inválido")},
        {QStringLiteral("06"), QStringLiteral("Tipo/número de inscrição do beneficiário inválidos")},
        {QStringLiteral("07"), QStringLiteral("Agência/conta/DV inválido")},
        {QStringLiteral("08"), QStringLiteral("Nosso número inválido")},
        {QStringLiteral("09"), QStringLiteral("Nosso número duplicado")},
        {QStringLiteral("10"), QStringLiteral("Carteira inválida")},
        {QStringLiteral("16"), QStringLiteral("Data de vencimento inválida")},
        {QStringLiteral("17"), QStringLiteral("Data de vencimento anterior à data de emissão")},
        {QStringLiteral("20"), QStringLiteral("Valor do título inválido")},
        {QStringLiteral("21"), QStringLiteral("Espécie do título inválida")},
        {QStringLiteral("24"), QStringLiteral("Data de emissão inválida")},
        {QStringLiteral("26"), QStringLiteral("Código de juros de mora inválido")},
        {QStringLiteral("27"), QStringLiteral("Valor/taxa de juros de mora inválido")},
        {QStringLiteral("44"), QStringLiteral("Código da moeda inválido")},
        {QStringLiteral("45"), QStringLiteral("Nome do pagador não informado")},
        {QStringLiteral("46"), QStringLiteral("Tipo/número de inscrição do pagador inválidos")},
        {QStringLiteral("47"), QStringLiteral("Endereço do pagador não informado")},
        {QStringLiteral("48"), QStringLiteral("CEP inválido")},
        {QStringLiteral("49"), QStringLiteral("CEP sem praça de cobrança")},
        {QStringLiteral("52"), QStringLiteral("Unidade da Federação inválida")},
        {QStringLiteral("60"), QStringLiteral("Movimento para título não cadastrado")},
        {QStringLiteral("63"), QStringLiteral("Entrada para título já cadastrado")},
        {QStringLiteral("79"), QStringLiteral("Data de juros de mora inválida")},
        {QStringLiteral("80"), QStringLiteral("Data do desconto inválida")},
        {QStringLiteral("86"), QStringLiteral("Seu número inválido")},
        {QStringLiteral("A4"), QStringLiteral("Pagador DDA")},
        {QStringLiteral("A5"), QStringLiteral("Título já liquidado")},
        {QStringLiteral("A6"), QStringLiteral("Convênio inválido ou encerrado")},
    };
    // The code is kept in front of the text so that it can still be looked up in a bank's manual:
    // "08" gives "08 Nosso número inválido". An unlisted code such as "99" comes back unchanged,
    // and so does an empty one.
    const auto it = texts.constFind(reason);
    return it == texts.constEnd() ? reason : reason + QLatin1Char(' ') + *it;
}

} // namespace korva::collection
