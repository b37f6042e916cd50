// A drop-down list of the rows of a list source, showing one field (listField) and standing for another
// (keyField). Choosing an entry moves the list's cursor to that row and, when the box is bound to a
// field, writes the key into it at once.
#pragma once

#include "platform/ui/datasource.h"
#include "platform/ui/fieldbound.h"

#include <QComboBox>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

namespace korva::ui {

class DBLookupCombo : public FieldBound<QComboBox>
{
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget *parent = nullptr);

    // The rows offered.
    DataSource *listSource() const { return m_listSource; }
    void setListSource(DataSource *source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    QString listField() const { return m_listField; }
    void setListField(const QString &name);

    // The field that receives the key (optional: an unbound box only offers keyValue()).

    // The key chosen or set; null when none. A key that the list does not hold shows no entry.
    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

signals:
    // The user chose an entry (the close-up of the list).
    void keySelected(const QVariant &key);
    // The key shown changed, by the user, the bound field or the program.
    void keyValueChanged(const QVariant &key);

private:
    void rebuild();
    void showKey(const QVariant &key);
    void onActivated(int index);
    void locateInList(const QVariant &key);

    QPointer<DataSource> m_listSource;
    QList<QMetaObject::Connection> m_listConnections;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;
    bool m_readOnly = false;
};

// Keys compare as numbers when both are numbers (1 and 1.0 are one key), otherwise as text.
bool sameKey(const QVariant &a, const QVariant &b);

} // namespace korva::ui
