// Composition of a queued e-mail with GMime.
#include "platform/mail/mailmessage.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

// GLib's headers name a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>
#include <mutex>

namespace korva::mail {
namespace {

struct GObjectUnref
{
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectUnref>;

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct Mailbox
{
    QString name;
    QString address;
};

// One mailbox, "addr" or "Name <addr>". The address must be plain ASCII without blanks or line breaks: it
// goes into SMTP commands and headers as it stands.
Mailbox parseMailbox(const QString &text, const QString &what)
{
    static const QRegularExpression addrSpec(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    const auto refuse = [&] {
        return UnsendableMail(QStringLiteral("%1 '%2' is not an e-mail address").arg(what, text));
    };
    // a NUL would end the text the parser sees, and the rest would go unchecked
    static const QRegularExpression control(QStringLiteral("[\\x{0}-\\x{1f}\\x{7f}]"));
    if (text.contains(control))
        throw refuse();
    GPtr<InternetAddressList> list(internet_address_list_parse(nullptr, text.toUtf8().constData()));
    if (!list || internet_address_list_length(list.get()) != 1)
        throw refuse();
    InternetAddress *ia = internet_address_list_get_address(list.get(), 0);
    if (!INTERNET_ADDRESS_IS_MAILBOX(ia))
        throw refuse();
    Mailbox m{QString::fromUtf8(internet_address_get_name(ia)),
              QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia)))};
    if (!addrSpec.match(m.address).hasMatch() || m.name.contains(QRegularExpression(QStringLiteral("[\\r\\n]"))))
        throw refuse();
    return m;
}

GPtr<GMimePart> partWithContent(const char *type, const char *subtype, const QByteArray &bytes)
{
    GPtr<GMimePart> part(g_mime_part_new_with_type(type, subtype));
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    GPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    return part;
}

GPtr<GMimePart> textPart(const QString &body)
{
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Set by hand, not with g_mime_text_part_set_text, which would re-encode Portuguese text as ISO-8859-1.
    GPtr<GMimePart> part = partWithContent("text", "plain", text.toUtf8());
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "charset", "utf-8");
    g_mime_part_set_content_encoding(part.get(),
                                     g_mime_part_get_best_content_encoding(part.get(), GMIME_ENCODING_CONSTRAINT_7BIT));
    return part;
}

GPtr<GMimePart> attachmentPart(const Attachment &a)
{
    const QStringList type = mimeTypeForFileName(a.fileName).split(QLatin1Char('/'));
    GPtr<GMimePart> part =
        partWithContent(type.at(0).toLatin1().constData(), type.at(1).toLatin1().constData(), a.content);
    g_mime_part_set_filename(part.get(), a.fileName.toUtf8().constData());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

// A boundary no part can hold: "=_" never appears in base64 or quoted-printable text, and a plain 7-bit body
// holding the hash of its own content is out of reach.
QByteArray boundaryFor(const QueuedMail &mail, const QByteArray &messageId)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(messageId);
    h.addData(mail.body.toUtf8());
    for (const Attachment &a : mail.attachments) {
        h.addData(a.fileName.toUtf8());
        h.addData(a.content);
    }
    return "=_korva_" + h.result().toHex().left(32);
}

QByteArray serialize(GMimeMessage *message)
{
    std::unique_ptr<GMimeFormatOptions, decltype(&g_mime_format_options_free)> options(g_mime_format_options_new(),
                                                                                       g_mime_format_options_free);
    g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(GMIME_OBJECT(message), options.get(), out.get()) < 0)
        throw Error(QStringLiteral("the e-mail could not be composed"));
    const GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    QByteArray result(reinterpret_cast<const char *>(bytes->data), int(bytes->len));
    if (!result.endsWith("\r\n"))
        result += "\r\n";
    return result;
}

} // namespace

QStringList splitRecipients(const QString &list)
{
    QStringList out;
    for (const QString &piece : list.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString address = piece.trimmed();
        if (!address.isEmpty())
            out << address;
    }
    return out;
}

QString mimeTypeForFileName(const QString &fileName)
{
    // What the ERP attaches: slips and reports, CT-e XML, spreadsheets, pictures.
    static const QHash<QString, QString> types{
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("xml"), QStringLiteral("application/xml")},
        {QStringLiteral("zip"), QStringLiteral("application/zip")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("htm"), QStringLiteral("text/html")},
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
    };
    return types.value(QFileInfo(fileName).suffix().toLower(), QStringLiteral("application/octet-stream"));
}

ComposedMail composeMail(const QueuedMail &mail)
{
    initGMime();
    if (mail.sender.trimmed().isEmpty())
        throw UnsendableMail(QStringLiteral("no sender (REMETENTE is empty)"));
    const Mailbox from = parseMailbox(mail.sender.trimmed(), QStringLiteral("sender"));
    std::vector<Mailbox> to;
    for (const QString &r : splitRecipients(mail.recipients))
        to.push_back(parseMailbox(r, QStringLiteral("recipient")));
    if (to.empty())
        throw UnsendableMail(QStringLiteral("no recipient (DESTINATARIO holds no address)"));

    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, from.name.toUtf8().constData(),
                               from.address.toUtf8().constData());
    ComposedMail out;
    out.from = from.address;
    for (const Mailbox &m : to) {
        g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, m.name.toUtf8().constData(),
                                   m.address.toUtf8().constData());
        out.to << m.address;
    }
    // A line break in a subject would end the header early, a NUL the text.
    const QString subject =
        QString(mail.subject)
            .replace(QRegularExpression(QStringLiteral("[\\x{0}-\\x{8}\\x{a}-\\x{1f}\\x{7f}]+")), QStringLiteral(" "));
    g_mime_message_set_subject(message.get(), subject.toUtf8().constData(), "utf-8");

    // Date: when the module queued it, which is when its user completed it (RFC 5322 3.6.1).
    const QDateTime created = mail.created.isValid() ? mail.created : QDateTime::currentDateTime();
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> date(
        g_date_time_new_from_unix_local(created.toSecsSinceEpoch()), g_date_time_unref);
    g_mime_message_set_date(message.get(), date.get());
    // The same Message-ID each time the row is composed: a copy sent again after an administrator's requeue
    // is recognisable as the same message.
    const QByteArray messageId =
        QStringLiteral("korva.notificacao.%1.%2@%3")
            .arg(mail.id)
            .arg(created.toString(QStringLiteral("yyyyMMddHHmmss")), from.address.section(QLatin1Char('@'), 1))
            .toUtf8();
    g_mime_message_set_message_id(message.get(), messageId.constData());

    GPtr<GMimePart> text = textPart(mail.body);
    if (mail.attachments.empty()) {
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(text.get()));
    } else {
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_set_boundary(mixed.get(), boundaryFor(mail, messageId).constData());
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(text.get()));
        for (const Attachment &a : mail.attachments)
            g_mime_multipart_add(mixed.get(), GMIME_OBJECT(attachmentPart(a).get()));
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
    }
    out.bytes = serialize(message.get());
    return out;
}

} // namespace korva::mail
