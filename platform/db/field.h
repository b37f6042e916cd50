// A field of a dataset: the column's name and class, its value in the current record, and the
// presentation settings the windows give it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace korva::db {

class Query;

enum class FieldClass { String, Float, Integer, DateTime, Blob, Memo };

// "TStringField", "TFloatField", ...: the class names the windows test by name.
QString fieldClassName(FieldClass c);

class Field
{
public:
    Field(Query *owner, QString name, FieldClass cls, int size) : m_query(owner), m_name(std::move(name)), m_class(cls), m_size(size) {}

    QString fieldName() const { return m_name; }
    FieldClass fieldClass() const { return m_class; }
    QString className() const { return fieldClassName(m_class); }
    int size() const { return m_size; }
    // The longest text the column holds (its declared size); 0 when unknown (a computed column).
    int maxLength() const { return m_sizeDeclared ? m_size : 0; }
    int index() const { return m_index; }
    Query *dataSet() const { return m_query; }

    // Value of the current record, converted to the field's class (null when null).
    QVariant value() const;
    // Sets the value of the current record; the dataset must be in edit or insert state.
    void setValue(const QVariant &v);
    bool isNull() const { return value().isNull(); }
    void clear() { setValue(QVariant()); }

    QString asString() const { return textOf(value()); }
    // The text asString() gives for a value of this field's class (of any record).
    QString textOf(const QVariant &value) const;
    double asFloat() const { return value().toDouble(); }
    int asInteger() const { return int(asFloat()); }
    QDateTime asDateTime() const { return value().toDateTime(); }
    QByteArray asBytes() const { return value().toByteArray(); }
    void setAsString(const QString &v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsInteger(int v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }

    // The value read from the database for this record (before any cached change), and the current one.
    QVariant oldValue() const;
    QVariant newValue() const { return value(); }
    // For blobs: whether the blob was changed in the current edit.
    bool modified() const;

    // Presentation.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &l) { m_label = l; }
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    QString displayFormat;  // "##,###,##0.00", "dd/mm/yyyy"
    int displayWidth = 0;
    // Text as the grids show it (display format applied).
    QString displayText() const { return displayTextOf(value()); }
    // The same for a value of this field's class (of any record).
    QString displayTextOf(const QVariant &value) const;

    std::function<void(Field &)> onChange;

    // Converts any value to this field's class (used by the dataset).
    QVariant convert(const QVariant &v) const;

private:
    friend class Query;
    Query *m_query;
    QString m_name;
    FieldClass m_class;
    int m_size;
    bool m_sizeDeclared = false;
    int m_index = -1;
    QString m_label;
};

// Formats a number with a mask of the windows ("##,###,##0.00", "#,0.00;-#,0.00") in the process's locale.
QString formatFloat(double v, const QString &mask);

} // namespace korva::db
