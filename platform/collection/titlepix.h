// The Pix data a title's slip carries: what its bank returned for it (a payload, or a location and txid), else
// the static key of the title's account. Empty when there is none, or on a database without bank files.
#pragma once

#include <QString>

namespace korva::db {
class Connection;
}

namespace korva::collection {

struct TitlePix
{
    QString emv;  // a bank's payload, printed as is
    QString url;  // a dynamic code's location
    QString txid;
    QString key;  // the account's key, for a static code
    bool empty() const { return emv.isEmpty() && url.isEmpty() && key.isEmpty(); }
};

TitlePix pixForTitle(korva::db::Connection &c, qint64 titleId);

} // namespace korva::collection
