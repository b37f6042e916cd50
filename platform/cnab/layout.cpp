// Lookup over the layout tables and the derivation of a bank's table from the FEBRABAN one.
#include "platform/cnab/layout.h"
#include "platform/cnab/tablehelpers.h"

#include "platform/errors.h"

#include <algorithm>

namespace korva::cnab {

const Field *RecordLayout::find(const QString &name) const
{
    for (const Field &f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// For fields the caller cannot do without; use find where absence is a normal case.
const Field &RecordLayout::field(const QString &name) const
{
    if (const Field *f = find(name))
        return *f;
    throw Error(QStringLiteral("layout record %1 has no field %2").arg(kind, name));
}

const RecordLayout *Layout::find(const QString &kind) const
{
    for (const RecordLayout &r : records)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

const RecordLayout &Layout::record(const QString &kind) const
{
    if (const RecordLayout *r = find(kind))
        return *r;
    throw Error(QStringLiteral("CNAB %1 layout of bank %2 has no record %3").arg(length).arg(bank, kind));
}

// Works on a copy, so `base` stays as it was. The bank code is stamped first and the changes
// follow in list order, so a change to the "bank" field overrides the stamp and a later change
// sees the result of an earlier one.
Layout derive(const Layout &base, const QString &bank, const QString &version, const QList<FieldChange> &changes)
{
    Layout out = base;
    out.bank = bank;
    out.version = version;
    for (RecordLayout &r : out.records)
        for (Field &f : r.fields)
            if (f.name == QLatin1String("bank"))
                f.fixed = bank;
    for (const FieldChange &c : changes) {
        auto r = std::find_if(out.records.begin(), out.records.end(),
                              [&c](const RecordLayout &x) { return x.kind == c.kind; });
        if (r == out.records.end())
            throw Error(QStringLiteral("layout change for unknown record %1").arg(c.kind));
        auto f =
            std::find_if(r->fields.begin(), r->fields.end(), [&c](const Field &x) { return x.name == c.field.name; });
        // Removing a field that is not there does nothing. A replacement keeps its place in the
        // list, while a new field goes to the end, so list order need not follow column order.
        if (c.remove) {
            if (f != r->fields.end())
                r->fields.erase(f);
        } else if (f != r->fields.end()) {
            *f = c.field;
        } else {
            r->fields.append(c.field);
        }
    }
    return out;
}

namespace {

// Every table is checked once: fields inside the record and not overlapping, so a typo in a table fails the
// first use loudly instead of writing a wrong file.
void check(const Layout &l)
{
    for (const RecordLayout &r : l.records) {
        // Slot p holds the index of the field covering column p, or -1 while free. Columns count
        // from 1, so a 240 record needs 241 slots and slot 0 stays unused.
        QList<int> owner(l.length + 1, -1);
        for (int i = 0; i < r.fields.size(); ++i) {
            const Field &f = r.fields[i];
            // At length 240, start 231 with length 10 ends at 240 and passes; length 11 ends at
            // 241 and throws. This must precede the loop below, which indexes `owner` by column.
            if (f.start < 1 || f.length < 1 || f.start + f.length - 1 > l.length)
                throw Error(QStringLiteral("layout %1/%2 %3: field %4 outside the record")
                                .arg(l.bank)
                                .arg(l.length)
                                .arg(r.kind, f.name));
            for (int p = f.start; p < f.start + f.length; ++p) {
                if (owner[p] >= 0)
                    throw Error(QStringLiteral("layout %1/%2 %3: fields %4 and %5 overlap at %6")
                                    .arg(l.bank)
                                    .arg(l.length)
                                    .arg(r.kind, r.fields[owner[p]].name, f.name)
                                    .arg(p));
                owner[p] = i;
            }
            if (!f.fixed.isEmpty() && f.fixed.size() != f.length)
                throw Error(QStringLiteral("layout %1/%2 %3: fixed value of %4 has the wrong length")
                                .arg(l.bank)
                                .arg(l.length)
                                .arg(r.kind, f.name));
        }
    }
}

const QList<Layout> &all()
{
    // Built on first use. If a check throws, the static stays uninitialised and the next call
    // tries again, so one bad table blocks the lookups of all banks.
    static const QList<Layout> tables = [] {
        QList<Layout> t = detail::layouts240();
        t += detail::layouts400();
        for (const Layout &l : t)
            check(l);
        return t;
    }();
    return tables;
}

} // namespace

// The pointer refers into the static tables, so the caller must not delete it. nullptr means no
// table for that bank and length.
const Layout *findLayout(const QString &bank, int length)
{
    for (const Layout &l : all())
        if (l.bank == bank && l.length == length)
            return &l;
    return nullptr;
}

QList<const Layout *> layouts()
{
    QList<const Layout *> out;
    for (const Layout &l : all())
        out << &l;
    return out;
}

} // namespace korva::cnab
