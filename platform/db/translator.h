// Translation of the ERP's Oracle dialect into SQLite statements.
//
// What it does: schema-qualified names of the six ERP schemas become quoted table names
// ("korva_fis.cte"); routine calls (with or without parentheses) become calls of the SQLite functions
// the routine registry installs; SYSDATE, USER and seq.NEXTVAL become functions; '' is NULL and ||
// skips NULLs (korva_concat); DELETE t WHERE gains FROM; BEGIN ... END; blocks become their statements;
// named parameters become positional ones (?N, N = place of first appearance); CREATE SEQUENCE and
// SET ROLE become calls the engine understands. Anything outside this subset fails with a message
// naming the construct.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korva::db {

// How a result column without a declared type gets its date type.
struct ColumnHint {
    enum Kind { None, Date, DateIfColumn } kind = None;
    QString column;  // for DateIfColumn: the column name (upper case) whose declared type decides
};

struct TranslatedStatement {
    QByteArray sql;  // UTF-8, ready for sqlite3_prepare
    bool isQuery = false;
    quint64 id = 0;  // unique for the process: the prepared-statement cache's key
    std::vector<ColumnHint> hints;  // one per select item when the list has no '*'
};

struct Translation {
    QStringList params;  // parameter names in order of first appearance
    std::vector<TranslatedStatement> statements;
};

// Cached by statement text; throws korva::DatabaseError for unsupported constructs.
std::shared_ptr<const Translation> translate(const QString &sql);

// The six schemas whose qualified names map to tables.
bool isErpSchema(const QString &name);

} // namespace korva::db
