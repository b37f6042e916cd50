// Translation of the ERP's Oracle dialect into SQLite statements (and, with the differences below, PostgreSQL's).
//
// What it does: schema-qualified names of the six ERP schemas become quoted table names
// ("korva_fis.cte"); routine calls (with or without parentheses) become calls of the SQLite functions
// the routine registry installs; SYSDATE, USER and seq.NEXTVAL become functions; '' is NULL and ||
// skips NULLs (korva_concat); DELETE t WHERE gains FROM; BEGIN ... END; blocks become their statements;
// named parameters become positional ones (?N, N = place of first appearance); CREATE SEQUENCE and
// SET ROLE become calls the engine understands. Anything outside this subset fails with a message
// naming the construct.
//
// For PostgreSQL: the schemas are real (korva_fis.cte); || chains become korva_cat(concat(...)); DECODE
// becomes CASE; sequences are the server's (CREATE SEQUENCE as written; korva_nextval/currval call them with
// Oracle's errors); GREATEST and LEAST
// stay; Oracle's column types in CREATE and ALTER become the server's; the Oracle functions, SYSDATE and USER
// are the korva_compat schema's.
#pragma once

#include "platform/db/engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace korva::db {

// How a result column without a declared type gets its date type.
struct ColumnHint {
    enum Kind { None, Date, DateIfColumn } kind = None;
    QString column;  // for DateIfColumn: the column name (upper case) whose declared type decides
};

// What running a statement may do to the database: how the connection must guard it.
enum class Access {
    Read,     // reads only
    Write,    // changes data or schema
    Control,  // transaction control (SAVEPOINT, COMMIT, ...) and PRAGMA: runs as it stands
};

// A procedure call, or a SELECT of one function's value FROM DUAL, whose arguments are plain values
// (parameters, literals, NULL): on a server the connection runs the routine itself, inside the caller's
// unit, with no statement sent.
struct ProcedureCall {
    struct Argument {
        int param = 0;     // 1-based place in the bound values, or 0 for a literal
        QVariant literal;  // double, text or null
    };
    QString routine;  // lower case, dotted
    std::vector<Argument> args;
    QString column;   // for SELECT fn(...) FROM DUAL: the result column's name; empty for a procedure
};

struct TranslatedStatement {
    QByteArray sql;  // UTF-8, ready for the engine's prepare
    bool isQuery = false;
    Access access = Access::Read;
    // Calls a routine or a sequence, which run statements of their own: SQLite's own statement
    // rollback does not cover those, the connection's atomic unit does.
    bool nested = false;
    quint64 id = 0;  // unique for the process: the prepared-statement cache's key
    std::vector<ColumnHint> hints;  // one per select item when the list has no '*'
    // Names written in double quotes ("Razão Social", "Assunto"): a result column so named keeps its case.
    QStringList quotedNames;
    std::optional<ProcedureCall> call;
};

struct Translation {
    QStringList params;  // parameter names in order of first appearance
    std::vector<TranslatedStatement> statements;

    // The strongest access of its statements.
    Access access() const;
    // More than one statement, or one that runs statements of its own: atomic only inside a unit.
    bool needsUnit() const;
};

// Cached by engine and statement text; throws korva::DatabaseError for unsupported constructs.
std::shared_ptr<const Translation> translate(const QString &sql, EngineKind engine = EngineKind::SQLite);

// The session's own tables (the ERP's global temporary tables), by their qualified lower-case names
// ("korva.clausula_in"). On the server they live in the session's temporary schema, so references to them
// are translated there; SQLite finds its TEMP tables first by itself. Registered when a connection
// creates them.
void registerSessionTable(const QString &name);
bool isSessionTable(const QString &name);
// Increases whenever a session table is registered: translations made before are stale.
int sessionTablesGeneration();

// The six schemas whose qualified names map to tables.
bool isErpSchema(const QString &name);
QStringList erpSchemas();

} // namespace korva::db
