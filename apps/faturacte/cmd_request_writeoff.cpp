// faturacte request-writeoff: the cancellation instruction for a title registered at the bank.
#include "command.h"
#include "collectiondb.h"

#include "platform/collection/writeoff.h"

#include <QTextStream>

namespace faturacte {
namespace {

// Asks for the write-off of one title, given by its number, and prints the message that the
// collection library returns. Arguments are checked before the database is opened, and the library
// call does the actual work on that connection.
int run(const QStringList &in)
{
    QStringList args = in;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString user = takeOption(args, QStringLiteral("--user"), QStringLiteral("KORVA"));
    const QString title = takeOption(args, QStringLiteral("--title"));
    rejectUnknownOptions(args);
    bool ok = false;
    // A missing --title leaves an empty text, which fails to convert, so it ends in the same usage
    // error as "abc", 0 or a negative number.
    const qint64 id = title.toLongLong(&ok);
    if (file.isEmpty() || !args.isEmpty() || !ok || id <= 0)
        throw UsageError("usage: faturacte request-writeoff --db DB [--user NAME] --title N");
    CollectionDb db(file, user);
    const auto w = korva::collection::requestWriteoff(db.connection(), id);
    QTextStream(stdout) << oneLine(w.message) << '\n';
    return 0;
}

const Registration registration({QStringLiteral("request-writeoff"),
                                 QStringLiteral("request-writeoff --db DB --title N   asks the bank to write off a "
                                                "registered title (next remittance)"),
                                 run});

} // namespace
} // namespace faturacte
