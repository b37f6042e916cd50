// The link of a control to its field.
#include "platform/ui/fielddatalink.h"

#include "platform/ui/datasource.h"

namespace korva::ui {

// Carries changes both ways between a data source and a control that supplies the load, save and
// stateChange callbacks. Source signals lead to load and stateChange; typed puts the dataset into
// edit and raises m_modified, and updateRecord passes the pending text to save. Changing the
// source or the field name ends in reload, which clears that flag and so drops pending text.
FieldDataLink::FieldDataLink(QObject *control) : QObject(control) {}

FieldDataLink::~FieldDataLink()
{
    detach();
}

void FieldDataLink::setDataSource(DataSource *source)
{
    if (m_source == source)
        return;
    // Comes before the new pointer is stored, as detach unregisters from the source still in
    // m_source.
    detach();
    m_source = source;
    attach();
    reload();
}

void FieldDataLink::setFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    reload();
}

void FieldDataLink::attach()
{
    if (!m_source)
        return;
    m_source->addLink(this);
    m_connections << connect(m_source, &DataSource::currentChanged, this, [this] { reload(); });
    m_connections << connect(m_source, &DataSource::dataSetChanged, this, [this] { reload(); });
    m_connections << connect(m_source, &DataSource::recordChanged, this, [this] {
        // text being typed survives a change of another field of the record
        if (!m_modified && load)
            load();
    });
    m_connections << connect(m_source, &DataSource::stateChanged, this, [this] {
        if (stateChange)
            stateChange();
    });
}

void FieldDataLink::detach()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_source)
        m_source->removeLink(this);
}

void FieldDataLink::sourceDestroyed()
{
    m_connections.clear();
    // Cleared before reload, so that field() gives null and the control loads as unbound.
    m_source = nullptr;
    reload();
}

void FieldDataLink::reload()
{
    m_modified = false;
    if (load)
        load();
    if (stateChange)
        stateChange();
}

db::Field *FieldDataLink::field() const
{
    return m_source ? m_source->field(m_fieldName) : nullptr;
}

bool FieldDataLink::canModify() const
{
    const db::Field *f = field();
    return f && !f->readOnly;
}

bool FieldDataLink::editing() const
{
    return m_source && m_source->editing();
}

bool FieldDataLink::edit()
{
    // canModify is true only when there is a source, so m_source needs no test of its own.
    return canModify() && m_source->edit();
}

bool FieldDataLink::typed(const std::function<void()> &restoreTyped)
{
    if (!editing()) {
        if (!edit()) {
            reload();
            return false;
        }
        restoreTyped();
    }
    // Set after edit(), because a reload caused by it would clear the flag.
    m_modified = true;
    return true;
}

void FieldDataLink::reset()
{
    reload();
}

void FieldDataLink::updateRecord()
{
    if (!m_modified)
        return;
    // posted behind the control's back: typed text is not thrown away, the record goes back into edit
    if (!editing() && !edit()) {
        reload();
        return;
    }
    if (save)
        save();
    // Still set during save, so a recordChanged signal meanwhile does not load over the text, and
    // an exception from save leaves it pending.
    m_modified = false;
    if (load)
        load();
}

} // namespace korva::ui
