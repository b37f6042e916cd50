// SMTP delivery through libcurl.
#include "platform/mail/smtpclient.h"

#include "platform/errors.h"
#include "platform/mail/mailmessage.h"

#include <QList>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace korva::mail {
namespace {

constexpr long kConnectTimeoutMs = 10'000;

// Where in the SMTP dialogue a failure happened: only the answers to the message's own commands say
// something about the message.
enum class Phase { Session, Envelope, Data, Content };

// One message's exchange, seen through curl's callbacks.
struct Exchange
{
    const QByteArray *bytes = nullptr;
    qsizetype offset = 0;
    Phase phase = Phase::Session;
    bool quitting = false;       // replies after QUIT say nothing about the message
    QByteArray partial;          // a reply line still arriving
    QList<QByteArray> reply;     // lines of the reply being read
    QList<QByteArray> lastReply; // the last complete reply
};

size_t readMessage(char *buffer, size_t size, size_t count, void *userp)
{
    auto *x = static_cast<Exchange *>(userp);
    const size_t n = std::min(size * count, size_t(x->bytes->size() - x->offset));
    std::memcpy(buffer, x->bytes->constData() + x->offset, n);
    x->offset += qsizetype(n);
    if (x->offset == x->bytes->size())
        x->phase = Phase::Content; // curl now ends the data and waits for the verdict
    return n;
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *userp)
{
    auto *x = static_cast<Exchange *>(userp);
    if (x->quitting)
        return 0;
    if (type == CURLINFO_HEADER_OUT) {
        // Only the command's name is looked at: the rest of a line we send may be AUTH data.
        const QByteArray verb = QByteArray(data, qsizetype(std::min<size_t>(size, 4))).toUpper();
        if (verb == "QUIT")
            x->quitting = true;
        else
            x->phase = verb == "MAIL" || verb == "RCPT" ? Phase::Envelope
                       : verb == "DATA"                 ? Phase::Data
                                                        : Phase::Session;
    } else if (type == CURLINFO_HEADER_IN) {
        x->partial.append(data, qsizetype(size));
        qsizetype end;
        while ((end = x->partial.indexOf('\n')) >= 0) {
            QByteArray line = x->partial.left(end);
            x->partial.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            x->reply << line;
            // "250-..." continues a reply, "250 ..." ends it
            if (line.size() < 4 || line.at(3) != '-') {
                x->lastReply = x->reply;
                x->reply.clear();
            }
        }
    }
    return 0;
}

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SlistFree
{
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

struct SmtpClient::Private
{
    MailSettings settings;
    CURL *curl = nullptr; // kept between messages, so they share the server connection
    bool stale = false;   // a failed exchange may leave the connection in any state

    void reopen()
    {
        if (curl)
            curl_easy_cleanup(curl);
        curl = curl_easy_init();
        if (!curl)
            throw Error(QStringLiteral("libcurl could not be initialised"));
    }
    QString scrubbed(QString text) const
    {
        if (!settings.password.isEmpty())
            text.replace(settings.password, QStringLiteral("********"));
        return text;
    }
};

SmtpClient::SmtpClient(MailSettings settings) : d(std::make_unique<Private>())
{
    initCurl();
    d->settings = std::move(settings);
    d->reopen();
}

SmtpClient::~SmtpClient()
{
    curl_easy_cleanup(d->curl);
}

SendResult SmtpClient::send(const ComposedMail &mail)
{
    const MailSettings &s = d->settings;
    if (d->stale) {
        d->reopen();
        d->stale = false;
    }
    CURL *c = d->curl;
    Exchange x;
    x.bytes = &mail.bytes;
    char error[CURL_ERROR_SIZE] = {};

    // The URL's path is the name curl greets the server with (EHLO): this machine's.
    const QByteArray url = (QLatin1String(s.tls == TlsMode::Tls ? "smtps://" : "smtp://") + s.server()).toUtf8() + '/' +
                           QUrl::toPercentEncoding(QSysInfo::machineHostName());
    const QByteArray from = ('<' + mail.from + '>').toUtf8();
    curl_slist *list = nullptr;
    for (const QString &r : mail.to) {
        curl_slist *more = curl_slist_append(list, ('<' + r + '>').toUtf8().constData());
        if (!more) {
            curl_slist_free_all(list);
            throw Error(QStringLiteral("out of memory"));
        }
        list = more;
    }
    const std::unique_ptr<curl_slist, SlistFree> to(list);
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    const QByteArray caFile = s.caFile.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.tls == TlsMode::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, to.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &x);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail.bytes.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(s.timeoutSeconds) * 1000);
    // After a failure curl still says QUIT and waits for the answer, by default for two minutes more.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // The debug hook is the one place curl shows the server's replies; it only runs in verbose mode.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &x);

    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    // Nothing of this exchange may outlive it: the QUIT at cleanup would call back into it.
    curl_easy_reset(c);

    SendResult r;
    r.answer = d->scrubbed(QString::fromUtf8(x.lastReply.join('\n')));
    if (rc == CURLE_OK) {
        r.outcome = SendResult::Outcome::Sent;
        return r;
    }
    d->stale = true;
    const QString failure =
        d->scrubbed(s.server() + QStringLiteral(": ") + QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc)));
    if (x.phase == Phase::Content && code == 354) {
        r.outcome = SendResult::Outcome::Unknown;
        r.serverUnavailable = true;
        r.answer =
            failure + QStringLiteral(" (no answer after the whole message was sent: the server may have taken it)");
    } else if (x.phase != Phase::Session && code >= 500 && code < 600) {
        r.outcome = SendResult::Outcome::Refused;
    } else if (x.phase != Phase::Session && code >= 400 && code < 500 && code != 421) {
        r.outcome = SendResult::Outcome::Deferred;
    } else {
        r.outcome = SendResult::Outcome::Deferred;
        r.serverUnavailable = true;
        r.answer = r.answer.isEmpty() ? failure : failure + QStringLiteral(" (") + r.answer + QLatin1Char(')');
    }
    return r;
}

} // namespace korva::mail
