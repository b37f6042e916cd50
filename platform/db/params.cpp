// Query parameters.
#include "platform/db/params.h"
#include "platform/errors.h"

namespace korva::db {

// The first value with a listed type fixes the param's type, and later calls change the value
// alone. After an integer, a string is kept as text but bound through toLongLong in boundValue().
void Param::setValue(const QVariant &v)
{
    m_value = v;
    if (m_type != ParamType::Unknown)
        return;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        m_type = ParamType::Float;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // A bool counts as an integer, so true is bound as 1.
    case QMetaType::Bool:
        m_type = ParamType::Integer;
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        m_type = ParamType::DateTime;
        break;
    case QMetaType::QByteArray:
        m_type = ParamType::Blob;
        break;
    case QMetaType::QString:
        m_type = ParamType::String;
        break;
    // Other values, an empty variant among them, leave the type Unknown, so a later value can
    // still set it.
    default:
        break;
    }
}

void Param::setAsString(const QString &v)
{
    // Unlike setValue(), the setAs methods replace a type that was set before.
    m_type = ParamType::String;
    m_value = v;
}

void Param::setAsFloat(double v)
{
    m_type = ParamType::Float;
    m_value = v;
}

void Param::setAsInteger(qlonglong v)
{
    m_type = ParamType::Integer;
    m_value = v;
}

void Param::setAsDateTime(const QDateTime &v)
{
    m_type = ParamType::DateTime;
    // An invalid date becomes an empty variant, so isNull() holds and a null is bound.
    m_value = v.isValid() ? QVariant(v) : QVariant();
}

void Param::setAsBlob(const QByteArray &v)
{
    m_type = ParamType::Blob;
    m_value = v;
}

QVariant Param::boundValue() const
{
    // Tested before the type, so that a typed param without a value is bound as null and not as a
    // converted default such as an empty string.
    if (isNull())
        return {};
    switch (m_type) {
    case ParamType::String:
        return m_value.toString();
    case ParamType::Float: {
        bool ok = false;
        const double d = m_value.toDouble(&ok);
        // Text that is no number is passed on unchanged: "12" is bound as 12.0, "abc" stays "abc".
        return ok ? QVariant(d) : m_value;
    }
    case ParamType::Integer: {
        bool ok = false;
        const qlonglong i = m_value.toLongLong(&ok);
        return ok ? QVariant(i) : m_value;
    }
    case ParamType::DateTime:
        return m_value.toDateTime();
    case ParamType::Blob:
        return m_value.toByteArray();
    default:
        return m_value;
    }
}

Param *Params::find(const QString &name)
{
    // The pointer leads into m_items and is good only until the next rebuild().
    for (Param &p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param &Params::byName(const QString &name)
{
    if (Param *p = find(name))
        return *p;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Params::rebuild(const QStringList &names)
{
    std::vector<Param> next;
    next.reserve(size_t(names.size()));
    for (const QString &n : names) {
        if (Param *old = find(n)) {
            Param kept(n);  // the new spelling, the old value
            // The type goes first, so that setValue() keeps it instead of deriving one from the
            // value.
            kept.setDataType(old->dataType());
            kept.setValue(old->value());
            next.push_back(kept);
        } else {
            next.emplace_back(n);
        }
    }
    // Names absent from the new list lose their values here.
    m_items = std::move(next);
}

QVariantList Params::boundValues() const
{
    QVariantList v;
    v.reserve(int(m_items.size()));
    for (const Param &p : m_items)
        v << p.boundValue();
    return v;
}

} // namespace korva::db
