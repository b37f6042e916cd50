// The SMTP server settings and their checks.
#include "platform/mail/mailsettings.h"

#include "platform/errors.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <arpa/inet.h>

namespace korva::mail {
namespace {

// load() calls this only when the port setting is blank, so an explicit port overrides it: tls =
// tls with no port gives 465.
int defaultPort(TlsMode tls)
{
    switch (tls) {
    case TlsMode::None:
        return 25;
    case TlsMode::Tls:
        return 465;
    case TlsMode::StartTls:
        break;
    }
    return 587;
}

// Case and surrounding spaces do not matter. A blank setting means STARTTLS, so leaving it out
// does not turn encryption off, and a misspelt word throws instead of falling back to some mode.
TlsMode tlsMode(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("starttls"))
        return TlsMode::StartTls;
    if (t == QLatin1String("tls"))
        return TlsMode::Tls;
    if (t == QLatin1String("none"))
        return TlsMode::None;
    throw Error(QStringLiteral("unknown mail TLS mode '%1' (none, starttls or tls)").arg(text));
}

int wholeNumber(const QString &text, int min, int max, const char *what)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Text that is not a number, or too large for an int, clears ok and is refused like a value
    // outside the range: 65536 fails as a port.
    if (!ok || n < min || n > max)
        throw Error(QStringLiteral("invalid mail %1 '%2' (a whole number from %3 to %4)")
                        .arg(QLatin1String(what), text)
                        .arg(min)
                        .arg(max));
    return n;
}

// An IP address or a host name (letters, digits and hyphens in dot-separated labels of up to 63, 253 in all):
// anything else could never be reached, and would only be found out at the first message.
bool isHostName(const QString &host)
{
    const QByteArray h = host.toLatin1();
    // Sixteen bytes hold an IPv6 address and IPv4 fills the first four. The result is thrown away;
    // only whether the text parses matters.
    unsigned char address[16];
    if (inet_pton(AF_INET, h.constData(), address) == 1 || inet_pton(AF_INET6, h.constData(), address) == 1)
        return true;
    // The lookahead caps the total length without counting a final dot. Each label starts and ends
    // with a letter or digit, with up to 61 characters between them, which gives the 63:
    // "mail-.example" fails.
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}\\.?$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

} // namespace

QString MailSettings::server() const
{
    // A colon means an IPv6 address, whose own colons would run into the port: ::1 with port 25
    // becomes [::1]:25.
    const QString h = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return h + QLatin1Char(':') + QString::number(port);
}

bool isLoopbackHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    if (h == QLatin1String("localhost") || h == QLatin1String("localhost."))
        return true;
    const QByteArray a = h.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, a.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, a.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

MailSettings MailSettings::load()
{
    MailSettings s;
    s.host = settings::value("KORVA_MAIL_HOST", QStringLiteral("mail/host")).trimmed();
    // inet_pton takes no brackets and server() adds its own, so they come off here. "[]" becomes
    // empty and is caught by the next check.
    if (s.host.startsWith(QLatin1Char('[')) && s.host.endsWith(QLatin1Char(']')))
        s.host = s.host.mid(1, s.host.size() - 2);
    if (s.host.isEmpty())
        throw Error(
            QStringLiteral("no mail server: set host in [mail] of %1 or KORVA_MAIL_HOST").arg(settings::file()));
    if (!isHostName(s.host))
        throw Error(QStringLiteral("invalid mail host '%1' (a host name or an IP address)").arg(s.host));
    // Read before the port, whose default depends on the mode.
    s.tls = tlsMode(settings::value("KORVA_MAIL_TLS", QStringLiteral("mail/tls")));
    const QString port = settings::value("KORVA_MAIL_PORT", QStringLiteral("mail/port"));
    s.port = port.trimmed().isEmpty() ? defaultPort(s.tls) : wholeNumber(port, 1, 65535, "port");
    const QString timeout = settings::value("KORVA_MAIL_TIMEOUT", QStringLiteral("mail/timeout"));
    // Blank keeps the default from the struct.
    if (!timeout.trimmed().isEmpty())
        s.timeoutSeconds = wholeNumber(timeout, 1, 3600, "timeout");
    s.user = settings::value("KORVA_MAIL_USER", QStringLiteral("mail/user"));
    s.password = settings::value("KORVA_MAIL_PASSWORD", QStringLiteral("mail/password"));
    s.caFile = settings::value("KORVA_MAIL_CAFILE", QStringLiteral("mail/cafile")).trimmed();
    // Checked at load, so a wrong path shows up before any message is tried.
    if (!s.caFile.isEmpty() && !QFileInfo(s.caFile).isReadable())
        throw Error(QStringLiteral("mail CA file cannot be read: %1").arg(s.caFile));
    // A password sniffed on the way is a mailbox lost; only this machine's own server may take it in clear.
    if (!s.user.isEmpty() && s.tls == TlsMode::None && !isLoopbackHost(s.host))
        throw Error(QStringLiteral("refusing to send the mail user's password unencrypted to %1: set tls to starttls "
                                   "or tls (only a loopback server may be used with tls = none and a user)")
                        .arg(s.server()));
    return s;
}

} // namespace korva::mail
