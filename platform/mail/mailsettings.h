// The SMTP server queued e-mails are delivered to: group [mail] of the settings file, overridden by the
// KORVA_MAIL_* environment variables. The password is held here for the SMTP client only: nothing here
// logs, shows or writes it.
#pragma once

#include <QString>

namespace korva::mail {

enum class TlsMode {
    None,     // plain SMTP
    StartTls, // plain connection upgraded with STARTTLS, refused when the server cannot
    Tls,      // TLS from the first byte (smtps)
};

struct MailSettings
{
    QString host;
    int port = 0;
    TlsMode tls = TlsMode::StartTls;
    QString user;             // empty: no AUTH
    QString password;         // a secret
    QString caFile;           // a site's private CA, in addition to the system's
    int timeoutSeconds = 120; // a whole message, connection to answer

    // "host:port": the only way messages name the server.
    QString server() const;

    // Reads and checks the settings. Throws korva::Error on a missing host, a bad value, or a password
    // that would travel unencrypted to a server other than this machine.
    static MailSettings load();
};

// Whether `host` names this machine's loopback interface (localhost, 127.0.0.0/8, ::1).
bool isLoopbackHost(const QString &host);

} // namespace korva::mail
