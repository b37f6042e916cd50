// The data source between a dataset and its controls.
#include "platform/ui/datasource.h"

#include "platform/ui/fielddatalink.h"

#include <algorithm>

namespace korva::ui {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(db::Query *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // The hook's lambda captures this source, so a dataset that lives longer must drop it here. If
    // the dataset died first, m_dataSet is already null and nothing is left to remove.
    if (m_dataSet && m_postHook)
        m_dataSet->removePostHook(m_postHook);
    // links outlive us only if their controls do; they must not call back into a dead source
    const auto links = m_links;
    for (FieldDataLink *link : links)
        link->sourceDestroyed();
}

void DataSource::setDataSet(db::Query *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // These connections have this source as receiver, so left alone the old dataset would go on
    // triggering its signals.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_dataSet && m_postHook)
        m_dataSet->removePostHook(m_postHook);
    m_postHook = 0;
    m_dataSet = dataSet;
    // The new dataset is wired before anything is announced, so a listener that opens or moves it
    // in response already gets its signals relayed.
    connectDataSet();
    emit dataSetChanged();
    emit stateChanged(state());
    emit currentChanged();
}

void DataSource::connectDataSet()
{
    if (!m_dataSet)
        return;
    db::Query *q = m_dataSet;
    // Wraps a relay so that m_enabled is read when the signal arrives, not when it is connected.
    // That is why setEnabled can flip the flag without reconnecting.
    auto whenEnabled = [this](auto fn) {
        return [this, fn](auto &&...args) {
            if (m_enabled)
                fn(args...);
        };
    };
    m_connections << connect(q, &db::Query::dataReset, this, whenEnabled([this] { emit dataSetChanged(); }));
    m_connections << connect(q, &db::Query::currentChanged, this, whenEnabled([this](int) { emit currentChanged(); }));
    // A change in any other row is dropped, since the bound controls show only the current record.
    m_connections << connect(q, &db::Query::rowChanged, this, whenEnabled([this, q](int row) {
                                 if (row == q->currentRow())
                                     emit recordChanged();
                             }));
    m_connections << connect(q, &db::Query::stateChanged, this,
                             whenEnabled([this](db::DataSetState s) { emit stateChanged(s); }));
    // Before the dataset posts, the controls hand over what was typed into them.
    m_postHook = q->addPostHook([this] {
        if (m_enabled)
            updateRecord();
    });
    // Not wrapped in whenEnabled: a disabled source must forget the hook and connections too. Qt
    // clears QPointers before it emits destroyed, so listeners already read a null dataSet().
    m_connections << connect(q, &QObject::destroyed, this, [this] {
        m_postHook = 0;
        m_connections.clear();
        emit dataSetChanged();
        emit stateChanged(db::DataSetState::Inactive);
        emit currentChanged();
    });
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Either way the controls must reload everything. After disabling, state() reports Inactive
    // even if the dataset is still open.
    emit dataSetChanged();
    emit stateChanged(state());
    emit currentChanged();
}

bool DataSource::isActive() const
{
    return m_enabled && m_dataSet && m_dataSet->active();
}

db::DataSetState DataSource::state() const
{
    return isActive() ? m_dataSet->state() : db::DataSetState::Inactive;
}

bool DataSource::editing() const
{
    const db::DataSetState s = state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

db::Field *DataSource::field(const QString &name) const
{
    if (!isActive() || name.isEmpty())
        return nullptr;
    return m_dataSet->findField(name);
}

bool DataSource::edit()
{
    // An edit or insert already under way counts as success even with auto-edit off.
    if (editing())
        return true;
    if (!isActive() || !m_autoEdit)
        return false;
    m_dataSet->edit();
    // The state is read again instead of assuming that the dataset went into edit.
    return editing();
}

void DataSource::updateRecord()
{
    // a copy: writing a field may make a control rebuild its own link list elsewhere
    const auto links = m_links;
    for (FieldDataLink *link : links)
        link->updateRecord();
}

void DataSource::post()
{
    if (!isActive())
        return;
    // An exception from a control leaves here before the post, so the record is not posted without
    // that control's value.
    updateRecord();
    m_dataSet->post();
}

void DataSource::addLink(FieldDataLink *link)
{
    // A link listed twice would be asked to write twice, so a repeated add does nothing.
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DataSource::removeLink(FieldDataLink *link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

} // namespace korva::ui
