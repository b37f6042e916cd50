// The one writer of bank-file fields and the readers of their formats.
#include "platform/cnab/record.h"

#include "platform/errors.h"

namespace korva::cnab {

namespace {

QByteArray zeros(int n)
{
    return QByteArray(n, '0');
}

// Takes ASCII digits only, so a minus sign, a blank or a decimal point throws. Empty input passes
// both checks and gives all zeros; "42" in a field of five gives "00042".
QByteArray fixedDigits(const Field &f, const QByteArray &digits)
{
    for (char c : digits)
        if (c < '0' || c > '9')
            throw Error(QStringLiteral("field %1: '%2' is not a number").arg(f.name, QString::fromLatin1(digits)));
    if (digits.size() > f.length)
        throw Error(QStringLiteral("field %1: %2 does not fit in %3 digits")
                        .arg(f.name, QString::fromLatin1(digits))
                        .arg(f.length));
    return zeros(f.length - digits.size()) + digits;
}

} // namespace

QByteArray bankText(const QString &text)
{
    // Form D splits a letter from its accent, so the loop can drop the mark and keep the letter:
    // "ção" becomes "CAO". Unsplit, the accented letters would turn into blanks.
    const QString plain = text.normalized(QString::NormalizationForm_D).toUpper();
    QByteArray out;
    out.reserve(plain.size());
    for (QChar c : plain) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const ushort u = c.unicode();
        out.append(u >= 0x20 && u < 0x7f ? char(u) : ' ');
    }
    return out;
}

// m_record is a reference, so the layout must outlive the writer. Columns that no field covers
// keep the blank set here.
RecordWriter::RecordWriter(const Layout &layout, const QString &kind)
    : m_record(layout.record(kind)), m_line(layout.length, ' ')
{
    for (const Field &f : m_record.fields) {
        if (!f.fixed.isEmpty())
            m_line.replace(f.start - 1, f.length, f.fixed.toLatin1());
        else if (f.format != Format::Alpha)
            m_line.replace(f.start - 1, f.length, zeros(f.length));
    }
}

RecordWriter &RecordWriter::set(const QString &name, const QVariant &value)
{
    write(m_record.field(name), value);
    return *this;
}

RecordWriter &RecordWriter::setIfPresent(const QString &name, const QVariant &value)
{
    if (const Field *f = m_record.find(name))
        write(*f, value);
    return *this;
}

void RecordWriter::write(const Field &f, const QVariant &value)
{
    QByteArray bytes;
    switch (f.format) {
    case Format::Alpha:
        // Cut after conversion, when each character is one byte, so the length counts columns.
        bytes = bankText(value.toString()).left(f.length);
        bytes += QByteArray(f.length - bytes.size(), ' ');
        break;
    case Format::Numeric:
        // A string can hold more digits than 64 bits allow. Other types pass through a 64-bit
        // integer, and a negative one fails in fixedDigits on its minus sign.
        bytes = fixedDigits(f, value.typeId() == QMetaType::QString ? value.toString().toLatin1()
                                                                    : QByteArray::number(value.toLongLong()));
        break;
    case Format::Amount: {
        const qint64 c = value.toLongLong();
        if (c < 0)
            throw Error(QStringLiteral("field %1: negative amount").arg(f.name));
        bytes = fixedDigits(f, QByteArray::number(c));
        break;
    }
    case Format::Date8:
    case Format::Date6: {
        const QDate d = value.toDate();
        bytes = !d.isValid()
                    ? zeros(f.length)
                    : d.toString(f.format == Format::Date8 ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy"))
                          .toLatin1();
        // readDate takes two-digit years as 2000-2099, so 1999 written as "99" would come back as
        // 2099.
        if (f.format == Format::Date6 && d.isValid() && (d.year() < 2000 || d.year() > 2099))
            throw Error(QStringLiteral("field %1: the year of %2 does not fit two digits")
                            .arg(f.name, d.toString(Qt::ISODate)));
        break;
    }
    }
    // Reached only once the value is accepted, so a set that throws leaves the record as it was.
    // bytes is exactly f.length long, which keeps the later columns in place.
    m_line.replace(f.start - 1, f.length, bytes);
}

QByteArray joinRecords(const QList<QByteArray> &records)
{
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray &r : records)
        size += r.size() + 2;
    out.reserve(size);
    for (const QByteArray &r : records) {
        out += r;
        out += "\r\n";
    }
    return out;
}

QByteArray fieldBytes(const QByteArray &line, const Field &field)
{
    // A line that ends early gives fewer bytes or none; readNumber refuses an empty result, while
    // readDate takes it as no date.
    return line.mid(field.start - 1, field.length);
}

std::optional<qint64> readNumber(const QByteArray &bytes)
{
    // Eighteen nines still fit in qint64, so the loop needs no overflow check.
    if (bytes.isEmpty() || bytes.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<QDate> readDate(const QByteArray &bytes, Format format)
{
    // Tested first, because blanks would fail readNumber and zeros would fail as day 00.
    if (bytes.trimmed().isEmpty() || bytes.count('0') == bytes.size())
        return QDate();
    const auto n = readNumber(bytes);
    if (!n)
        return std::nullopt;
    const int day = bytes.left(2).toInt();
    const int month = bytes.mid(2, 2).toInt();
    const int year = format == Format::Date8 ? bytes.mid(4, 4).toInt() : 2000 + bytes.mid(4, 2).toInt();
    // QDate does the calendar check: 31022024 is all digits but no real day, so it ends as
    // std::nullopt.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace korva::cnab
