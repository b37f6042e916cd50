// faturacte remittance: an account's pending collection instructions written as one CNAB file for its bank.
#include "command.h"
#include "collectiondb.h"

#include "platform/collection/remittance.h"
#include "platform/system/outputfile.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace faturacte {
namespace {

// Writes an account's pending instructions to a bank file, previews them, or writes an earlier
// remittance again. The run function checks the arguments before it opens the database and then
// takes one of three paths: --again, --dry-run or the normal write. The last two report
// instructions that were left out through the same helper, on stderr, while results go to stdout.
const char *const kUsage = "usage: faturacte remittance --db DB [--user NAME] --account N [--layout 240|400] "
                           "--out FILE [--dry-run] | --db DB --account N --again NSA --out FILE";

// Accepts only a whole text that reads as a number above zero: "12" passes, while "0", "-3", "12x"
// and an empty text throw a UsageError naming the option.
qint64 number(const QString &text, const char *what)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n <= 0)
        throw UsageError(QStringLiteral("%1 must be a positive whole number: %2").arg(QLatin1String(what), text).toStdString());
    return n;
}

int run(const QStringList &in)
{
    QStringList args = in;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString user = takeOption(args, QStringLiteral("--user"), QStringLiteral("KORVA"));
    const QString account = takeOption(args, QStringLiteral("--account"));
    const QString layoutText = takeOption(args, QStringLiteral("--layout"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    const QString again = takeOption(args, QStringLiteral("--again"));
    const bool dryRun = takeFlag(args, QStringLiteral("--dry-run"));
    rejectUnknownOptions(args);
    // The output file may be missing only in a dry run, which writes none.
    if (file.isEmpty() || account.isEmpty() || !args.isEmpty() || (out.isEmpty() && !dryRun))
        throw UsageError(kUsage);
    // Zero stands for no layout given and is passed on as such; otherwise the value is 240 or 400.
    int layout = 0;
    if (!layoutText.isEmpty()) {
        if (layoutText != QLatin1String("240") && layoutText != QLatin1String("400"))
            throw UsageError("--layout is 240 or 400");
        layout = layoutText.toInt();
    }
    const qint64 accountId = number(account, "--account");
    CollectionDb db(file, user);
    QTextStream stdOut(stdout);
    // Fetches the bytes of the remittance with the given number and returns before any new one is
    // planned.
    if (!again.isEmpty()) {
        korva::sys::writeFile(out, korva::collection::remittanceBytes(db.connection(), accountId, number(again, "--again")));
        stdOut << QDir::toNativeSeparators(out) << '\n';
        return 0;
    }
    const auto printLeft = [](const QList<korva::collection::PendingInstruction> &left) {
        for (const auto &p : left)
            std::fprintf(stderr, "faturacte remittance: título %s (instrução %lld): %s\n", qPrintable(oneLine(p.titleNumber)),
                         p.instructionId, qPrintable(oneLine(p.problem)));
    };
    if (dryRun) {
        const auto plan = korva::collection::planRemittance(db.connection(), accountId, layout);
        QList<korva::collection::PendingInstruction> left;
        for (const auto &p : plan.instructions) {
            // The kind is dereferenced only when there is no problem text; keep that order, as an
            // instruction with a problem goes to the other list without its kind being read.
            if (p.problem.isEmpty())
                stdOut << "título " << oneLine(p.titleNumber) << ": " << p.movement << ' '
                       << korva::collection::instructionName(*p.kind) << '\n';
            else
                left << p;
        }
        // Flushed before the stderr lines are printed, so that on a terminal the ready
        // instructions appear ahead of those left out.
        stdOut.flush();
        printLeft(left);
        stdOut << plan.ready() << " instrução(ões) prontas para a remessa da conta " << plan.account.shown() << '\n';
        return 0;
    }
    const auto r = korva::collection::writeRemittance(db.connection(), accountId, layout, out);
    printLeft(r.left);
    // An id of zero means no remittance was made. The instructions left out have been listed by
    // then, and the command still returns 0.
    if (r.id == 0) {
        stdOut << "nenhuma instrução pendente para a conta " << accountId << ": nenhum arquivo gravado\n";
        return 0;
    }
    stdOut << QDir::toNativeSeparators(r.path) << '\n'
           << "remessa " << r.nsa << ": " << r.instructions << " instrução(ões), " << r.records << " registros\n";
    return 0;
}

const Registration registration({QStringLiteral("remittance"),
                                 QStringLiteral("remittance --db DB --account N [--layout 240|400] --out FILE   writes "
                                                "the account's pending collection instructions as a CNAB file"),
                                 run});

} // namespace
} // namespace faturacte
