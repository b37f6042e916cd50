// The query dataset: SQL as a list of lines with named parameters, an in-memory result with a cursor,
// edit states, and cached updates applied through an update-statement set.
#pragma once

#include "platform/db/engine.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korva::db {

class Database;
class EngineStatement;
class UpdateSql;
class RowStore;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

struct FieldDef {
    QString name;
    FieldClass fieldClass;
    int size = 0;
};

class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    // Database by name ("Data_Base", any letter case) or directly.
    void setDatabaseName(const QString &name);
    QString databaseName() const { return m_databaseName; }
    void setDatabase(Database *db);
    Database *database() const;

    // SQL lines. Every change closes the query and rebuilds its params (values of surviving names kept).
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    void addSql(const QString &line);
    void clearSql();

    Params &params() { return m_params; }
    Param &paramByName(const QString &name) { return m_params.byName(name); }

    // Declared fields: their class wins over the column's type.
    void addFieldDef(const QString &name, FieldClass cls, int size = 0);
    void clearFieldDefs() { m_fieldDefs.clear(); }

    void open();
    void close();
    void execSql();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool a) { a ? open() : close(); }
    int rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int i) { return *m_fields.at(size_t(i)); }
    Field &fieldByName(const QString &name);
    Field *findField(const QString &name);
    QStringList fieldNames() const;

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_cur + 1; }  // 1-based; 0 when empty
    void setRecNo(int n);
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // keyFields "A;B"; values one per field.
    bool locate(const QString &keyFields, const QVariantList &values, int options = 0);
    bool locate(const QString &keyField, const QVariant &value, int options = 0)
    {
        return locate(keyField, QVariantList{value}, options);
    }

    // Editing.
    DataSetState state() const { return m_state; }
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Post if editing (what a grid does when it leaves a row).
    void checkBrowseMode();

    // Cached updates.
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on) { m_cachedUpdates = on; }
    void setUpdateObject(UpdateSql *u) { m_updateObject = u; }
    UpdateSql *updateObject() const { return m_updateObject; }
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    bool updatesPending() const;

    // Controls: while disabled, the view signals are held back and one reset follows.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Events (one handler each, as the forms assign them). A before-event may throw to stop the action.
    using Event = std::function<void(Query &)>;
    // Hooks of the data sources over this dataset: run first in post(), so controls hand over the text
    // typed into them. Returns an id for removePostHook. A hook may throw to stop the post.
    int addPostHook(std::function<void()> hook);
    void removePostHook(int id);
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
    Event beforeCancel, afterCancel, beforeDelete, afterDelete, beforeScroll, afterScroll, onNewRecord;

    // A cell as the result holds it, neither converted nor copied, for code that reads whole results (an
    // export). Dates are days since 1899-12-30; texts and blobs point into the result (UTF-8 for texts, no
    // terminating NUL) and stay valid until the result changes.
    struct StoredCell
    {
        enum Kind : quint8 { Null, Int, Float, Text, Blob } kind = Null;
        qint64 integer = 0;
        double number = 0;
        const char *bytes = nullptr;
        int size = 0;
    };
    StoredCell storedCell(int row, int col) const;  // row = position in the result (0-based)

    // Used by fields and views.
    QVariant cellValue(int row, int col) const;  // row = position in the result (0-based)
    int currentRow() const { return m_cur; }
    void setFieldValue(int col, const QVariant &v);
    // The database changed this column of the current row behind the dataset (a stored routine): the row
    // shows the new value, in any state, and the change is neither an edit nor a pending update.
    void refreshFieldValue(int col, const QVariant &v);
    QVariant oldFieldValue(int col) const;
    bool blobModified(int col) const;
    void forgetDatabase();
    // Bytes held by the result (cells, texts, row order and states).
    size_t memoryUsage() const;

signals:
    void opened();
    void closed();
    void dataReset();                // rows changed wholesale
    void rowChanged(int row);        // a row's values changed
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged(DataSetState state);

private:
    enum RowStatus : quint8 { Unmodified, Modified, Inserted };
    struct Deleted {
        int position;
        int rowId;
        RowStatus status;
    };

    void sqlChanged();
    Database &db() const;
    void fetch(EngineStatement &stmt, const struct TranslatedStatement &st);
    void setCurrent(int pos, bool scrollEvents = true);
    void requireBrowse(const char *what);
    void insertAt(int pos);
    std::shared_ptr<const struct Translation> translation();
    void applyRow(const QStringList &sql, int rowId, int originalId);
    int originalOf(int rowId) const;
    void notifyReset();
    void setState(DataSetState s);
    void storeValue(int rowId, int col, const QVariant &v);

    QString m_databaseName;
    Database *m_database = nullptr;
    QStringList m_sql;
    Params m_params;
    std::vector<FieldDef> m_fieldDefs;
    std::vector<std::unique_ptr<Field>> m_fields;
    struct FoldedHash { std::size_t operator()(const QString &s) const noexcept; };
    struct FoldedEqual { bool operator()(const QString &a, const QString &b) const noexcept; };
    // Field positions by name, case-insensitive; built at the first lookup after the fields changed.
    std::unordered_map<QString, int, FoldedHash, FoldedEqual> m_fieldIndex;

    std::unique_ptr<RowStore> m_store;
    std::vector<int> m_rows;              // visible order -> row id
    std::vector<RowStatus> m_status;      // by row id
    std::unordered_map<int, int> m_original;  // row id -> id of its snapshot as read from the database
    std::vector<Deleted> m_deleted;
    std::vector<bool> m_blobTouched;      // by column, for the current edit

    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    DataSetState m_state = DataSetState::Inactive;
    int m_editBackup = -1;                // snapshot taken by edit(), restored by cancel()
    int m_insertPos = -1;
    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
    int m_disabled = 0;
    bool m_pendingReset = false;
    int m_rowsAffected = 0;
    std::vector<std::pair<int, std::function<void()>>> m_postHooks;
    std::shared_ptr<const struct Translation> m_translation;
    int m_translationGeneration = -1;
    EngineKind m_translationEngine = EngineKind::SQLite;
    int m_nextHookId = 0;
};

class UpdateSql : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QStringList insertSql, modifySql, deleteSql;
};

} // namespace korva::db
