// The delivery run: every due e-mail of the queue claimed, composed, sent and marked, one at a time; or, in a
// dry run, composed and written to files with nothing changed. Model code: the command line calls it, and
// so could a window.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korva::mail {

class MailQueue;
class SmtpClient;

struct DeliveryOptions
{
    int maxTries = 5; // failed tries before a row fails for good
    // Called before each message (done = messages handled so far) and once at the end (done = total).
    std::function<void(int done, int total)> progress;
    // One line about a row or the server that an administrator should read.
    std::function<void(const QString &line)> notice;
};

struct DeliverySummary
{
    int sent = 0;              // sent, or written to a file by a dry run
    int retryLater = 0;        // to be tried again by a later run
    int failed = 0;            // failed for good (a dry run: would fail)
    QList<qint64> interrupted; // claimed by a sender that is gone, or whose answer never came
    int withdrawn = 0;         // slips of titles no longer open: never sent
    bool clean() const { return retryLater == 0 && failed == 0 && interrupted.isEmpty(); }
};

// The wait before try n + 1 after n failed tries: 5 minutes, doubling each time, at most a day (in days).
double retryDelayDays(int failedTries);

// Sends the due e-mails. Stops early, leaving the rest queued, when the server cannot be used at all.
DeliverySummary deliverQueue(MailQueue &queue, SmtpClient &client, const DeliveryOptions &options);

// Writes each due e-mail as dir/notificacao-<ID>.eml, exactly the bytes that would be sent; changes nothing
// in the database.
DeliverySummary writeQueue(MailQueue &queue, const QString &dir, const DeliveryOptions &options);

} // namespace korva::mail
