// Shorthands for the layout tables: positions written from-to, inclusive, as the manuals print them.
#pragma once

#include "platform/cnab/layout.h"

// Internal to the library: the tables' builders never leave it.
#pragma GCC visibility push(hidden)

namespace korva::cnab::detail {

QList<Layout> layouts240();
QList<Layout> layouts400();

inline Field num(const char *name, int from, int to, const char *fixed = "")
{
    return {QString::fromLatin1(name), from, to - from + 1, Format::Numeric, QString::fromLatin1(fixed)};
}
// A fixed text is blank-filled to the field, as the writer writes it.
inline Field alpha(const char *name, int from, int to, const char *fixed = "")
{
    const QString value = QString::fromLatin1(fixed);
    return {QString::fromLatin1(name), from, to - from + 1, Format::Alpha,
            value.isEmpty() ? value : value.leftJustified(to - from + 1)};
}
inline Field date8(const char *name, int from)
{
    return {QString::fromLatin1(name), from, 8, Format::Date8, {}};
}
inline Field date6(const char *name, int from)
{
    return {QString::fromLatin1(name), from, 6, Format::Date6, {}};
}
inline Field cents(const char *name, int from, int to)
{
    return {QString::fromLatin1(name), from, to - from + 1, Format::Amount, {}};
}
inline FieldChange put(const char *kind, Field f)
{
    return {QString::fromLatin1(kind), std::move(f), false};
}
inline FieldChange drop(const char *kind, const char *name)
{
    return {QString::fromLatin1(kind), Field{QString::fromLatin1(name), 0, 0, Format::Alpha, {}}, true};
}

} // namespace korva::cnab::detail

#pragma GCC visibility pop
