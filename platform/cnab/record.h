// One record of a bank file: filled field by field from a layout (the one writer) and read field by field
// (what the reader uses). Formats are applied here and nowhere else.
#pragma once

#include "platform/cnab/layout.h"

#include <QByteArray>
#include <QDate>
#include <QVariant>

#include <optional>

namespace korva::cnab {

class RecordWriter
{
public:
    // A record of `kind` with its fixed values written, numeric fields zero and the rest blank.
    RecordWriter(const Layout &layout, const QString &kind);

    // Numeric: a whole number or a string of digits; Alpha: any text (cut to the field); Date8/Date6: a QDate
    // (null: zeros); Amount: cents as a whole number. Throws korva::Error naming the field when the value does
    // not fit (a number too long, a negative amount, letters in a numeric field).
    RecordWriter &set(const QString &name, const QVariant &value);
    // The same, ignored when the layout has no such field (a bank that leaves it out).
    RecordWriter &setIfPresent(const QString &name, const QVariant &value);

    const QByteArray &bytes() const { return m_line; }

private:
    void write(const Field &field, const QVariant &value);

    const RecordLayout &m_record;
    QByteArray m_line;
};

// The records joined, each ended with CR LF, the last one too.
QByteArray joinRecords(const QList<QByteArray> &records);
// Text as a bank file carries it: upper case, accents and cedilla dropped, anything else outside printable
// ASCII a blank.
QByteArray bankText(const QString &text);

// Reading: the field's bytes, and their value when they hold one of the field's format.
QByteArray fieldBytes(const QByteArray &line, const Field &field);
// Digits only; std::nullopt for anything else (blanks included).
std::optional<qint64> readNumber(const QByteArray &bytes);
// Zeros or blanks: a null date; an impossible date: std::nullopt. Six-digit years are taken as 2000-2099.
std::optional<QDate> readDate(const QByteArray &bytes, Format format);

} // namespace korva::cnab
