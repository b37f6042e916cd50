// Named parameters of a query: found in its SQL, typed by the value they are given.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace korva::db {

enum class ParamType { Unknown, String, Float, Integer, DateTime, Blob };

class Param
{
public:
    explicit Param(QString name = {}) : m_name(std::move(name)) {}
    QString name() const { return m_name; }
    ParamType dataType() const { return m_type; }
    void setDataType(ParamType t) { m_type = t; }

    QVariant value() const { return m_value; }
    // Sets the value; its type follows the value's type unless the param was typed before.
    void setValue(const QVariant &v);
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    void clear() { m_value = QVariant(); }

    void setAsString(const QString &v);
    void setAsFloat(double v);
    void setAsInteger(qlonglong v);
    void setAsDateTime(const QDateTime &v);
    void setAsBlob(const QByteArray &v);
    QString asString() const { return m_value.toString(); }
    double asFloat() const { return m_value.toDouble(); }
    qlonglong asInteger() const { return m_value.toLongLong(); }
    QDateTime asDateTime() const { return m_value.toDateTime(); }

    // The value as it is bound: converted to the param's type.
    QVariant boundValue() const;

private:
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
};

class Params
{
public:
    int count() const { return int(m_items.size()); }
    Param &at(int i) { return m_items.at(size_t(i)); }
    const Param &at(int i) const { return m_items.at(size_t(i)); }
    // Case-insensitive; throws "Parameter 'x' not found" when absent.
    Param &byName(const QString &name);
    Param *find(const QString &name);
    // Rebuilds the list for new names, keeping the values of the names that survive.
    void rebuild(const QStringList &names);
    QVariantList boundValues() const;
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    std::vector<Param> m_items;
};

} // namespace korva::db
