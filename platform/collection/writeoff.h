// A write-off request for a title registered at the bank: the company's cancellation instruction, queued for
// the next remittance (or counted as the withdrawal itself where the bank takes it by phone).
#pragma once

#include <QString>

namespace korva::db {
class Connection;
}

namespace korva::collection {

struct WriteoffRequest
{
    qint64 instructionId = 0;
    QString titleNumber;
    bool sentByFile = true; // false: the bank takes this instruction by phone (NAO_ENVIAR)
    QString message;        // Portuguese, for the clerk
};

// Throws korva::Error (Portuguese) when the title does not exist, is not registered at the bank, is already
// settled, already has a write-off request after its registration, or the company has no cancellation
// instruction. One transaction.
WriteoffRequest requestWriteoff(korva::db::Connection &c, qint64 titleId);

} // namespace korva::collection
