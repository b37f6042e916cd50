// Return ("retorno"): a bank's collection return file applied to the titles it names, in one transaction per
// file, kept with each record's outcome so a clerk can see why a title was settled. The same bytes are applied
// once: a second import finds the first by the file's SHA-256 and changes nothing.
#pragma once

#include "platform/cnab/returnfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::db {
class Connection;
}

namespace korva::collection {

// What a title record did. The letters are stored in RETORNO_COBRANCA_ITEM.RESULTADO.
enum class RecordOutcome : char {
    Confirmed = 'C',   // entry confirmed
    Rejected = 'J',    // entry rejected, with its reasons
    Settled = 'L',     // settled in full
    Partial = 'P',     // settled in part, the rest stays open
    WrittenOff = 'B',  // written off at the bank
    Informative = 'I', // recorded only
    Unmatched = 'N',   // no title (or more than one) has that nosso número
    UnknownCode = 'D', // the movement code means nothing for that bank
    Refused = 'X',     // matched but not applied (a settled title paid again, a payment of nothing)
};

struct ReturnRecord
{
    korva::cnab::ReturnItem item;
    qint64 titleId = 0; // 0 when unmatched
    QString titleNumber;
    RecordOutcome outcome = RecordOutcome::Unmatched;
    QString description; // Portuguese: the bank's meaning of the code and what was done
    QStringList reasons; // "46 Inscrição do pagador inválida"
    qint64 settledCents = 0;
    QString pixEmv; // the bank's Pix payload for the slip, checked
    bool problem() const; // unmatched, unknown code or refused: someone has to look
};

struct ReturnReport
{
    QString bank;
    int layout = 0;
    QString sha256;
    bool alreadyApplied = false; // the same file was applied before (nothing done now)
    qint64 id = 0;               // SEQUENCIAL_RETORNO of this import (or of the earlier one)
    QList<ReturnRecord> records;
    QStringList warnings;        // what the file bends, from the reader
    int settled = 0, problems = 0;
    qint64 receivedCents = 0;    // amounts settled by this file
};

// Reads and applies `bytes` (refused whole, with korva::Error, when the reader refuses the file). A dry run
// does the same work and undoes it: the report says what applying would do.
ReturnReport importReturn(korva::db::Connection &c, const QByteArray &bytes, const QString &fileName, bool dryRun);

// The Portuguese name of an outcome: "Liquidado", "Não localizado", ...
QString outcomeName(RecordOutcome o);

} // namespace korva::collection
