// faturacte send-mail: delivers the e-mails the module queued (KORVA.NOTIFICACAO) to the SMTP server of the
// settings, where the ERP's own mail sender is not there to do it.
#include "command.h"

#include "platform/db/database.h"
#include "platform/erp/erp.h"
#include "platform/mail/maildelivery.h"
#include "platform/mail/mailqueue.h"
#include "platform/mail/mailsettings.h"
#include "platform/mail/smtpclient.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace faturacte {
namespace {

// Delivers the queued e-mails over SMTP, or in a dry run writes them to a directory, or puts one
// notification back in the queue. The run function settles which of the three applies and rejects
// mixed options before it opens the database. Delivery and dry run share the same options object,
// whose callbacks show progress and notices on stderr, and both end with a summary on stdout and a
// result of 0 only for a clean run.
const char *const kUsage =
    "usage: faturacte send-mail --db DB [--max-tries N] [--dry-run [--out DIR]] [--requeue ID]";

// Refuses empty text, trailing letters, zero and negative numbers, so the callers can use 0 to
// mean that an option was not given.
qint64 positive(const QString &text, const char *what)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n <= 0)
        throw UsageError(
            QStringLiteral("%1 must be a positive whole number: %2").arg(QLatin1String(what), text).toStdString());
    return n;
}

// The two callbacks run after this function has returned, so the state they share is static rather
// than a local captured by reference. The verb is kept as a bare pointer and must outlive them;
// the callers pass string literals.
korva::mail::DeliveryOptions options(int maxTries, const char *verb)
{
    // whether stderr ends in a progress line that a notice must not be written over
    static bool progressShown = false;
    korva::mail::DeliveryOptions o;
    o.maxTries = maxTries;
    o.progress = [verb](int done, int total) {
        if (total < 2)
            return;
        // The count passed in is of finished items, so the one in hand is done + 1: with 0 of 3
        // done it shows 1/3. When all are done, only the open line is ended.
        if (done < total) {
            std::fprintf(stderr, "\r%s %d/%d", verb, done + 1, total);
            progressShown = true;
        } else if (progressShown) {
            std::fputc('\n', stderr);
            progressShown = false;
        }
        std::fflush(stderr);
    };
    o.notice = [](const QString &line) {
        // An open progress line is ended first, so the notice starts on a line of its own.
        if (progressShown)
            std::fputc('\n', stderr);
        progressShown = false;
        std::fprintf(stderr, "faturacte send-mail: %s\n", oneLine(line).toUtf8().constData());
    };
    return o;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString maxTries = takeOption(args, QStringLiteral("--max-tries"));
    const QString requeue = takeOption(args, QStringLiteral("--requeue"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    const bool dryRun = takeFlag(args, QStringLiteral("--dry-run"));
    rejectUnknownOptions(args);
    if (file.isEmpty() || !args.isEmpty())
        throw UsageError(kUsage);
    if (!out.isEmpty() && !dryRun)
        throw UsageError("--out goes with --dry-run");
    if (!requeue.isEmpty() && (dryRun || !maxTries.isEmpty()))
        throw UsageError("--requeue ID goes alone");
    // Without the option there are 5 tries, and larger values are capped: 250 becomes 100. The cap
    // is applied while the number is still 64 bits wide, so the cast to int cannot overflow.
    const int tries = maxTries.isEmpty() ? 5 : int(std::min<qint64>(positive(maxTries, "--max-tries"), 100));
    const qint64 requeueId = requeue.isEmpty() ? 0 : positive(requeue, "--requeue");

    korva::erp::requireErpDatabase(file);
    korva::erp::registerRoutines();
    korva::db::Database db;
    db.setDatabaseName(QStringLiteral("faturacte_send_mail"));
    db.setParams({QStringLiteral("SERVER NAME=") + file});
    db.open();
    korva::mail::MailQueue queue(db);
    QTextStream stdOut(stdout);

    if (requeueId > 0) {
        // The queue is upgraded before it is changed, as in the delivery path below.
        queue.upgrade();
        queue.requeue(requeueId);
        stdOut << "notification " << requeueId << " queued again\n";
        return 0;
    }
    // This path returns before the mail settings are loaded and without calling upgrade, so it
    // needs no mail server.
    if (dryRun) {
        const QString dir = out.isEmpty() ? QDir::currentPath() : out;
        const auto s = korva::mail::writeQueue(queue, dir, options(tries, "writing"));
        stdOut << "dry run: wrote " << s.sent << ", would fail " << s.failed << ", interrupted " << s.interrupted.size()
               << " (in " << QDir::toNativeSeparators(dir) << ")\n";
        return s.clean() ? 0 : 1;
    }
    // The settings are read first: a site without a mail server changes nothing in its database.
    korva::mail::SmtpClient client(korva::mail::MailSettings::load());
    queue.upgrade();
    const auto s = korva::mail::deliverQueue(queue, client, options(tries, "sending"));
    stdOut << "sent " << s.sent << ", retry later " << s.retryLater << ", failed " << s.failed << ", interrupted "
           << s.interrupted.size();
    if (s.withdrawn > 0)
        stdOut << ", withdrawn " << s.withdrawn;
    stdOut << '\n';
    return s.clean() ? 0 : 1;
}

const Registration reg({QStringLiteral("send-mail"),
                        QStringLiteral("send-mail --db DB [--max-tries N] [--dry-run [--out DIR]] [--requeue ID]   "
                                       "deliver the queued e-mails"),
                        run});

} // namespace
} // namespace faturacte
