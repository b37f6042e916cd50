// A queued e-mail and the message made of it: the one place where a row of KORVA.NOTIFICACAO becomes RFC 5322
// bytes, so the message a dry run writes is the message the server gets. Composition is deterministic (the
// date is the row's creation, the Message-ID and the MIME boundary come from its content): composing a row
// twice gives the same bytes.
#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace korva::mail {

struct Attachment
{
    QString fileName;
    QByteArray content;
};

// An e-mail as the invoicing module queues it.
struct QueuedMail
{
    qint64 id = 0;
    QString sender;     // REMETENTE
    QString recipients; // DESTINATARIO: addresses separated by ";" or ","
    QString subject;
    QString body;      // plain text
    QDateTime created; // DATA_CRIACAO: the message's Date
    std::vector<Attachment> attachments;
};

// What goes to the SMTP server: the envelope and the message (CRLF lines, ending in CRLF).
struct ComposedMail
{
    QString from;
    QStringList to;
    QByteArray bytes;
};

// A queued e-mail that can never be sent as it stands (no sender, a recipient that is no address, an
// attachment without content): a permanent failure, whatever the server.
class UnsendableMail : public Error
{
public:
    using Error::Error;
};

// The addresses of a recipient list: split at ";" and ",", trimmed, empty pieces dropped.
QStringList splitRecipients(const QString &list);

// The MIME type of an attachment by its name's extension; application/octet-stream when unknown.
QString mimeTypeForFileName(const QString &fileName);

// Throws UnsendableMail.
ComposedMail composeMail(const QueuedMail &mail);

} // namespace korva::mail
