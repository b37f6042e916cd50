// The e-mail queue KORVA.NOTIFICACAO as the stand-in mail sender works it: which rows are due, the claim
// that makes a row one sender's, and the outcome written back. Every change is one short statement of its
// own: no transaction stays open while a message travels.
//
// ENVIADO: 0 queued, 1 sent, 2 being sent (claimed), 3 failed for good. Readers elsewhere rely only on
// 0 = not yet sent. A row left in 2 by a sender that died is never sent again by itself: the server may
// have taken it; an administrator decides (requeue).
#pragma once

#include "platform/mail/mailmessage.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace korva::db {
class Database;
}

namespace korva::mail {

enum Enviado { Queued = 0, Sent = 1, Sending = 2, Failed = 3 };

// A row in state 2 and who claimed it.
struct Claim
{
    qint64 id = 0;
    QString sender;         // ENVIO_POR: "host:pid"
    QDateTime since;        // INICIO_ENVIO
    QString answer;         // RESPOSTA_ENVIO, when a sender wrote why it stays
    bool abandoned = false; // no sender is working on it any more
};

class MailQueue
{
public:
    // `db` is open on an ERP database.
    explicit MailQueue(korva::db::Database &db);

    // "host:pid" of this process, as ENVIO_POR holds it.
    static QString thisSender();

    // Whether the table has the delivery columns; upgrade() adds them to a database of an earlier version, in
    // one transaction, so two senders starting at once add them once.
    bool hasDeliveryColumns();
    void upgrade();

    // Rows of type E in state 0 whose next try is due, by id.
    QList<qint64> dueIds();
    // A queued slip whose title is no longer open (written off, settled, deleted) is never sent: the row goes
    // to state 4, withdrawn. True when this row was withdrawn now.
    bool withdrawIfTitleClosed(qint64 id);
    // The same question without changing anything (a dry run).
    bool titleClosed(qint64 id);
    // Makes the row this sender's (state 2); false when it is no longer queued and due, or its title is gone.
    bool claim(qint64 id);
    // The queued e-mail with its attachments. Throws UnsendableMail when an attachment cannot be read.
    QueuedMail read(qint64 id);
    // TENTATIVAS: failed tries so far.
    int tries(qint64 id);

    // Outcomes of this sender's claimed row.
    void markSent(qint64 id, const QString &answer);
    void markFailed(qint64 id, int tries, const QString &answer);
    void markRetry(qint64 id, int tries, double delayDays, const QString &answer);
    // Stays claimed: the outcome is not known.
    void markUnknown(qint64 id, const QString &answer);

    // Rows in state 2, oldest first.
    QList<Claim> claims();
    // Puts an abandoned claimed row back in the queue. Throws korva::Error when the row is not claimed or a
    // sender is still working on it.
    void requeue(qint64 id);

private:
    bool isAbandoned(const QString &sender, const QDateTime &since) const;

    korva::db::Database &m_db;
    QString m_sender;
};

} // namespace korva::mail
