// The link of one data-aware control to one field of a data source: follows the current record and the
// dataset's state, remembers whether the control holds text not yet written, and writes it on request.
#pragma once

#include "platform/db/field.h"
#include "platform/ui/datasource.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace korva::ui {

class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldDataLink(QObject *control);
    ~FieldDataLink() override;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    // The bound field, or null (no source, source inactive, unknown name).
    db::Field *field() const;
    bool active() const { return field() != nullptr; }
    // Whether the control may be typed into: a field that is not read-only on an active source.
    bool canModify() const;
    bool editing() const;
    // Puts the dataset into edit state (see DataSource::edit); false when the control must not change.
    bool edit();

    // The user changed the control: the dataset goes into edit and the control counts as modified.
    // Going into edit may reload the control (appending to an empty dataset), so restoreTyped puts
    // back what was typed. False when the dataset cannot go into edit: the control is reloaded.
    bool typed(const std::function<void()> &restoreTyped);

    // The control holds text that is not in the field yet.
    bool modified() const { return m_modified; }
    void setModified() { m_modified = true; }
    void reset();

    // Writes the control's pending text (save), then reloads the control. Errors propagate and leave
    // the control modified.
    void updateRecord();

    // What the control does: read the field into itself, write itself into the field, and follow
    // read-only changes.
    std::function<void()> load;
    std::function<void()> save;
    std::function<void()> stateChange;

    void sourceDestroyed();

private:
    void attach();
    void detach();
    void reload();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace korva::ui
