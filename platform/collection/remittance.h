// Remittance ("remessa"): an account's pending collection instructions written as one CNAB 240 or 400 file,
// and the instructions stamped with that file, as one unit.
#pragma once

#include "platform/collection/account.h"
#include "platform/collection/movements.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace korva::db {
class Connection;
}

namespace korva::collection {

// One pending instruction of the account and what the remittance does with it.
struct PendingInstruction
{
    qint64 instructionId = 0; // SEQUENCIAL_INSTRUCAO_RECEBER
    int erpCode = 0;          // CODIGO_INSTRUCAO_COBRANCA
    std::optional<Instruction> kind;
    QString movement;         // the bank's code
    qint64 titleId = 0;
    QString titleNumber;
    QString payer;
    QDate dueDate;
    qint64 cents = 0;
    // Why it stays out of the file: empty when it goes in. `waiting` marks what goes by itself later (the
    // slip not issued yet, the registration not sent yet); the rest needs someone to act.
    QString problem;
    bool waiting = false;
};

struct RemittancePlan
{
    CollectionAccount account;
    int layout = 0;
    QList<PendingInstruction> instructions;
    int ready() const;
};

// The account's pending instructions in instruction order, each with its movement or the reason it stays out.
// Changes nothing. Throws korva::Error for an unknown account or a layout the bank has no table for.
RemittancePlan planRemittance(korva::db::Connection &c, qint64 account, int layout);

struct RemittanceResult
{
    qint64 id = 0;    // SEQUENCIAL_REMESSA; 0 when nothing was pending
    qint64 nsa = 0;
    QString path;
    int instructions = 0;
    int records = 0;
    qint64 totalCents = 0; // face value of the registrations in the file
    QString sha256;
    QList<PendingInstruction> left; // what stayed out, with the reason
};

// Writes the file at `path` through the atomic writer and stamps its instructions with a new remittance row
// (the account's next NSA) in one transaction: a failure anywhere leaves no stamp, no row and no file (an
// earlier file at `path` stays). Nothing ready: no file and nothing changed (id 0).
RemittanceResult writeRemittance(korva::db::Connection &c, qint64 account, int layout, const QString &path);

// The bytes of a remittance already written (its stored copy), to write it again. Throws korva::Error when
// there is no such remittance.
QByteArray remittanceBytes(korva::db::Connection &c, qint64 account, qint64 nsa);

} // namespace korva::collection
