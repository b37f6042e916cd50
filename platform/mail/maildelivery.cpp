// The delivery run.
#include "platform/mail/maildelivery.h"

#include "platform/errors.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/mailqueue.h"
#include "platform/mail/smtpclient.h"
#include "platform/system/outputfile.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace korva::mail {
namespace {

// Both callbacks in the options are optional. Calling an empty std::function throws
// std::bad_function_call, so this helper and progress() test before they call.
void notify(const DeliveryOptions &o, const QString &line)
{
    if (o.notice)
        o.notice(line);
}

void progress(const DeliveryOptions &o, int done, int total)
{
    if (o.progress)
        o.progress(done, total);
}

// Takes its own copy, so the answer stored in the row keeps its line breaks and only the notice is
// flattened: "a\nb" becomes "a / b".
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String(" / "));
}

// Rows claimed earlier that no sender works on any more, told once per run.
void reportInterrupted(MailQueue &queue, const DeliveryOptions &o, DeliverySummary &summary)
{
    QStringList ids;
    // claims() also returns rows that a live sender is working on; those are not interrupted and
    // are passed over.
    for (const Claim &c : queue.claims()) {
        if (!c.abandoned)
            continue;
        summary.interrupted << c.id;
        ids << QString::number(c.id);
    }
    if (!ids.isEmpty())
        notify(o, QStringLiteral("interrupted while sending (the server may have taken them; check its log, then "
                                 "--requeue ID to send again): %1")
                      .arg(ids.join(QStringLiteral(", "))));
}

// One claimed row, from the database to the server and back. Returns whether the server is still worth
// trying for the next row.
bool deliverOne(MailQueue &queue, SmtpClient &client, qint64 id, const DeliveryOptions &o, DeliverySummary &summary)
{
    // Whatever happens while composing or sending ends up as one SendResult, so the switch below
    // is the one place where the row's new state is chosen.
    SendResult r;
    try {
        r = client.send(composeMail(queue.read(id)));
    } catch (const UnsendableMail &e) {
        // UnsendableMail derives from Error, so its handler has to come first. In the other order
        // a permanent fault would be deferred and tried again.
        r = {SendResult::Outcome::Refused, e.message()};
    } catch (const Error &e) {
        // thrown before anything went to the server: the row may safely wait for another try
        r = {SendResult::Outcome::Deferred, e.message()};
    }
    switch (r.outcome) {
    case SendResult::Outcome::Sent:
        queue.markSent(id, r.answer);
        ++summary.sent;
        return true;
    case SendResult::Outcome::Unknown:
        // The row stays claimed and is not put back in the queue, because a second copy might
        // reach the recipient. No counter changes here: reportInterrupted() picks the row up at
        // the end of the run.
        queue.markUnknown(id, r.answer);
        notify(o, QStringLiteral("notification %1: %2").arg(id).arg(oneLine(r.answer)));
        return !r.serverUnavailable;
    case SendResult::Outcome::Refused:
        queue.markFailed(id, queue.tries(id) + 1, r.answer);
        notify(o, QStringLiteral("notification %1 failed: %2").arg(id).arg(oneLine(r.answer)));
        ++summary.failed;
        return true;
    case SendResult::Outcome::Deferred:
        break;
    }
    // The row holds only the earlier failures, so this one is added. With maxTries 5, a stored 4
    // gives 5 and the row fails for good; a stored 3 gives 4 and it waits 40 minutes.
    const int tries = queue.tries(id) + 1;
    if (tries >= o.maxTries) {
        const QString answer = QStringLiteral("gave up after %1 tries: %2").arg(tries).arg(r.answer);
        queue.markFailed(id, tries, answer);
        notify(o, QStringLiteral("notification %1 failed: %2").arg(id).arg(oneLine(answer)));
        ++summary.failed;
    } else {
        queue.markRetry(id, tries, retryDelayDays(tries), r.answer);
        notify(o, QStringLiteral("notification %1 will be tried again (try %2 of %3 failed): %4")
                      .arg(id)
                      .arg(tries)
                      .arg(o.maxTries)
                      .arg(oneLine(r.answer)));
        ++summary.retryLater;
    }
    // The row's outcome is already stored by now; false only tells deliverQueue() to leave the
    // rows after it alone.
    return !r.serverUnavailable;
}

} // namespace

double retryDelayDays(int failedTries)
{
    // One failure gives 5 minutes, four give 40, nine give 1280; ten would give 2560 and are cut
    // to 1440, which is returned as 1.0 day. Zero or less counts as one failure.
    const double minutes = 5.0 * std::pow(2.0, std::max(0, failedTries - 1));
    return std::min(minutes, 24.0 * 60) / (24.0 * 60);
}

DeliverySummary deliverQueue(MailQueue &queue, SmtpClient &client, const DeliveryOptions &options)
{
    DeliverySummary summary;
    // The list is read once. A row that becomes due during the run waits for the next one.
    const QList<qint64> ids = queue.dueIds();
    for (int i = 0; i < ids.size(); ++i) {
        progress(options, i, int(ids.size()));
        // Withdrawing comes before claiming because claim() refuses the slip of a closed title:
        // without this step the row would be skipped and stay queued.
        if (queue.withdrawIfTitleClosed(ids[i])) {
            notify(options, QStringLiteral("notification %1 withdrawn: its title is no longer open").arg(ids[i]));
            ++summary.withdrawn;
            continue;
        }
        // Another sender may have taken it since the list was read: then it is that sender's.
        if (!queue.claim(ids[i]))
            continue;
        if (!deliverOne(queue, client, ids[i], options, summary)) {
            // Of 10 rows, a stop at index 3 leaves 6. The row at index 3 was already counted by
            // deliverOne(), and the 6 were never claimed, so they need no update.
            const int left = int(ids.size()) - i - 1;
            if (left > 0)
                notify(options, QStringLiteral("the mail server cannot be used now: %1 further message(s) left "
                                               "queued for the next run")
                                    .arg(left));
            summary.retryLater += left;
            break;
        }
    }
    progress(options, int(ids.size()), int(ids.size()));
    // Done after the loop, so that rows whose answer was lost in this very run are listed too.
    reportInterrupted(queue, options, summary);
    return summary;
}

DeliverySummary writeQueue(MailQueue &queue, const QString &dir, const DeliveryOptions &options)
{
    if (!QDir().mkpath(dir))
        throw Error(QStringLiteral("cannot create the folder %1").arg(dir));
    DeliverySummary summary;
    const QList<qint64> ids = queue.dueIds();
    for (int i = 0; i < ids.size(); ++i) {
        progress(options, i, int(ids.size()));
        // Asks only, where deliverQueue() would withdraw, and no row is claimed afterwards: a dry
        // run has to leave the queue as it was.
        if (queue.titleClosed(ids[i])) {
            notify(options, QStringLiteral("notification %1 would be withdrawn: its title is no longer open").arg(ids[i]));
            ++summary.withdrawn;
            continue;
        }
        try {
            const ComposedMail mail = composeMail(queue.read(ids[i]));
            sys::writeFile(QDir(dir).filePath(QStringLiteral("notificacao-%1.eml").arg(ids[i])), mail.bytes);
            ++summary.sent;
        } catch (const UnsendableMail &e) {
            // Only a message that cannot be composed is counted and passed over; any other
            // exception ends the dry run.
            notify(options, QStringLiteral("notification %1 would fail: %2").arg(ids[i]).arg(e.message()));
            ++summary.failed;
        }
    }
    progress(options, int(ids.size()), int(ids.size()));
    // claims() reads columns that upgrade() adds, and a dry run may meet a table without them.
    if (queue.hasDeliveryColumns())
        reportInterrupted(queue, options, summary);
    return summary;
}

} // namespace korva::mail
