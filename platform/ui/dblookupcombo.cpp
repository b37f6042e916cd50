// The lookup combo box.
#include "platform/ui/dblookupcombo.h"

#include "platform/ui/cellformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

namespace korva::ui {

bool sameKey(const QVariant &a, const QVariant &b)
{
    // Null matches only null, so an empty key is not mistaken for 0 or an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Keys may arrive in different types. The number 7 and the text "7" or "007" match as numbers;
    // if either is not numeric, the texts must be identical, letter case included.
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}

DBLookupCombo::DBLookupCombo(QWidget *parent) : FieldBound(parent)
{
    setEditable(false);
    m_link->load = [this] {
        const db::Field *f = m_link->field();
        showKey(f ? f->value() : QVariant());
    };
    m_link->save = [this] {
        if (db::Field *f = m_link->field())
            f->setValue(m_key);
    };
    // activated fires only for a choice made by the user, so setCurrentIndex in showKey does not
    // come back through here.
    connect(this, &QComboBox::activated, this, guard([this](int index) { onActivated(index); }));
}

void DBLookupCombo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DBLookupCombo::setListSource(DataSource *source)
{
    for (const auto &c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    m_listSource = source;
    if (source) {
        m_listConnections << connect(source, &DataSource::dataSetChanged, this, [this] { rebuild(); });
        m_listConnections << connect(source, &QObject::destroyed, this, [this] { rebuild(); });
    }
    rebuild();
}

void DBLookupCombo::setKeyField(const QString &name)
{
    m_keyField = name;
    rebuild();
}

void DBLookupCombo::setListField(const QString &name)
{
    m_listField = name;
    rebuild();
}

void DBLookupCombo::rebuild()
{
    // Clearing and filling the list moves the current index, which would otherwise be signalled as
    // a change.
    const QSignalBlocker block(this);
    clear();
    const db::Field *key = m_listSource ? m_listSource->field(m_keyField) : nullptr;
    const db::Field *shown = m_listSource ? m_listSource->field(m_listField) : nullptr;
    // If either field is missing, as when the list source is inactive, the list stays empty but
    // m_key is kept.
    if (key && shown) {
        // Cells are read by row number, without using the list dataset's cursor.
        const db::Query *q = m_listSource->dataSet();
        for (int row = 0, n = q->recordCount(); row < n; ++row)
            addItem(formatValue(shown->fieldClass(), q->cellValue(row, shown->index()), shown->displayFormat),
                    q->cellValue(row, key->index()));
    }
    showKey(m_key);
}

QVariant DBLookupCombo::keyValue() const
{
    return m_key;
}

void DBLookupCombo::showKey(const QVariant &key)
{
    int found = -1;
    // The first matching row wins when keys repeat; without a match the index stays -1 and nothing
    // is selected.
    if (!key.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (sameKey(itemData(i), key))
                found = i;
    {
        // The blocker silences every signal of this combo, so it ends with this scope to let
        // keyValueChanged out below.
        const QSignalBlocker block(this);
        setCurrentIndex(found);
    }
    // the key is kept even when the list does not hold it (yet): a reopened list shows it again
    if (!sameKey(key, m_key)) {
        // Stored before the signal so that a handler calling keyValue() sees the new key.
        m_key = key;
        emit keyValueChanged(m_key);
    }
}

void DBLookupCombo::setKeyValue(const QVariant &key)
{
    showKey(key);
    // Moving the list dataset's cursor is left to this method and onActivated; a load or a rebuild
    // only shows the key.
    locateInList(m_key);
}

void DBLookupCombo::locateInList(const QVariant &key)
{
    if (key.isNull() || !m_listSource || !m_listSource->isActive())
        return;
    m_listSource->dataSet()->locate(m_keyField, key);
}

void DBLookupCombo::onActivated(int index)
{
    const QVariant key = itemData(index);
    const bool bound = m_link->field() != nullptr;
    // The combo already displays the chosen item by now, so a refusal has to restore the earlier
    // one: through the link when bound, from m_key otherwise.
    if (m_readOnly || (bound && !m_link->edit())) {
        if (bound)
            m_link->reset();
        else
            showKey(m_key);
        return;
    }
    // Must come before updateRecord, because the save callback writes m_key.
    showKey(key);
    locateInList(key);
    if (bound) {
        m_link->setModified();
        m_link->updateRecord();
    }
    // Sent last, so listeners run after the write; an exception from updateRecord skips it.
    emit keySelected(m_key);
}

} // namespace korva::ui
