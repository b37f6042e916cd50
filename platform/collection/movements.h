// The codes of registered collection: which ERP instruction is which remittance movement at each bank, and
// what each bank's return codes and reasons mean. Banks reuse FEBRABAN's positions but not its codes, so
// every table here is per bank and layout.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korva::collection {

enum class Instruction { Registration, WriteOff, DueDateChange, Rebate, Protest, StopProtest };

// The kind of an ERP instruction (KORVA_FIN.INSTRUCAO_COBRANCA): 1 registration, 2 write-off request,
// 4 rebate, 6 protest, 10 stop protest, 31 due-date change; `cancelCode` (KORVA_VEN.PARAMETROS'
// cancellation instruction) is a write-off request too. Nothing for other codes.
std::optional<Instruction> instructionKind(int erpCode, int cancelCode);
QString instructionName(Instruction kind); // "registro", "pedido de baixa", ...

// The movement code the bank's layout uses for the instruction; empty when that bank does not take it.
QString remittanceMovement(const QString &bank, int layout, Instruction kind);

enum class ReturnOutcome {
    Confirmed,   // entry confirmed
    Rejected,    // entry rejected: the reasons say why
    Settled,     // paid
    WrittenOff,  // written off at the bank
    SettledOrWrittenOff, // Itaú's "baixa por ter sido liquidado": paid when an amount came
    Informative, // recorded, changes nothing
};

struct ReturnCode
{
    ReturnOutcome outcome;
    QString text; // Portuguese, as the bank's manual names it
};

// Nothing when the code is unknown for that bank and layout.
std::optional<ReturnCode> returnCode(const QString &bank, int layout, const QString &movement);
// Whether the return's paid amount includes interest and fine: FEBRABAN's "valor pago pelo pagador" and
// Bradesco's "valor pago" do; Itaú's CNAB 400 gives the principal ("valor principal") and the interest apart.
bool paidIncludesInterest(const QString &bank, int layout);

// "46 Inscrição do pagador inválida" for a rejection's reason; the code alone when the table lacks it.
QString reasonText(const QString &bank, int layout, const QString &reason);

} // namespace korva::collection
