// Hands composed messages to the SMTP server with libcurl and says what became of each: sent, refused for
// good, to be tried again, or unknown (the message went out and no answer came back). What the client sends
// is never kept: only the server's replies are, and the password never appears in them.
#pragma once

#include "platform/mail/mailsettings.h"

#include <QString>

#include <memory>

namespace korva::mail {

struct ComposedMail;

struct SendResult
{
    enum class Outcome {
        Sent,     // the server took the message (2xx)
        Refused,  // the server refused this message for good (5xx to MAIL, RCPT or the data)
        Deferred, // not sent; a later try may succeed (4xx, no connection, TLS, login, timeout)
        Unknown,  // the whole message went out and no answer came: the server may have taken it
    };
    Outcome outcome = Outcome::Deferred;
    // The server's last reply ("250 2.0.0 Ok: queued as 12", "550 5.1.1 <x@y>: Recipient address rejected"),
    // or, when it gave none, what failed, naming the server as host:port.
    QString answer;
    // Nothing was wrong with the message itself (no connection, TLS, login, server closing): trying the next
    // one now would fail the same way.
    bool serverUnavailable = false;
};

class SmtpClient
{
public:
    explicit SmtpClient(MailSettings settings);
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    // One message, all recipients or none: a refused recipient fails the whole message.
    SendResult send(const ComposedMail &mail);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace korva::mail
