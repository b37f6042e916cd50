// Bank collection file layouts (CNAB 240 and CNAB 400) as data: per bank and record length, the records and
// their fields (name, positions, format). The writer and the reader know formats, never positions, so a new
// bank is a new table in layouts240.cpp or layouts400.cpp, not new code.
#pragma once

#include <QList>
#include <QString>

namespace korva::cnab {

enum class Format {
    Numeric, // right-aligned, zero-filled
    Alpha,   // left-aligned, blank-filled, upper case without accents
    Date8,   // DDMMYYYY, zeros when absent
    Date6,   // DDMMYY, zeros when absent
    Amount,  // cents, zero-filled
};

struct Field
{
    QString name;
    int start = 0; // 1-based, as the banks' manuals number them
    int length = 0;
    Format format = Format::Alpha;
    QString fixed; // the value every record of this kind carries, written and checked by the reader
};

struct RecordLayout
{
    QString kind; // "file-header", "P", "T", "detail", "return-detail", ...
    QList<Field> fields;

    // Null when the record has no such field (a bank that leaves it out).
    const Field *find(const QString &name) const;
    // Throws korva::Error naming the record and field when absent.
    const Field &field(const QString &name) const;
};

struct Layout
{
    QString bank;    // "237"
    int length = 0;  // 240 or 400
    QString version; // the header's layout version, where the layout has one
    QList<RecordLayout> records;

    const RecordLayout *find(const QString &kind) const;
    const RecordLayout &record(const QString &kind) const;
};

// The layout of a bank ("001") and record length, null when none is known.
const Layout *findLayout(const QString &bank, int length);
// Every known layout, by record length then bank.
QList<const Layout *> layouts();

// Built by the table files; a change within `kind` replaces the field of the same name or adds it.
struct FieldChange
{
    QString kind;
    Field field;
    bool remove = false;
};
Layout derive(const Layout &base, const QString &bank, const QString &version, const QList<FieldChange> &changes);

} // namespace korva::cnab
