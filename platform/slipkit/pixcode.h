// The Pix BR Code of a hybrid slip (EMV QR payload, Banco Central's profile): built from a key (static) or a
// location URL (dynamic), or a payload a bank returned, read and checked. A payload that fails its structure or
// its CRC-16/CCITT-FALSE is refused, never printed.
#pragma once

#include "platform/slipkit/currency.h"

#include <QString>

#include <optional>

namespace korva::slipkit {

class TgbTitulo;

namespace pix {

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF) as four upper-case hex digits.
QString crc16(const QByteArray &data);

struct Recebedor
{
    QString nome;   // ID 59, cut to 25 characters
    QString cidade; // ID 60, cut to 15
};

// Static code: the key, the txid (letters and digits, at most 25; "***" when empty), the amount when given
// and not zero. Throws SlipError for a missing or too long key, a bad txid or a missing name or city.
QString staticCode(const QString &chave, const QString &txid, const Recebedor &r,
                   std::optional<Currency> valor = std::nullopt);
// Dynamic code: point of initiation "12", the location URL without its protocol in 26-25.
QString dynamicCode(const QString &url, const Recebedor &r, std::optional<Currency> valor = std::nullopt);
// A payload as a bank returned it: its objects, lengths, the Pix account template and the CRC checked.
// Returns it unchanged; throws SlipError naming what is wrong.
QString checkedPayload(const QString &emv);

// The slip's payload (PixEmv, else PixUrl, else PixChave with PixTxid), with the beneficiary's name and city
// and the slip's amount; empty when the slip has no Pix data.
QString payload(const TgbTitulo &t);

} // namespace pix
} // namespace korva::slipkit
