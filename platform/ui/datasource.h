// The data source: the link between one dataset and the controls and grids bound to it. It relays the
// dataset's changes to its controls, puts the dataset into edit state when a control is typed into, and
// asks the controls for their pending text before a post.
#pragma once

#include "platform/db/query.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace korva::ui {

class FieldDataLink;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(db::Query *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    db::Query *dataSet() const { return m_dataSet; }
    void setDataSet(db::Query *dataSet);

    // A disabled source shows its controls empty and read-only, and its grids empty.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Whether typing into a control may put the dataset into edit state (on by default).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    // Enabled, with a dataset that is open.
    bool isActive() const;
    // The dataset's state, Inactive when the source is not active.
    db::DataSetState state() const;
    bool editing() const;
    // The field of that name in the current dataset, or null.
    db::Field *field(const QString &name) const;

    // Puts the dataset into edit state unless it already is in edit or insert; false when it cannot be
    // (inactive, disabled, auto-edit off). Errors of the dataset's before-edit handler propagate.
    bool edit();
    // Makes every bound control write its pending text into its field. Errors propagate (the control
    // that failed keeps its text).
    void updateRecord();
    // updateRecord, then post the dataset.
    void post();

    // Bookkeeping of the controls' links (FieldDataLink registers itself).
    void addLink(FieldDataLink *link);
    void removeLink(FieldDataLink *link);

signals:
    // The dataset was set, enabled, disabled, opened, closed or reloaded wholesale.
    void dataSetChanged();
    // The cursor moved, or the current record was replaced (cancel, reset): controls reload and drop
    // whatever was typed and not yet written.
    void currentChanged();
    // Values of the current record changed: controls that hold no pending text reload.
    void recordChanged();
    void stateChanged(korva::db::DataSetState state);

private:
    void connectDataSet();

    QPointer<db::Query> m_dataSet;
    bool m_enabled = true;
    bool m_autoEdit = true;
    std::vector<FieldDataLink *> m_links;
    QList<QMetaObject::Connection> m_connections;
    int m_postHook = 0;
};

} // namespace korva::ui
