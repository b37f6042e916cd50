// Pix BR Code: EMV data objects (two-digit ID, two-digit length, value), the Pix account template and the CRC.
#include "platform/slipkit/pixcode.h"

#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/titulo.h"

#include <QRegularExpression>

#include <map>

namespace korva::slipkit::pix {

namespace {

const QString kGui = QStringLiteral("br.gov.bcb.pix");
constexpr int kMaxPayload = 512;

// Writes one data object as ID, length and value, so object("59", "ACME") gives 5904ACME. Two
// length digits hold at most 99, and an empty value is refused, so an optional field has to be
// left out by its caller, as amount does.
QString object(const char *id, const QString &value)
{
    if (value.isEmpty() || value.size() > 99)
        throw SlipError(
            QStringLiteral("Pix: o campo %1 tem %2 caracteres (de 1 a 99)").arg(QLatin1String(id)).arg(value.size()));
    return QLatin1String(id) + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

// Names and cities as the paying apps show them: without accents, printable ASCII, cut to the object's limit.
QString plain(const QString &text, int limit)
{
    QString out;
    // Decomposition splits an accented letter into its base and a combining mark; with the mark
    // skipped, "São João" becomes "Sao Joao".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out += (c.unicode() >= 0x20 && c.unicode() < 0x7f) ? c : QLatin1Char(' ');
    }
    // The cut may leave a space at the end, hence the second trim. Text without a single printable
    // ASCII character ends up empty, which common refuses.
    return out.simplified().left(limit).trimmed();
}

QString amount(const std::optional<Currency> &valor)
{
    // No amount, zero or a negative one yields an empty string, so object 54 is absent. Otherwise
    // 123456 cents become 1234.56 and the object 54071234.56; the padding turns 5 cents into 0.05.
    if (!valor || valor->cents() <= 0)
        return {};
    const int64_t cents = valor->cents();
    return object("54", QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')));
}

QString finish(const QString &withoutCrc)
{
    // The CRC covers its own ID and length, so 6304 is appended before it is computed;
    // checkedPayload cuts its input at the same point.
    const QString body = withoutCrc + QStringLiteral("6304");
    const QString code = body + crc16(body.toUtf8());
    if (code.size() > kMaxPayload)
        throw SlipError(
            QStringLiteral("Pix: o código tem %1 caracteres (no máximo %2)").arg(code.size()).arg(kMaxPayload));
    return code;
}

QString common(const QString &conta, const Recebedor &r, const std::optional<Currency> &valor, const QString &txid)
{
    const QString nome = plain(r.nome, 25), cidade = plain(r.cidade, 15);
    if (nome.isEmpty())
        throw SlipError(QStringLiteral("Pix: falta o nome do beneficiário"));
    if (cidade.isEmpty())
        throw SlipError(QStringLiteral("Pix: falta a cidade do beneficiário"));
    // Objects go in ascending ID order. The literals are ready-made objects: 52040000 is ID 52,
    // length 04, value 0000, and 5303986 is ID 53, length 03, value 986.
    return object("26", conta) + QStringLiteral("52040000") + QStringLiteral("5303986") + amount(valor) +
           QStringLiteral("5802BR") + object("59", nome) + object("60", cidade) + object("62", object("05", txid));
}

// Top-level objects of a payload, in order; throws on a length that runs past the end or an ID that is no number.
std::vector<std::pair<QString, QString>> objects(const QString &data, const QString &where)
{
    std::vector<std::pair<QString, QString>> out;
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    qsizetype i = 0;
    while (i < data.size()) {
        const QString head = data.mid(i, 4);
        // Fewer than four characters left fail here as well, so stray text after the last object
        // is refused.
        if (!digits.match(head).hasMatch())
            throw SlipError(QStringLiteral("Pix: %1 malformado na posição %2").arg(where).arg(i + 1));
        const int length = head.mid(2).toInt();
        if (length == 0 || i + 4 + length > data.size())
            throw SlipError(QStringLiteral("Pix: o campo %1 de %2 passa do fim").arg(head.left(2), where));
        out.emplace_back(head.left(2), data.mid(i + 4, length));
        i += 4 + length;
    }
    return out;
}

} // namespace

QString crc16(const QByteArray &data)
{
    quint16 crc = 0xFFFF;
    for (const char byte : data) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    // Padded to four digits, since object 63 declares length 04: 0x1AB is written 01AB.
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString staticCode(const QString &chave, const QString &txid, const Recebedor &r, std::optional<Currency> valor)
{
    const QString key = chave.trimmed();
    // The limit comes from object 26: the identifier takes 4 + 14 characters and the key's own
    // header 4, so 77 more fill its 99.
    if (key.isEmpty() || key.size() > 77)
        throw SlipError(QStringLiteral("Pix: a chave deve ter de 1 a 77 caracteres"));
    static const QRegularExpression txidRule(QStringLiteral("^[A-Za-z0-9]{1,25}$"));
    const QString id = txid.trimmed();
    if (!id.isEmpty() && !txidRule.match(id).hasMatch())
        throw SlipError(QStringLiteral("Pix: o txid \"%1\" deve ter de 1 a 25 letras e dígitos").arg(id));
    return finish(QStringLiteral("000201") +
                  common(object("00", kGui) + object("01", key), r, valor, id.isEmpty() ? QStringLiteral("***") : id));
}

QString dynamicCode(const QString &url, const Recebedor &r, std::optional<Currency> valor)
{
    QString location = url.trimmed();
    location.remove(QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://")));
    if (location.isEmpty() || location.size() > 77)
        throw SlipError(QStringLiteral("Pix: a URL deve ter de 1 a 77 caracteres sem o protocolo"));
    // 000201 is the format indicator and 010212 is object 01 with value 12. The txid is fixed to
    // "***", so PixTxid has no effect on a dynamic code.
    return finish(QStringLiteral("000201010212") +
                  common(object("00", kGui) + object("25", location), r, valor, QStringLiteral("***")));
}

QString checkedPayload(const QString &emv)
{
    const QString code = emv.trimmed();
    if (code.size() > kMaxPayload)
        throw SlipError(
            QStringLiteral("Pix: o código tem %1 caracteres (no máximo %2)").arg(code.size()).arg(kMaxPayload));
    // With ASCII alone one character is one UTF-8 byte, so the declared lengths and the CRC input
    // agree.
    for (const QChar c : code)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            throw SlipError(QStringLiteral("Pix: o código tem um caractere que não se imprime"));
    const auto top = objects(code, QStringLiteral("o código"));
    if (top.empty() || top.front() != std::pair(QStringLiteral("00"), QStringLiteral("01")))
        throw SlipError(QStringLiteral("Pix: o código não começa pelo indicador de formato 000201"));
    if (top.back().first != QLatin1String("63") || top.back().second.size() != 4)
        throw SlipError(QStringLiteral("Pix: o código não termina pelo CRC (6304)"));
    // The last object was just found to be 63 with four characters, so dropping four leaves the
    // text up to and including 6304.
    const QString expected = crc16(code.left(code.size() - 4).toUtf8());
    if (top.back().second.toUpper() != expected)
        throw SlipError(QStringLiteral("Pix: CRC %1 errado (o certo é %2)").arg(top.back().second, expected));
    std::map<QString, QString> byId;
    bool conta = false;
    for (const auto &[id, value] : top) {
        // emplace keeps the first value of a repeated ID, and the checks below see that one.
        byId.emplace(id, value);
        const int n = id.toInt();
        // Several templates may be present: each in this range has to parse, and one holding both
        // the Pix identifier and a key or URL is enough. The two flags restart per template so
        // that halves from different ones don't add up.
        if (n >= 26 && n <= 51) {
            const auto inner = objects(value, QStringLiteral("o campo ") + id);
            bool gui = false, destino = false;
            for (const auto &[innerId, innerValue] : inner) {
                gui = gui || (innerId == QLatin1String("00") && innerValue.compare(kGui, Qt::CaseInsensitive) == 0);
                destino = destino || innerId == QLatin1String("01") || innerId == QLatin1String("25");
            }
            conta = conta || (gui && destino);
        }
    }
    if (!conta)
        throw SlipError(QStringLiteral("Pix: falta a conta Pix (br.gov.bcb.pix com chave ou URL)"));
    const auto requires_ = [&byId](const char *id, int min, int max) {
        const auto it = byId.find(QLatin1String(id));
        if (it == byId.end() || it->second.size() < min || it->second.size() > max)
            throw SlipError(QStringLiteral("Pix: falta o campo %1 ou seu tamanho está errado").arg(QLatin1String(id)));
        return it->second;
    };
    requires_("52", 4, 4);
    if (requires_("53", 3, 3) != QLatin1String("986") || requires_("58", 2, 2) != QLatin1String("BR"))
        throw SlipError(QStringLiteral("Pix: o código não é em reais no Brasil (53 = 986, 58 = BR)"));
    requires_("59", 1, 25);
    requires_("60", 1, 15);
    bool referencia = false;
    for (const auto &[id, value] : objects(requires_("62", 1, 99), QStringLiteral("o campo 62")))
        referencia = referencia || id == QLatin1String("05");
    if (!referencia)
        throw SlipError(QStringLiteral("Pix: falta o txid (62-05)"));
    return code;
}

QString payload(const TgbTitulo &t)
{
    const Recebedor r{t.Cedente.Nome, t.Cedente.Endereco.Cidade};
    // A bank's payload wins over a URL, and a URL over a key; a field of whitespace counts as
    // absent. The bank's code keeps the name, city and amount it carries: r and ValorDocumento
    // play no part there.
    if (!t.PixEmv.trimmed().isEmpty())
        return checkedPayload(t.PixEmv);
    if (!t.PixUrl.trimmed().isEmpty())
        return dynamicCode(t.PixUrl, r, t.ValorDocumento);
    if (!t.PixChave.trimmed().isEmpty())
        return staticCode(t.PixChave, t.PixTxid, r, t.ValorDocumento);
    return {};
}

} // namespace korva::slipkit::pix
