// The query dataset.
#include "platform/db/query.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/oradate.h"
#include "platform/db/oraformat.h"
#include "platform/db/routines.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqltokens.h"
#include "platform/db/translator.h"
#include "platform/errors.h"


namespace korva::db {

namespace {

// A field is named as the ERP's engine names the column: an unquoted name folded to upper case, a quoted
// alias as written (the statement lists its quoted names). The engine underneath matches names
// case-insensitively in ASCII only, so a name of ASCII characters may be folded safely, while one with other
// letters ("Razão Social") must keep its case, or a search that quotes the field's name would find no column.
QString fieldNameOf(const QString &column, const QStringList &quoted)
{
    if (quoted.contains(column))
        return column;
    for (const QChar ch : column)
        if (ch.unicode() > 0x7f)
            return column;
    return column.toUpper();
}

} // namespace


namespace {

// The order of the tests matters. LONG RAW fails the memo test because of its RAW and becomes a
// Blob, while plain LONG is a Memo. A type that matches no test, such as NUMBER or INTEGER, is
// read as Float.
FieldClass classFromDecltype(const char *decl)
{
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("DATE") || d.contains("TIMESTAMP"))
        return FieldClass::DateTime;
    if (d.contains("CLOB") || (d.startsWith("LONG") && !d.contains("RAW")))
        return FieldClass::Memo;
    if (d.contains("BLOB") || d.contains("RAW"))
        return FieldClass::Blob;
    if (d.contains("CHAR") || d.contains("TEXT"))
        return FieldClass::String;
    return FieldClass::Float;
}

// Takes the first number in the brackets: VARCHAR2(30) gives 30 and NUMBER(10,2) gives 10. Without
// brackets the result is 0, which fetch() treats as no declared size.
int sizeFromDecltype(const char *decl)
{
    const QByteArray d(decl);
    const qsizetype open = d.indexOf('(');
    if (open < 0)
        return 0;
    return d.mid(open + 1).split(',').first().split(')').first().trimmed().toInt();
}

} // namespace

Query::Query(QObject *parent) : QObject(parent), m_databaseName(QStringLiteral("Data_Base")) {}

Query::~Query()
{
    // Takes this object off the database's dataset list before it goes away.
    if (m_database)
        m_database->removeDataset(this);
}

void Query::setDatabaseName(const QString &name)
{
    // Closed while m_database still points to the old database, because close() has to leave that
    // one's dataset list.
    if (active())
        close();
    if (m_database)
        m_database->removeDataset(this);
    // With the pointer empty, database() looks the new name up at the next use.
    m_database = nullptr;
    m_databaseName = name;
}

void Query::setDatabase(Database *d)
{
    if (active())
        close();
    if (m_database)
        m_database->removeDataset(this);
    m_database = d;
    if (d)
        m_databaseName = d->databaseName();
}

Database *Query::database() const
{
    // A database set directly, or remembered by the last open(), wins over the name. The name is
    // looked up anew on each call until then.
    if (m_database)
        return m_database;
    return Session::defaultSession().findDatabase(m_databaseName);
}

Database &Query::db() const
{
    Database *d = database();
    if (!d)
        throw DatabaseError(QStringLiteral("Unknown database: %1").arg(m_databaseName));
    return *d;
}

void Query::forgetDatabase()
{
    // Unlike close(), this does not call the database back, run hooks or emit signals. For an open
    // dataset it also destroys the Field objects, which close() keeps for the next open, so
    // pointers to them end here.
    m_database = nullptr;
    if (active()) {
        m_state = DataSetState::Inactive;
        m_fields.clear();
        m_fieldIndex.clear();
        m_store.reset();
        m_rows.clear();
    }
}

// --- SQL and params -----------------------------------------------------------------------------

void Query::setSql(const QStringList &lines)
{
    m_sql = lines;
    sqlChanged();
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString &line)
{
    m_sql.append(line);
    sqlChanged();
}

void Query::clearSql()
{
    m_sql.clear();
    sqlChanged();
}

std::shared_ptr<const Translation> Query::translation()
{
    // Kept until the SQL or the routine registry changes: a reopen skips joining and hashing the text.
    const EngineKind engine = db().connection()->engine().kind();
    // Either counter can make a cached translation stale, so their sum is compared together with
    // the engine kind.
    const int generation = routines::generation() + sessionTablesGeneration();
    if (!m_translation || m_translationGeneration != generation || m_translationEngine != engine) {
        m_translation = translate(sqlText(), engine);
        m_translationEngine = engine;
        m_translationGeneration = generation;
    }
    return m_translation;
}

void Query::sqlChanged()
{
    // Called after m_sql has changed. The cached translation and the open rows belong to the old
    // text, so both are dropped before the params are read from the new one. A name missing from
    // the text at that moment loses its value, so params are best filled once the SQL is complete.
    m_translation.reset();
    close();
    m_params.rebuild(parameterNames(sqlText()));
}

void Query::addFieldDef(const QString &name, FieldClass cls, int size)
{
    // Takes effect at the next fetch(), where it overrides the class worked out for the column of
    // that name.
    m_fieldDefs.push_back({name, cls, size});
}

// --- open / close / exec ------------------------------------------------------------------------

void Query::open()
{
    // An open dataset is left as it is; to read the rows again, close it first.
    if (active())
        return;
    // Runs before the database, translation and params are read, so the hook may still change any
    // of them.
    if (beforeOpen)
        beforeOpen(*this);
    Database &d = db();
    Connection *c = d.connection();
    // The shared pointer keeps these statements alive to the end of the call, even if
    // m_translation is reset meanwhile.
    const auto tr = translation();
    // The last statement supplies the rows, so it must be a query. This is checked before anything
    // is run.
    if (tr->statements.empty() || !tr->statements.back().isQuery)
        throw DatabaseError(QStringLiteral("Error creating cursor handle"));
    const QVariantList values = m_params.boundValues();
    {
        // done() is reached only when each statement and the fetch have succeeded. The block ends
        // the unit before the dataset is registered and handlers run.
        AtomicStatement unit(*c, *tr);
        // statements before the last (a block) run first
        for (size_t i = 0; i + 1 < tr->statements.size(); ++i) {
            Statement s = c->prepare(tr->statements[i]);
            s->bind(values);
            // Stepping to the end is what carries the statement out; rows it may return are
            // ignored.
            while (s->step()) {
            }
        }
        Statement s = c->prepare(tr->statements.back());
        s->bind(values);
        fetch(*s.get(), tr->statements.back());
        // Releases the finished cursor before the unit is closed.
        s = Statement();
        unit.done();
    }
    d.addDataset(this);
    m_database = &d;
    setState(DataSetState::Browse);
    // An empty result has no current row: m_cur is -1, and both the start and end flags are set.
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit opened();
    notifyReset();
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Query::fetch(EngineStatement &stmt, const TranslatedStatement &st)
{
    // Works in three stages: read the rows into a new store, settle a class and size for each
    // column, then replace the members. An error while stepping therefore leaves the old fields
    // untouched.
    Connection *c = db().connection();
    const int cols = stmt.columnCount();
    auto store = std::make_unique<RowStore>(cols);
    while (stmt.step()) {
        // The expected row count is asked for after the first step, and used only when the engine
        // reports one.
        if (store->rows() == 0 && stmt.resultRows() > 0)
            store->reserve(size_t(stmt.resultRows()));
        const int r = store->addRow();
        for (int col = 0; col < cols; ++col) {
            switch (stmt.type(col)) {
            case CellType::Integer:
                store->setInt(r, col, stmt.integer(col));
                break;
            case CellType::Float:
                store->setFloat(r, col, stmt.real(col));
                break;
            case CellType::Text: {
                const QByteArrayView b = stmt.bytes(col);
                store->setBytes(r, col, b.data(), int(b.size()), RowStore::Text);
                break;
            }
            case CellType::Blob: {
                const QByteArrayView b = stmt.bytes(col);
                store->setBytes(r, col, b.data(), int(b.size()), RowStore::Blob);
                break;
            }
            case CellType::Null:
                // Nothing to write, since the cells of a fresh row count as null.
                break;
            }
        }
    }
    // fields: reuse the objects of names seen before, so settings and pointers survive a reopen
    std::vector<std::unique_ptr<Field>> fields;
    fields.reserve(size_t(cols));
    const int nrows = store->rows();
    for (int col = 0; col < cols; ++col) {
        const QString name = fieldNameOf(stmt.columnName(col), st.quotedNames);
        const QByteArray decl = stmt.declaredType(col);
        // The class comes from the declared type if there is one, otherwise from the translator's
        // hint, otherwise from the data. A field definition set by the caller overrides the
        // outcome.
        FieldClass cls = FieldClass::String;
        int size = 0;
        if (!decl.isEmpty()) {
            cls = classFromDecltype(decl.constData());
            size = sizeFromDecltype(decl.constData());
        } else {
            // Hints are matched by position, so a list whose length differs from the column count
            // is ignored as a whole.
            const ColumnHint hint = st.hints.size() == size_t(cols) ? st.hints[size_t(col)] : ColumnHint{};
            if (hint.kind == ColumnHint::Date || (hint.kind == ColumnHint::DateIfColumn && c->isDateColumn(hint.column))) {
                cls = FieldClass::DateTime;
            } else {
                cls = FieldClass::String;
                // The first value that is not null decides: NULL, NULL, 7 gives Float. A column
                // with nothing but nulls, or no rows, stays String.
                for (int r = 0; r < nrows; ++r) {
                    const auto t = store->tag(r, col);
                    if (t == RowStore::Null)
                        continue;
                    cls = t == RowStore::Text ? FieldClass::String
                          : t == RowStore::Blob ? FieldClass::Blob
                                                : FieldClass::Float;
                    break;
                }
            }
        }
        for (const FieldDef &def : m_fieldDefs)
            if (def.name.compare(name, Qt::CaseInsensitive) == 0) {
                cls = def.fieldClass;
                if (def.size)
                    size = def.size;
            }
        // Noted before the data is measured, so the flag tells a size from the declaration or a
        // field definition from one taken from the rows.
        const bool declared = size > 0;
        // A text column without a size gets the length in bytes of its longest value: values of 3
        // and 8 bytes give 8.
        if (cls == FieldClass::String && size == 0) {
            for (int r = 0; r < nrows; ++r)
                if (store->tag(r, col) == RowStore::Text) {
                    int len;
                    store->bytesAt(r, col, &len);
                    size = std::max(size, len);
                }
        }
        std::unique_ptr<Field> f;
        for (auto &old : m_fields)
            if (old && old->m_name == name && old->m_class == cls) {
                f = std::move(old);
                f->m_size = size;
                break;
            }
        if (!f)
            f = std::make_unique<Field>(this, name, cls, size);
        f->m_index = col;
        f->m_sizeDeclared = declared;
        fields.push_back(std::move(f));
    }
    m_fields = std::move(fields);
    // Column positions may have moved, so findField() has to build its index again.
    m_fieldIndex.clear();
    store->shrink();
    m_store = std::move(store);
    m_rows.resize(size_t(nrows));
    // m_rows turns a visible position into a store row id. The two are equal here but part after
    // the first insert or delete. m_status and m_original go by row id, never by position.
    for (int r = 0; r < nrows; ++r)
        m_rows[size_t(r)] = r;
    m_status.assign(size_t(nrows), Unmodified);
    m_original.clear();
    m_deleted.clear();
    m_blobTouched.assign(size_t(cols), false);
}

void Query::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    // Set before the handlers below run, so a nested close() returns at once. A pending edit and
    // unapplied cached updates are discarded, not posted, so a caller who wants them must save
    // them first.
    m_state = DataSetState::Inactive;
    m_store.reset();
    m_rows.clear();
    m_status.clear();
    m_original.clear();
    m_deleted.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_editBackup = -1;
    if (m_database)
        m_database->removeDataset(this);
    emit closed();
    emit stateChanged(m_state);
    notifyReset();
    if (afterClose)
        afterClose(*this);
}

void Query::execSql()
{
    Database &d = db();
    Connection *c = d.connection();
    const auto tr = translation();
    const QVariantList values = m_params.boundValues();
    // Cleared first and set again only after done(), so a control statement or a failed run
    // reports 0.
    m_rowsAffected = 0;
    if (tr->access() == Access::Control) {
        // SAVEPOINT, RELEASE, COMMIT ...: the connection keeps SQLite's meaning of them on every engine
        c->exec(sqlText(), values);
        return;
    }
    AtomicStatement unit(*c, *tr);
    int affected = 0;
    for (const TranslatedStatement &st : tr->statements) {
        Statement s = c->prepare(st);
        s->bind(values);
        while (s->step()) {
        }
        // The count covers the whole block: updates of 3 and 2 rows give 5.
        affected += int(s->changes());
    }
    unit.done();
    m_rowsAffected = affected;
}

// --- fields -------------------------------------------------------------------------------------

std::size_t Query::FoldedHash::operator()(const QString &s) const noexcept
{
    // Must agree with FoldedEqual, or lookups would miss: names that differ only in case need the
    // same hash. "Ab" and "AB" both give 97 * 31 + 98 = 3105.
    std::size_t h = 0;
    for (const QChar c : s)
        h = h * 31 + c.toCaseFolded().unicode();
    return h;
}

bool Query::FoldedEqual::operator()(const QString &a, const QString &b) const noexcept
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The module reads rows by column name, tens of names per row: a comparison with every field's name on each
// read was a tenth of the slip run.
Field *Query::findField(const QString &name)
{
    // Built at the first lookup after a fetch. For columns ID, NAME, ID the loop stores 2 under ID
    // first and then overwrites it with 0.
    if (m_fieldIndex.empty() && !m_fields.empty())
        for (int i = int(m_fields.size()) - 1; i >= 0; --i) // the first of two equal names wins, as before
            m_fieldIndex[m_fields[size_t(i)]->m_name] = i;
    const auto it = m_fieldIndex.find(name);
    return it == m_fieldIndex.end() ? nullptr : m_fields[size_t(it->second)].get();
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw Error(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QStringList Query::fieldNames() const
{
    QStringList n;
    for (const auto &f : m_fields)
        n << f->m_name;
    return n;
}

Query::StoredCell Query::storedCell(int row, int col) const
{
    // The row is a visible position. A closed dataset or a row out of range gives a default cell.
    // The cell is returned as stored, without the field conversion that cellValue() applies.
    StoredCell cell;
    if (!m_store || row < 0 || row >= int(m_rows.size()))
        return cell;
    const int id = m_rows[size_t(row)];
    switch (m_store->tag(id, col)) {
    case RowStore::Int:
        cell.kind = StoredCell::Int;
        cell.integer = m_store->intAt(id, col);
        break;
    case RowStore::Float:
        cell.kind = StoredCell::Float;
        cell.number = m_store->floatAt(id, col);
        break;
    case RowStore::Text:
    case RowStore::Blob:
        cell.kind = m_store->tag(id, col) == RowStore::Text ? StoredCell::Text : StoredCell::Blob;
        cell.bytes = m_store->bytesAt(id, col, &cell.size);
        break;
    case RowStore::Null:
        break;
    }
    return cell;
}

QVariant Query::cellValue(int row, int col) const
{
    if (!m_store || row < 0 || row >= int(m_rows.size()))
        return {};
    return m_fields[size_t(col)]->convert(m_store->raw(m_rows[size_t(row)], col));
}

void Query::storeValue(int rowId, int col, const QVariant &v)
{
    // Takes a store row id, not a position, and the field's class decides the stored form. It
    // touches neither status nor signals; that is left to the callers.
    const Field &f = *m_fields[size_t(col)];
    if (v.isNull()) {
        m_store->setNull(rowId, col);
        return;
    }
    switch (f.m_class) {
    case FieldClass::Float:
        m_store->setFloat(rowId, col, v.toDouble());
        break;
    case FieldClass::Integer:
        m_store->setInt(rowId, col, v.toLongLong());
        break;
    case FieldClass::DateTime:
        // Dates are kept as numbers in the store, so a raw read of such a cell gives a number and
        // needs the field's convert() to become a date again.
        m_store->setFloat(rowId, col, toOraDate(v.toDateTime()));
        break;
    case FieldClass::Blob: {
        const QByteArray b = v.toByteArray();
        m_store->setBytes(rowId, col, b.constData(), int(b.size()), RowStore::Blob);
        break;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        m_store->setBytes(rowId, col, u.constData(), int(u.size()), RowStore::Text);
    }
    }
}

void Query::refreshFieldValue(int col, const QVariant &in)
{
    // Needs no edit state: the value is replaced without marking the row as modified, setting the
    // blob flag or calling onChange.
    if (!m_store || m_cur < 0)
        return;
    const QVariant v = m_fields[size_t(col)]->convert(in);
    const int id = m_rows[size_t(m_cur)];
    storeValue(id, col, v);
    // the value the edit started from and the row as read: neither an edit nor a pending update shows it
    if (m_editBackup >= 0)
        storeValue(m_editBackup, col, v);
    // Differs from the row itself only when a cached edit has been posted for it.
    const int orig = originalOf(id);
    if (orig != id)
        storeValue(orig, col, v);
    if (!m_disabled)
        emit rowChanged(m_cur);
}

void Query::setFieldValue(int col, const QVariant &in)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw Error(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    Field &f = *m_fields[size_t(col)];
    const QVariant v = f.convert(in);
    const int id = m_rows[size_t(m_cur)];
    // Written straight into the live row. Undo depends on the copy made by edit(), which cancel()
    // writes back.
    storeValue(id, col, v);
    if (f.m_class == FieldClass::Blob || f.m_class == FieldClass::Memo)
        m_blobTouched[size_t(col)] = true;
    // Called after the value is stored, so the handler reads the new one.
    if (f.onChange)
        f.onChange(f);
    if (!m_disabled)
        emit rowChanged(m_cur);
}

int Query::originalOf(int rowId) const
{
    auto it = m_original.find(rowId);
    // A row without a posted cached edit is its own original.
    return it == m_original.end() ? rowId : it->second;
}

QVariant Query::oldFieldValue(int col) const
{
    if (!m_store || m_cur < 0)
        return {};
    const int id = m_rows[size_t(m_cur)];
    // A new row was never read from the database, so it has no old value.
    if (m_status[size_t(id)] == Inserted || (m_state == DataSetState::Insert))
        return {};
    int orig = originalOf(id);
    // The row as read takes precedence over the copy made by edit(). If 10 was read, 20 posted to
    // the cache and 30 is being typed, the old value is 10. Without an earlier cached edit, the
    // copy holds it.
    if (orig == id && m_editBackup >= 0)
        orig = m_editBackup;
    return m_fields[size_t(col)]->convert(m_store->raw(orig, col));
}

bool Query::blobModified(int col) const
{
    // The flags describe the latest edit or insert. They outlive the post and are cleared when the
    // next one starts.
    return col >= 0 && size_t(col) < m_blobTouched.size() && m_blobTouched[size_t(col)];
}

// --- navigation ---------------------------------------------------------------------------------

void Query::requireBrowse(const char *what)
{
    // Checks only that the dataset is open; Edit and Insert states pass. Posting a pending edit is
    // the job of checkBrowseMode().
    if (!active())
        throw Error(QStringLiteral("%1: Cannot perform this operation on a closed dataset (%2)")
                        .arg(objectName(), QLatin1String(what)));
}

void Query::setCurrent(int pos, bool scrollEvents)
{
    // A pending edit is posted before the cursor moves. If that throws, the cursor stays on the
    // row and the scroll hooks do not run.
    checkBrowseMode();
    if (scrollEvents && beforeScroll)
        beforeScroll(*this);
    m_cur = pos;
    if (!m_disabled)
        emit currentChanged(m_cur);
    if (scrollEvents && afterScroll)
        afterScroll(*this);
}

void Query::first()
{
    requireBrowse("First");
    setCurrent(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::last()
{
    requireBrowse("Last");
    // Gives -1 for an empty dataset, the mark for no current row.
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::next()
{
    requireBrowse("Next");
    if (m_cur + 1 < int(m_rows.size())) {
        setCurrent(m_cur + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // Already on the last row, so the cursor stays and only the end flag changes, which is
        // what stops a loop running until the end. A pending edit is still posted, as in a real
        // move.
        checkBrowseMode();
        m_eof = true;
    }
}

void Query::prior()
{
    requireBrowse("Prior");
    if (m_cur > 0) {
        setCurrent(m_cur - 1);
        m_eof = false;
        m_bof = false;
    } else {
        checkBrowseMode();
        m_bof = true;
    }
}

int Query::moveBy(int distance)
{
    const int from = m_cur;
    int target = std::clamp(m_cur + distance, 0, int(m_rows.size()) - 1);
    if (!m_rows.empty() && target != m_cur)
        setCurrent(target);
    m_eof = distance > 0 && m_cur + distance >= int(m_rows.size()) ? true : (m_rows.empty());
    m_bof = distance < 0 && m_cur + distance < 0;
    return m_cur - from;
}

void Query::setRecNo(int n)
{
    requireBrowse("RecNo");
    // Record numbers start at 1. A number out of range is ignored without an error and leaves the
    // cursor where it is.
    if (n >= 1 && n <= int(m_rows.size())) {
        setCurrent(n - 1);
        m_eof = m_bof = false;
    }
}

bool Query::locate(const QString &keyFields, const QVariantList &values, int options)
{
    requireBrowse("Locate");
    // Posted first, so the search compares finished rows. The edit stays posted even if nothing is
    // found.
    checkBrowseMode();
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<int> cols;
    for (const QString &n : names)
        cols.push_back(fieldByName(n.trimmed()).index());
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        bool match = true;
        for (size_t k = 0; k < cols.size() && match; ++k) {
            // A key without a matching entry in values is looked for as null.
            const QVariant want = k < size_t(values.size()) ? values.at(int(k)) : QVariant();
            const QVariant have = cellValue(r, cols[k]);
            // Null matches only null, unlike in SQL.
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
                continue;
            }
            const FieldClass cls = m_fields[size_t(cols[k])]->m_class;
            if (cls == FieldClass::Float || cls == FieldClass::Integer) {
                bool ok = false;
                const double w = want.toDouble(&ok);
                // Text that is no number never matches a numeric column, while "12" matches 12.
                match = ok && w == have.toDouble();
            } else if (cls == FieldClass::DateTime) {
                match = want.toDateTime() == have.toDateTime();
            } else {
                const QString w = want.toString(), h = have.toString();
                // The partial option applies to each text key, not just the last: "Ab" then finds
                // "Abel".
                match = (options & LocatePartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            }
        }
        if (match) {
            setCurrent(r);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

// --- editing ------------------------------------------------------------------------------------

void Query::setState(DataSetState s)
{
    // The signal is sent only on a real change of state.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Query::checkBrowseMode()
{
    // An error from post() reaches the caller and so stops the move, insert or search that asked
    // for browse mode.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
}

void Query::edit()
{
    requireBrowse("Edit");
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (m_rows.empty()) {
        append();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The copy is an extra row in the same store. It is not in m_rows, so it stays invisible to
    // navigation and searches.
    m_editBackup = m_store->copyRow(m_rows[size_t(m_cur)]);
    // m_status is indexed by row id, so the copy needs a slot too.
    m_status.resize(size_t(m_store->rows()), Unmodified);
    m_blobTouched.assign(m_fields.size(), false);
    setState(DataSetState::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Query::append()
{
    requireBrowse("Append");
    insertAt(-1);
}

void Query::insert()
{
    requireBrowse("Insert");
    insertAt(m_cur < 0 ? 0 : m_cur);
}

// A new empty record at `pos` (-1: after the last one), in insert state.
void Query::insertAt(int pos)
{
    // The pending edit and beforeInsert come before the row exists, so an exception from either
    // leaves the list unchanged.
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    if (pos < 0)
        pos = int(m_rows.size());
    pos = std::min(pos, int(m_rows.size()));
    const int id = m_store->addRow();
    m_status.resize(size_t(m_store->rows()), Unmodified);
    m_status[size_t(id)] = Inserted;
    // The store grows at its end and m_rows alone sets the order. With 3 rows in the store, an
    // insert at position 1 gets id 3 and m_rows becomes 0, 3, 1, 2.
    m_rows.insert(m_rows.begin() + pos, id);
    m_cur = pos;
    m_insertPos = pos;
    m_blobTouched.assign(m_fields.size(), false);
    setState(DataSetState::Insert);
    if (!m_disabled) {
        emit rowInserted(m_cur);
        emit currentChanged(m_cur);
    }
    m_eof = m_bof = false;
    // The state is already Insert, so the handler can fill in defaults through the fields.
    if (onNewRecord)
        onNewRecord(*this);
    if (afterInsert)
        afterInsert(*this);
}

void Query::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const auto hooks = m_postHooks;  // a hook may add or remove hooks
    for (const auto &h : hooks)
        h.second();
    if (beforePost)
        beforePost(*this);
    // Looked up after the hooks, which may still change field values or the row list.
    const int id = m_rows[size_t(m_cur)];
    const bool inserting = m_state == DataSetState::Insert;
    // Without cached updates the row is written to the database at once. If that throws, the state
    // remains Edit or Insert and the entered values are kept for another try.
    if (!m_cachedUpdates) {
        if (!m_updateObject)
            throw Error(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
        // A new row has no original, so its OLD_ params are bound as null. Otherwise they come
        // from the copy made before the edit.
        const int orig = inserting ? -1 : (m_editBackup >= 0 ? m_editBackup : id);
        applyRow(inserting ? m_updateObject->insertSql : m_updateObject->modifySql, id, orig);
    } else if (!inserting && m_status[size_t(id)] == Unmodified) {
        m_status[size_t(id)] = Modified;
        m_original[id] = m_editBackup;
    }
    if (!m_cachedUpdates)
        m_status[size_t(id)] = Unmodified;
    m_editBackup = -1;
    m_insertPos = -1;
    setState(DataSetState::Browse);
    if (!m_disabled)
        emit rowChanged(m_cur);
    if (afterPost)
        afterPost(*this);
}

void Query::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    if (m_state == DataSetState::Insert) {
        const int pos = m_cur;
        // The row leaves only the visible list; its cells remain in the store, where nothing
        // refers to them.
        m_rows.erase(m_rows.begin() + pos);
        if (!m_disabled)
            emit rowRemoved(pos);
        // The cursor moves to the row that took this place, or to the new last one: cancelling at
        // position 3 with 3 rows left gives 2. An empty list gives -1.
        m_cur = std::min(pos, int(m_rows.size()) - 1);
    } else if (m_editBackup >= 0) {
        m_store->copyCells(m_editBackup, m_rows[size_t(m_cur)]);
        if (!m_disabled)
            emit rowChanged(m_cur);
    }
    m_editBackup = -1;
    m_insertPos = -1;
    setState(DataSetState::Browse);
    m_eof = m_rows.empty();
    if (!m_disabled)
        emit currentChanged(m_cur);
    if (afterCancel)
        afterCancel(*this);
}

void Query::deleteRecord()
{
    requireBrowse("Delete");
    // An unposted new row has nothing to delete in the database, so cancelling it is enough.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw Error(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    // Restores the values from before the edit, so the delete statement does not see unposted
    // ones.
    if (m_state == DataSetState::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    const int pos = m_cur;
    const int id = m_rows[size_t(pos)];
    if (!m_cachedUpdates) {
        if (!m_updateObject)
            throw Error(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
        // Run before the row leaves the list, so a failed delete leaves it visible.
        applyRow(m_updateObject->deleteSql, id, id);
    } else {
        // cancelUpdates() needs the position to put the row back, and the status tells
        // applyUpdates() whether the database has the row at all.
        m_deleted.push_back({pos, id, m_status[size_t(id)]});
    }
    m_rows.erase(m_rows.begin() + pos);
    if (!m_disabled)
        emit rowRemoved(pos);
    m_cur = std::min(pos, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    if (!m_disabled)
        emit currentChanged(m_cur);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// --- cached updates -----------------------------------------------------------------------------

bool Query::updatesPending() const
{
    // A row inserted and deleted within the cache leaves nothing to send.
    for (const Deleted &d : m_deleted)
        if (d.status != Inserted)
            return true;
    // A row still being inserted is not in the cache until it is posted.
    const int inserting = m_state == DataSetState::Insert ? m_cur : -1;
    for (int pos = 0; pos < int(m_rows.size()); ++pos)
        if (pos != inserting && m_status[size_t(m_rows[size_t(pos)])] != Unmodified)
            return true;
    return false;
}

// Binds the update statement's params: OLD_x from the row as read, x from the current values.
void Query::applyRow(const QStringList &sqlLines, int rowId, int originalId)
{
    const QString text = sqlLines.join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        throw Error(QStringLiteral("%1: No SQL statement available").arg(objectName()));
    Connection *c = db().connection();
    // Translated directly, because translation() caches the query's own SQL and not the update
    // object's.
    const auto tr = translate(text, c->engine().kind());
    QVariantList values;
    values.reserve(tr->params.size());
    for (const QString &p : tr->params) {
        const bool old = p.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        // OLD_PRICE becomes PRICE: the prefix picks the source row and the rest names the field.
        const Field *f = findField(old ? p.mid(4) : p);
        // A param that matches no field is bound as null instead of raising an error.
        if (!f || (old && originalId < 0)) {
            values << QVariant();
            continue;
        }
        const int src = old ? originalId : rowId;
        const QVariant raw = m_store->raw(src, f->m_index);
        // Dates and floats are bound in their stored form, without a round trip through the
        // field's conversion.
        values << (f->m_class == FieldClass::DateTime || f->m_class == FieldClass::Float ? raw : f->convert(raw));
    }
    AtomicStatement unit(*c, *tr);
    for (const TranslatedStatement &st : tr->statements) {
        Statement s = c->prepare(st);
        s->bind(values);
        while (s->step()) {
        }
    }
    unit.done();
}

void Query::applyUpdates()
{
    requireBrowse("ApplyUpdates");
    checkBrowseMode();
    if (!m_updateObject)
        throw Error(QStringLiteral("%1: No update object").arg(objectName()));
    Connection *c = db().connection();
    // One unit: all-or-nothing inside or outside the caller's transaction, so the user can correct and retry.
    AtomicStatement unit(*c);
    // Deletes go first, so a new row may reuse the key of a deleted one. Changes and inserts
    // follow in visible order. Statuses are left alone here: commitUpdates() clears them, which
    // keeps a failed run repeatable.
    for (const Deleted &d : m_deleted)
        if (d.status != Inserted)
            applyRow(m_updateObject->deleteSql, d.rowId, originalOf(d.rowId));
    for (int id : m_rows) {
        if (m_status[size_t(id)] == Modified)
            applyRow(m_updateObject->modifySql, id, originalOf(id));
        else if (m_status[size_t(id)] == Inserted)
            applyRow(m_updateObject->insertSql, id, -1);
    }
    unit.done();
}

void Query::commitUpdates()
{
    // Writes nothing to the database. The present values become the new baseline, so call it once
    // the applied updates are final; after that cancelUpdates() can no longer undo them.
    std::fill(m_status.begin(), m_status.end(), Unmodified);
    m_original.clear();
    m_deleted.clear();
}

void Query::cancelUpdates()
{
    if (!active())
        return;
    // Ends the unposted edit first, so what remains to undo is the posted changes.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    // Goes backwards because each position was valid at the time of its delete. From A, B, C,
    // deleting A and then B records position 0 twice; restoring B and then A gives A, B, C again.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it)
        if (it->status != Inserted)
            m_rows.insert(m_rows.begin() + std::min<size_t>(size_t(it->position), m_rows.size()), it->rowId);
    m_deleted.clear();
    std::vector<int> kept;
    kept.reserve(m_rows.size());
    for (int id : m_rows) {
        if (m_status[size_t(id)] == Inserted)
            continue;
        // Also covers a row that was changed and then deleted: it is back in m_rows and still has
        // its Modified status.
        if (m_status[size_t(id)] == Modified)
            m_store->copyCells(originalOf(id), id);
        kept.push_back(id);
    }
    m_rows = std::move(kept);
    for (int id : m_rows)
        m_status[size_t(id)] = Unmodified;
    m_original.clear();
    // Rows may have come or gone, so the position is only brought back into range; it need not be
    // the same record as before.
    m_cur = m_rows.empty() ? -1 : std::clamp(m_cur, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    notifyReset();
}

int Query::addPostHook(std::function<void()> hook)
{
    // Ids come from a counter, not from the position in the list, so removing one hook leaves the
    // ids of the others valid.
    m_postHooks.emplace_back(++m_nextHookId, std::move(hook));
    return m_nextHookId;
}

void Query::removePostHook(int id)
{
    std::erase_if(m_postHooks, [id](const auto &h) { return h.first == id; });
}

size_t Query::memoryUsage() const
{
    if (!m_store)
        return 0;
    // Counts reserved capacity, not used entries. Fields, the map of originals and the list of
    // deleted rows are left out.
    return m_store->memoryBytes() + m_rows.capacity() * sizeof(int) + m_status.capacity() * sizeof(RowStatus);
}

void Query::enableControls()
{
    // m_disabled is a nesting count. Only the call that brings it to 0 sends a reset, which stands
    // in for the row signals held back meanwhile; a surplus call does nothing.
    if (m_disabled > 0 && --m_disabled == 0)
        notifyReset();
}

void Query::notifyReset()
{
    if (m_disabled)
        return;
    emit dataReset();
    // Sent after the reset, so a listener that has just reloaded its rows learns the current
    // position.
    emit currentChanged(m_cur);
}

} // namespace korva::db
