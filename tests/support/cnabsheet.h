// Bank-file records written and read by position in the tests, straight from the banks' manuals and
// independent of the product's layout tables: a record is blanks, then fields put at their positions.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace korva::test {

class SheetRecord
{
public:
    explicit SheetRecord(int length) : m_bytes(length, ' ') {}
    explicit SheetRecord(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    // Zero-filled number at from-to (1-based, inclusive).
    SheetRecord &num(int from, int to, qint64 value)
    {
        return text(from, to, QByteArray::number(value).rightJustified(to - from + 1, '0'));
    }
    // Text left-aligned and blank-filled at from-to.
    SheetRecord &alpha(int from, int to, const QByteArray &value)
    {
        return text(from, to, value.leftJustified(to - from + 1, ' ', true));
    }
    // Bytes exactly as given, which must fill from-to.
    SheetRecord &text(int from, int to, const QByteArray &value)
    {
        Q_ASSERT(value.size() == to - from + 1);
        m_bytes.replace(from - 1, to - from + 1, value);
        return *this;
    }
    SheetRecord &date8(int from, const QDate &d)
    {
        return text(from, from + 7, d.isValid() ? d.toString(u"ddMMyyyy").toLatin1() : QByteArray(8, '0'));
    }
    SheetRecord &date6(int from, const QDate &d)
    {
        return text(from, from + 5, d.isValid() ? d.toString(u"ddMMyy").toLatin1() : QByteArray(6, '0'));
    }

    QByteArray at(int from, int to) const { return m_bytes.mid(from - 1, to - from + 1); }
    qint64 numAt(int from, int to) const { return at(from, to).toLongLong(); }
    QString textAt(int from, int to) const { return QString::fromLatin1(at(from, to)).trimmed(); }
    QDate date8At(int from) const { return QDate::fromString(QString::fromLatin1(at(from, from + 7)), u"ddMMyyyy"); }
    QDate date6At(int from) const
    {
        return QDate::fromString(QString::fromLatin1(at(from, from + 5)), u"ddMMyy").addYears(100);
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace korva::test
