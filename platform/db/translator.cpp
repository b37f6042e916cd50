// Oracle dialect -> SQLite or PostgreSQL translation, on tokens (never on raw text, so strings and comments are safe).
#include "platform/db/translator.h"
#include "platform/db/routines.h"
#include "platform/db/sqltokens.h"
#include "platform/errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace korva::db {

namespace {

using Tokens = std::vector<Token>;

const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "AS", "ON", "BY", "SET", "VALUES", "INTO", "ORDER", "GROUP",
        "HAVING", "UNION", "ALL", "DISTINCT", "IN", "IS", "LIKE", "BETWEEN", "EXISTS", "CASE", "WHEN", "THEN",
        "ELSE", "END", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "INSERT", "UPDATE", "DELETE",
        "ESCAPE", "ASC", "DESC", "NULLS", "FIRST", "LAST", "INTERSECT", "MINUS", "EXCEPT", "WITH", "RETURN",
        "PRIOR", "CONNECT", "START", "NULL"};
    return k;
}

bool isKeyword(const Token &t)
{
    return t.kind == TokenKind::Word && keywords().contains(t.upper());
}

[[noreturn]] void unsupported(const QString &what)
{
    throw DatabaseError(QStringLiteral("Unsupported SQL construct: %1").arg(what));
}

// Significant tokens: comments dropped, blanks collapsed into one Space token.
Tokens significant(const Tokens &in)
{
    Tokens out;
    out.reserve(in.size());
    for (const Token &t : in) {
        if (t.kind == TokenKind::Comment || t.kind == TokenKind::Space) {
            if (!out.empty() && out.back().kind != TokenKind::Space)
                out.push_back({TokenKind::Space, QStringLiteral(" ")});
            continue;
        }
        out.push_back(t);
    }
    while (!out.empty() && out.back().kind == TokenKind::Space)
        out.pop_back();
    if (!out.empty() && out.front().kind == TokenKind::Space)
        out.erase(out.begin());
    return out;
}

// Index of the next / previous non-space token, or -1.
int nextSig(const Tokens &t, int i)
{
    for (++i; i < int(t.size()); ++i)
        if (t[i].kind != TokenKind::Space)
            return i;
    return -1;
}
int prevSig(const Tokens &t, int i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != TokenKind::Space)
            return i;
    return -1;
}

// Matching close parenthesis of the '(' at i (or -1).
int matchParen(const Tokens &t, int i)
{
    int depth = 0;
    for (int j = i; j < int(t.size()); ++j) {
        if (t[j].isOp("("))
            ++depth;
        else if (t[j].isOp(")") && --depth == 0)
            return j;
    }
    return -1;
}

bool isArith(const Token &t)
{
    return t.isOp("+") || t.isOp("-") || t.isOp("*") || t.isOp("/");
}

[[noreturn]] void missingExpression()
{
    throw DatabaseError(QStringLiteral("ORA-00936: missing expression"));
}

// The token can end an operand: a following word is an alias, a following sign an operator.
// Whether the token at i is an item of a SELECT list (not of a VALUES list, a call or another clause):
// the first clause word found walking back at its own parenthesis depth is SELECT or DISTINCT.
bool inSelectList(const Tokens &t, int i)
{
    int depth = 0;
    for (int k = i - 1; k >= 0; --k) {
        if (t[k].isOp(")")) {
            ++depth;
        } else if (t[k].isOp("(")) {
            if (depth == 0)
                return false;
            --depth;
        } else if (depth == 0 && t[k].kind == TokenKind::Word) {
            if (t[k].isWord("SELECT") || t[k].isWord("DISTINCT"))
                return true;
            for (const char *clause : {"FROM", "WHERE", "VALUES", "SET", "INTO", "BY", "ON", "HAVING", "USING", "THEN",
                                       "ELSE", "WHEN", "RETURNING"})
                if (t[k].isWord(clause))
                    return false;
        }
    }
    return false;
}

bool endsExpression(const Token &p)
{
    if (p.isOp(")") || p.isWord("END") || p.isWord("NULL"))
        return true;
    if (p.kind == TokenKind::String || p.kind == TokenKind::Number || p.kind == TokenKind::QuotedIdent
        || p.kind == TokenKind::Param)
        return true;
    return p.kind == TokenKind::Word && !isKeyword(p);
}

bool startsExpression(const Token &p)
{
    if (p.isOp("(") || p.isOp("+") || p.isOp("-") || p.isWord("CASE"))
        return true;
    return !p.isOp(")") && !p.isWord("END") && endsExpression(p);
}

// --- || chains -> korva_concat(...) ---------------------------------------------------------------
//
// The operands of every chain are found on the statement's tokens as written, and the calls are then
// inserted in one pass: chains nest inside operands (parentheses, calls, CASE ... END), never across
// them. Brackets are paired once beforehand, so the rewrite is linear in the statement's length however
// deeply its chains nest (rewriting in place and searching again from the start was quadratic).
class ConcatRewrite
{
public:
    explicit ConcatRewrite(const Tokens &t) : t(t), partner(t.size(), -1)
    {
        std::vector<int> parens, cases;
        for (int i = 0; i < int(t.size()); ++i) {
            if (t[i].isOp("(") || t[i].isWord("CASE")) {
                (t[i].kind == TokenKind::Op ? parens : cases).push_back(i);
            } else if (t[i].isOp(")") || t[i].isWord("END")) {
                std::vector<int> &open = t[i].kind == TokenKind::Op ? parens : cases;
                if (!open.empty()) {
                    partner[i] = open.back();
                    partner[open.back()] = i;
                    open.pop_back();
                }
            }
        }
    }

    // Last token of the primary starting at i (a divisor, say).
    int operandEnd(int i) const { return primaryEnd(i); }

    Tokens rewritten()
    {
        std::vector<int> opens(t.size(), 0), closes(t.size(), 0);
        std::vector<bool> separator(t.size(), false);
        for (int p = 0; p < int(t.size()); ++p) {
            if (!t[p].isOp("||") || separator[p])
                continue;
            const int from = leftOperand(p);
            int q = p;
            int end = -1;
            for (;;) {
                separator[q] = true;
                end = rightOperand(q);
                const int n = nextSig(t, end);
                if (n < 0 || !t[n].isOp("||"))
                    break;
                q = n;
            }
            ++opens[from];
            ++closes[end];
        }
        Tokens out;
        out.reserve(t.size() + 4);
        for (int i = 0; i < int(t.size()); ++i) {
            // "a || b" becomes "a,b", as a column's name shows
            const bool nextToSeparator = (i > 0 && separator[i - 1]) || (i + 1 < int(t.size()) && separator[i + 1]);
            if (t[i].kind == TokenKind::Space && nextToSeparator)
                continue;
            for (int k = 0; k < opens[i]; ++k) {
                out.push_back({TokenKind::Word, QStringLiteral("korva_concat")});
                out.push_back({TokenKind::Op, QStringLiteral("(")});
            }
            out.push_back(separator[i] ? Token{TokenKind::Op, QStringLiteral(",")} : t[i]);
            for (int k = 0; k < closes[i]; ++k)
                out.push_back({TokenKind::Op, QStringLiteral(")")});
        }
        return out;
    }

private:
    int partnerOf(int i) const
    {
        if (partner[i] >= 0)
            return partner[i];
        if (t[i].isOp("("))
            throw DatabaseError(QStringLiteral("ORA-00907: missing right parenthesis"));
        if (t[i].isWord("CASE"))
            throw DatabaseError(QStringLiteral("ORA-00905: missing keyword"));
        missingExpression();
    }

    // End (inclusive) of the primary starting at i: a literal, a parameter, a dotted name with optional
    // call arguments, a parenthesised group, or CASE ... END, after any unary signs.
    int primaryEnd(int i) const
    {
        while (t[i].isOp("-") || t[i].isOp("+")) {
            const int n = nextSig(t, i);
            if (n < 0)
                return i;
            i = n;
        }
        if (t[i].isOp("(") || t[i].isWord("CASE"))
            return partnerOf(i);
        if (!isName(t[i]))
            return i;  // literal, number, parameter
        const int end = dottedName(i, nextSig);
        const int paren = nextSig(t, end);
        return paren >= 0 && t[paren].isOp("(") ? partnerOf(paren) : end;
    }

    // Start of the primary ending at i.
    int primaryStart(int i) const
    {
        int start = i;
        if (t[i].isOp(")")) {
            start = partnerOf(i);
            const int fn = prevSig(t, start);
            if (fn < 0 || !isName(t[fn]) || isKeyword(t[fn]))
                return start;
            start = fn;
        } else if (t[i].isWord("END")) {
            return partnerOf(i);
        }
        return dottedName(start, prevSig);
    }

    static bool isName(const Token &k) { return k.kind == TokenKind::Word || k.kind == TokenKind::QuotedIdent; }

    // The far end of the dotted name (a.b.c) that the name at i is part of, walking by `step` (nextSig or prevSig).
    int dottedName(int i, int (*step)(const Tokens &, int)) const
    {
        for (;;) {
            const int dot = step(t, i);
            if (dot < 0 || !t[dot].isOp("."))
                return i;
            const int part = step(t, dot);
            if (part < 0 || !isName(t[part]))
                return i;
            i = part;
        }
    }

    // First token of the operand left of the '||' at p, arithmetic included.
    int leftOperand(int p) const
    {
        const int to = prevSig(t, p);
        if (to < 0 || !endsExpression(t[to]))
            missingExpression();
        int from = primaryStart(to);
        for (;;) {
            const int op = prevSig(t, from);
            if (op < 0 || !isArith(t[op]))
                break;
            const int before = prevSig(t, op);
            // a sign at the start of an expression is unary: part of this primary
            if (before < 0 || !endsExpression(t[before])) {
                from = op;
                break;
            }
            from = primaryStart(before);
        }
        return from;
    }

    // Last token of the operand right of the '||' at p, arithmetic included.
    int rightOperand(int p) const
    {
        const int from = nextSig(t, p);
        if (from < 0 || !startsExpression(t[from]))
            missingExpression();
        int to = primaryEnd(from);
        for (;;) {
            const int op = nextSig(t, to);
            if (op < 0 || !isArith(t[op]))
                break;
            const int n = nextSig(t, op);
            if (n < 0)
                break;
            to = primaryEnd(n);
        }
        return to;
    }

    const Tokens &t;
    std::vector<int> partner;  // the other bracket of '(' / ')' and CASE / END; -1 for other tokens
};

void rewriteConcat(Tokens &t)
{
    for (const Token &tk : t)
        if (tk.isOp("||")) {
            t = ConcatRewrite(t).rewritten();
            return;
        }
}

// --- type hints of select items -----------------------------------------------------------------

ColumnHint hintOf(const Tokens &item)
{
    Tokens e;
    for (const Token &tk : item)
        if (tk.kind != TokenKind::Space)
            e.push_back(tk);
    if (e.empty())
        return {};
    // drop a trailing alias: "expr AS name" or "expr name"
    if (e.size() >= 2) {
        const Token &last = e.back();
        const Token &before = e[e.size() - 2];
        const bool lastIsName = (last.kind == TokenKind::Word && !isKeyword(last)) || last.kind == TokenKind::QuotedIdent;
        if (lastIsName && before.isWord("AS"))
            e.resize(e.size() - 2);
        else if (lastIsName && !before.isOp(".") && before.kind != TokenKind::Op)
            e.pop_back();
        else if (lastIsName && before.isOp(")"))
            e.pop_back();
    }
    for (;;) {
        if (e.empty())
            return {};
        // f( ... ) wrapping the whole expression
        if (e.size() >= 3 && e[0].kind == TokenKind::Word && e[1].isOp("(") && matchParen(e, 1) == int(e.size()) - 1) {
            const QString fn = e[0].upper();
            if (fn == "SYSDATE" || fn == "KORVA_SYSDATE" || fn == "TO_DATE" || fn == "ADD_MONTHS" || fn == "LAST_DAY")
                return {ColumnHint::Date, {}};
            if (fn == "NVL" || fn == "TRUNC" || fn == "ROUND" || fn == "MAX" || fn == "MIN" || fn == "GREATEST"
                || fn == "LEAST" || fn == "COALESCE") {
                // first argument decides
                Tokens arg;
                int depth = 0;
                for (int j = 2; j < int(e.size()) - 1; ++j) {
                    if (e[j].isOp("("))
                        ++depth;
                    else if (e[j].isOp(")"))
                        --depth;
                    else if (depth == 0 && e[j].isOp(","))
                        break;
                    arg.push_back(e[j]);
                }
                e = arg;
                continue;
            }
            return {};
        }
        if (e.size() == 1 && e[0].isWord("SYSDATE"))
            return {ColumnHint::Date, {}};
        // expr + n, expr - n
        if (e.size() >= 3 && (e[e.size() - 2].isOp("+") || e[e.size() - 2].isOp("-"))
            && (e.back().kind == TokenKind::Number || e.back().kind == TokenKind::Param)) {
            e.resize(e.size() - 2);
            continue;
        }
        if (e.size() >= 3 && e.front().isOp("(") && matchParen(e, 0) == int(e.size()) - 1) {
            e = Tokens(e.begin() + 1, e.end() - 1);
            continue;
        }
        // plain (possibly qualified) column
        bool dotted = (e.size() % 2) == 1;
        for (size_t j = 0; dotted && j < e.size(); ++j)
            dotted = (j % 2 == 0) ? (e[j].kind == TokenKind::Word || e[j].kind == TokenKind::QuotedIdent)
                                  : e[j].isOp(".");
        if (dotted) {
            QString name = e.back().text;
            if (name.startsWith(u'"'))
                name = name.mid(1, name.size() - 2);
            return {ColumnHint::DateIfColumn, name.toUpper()};
        }
        return {};
    }
}

// Hints for the top-level select list of a query (empty when it holds '*').
std::vector<ColumnHint> selectHints(const Tokens &t)
{
    std::vector<ColumnHint> hints;
    int i = 0;
    while (i < int(t.size()) && !t[i].isWord("SELECT"))
        ++i;
    if (i >= int(t.size()))
        return hints;
    ++i;
    int depth = 0;
    Tokens item;
    for (; i < int(t.size()); ++i) {
        const Token &tk = t[i];
        if (depth == 0 && (tk.isWord("DISTINCT") || tk.isWord("ALL")) && item.empty())
            continue;
        if (tk.isOp("("))
            ++depth;
        else if (tk.isOp(")"))
            --depth;
        if (depth == 0 && (tk.isWord("FROM") || tk.isOp(","))) {
            // "*" or "t.*": the columns are unknown here
            int lastSig = int(item.size()) - 1;
            while (lastSig >= 0 && item[size_t(lastSig)].kind == TokenKind::Space)
                --lastSig;
            if (lastSig >= 0 && item[size_t(lastSig)].isOp("*")) {
                const int before = prevSig(item, lastSig);
                if (before < 0 || item[size_t(before)].isOp("."))
                    return {};
            }
            hints.push_back(hintOf(item));
            item.clear();
            if (tk.isWord("FROM"))
                break;
            continue;
        }
        item.push_back(tk);
    }
    if (!item.empty())
        hints.push_back(hintOf(item));
    return hints;
}

// --- statement rewriting ------------------------------------------------------------------------

struct Context {
    Context(const QStringList &params, EngineKind engine) : engine(engine)
    {
        for (int k = 0; k < params.size(); ++k)
            position.insert(params[k].toCaseFolded(), k + 1);
    }
    QHash<QString, int> position;  // parameter name, case-folded -> its ?N
    EngineKind engine;
    bool server() const { return engine == EngineKind::PostgreSQL; }
};

// What the rewriting found a statement to call.
struct Calls {
    bool routine = false;        // any routine or sequence
    bool writingRoutine = false; // one that may change data (NEXTVAL, a routine not declared a reader)
    bool locksRows = false;      // SELECT ... FOR UPDATE
};

QString quotedName(const QString &n)
{
    return QLatin1Char('"') + n + QLatin1Char('"');
}

int paramIndex(const Context &ctx, const QString &tokenText)
{
    QString name = tokenText.mid(1);
    if (name.startsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return ctx.position.value(name.toCaseFolded(), -1);
}

// --- the server's spelling ---------------------------------------------------------------------

// DECODE(e, s1, r1, ..., [d]) -> CASE WHEN (e) IS NOT DISTINCT FROM (s1) THEN (r1) ... [ELSE (d)] END: DECODE
// matches NULL with NULL, which = does not. Arguments copied into the CASE are rewritten as they come, so
// nested DECODEs turn too.
void rewriteDecode(Tokens &t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!t[i].isWord("DECODE"))
            continue;
        const int open = nextSig(t, i);
        const int close = open >= 0 && t[open].isOp("(") ? matchParen(t, open) : -1;
        if (close < 0)
            continue;
        std::vector<Tokens> args(1);
        int depth = 0;
        for (int k = open + 1; k < close; ++k) {
            if (t[k].isOp("("))
                ++depth;
            else if (t[k].isOp(")"))
                --depth;
            if (depth == 0 && t[k].isOp(",")) {
                args.emplace_back();
                continue;
            }
            args.back().push_back(t[k]);
        }
        if (args.size() < 3)
            continue;  // the engine names the fault
        Tokens c;
        auto word = [&c](const char *w) {
            c.push_back({TokenKind::Space, QStringLiteral(" ")});
            c.push_back({TokenKind::Word, QLatin1String(w)});
            c.push_back({TokenKind::Space, QStringLiteral(" ")});
        };
        auto group = [&c](const Tokens &g) {
            c.push_back({TokenKind::Op, QStringLiteral("(")});
            c.insert(c.end(), g.begin(), g.end());
            c.push_back({TokenKind::Op, QStringLiteral(")")});
        };
        // in parentheses: an index's expression needs them
        c.push_back({TokenKind::Op, QStringLiteral("(")});
        c.push_back({TokenKind::Word, QStringLiteral("CASE")});
        size_t a = 1;
        for (; a + 1 < args.size(); a += 2) {
            word("WHEN");
            group(args[0]);
            word("IS");
            word("NOT");
            word("DISTINCT");
            word("FROM");
            group(args[a]);
            word("THEN");
            group(args[a + 1]);
        }
        if (a < args.size()) {
            word("ELSE");
            group(args[a]);
        }
        word("END");
        c.push_back({TokenKind::Op, QStringLiteral(")")});
        t.erase(t.begin() + i, t.begin() + close + 1);
        t.insert(t.begin() + i, c.begin(), c.end());
    }
}

// Oracle's column types in the server's words (CREATE and ALTER only).
std::optional<QString> serverType(const QString &upper)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("NUMBER"), QStringLiteral("numeric")},  {QStringLiteral("VARCHAR2"), QStringLiteral("varchar")},
        {QStringLiteral("NVARCHAR2"), QStringLiteral("varchar")}, {QStringLiteral("DATE"), QStringLiteral("timestamp(0)")},
        {QStringLiteral("CLOB"), QStringLiteral("text")},       {QStringLiteral("LONG"), QStringLiteral("text")},
        {QStringLiteral("BLOB"), QStringLiteral("bytea")},      {QStringLiteral("RAW"), QStringLiteral("bytea")},
    };
    const auto it = types.constFind(upper);
    return it == types.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QString firstWord(const Tokens &t);

// Whether the token at i stands in a FROM clause: the first clause word found walking back at its own
// parenthesis depth is FROM.
bool inFromClause(const Tokens &t, int i)
{
    int depth = 0;
    for (int k = i - 1; k >= 0; --k) {
        if (t[k].isOp(")"))
            ++depth;
        else if (t[k].isOp("(") && depth-- == 0)
            return false;
        if (depth == 0 && t[k].kind == TokenKind::Word) {
            if (t[k].isWord("FROM"))
                return true;
            if (t[k].isWord("SELECT") || t[k].isWord("WHERE") || t[k].isWord("ON") || t[k].isWord("SET")
                || t[k].isWord("VALUES") || t[k].isWord("BY") || t[k].isWord("HAVING"))
                return false;
        }
    }
    return false;
}

// A subquery in FROM with no alias: PostgreSQL 15 wants one, Oracle does not. The close parenthesis of each
// such subquery is marked, to be followed by a generated alias.
std::vector<bool> unnamedSubqueries(const Tokens &t)
{
    std::vector<bool> marks(t.size(), false);
    for (int i = 0; i < int(t.size()); ++i) {
        if (!t[i].isOp("("))
            continue;
        const int before = prevSig(t, i);
        const int first = nextSig(t, i);
        if (before < 0 || first < 0 || !t[first].isWord("SELECT"))
            continue;
        if (!t[before].isWord("FROM") && !t[before].isWord("JOIN") && !(t[before].isOp(",") && inFromClause(t, before)))
            continue;
        const int close = matchParen(t, i);
        if (close < 0)
            continue;
        const int after = nextSig(t, close);
        const bool named = after >= 0
                           && ((t[after].kind == TokenKind::Word && !isKeyword(t[after])) || t[after].isWord("AS")
                               || t[after].kind == TokenKind::QuotedIdent);
        if (!named)
            marks[size_t(close)] = true;
    }
    return marks;
}


// A quoted name in upper case is Oracle's unquoted name ("NOME" is NOME); the server folds unquoted names
// to lower case, so there it is quoted in lower case (still quoted: it may be a reserved word). Any other
// quoted name keeps its case.
QString nameOn(const Context &ctx, const Token &tok)
{
    static const QRegularExpression upper(QStringLiteral("^\"[A-Z][A-Z0-9_$#]*\"$"));
    if (ctx.server() && tok.kind == TokenKind::QuotedIdent && upper.match(tok.text).hasMatch())
        return tok.text.toLower();
    return tok.text;
}

QString rewrite(Tokens t, const Context &ctx, Calls &calls)
{
    if (ctx.server())
        rewriteDecode(t);
    rewriteConcat(t);
    // On the server a chain is concat(), which skips NULLs as Oracle's || does; korva_cat gives NULL for an
    // empty result and refuses one beyond 4000 characters.
    // A parameter that is a whole operand has no type for the server to infer (concat takes "any"): it is
    // text, as || makes every operand.
    std::vector<bool> closesConcat, textOperand;
    if (ctx.server()) {
        closesConcat.assign(t.size(), false);
        textOperand.assign(t.size(), false);
        for (int i = 0; i < int(t.size()); ++i) {
            const int open = t[i].kind == TokenKind::Word && t[i].text == QLatin1String("korva_concat") ? nextSig(t, i) : -1;
            const int close = open >= 0 ? matchParen(t, open) : -1;
            if (close < 0)
                continue;
            closesConcat[size_t(close)] = true;
            for (int k = nextSig(t, open); k >= 0 && k < close; k = nextSig(t, k)) {
                const int before = prevSig(t, k), after = nextSig(t, k);
                if (t[k].kind == TokenKind::Param && (before == open || t[before].isOp(","))
                    && (after == close || t[after].isOp(",")))
                    textOperand[size_t(k)] = true;
            }
        }
    }
    const bool ddl = ctx.server() && (firstWord(t) == QLatin1String("CREATE") || firstWord(t) == QLatin1String("ALTER"));
    const std::vector<bool> needsAlias = ctx.server() ? unnamedSubqueries(t) : std::vector<bool>();
    int aliases = 0;
    // Oracle refuses a zero divisor (ORA-01476) where SQLite gives NULL: on SQLite the divisor, the primary
    // right of a '/', goes through korva_divisor, which raises. The server raises by itself.
    std::vector<int> closesDivisor;
    if (!ctx.server() && std::any_of(t.begin(), t.end(), [](const Token &k) { return k.isOp("/"); })) {
        closesDivisor.assign(t.size(), 0);
        const ConcatRewrite operands(t);
        for (int i = 0; i < int(t.size()); ++i)
            if (const int n = t[i].isOp("/") ? nextSig(t, i) : -1; n >= 0 && startsExpression(t[n]))
                ++closesDivisor[size_t(operands.operandEnd(n))];
    }
    QString out;
    out.reserve(int(t.size()) * 6);
    int closedUpTo = -1;
    for (int i = 0; i < int(t.size()); ++i) {
        const Token &tok = t[i];
        switch (tok.kind) {
        case TokenKind::Space:
            out += QLatin1Char(' ');
            break;
        case TokenKind::Comment:
            break;
        case TokenKind::String:
            out += tok.text == QLatin1String("''") ? QStringLiteral("NULL") : tok.text;
            break;
        case TokenKind::Param: {
            const int k = paramIndex(ctx, tok.text);
            if (!textOperand.empty() && textOperand[size_t(i)])
                out += QStringLiteral("CAST(?%1 AS text)").arg(k);
            else
                out += QLatin1Char('?') + QString::number(k);
            break;
        }
        case TokenKind::DoubleColon:
            out += QLatin1Char(':');
            break;
        case TokenKind::Number:
            out += tok.text;
            break;
        case TokenKind::Op:
            if (tok.isOp(":="))
                unsupported(QStringLiteral(":= assignment"));
            if (tok.isOp("(")) {
                const int a = nextSig(t, i);
                const int b = a >= 0 ? nextSig(t, a) : -1;
                if (a >= 0 && b >= 0 && t[a].isOp("+") && t[b].isOp(")"))
                    unsupported(QStringLiteral("(+) outer join"));
            }
            // Oracle divides numbers exactly; SQLite divides two integers as integers (2000/30000 is 0).
            // Multiplying the left side by 1.0 first keeps the operators' precedence and associativity.
            if (tok.isOp("/")) {
                const int n = nextSig(t, i);
                out += closesDivisor.empty() || n < 0 || !startsExpression(t[n])
                           ? QStringLiteral("* 1.0 /")
                           : QStringLiteral("* 1.0 / korva_divisor(");
                break;
            }
            if (!closesConcat.empty() && closesConcat[size_t(i)]) {
                out += QStringLiteral("))");
                break;
            }
            if (!needsAlias.empty() && needsAlias[size_t(i)]) {
                out += QStringLiteral(") korva_sub%1").arg(++aliases);
                break;
            }
            out += tok.text;
            break;
        case TokenKind::QuotedIdent:
        case TokenKind::Word: {
            // SELECT ... FOR UPDATE [NOWAIT]: the rows a read-then-write goes on stay the reader's until it
            // ends. The server locks them; SQLite's writer already holds the whole database, so it goes.
            if (const int u = tok.isWord("FOR") ? nextSig(t, i) : -1; u >= 0 && t[u].isWord("UPDATE")) {
                const int rest = nextSig(t, u);
                const bool nowait = rest >= 0 && t[rest].isWord("NOWAIT");
                if ((rest >= 0 && !nowait) || (nowait && nextSig(t, rest) >= 0))
                    unsupported(QStringLiteral("FOR UPDATE with OF, WAIT or SKIP LOCKED"));
                calls.locksRows = true;
                if (ctx.server())
                    out += nowait ? QStringLiteral("FOR UPDATE NOWAIT") : QStringLiteral("FOR UPDATE");
                i = int(t.size());
                break;
            }
            // dotted chain
            std::vector<int> parts{i};
            int end = i;
            for (;;) {
                const int dot = end + 1 < int(t.size()) && t[end + 1].isOp(".") ? end + 1 : -1;
                if (dot < 0 || dot + 1 >= int(t.size()))
                    break;
                const Token &nx = t[dot + 1];
                if (nx.kind != TokenKind::Word && nx.kind != TokenKind::QuotedIdent && !nx.isOp("*"))
                    break;
                parts.push_back(dot + 1);
                end = dot + 1;
            }
            auto partName = [&](int idx) {
                const Token &p = t[idx];
                return p.kind == TokenKind::QuotedIdent ? p.text.mid(1, p.text.size() - 2) : p.text;
            };
            QStringList names;
            for (int p : parts)
                names << partName(p);
            const QString chain = names.join(QLatin1Char('.')).toLower();
            const int after = nextSig(t, end);
            const bool called = after >= 0 && t[after].isOp("(");

            if (parts.size() >= 2
                && (names.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0
                    || names.last().compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0)) {
                const QString seq = names.mid(0, names.size() - 1).join(QLatin1Char('.')).toLower();
                const bool next = names.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0;
                out += QStringLiteral("%1('%2')").arg(next ? "korva_nextval" : "korva_currval", seq);
                calls.routine = true;
                calls.writingRoutine = calls.writingRoutine || next;
                i = end;
                break;
            }
            if (const Routine *r = tok.kind == TokenKind::Word ? routines::find(chain) : nullptr) {
                calls.routine = true;
                calls.writingRoutine = calls.writingRoutine || !r->readsOnly;
                out += quotedName(chain);
                if (!called)
                    out += QStringLiteral("()");
                i = end;
                break;
            }
            if (parts.size() >= 2 && isErpSchema(names[0])) {
                // the server has the schemas themselves
                const QString table = (names[0] + QLatin1Char('.') + names[1]).toLower();
                const int before = prevSig(t, i);
                if (!ctx.server())
                    out += quotedName(table);
                else if (ddl && before >= 0 && t[before].isWord("INDEX"))
                    out += names[1].toLower();  // the server puts an index in its table's schema
                else if (isSessionTable(table))
                    out += QStringLiteral("pg_temp.") + quotedName(table);
                else
                    out += table;
                for (int k = 2; k < names.size(); ++k)
                    out += QLatin1Char('.') + t[parts[k]].text;
                i = end;
                break;
            }
            if (parts.size() >= 2) {
                for (int k = 0; k < int(parts.size()); ++k) {
                    if (k)
                        out += QLatin1Char('.');
                    out += nameOn(ctx, t[parts[k]]);
                }
                i = end;
                break;
            }
            if (tok.kind == TokenKind::QuotedIdent) {
                out += nameOn(ctx, tok);
                break;
            }
            const QString up = tok.upper();
            const int prev = prevSig(t, i);
            // a bare SYSDATE or USER select item keeps its Oracle column name
            const bool bareItem = (prev >= 0 && (t[prev].isWord("SELECT") || t[prev].isWord("DISTINCT") || t[prev].isOp(",")))
                                  && (after < 0 || t[after].isOp(",") || t[after].isWord("FROM"))
                                  && inSelectList(t, i);
            if (up == "SYSDATE") {
                out += QStringLiteral("korva_sysdate()");
                if (bareItem)
                    out += QStringLiteral(" AS \"SYSDATE\"");
            } else if (up == "USER" && !called) {
                if (prev >= 0 && (endsExpression(t[prev]) || t[prev].isWord("AS"))) {
                    out += QStringLiteral("\"USER\"");
                } else {
                    out += QStringLiteral("korva_user()");
                    if (bareItem)
                        out += QStringLiteral(" AS \"USER\"");
                }
            } else if (up == "DELETE" && prev < 0 && after >= 0 && !t[after].isWord("FROM")) {
                out += QStringLiteral("DELETE FROM");
            } else if (up == "MINUS") {
                out += QStringLiteral("EXCEPT");
            } else if (up == "GREATEST" && called) {
                out += ctx.server() ? QStringLiteral("korva_greatest") : QStringLiteral("max");
            } else if (up == "LEAST" && called) {
                out += ctx.server() ? QStringLiteral("korva_least") : QStringLiteral("min");
            } else if (up == "TRIM" && called && ctx.server()) {
                out += QStringLiteral("korva_trim");  // the server's parser turns trim( into its own btrim
            } else if (tok.text == QLatin1String("korva_concat") && ctx.server()) {
                out += QStringLiteral("korva_cat(concat");
            } else if (ddl && serverType(up)) {
                out += *serverType(up);
            } else if (up == "ROWNUM") {
                unsupported(QStringLiteral("ROWNUM"));
            } else if (up == "CONNECT" && after >= 0 && t[after].isWord("BY")) {
                unsupported(QStringLiteral("CONNECT BY"));
            } else if (up == "MERGE" && prev < 0) {
                unsupported(QStringLiteral("MERGE"));
            } else {
                out += tok.text;
            }
            break;
        }
        }
        // a name or call may have taken several tokens at once
        for (; !closesDivisor.empty() && closedUpTo < std::min(i, int(t.size()) - 1);)
            out += QString(closesDivisor[size_t(++closedUpTo)], QLatin1Char(')'));
    }
    return out;
}

QString firstWord(const Tokens &t)
{
    for (const Token &tk : t)
        if (tk.kind != TokenKind::Space)
            return tk.kind == TokenKind::Word ? tk.upper() : QString();
    return {};
}

// "CREATE SEQUENCE name [START WITH n] [INCREMENT BY m] [other options]"
QString createSequence(const Tokens &t)
{
    Tokens e;
    for (const Token &tk : t)
        if (tk.kind != TokenKind::Space)
            e.push_back(tk);
    int i = 2;
    QStringList name;
    while (i < int(e.size())) {
        name << e[i].text;
        if (i + 1 < int(e.size()) && e[i + 1].isOp(".")) {
            i += 2;
            continue;
        }
        ++i;
        break;
    }
    double start = 1, increment = 1;
    for (; i < int(e.size()); ++i) {
        if (e[i].isWord("START") && i + 2 < int(e.size()))
            start = e[i + 2].text.toDouble();
        if (e[i].isWord("INCREMENT") && i + 2 < int(e.size()))
            increment = e[i + 2].text.toDouble();
    }
    return QStringLiteral("INSERT INTO korva_sequence(name, value, increment) VALUES ('%1', %2, %3)")
        .arg(name.join(QLatin1Char('.')).toLower())
        .arg(QString::number(start - increment, 'g', 17), QString::number(increment, 'g', 17));
}

// The call's arguments when each is a plain value: a parameter, a number (with its sign), a text or NULL.
std::optional<ProcedureCall> plainCall(const QString &routine, const Tokens &t, const Context &ctx)
{
    ProcedureCall call{routine, {}};
    int open = -1;
    for (int i = 0; i < int(t.size()); ++i)
        if (t[i].isOp("(")) {
            open = i;
            break;
        }
    if (open < 0)
        return call;
    const int close = matchParen(t, open);
    if (close < 0 || nextSig(t, close) >= 0)
        return std::nullopt;
    std::vector<Token> arg;
    auto take = [&]() -> bool {
        std::vector<Token> e;
        for (const Token &tk : arg)
            if (tk.kind != TokenKind::Space)
                e.push_back(tk);
        arg.clear();
        ProcedureCall::Argument a;
        const bool negative = e.size() == 2 && e[0].isOp("-") && e[1].kind == TokenKind::Number;
        if (e.size() == 1 && e[0].kind == TokenKind::Param)
            a.param = paramIndex(ctx, e[0].text);
        else if (e.size() == 1 && e[0].kind == TokenKind::Number)
            a.literal = e[0].text.toDouble();
        else if (negative)
            a.literal = -e[1].text.toDouble();
        else if (e.size() == 1 && e[0].kind == TokenKind::String && e[0].text.size() > 2)
            a.literal = e[0].text.mid(1, e[0].text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        else if (!(e.size() == 1 && (e[0].isWord("NULL") || e[0].text == QLatin1String("''"))))
            return false;
        call.args.push_back(a);
        return true;
    };
    for (int i = open + 1; i < close; ++i) {
        if (t[i].isOp(",")) {
            if (!take())
                return std::nullopt;
            continue;
        }
        arg.push_back(t[i]);
    }
    if ((!arg.empty() || !call.args.empty()) && !take())
        return std::nullopt;
    return call;
}

// SELECT pkg.fn[(plain arguments)] [[AS] alias] FROM DUAL: one routine's value, which a server engine gets
// from the connection running the routine itself.
std::optional<ProcedureCall> selectOfOneCall(const Tokens &t, const Context &ctx)
{
    std::vector<int> sig;
    for (int i = 0; i < int(t.size()); ++i)
        if (t[i].kind != TokenKind::Space && t[i].kind != TokenKind::Comment)
            sig.push_back(i);
    if (sig.size() < 4 || !t[sig[0]].isWord("SELECT") || !t[sig[sig.size() - 1]].isWord("DUAL")
        || !t[sig[sig.size() - 2]].isWord("FROM"))
        return std::nullopt;
    // the routine's dotted name
    size_t k = 1;
    QStringList chain;
    while (k < sig.size() && t[sig[k]].kind == TokenKind::Word) {
        chain << t[sig[k]].text.toLower();
        if (k + 1 < sig.size() && t[sig[k + 1]].isOp(".")) {
            k += 2;
            continue;
        }
        ++k;
        break;
    }
    if (chain.isEmpty() || !routines::find(chain.join(QLatin1Char('.'))))
        return std::nullopt;
    int callEnd = sig[k - 1];  // the last token of the call
    if (k < sig.size() && t[sig[k]].isOp("(")) {
        callEnd = matchParen(t, sig[k]);
        if (callEnd < 0)
            return std::nullopt;
        while (k < sig.size() && sig[k] <= callEnd)
            ++k;
    }
    // then at most an alias before FROM DUAL
    const size_t from = sig.size() - 2;
    // named as Oracle names it: an unquoted name in upper case
    QString column = chain.join(QLatin1Char('.')).toUpper();
    if (k < from && t[sig[k]].isWord("AS"))
        ++k;
    if (k + 1 == from && (t[sig[k]].kind == TokenKind::Word || t[sig[k]].kind == TokenKind::QuotedIdent)) {
        const Token &alias = t[sig[k]];
        column = alias.kind == TokenKind::QuotedIdent ? alias.text.mid(1, alias.text.size() - 2) : alias.text.toUpper();
        ++k;
    }
    if (k != from)
        return std::nullopt;
    auto call = plainCall(chain.join(QLatin1Char('.')), Tokens(t.begin() + sig[1], t.begin() + callEnd + 1), ctx);
    if (call)
        call->column = column;
    return call;
}

TranslatedStatement translateOne(const Tokens &t, const Context &ctx)
{
    static quint64 nextId = 0;
    TranslatedStatement st;
    st.id = ++nextId;
    Calls calls;
    const QString w = firstWord(t);
    if (w == "SELECT" || w == "WITH" || (w.isEmpty() && !t.empty() && t.front().isOp("("))) {
        st.isQuery = true;
        st.hints = selectHints(t);
        for (const Token &tk : t)
            if (tk.kind == TokenKind::QuotedIdent && tk.text.size() >= 2)
                st.quotedNames << tk.text.mid(1, tk.text.size() - 2);
        st.sql = rewrite(t, ctx, calls).toUtf8();
        st.access = calls.writingRoutine || calls.locksRows ? Access::Write : Access::Read;
        if (ctx.server())
            st.call = selectOfOneCall(t, ctx);
    } else if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "DROP" || w == "ALTER") {
        st.sql = rewrite(t, ctx, calls).toUtf8();
        st.access = Access::Write;
    } else if (w == "PRAGMA" || w == "SAVEPOINT" || w == "RELEASE" || w == "ROLLBACK" || w == "COMMIT"
               || w == "EXPLAIN") {
        st.isQuery = w == "EXPLAIN" || w == "PRAGMA";
        st.sql = rewrite(t, ctx, calls).toUtf8();
        st.access = Access::Control;
    } else if (w == "CREATE") {
        Tokens e;
        for (const Token &tk : t)
            if (tk.kind != TokenKind::Space)
                e.push_back(tk);
        if (e.size() > 1 && e[1].isWord("SEQUENCE") && !ctx.server()) {
            st.sql = createSequence(t).toUtf8();
        } else {
            st.sql = rewrite(t, ctx, calls).toUtf8();
        }
        st.access = Access::Write;
    } else if (w == "SET") {
        // SET ROLE name IDENTIFIED BY password
        Tokens e;
        for (const Token &tk : t)
            if (tk.kind != TokenKind::Space)
                e.push_back(tk);
        if (e.size() == 6 && e[1].isWord("ROLE") && e[3].isWord("IDENTIFIED") && e[4].isWord("BY")) {
            QString pw = e[5].text;
            if (e[5].kind == TokenKind::QuotedIdent)
                pw = pw.mid(1, pw.size() - 2);
            pw.replace(QLatin1Char('\''), QLatin1String("''"));
            st.sql = QStringLiteral("SELECT \"korva.set_role\"('%1', '%2')").arg(e[2].text.toUpper(), pw).toUtf8();
        } else if (e.size() == 3 && e[1].isWord("ROLE")) {
            st.sql = QStringLiteral("SELECT \"korva.set_role\"('%1', NULL)").arg(e[2].text.toUpper()).toUtf8();
        } else {
            unsupported(QStringLiteral("SET statement"));
        }
        if (ctx.server() && (e.size() == 6 || e.size() == 3)) {
            QVariant password;
            if (e.size() == 6)
                password = e[5].kind == TokenKind::QuotedIdent ? e[5].text.mid(1, e[5].text.size() - 2) : e[5].text;
            st.call = ProcedureCall{QStringLiteral("korva.set_role"), {{0, e[2].text.toUpper()}, {0, password}}};
        }
        const Routine *r = routines::find(QStringLiteral("korva.set_role"));
        calls.routine = true;
        st.access = r && r->readsOnly ? Access::Read : Access::Write;
    } else if (w == "MERGE") {
        unsupported(QStringLiteral("MERGE"));
    } else if (w == "NULL") {
        st.sql.clear();  // PL/SQL no-op
    } else if (!w.isEmpty()) {
        // a procedure call: name[(args)]
        QStringList chain;
        for (const Token &tk : t) {
            if (tk.isOp("("))
                break;
            if (tk.kind == TokenKind::Word)
                chain << tk.text.toLower();
        }
        if (!routines::find(chain.join(QLatin1Char('.'))))
            throw DatabaseError(QStringLiteral("ORA-06550: routine %1 is not defined").arg(chain.join(QLatin1Char('.')).toUpper()));
        st.sql = (QStringLiteral("SELECT ") + rewrite(t, ctx, calls)).toUtf8();
        st.access = calls.writingRoutine ? Access::Write : Access::Read;
        if (ctx.server())
            st.call = plainCall(chain.join(QLatin1Char('.')), t, ctx);
    } else if (!t.empty()) {
        unsupported(QStringLiteral("statement starting with %1").arg(t.front().text));
    }
    st.nested = st.nested || calls.routine;
    return st;
}

// Appends one statement; the first sequence of a database also creates the table sequences live in.
void append(Translation &tr, const Tokens &t, const Context &ctx)
{
    TranslatedStatement one = translateOne(t, ctx);
    if (one.sql.isEmpty())
        return;
    if (one.sql.startsWith("INSERT INTO korva_sequence(")) {
        TranslatedStatement table = translateOne(significant(tokenize(QStringLiteral("CREATE TABLE IF NOT EXISTS korva_sequence (name TEXT PRIMARY KEY, "
                                                     "value NUMBER NOT NULL, increment NUMBER NOT NULL DEFAULT 1)"))),
                             ctx);
        tr.statements.push_back(std::move(table));
    }
    tr.statements.push_back(std::move(one));
}

// A string, quoted name or comment that runs to the end of the text (the tokenizer's last token).
void refuseUnterminated(const Tokens &all)
{
    if (all.empty())
        return;
    const Token &last = all.back();
    const QString &x = last.text;
    if (last.kind == TokenKind::Comment && x.startsWith(QLatin1String("/*"))
        && (x.size() < 4 || !x.endsWith(QLatin1String("*/"))))
        throw DatabaseError(QStringLiteral("ORA-01742: comment not properly terminated"));
    if (last.kind == TokenKind::String) {
        // closed when an odd number of quotes ends it ('' inside is one quote)
        qsizetype quotes = 0;
        for (qsizetype i = x.size() - 1; i > 0 && x.at(i) == u'\''; --i)
            ++quotes;
        if (quotes % 2 == 0)
            throw DatabaseError(QStringLiteral("ORA-01756: quoted string not properly terminated"));
    }
    const bool quoted = last.kind == TokenKind::QuotedIdent
                        || (last.kind == TokenKind::Param && x.startsWith(QLatin1String(":\"")));
    const qsizetype open = last.kind == TokenKind::Param ? 1 : 0;
    if (quoted && (x.size() < open + 2 || !x.endsWith(u'"')))
        throw DatabaseError(QStringLiteral("ORA-01740: missing double quote in identifier"));
}

// Parentheses pair up, and nest no deeper than the engine parses (SQLite's parser stack holds about 90
// levels): the rewrites rely on the pairs, and deeper text could only fail later, after more work.
void checkParentheses(const Tokens &t)
{
    constexpr int maxDepth = 100;
    int depth = 0;
    for (const Token &tk : t) {
        if (tk.isOp("(") && ++depth > maxDepth)
            unsupported(QStringLiteral("parentheses nested more than %1 deep").arg(maxDepth));
        if (tk.isOp(")") && --depth < 0)
            throw DatabaseError(QStringLiteral("ORA-00933: SQL command not properly ended (unmatched ')')"));
    }
    if (depth > 0)
        throw DatabaseError(QStringLiteral("ORA-00907: missing right parenthesis"));
}

// A ';' followed by more text outside a BEGIN ... END block: the engine would run the first statement only.
// The ';'s of a trigger body (CREATE TRIGGER ... BEGIN ...; END) are inside its BEGIN ... END.
void refuseSecondStatement(const Tokens &t)
{
    int depth = 0;  // BEGIN ... END and CASE ... END
    for (const Token &tk : t) {
        if (tk.isWord("BEGIN") || tk.isWord("CASE"))
            ++depth;
        else if (tk.isWord("END") && depth > 0)
            --depth;
        else if (tk.isOp(";") && depth == 0)
            throw DatabaseError(QStringLiteral("ORA-00933: SQL command not properly ended (one statement at a time; "
                                               "several need a BEGIN ... END; block)"));
    }
}

std::shared_ptr<const Translation> translateUncached(const QString &sql, EngineKind engine)
{
    auto tr = std::make_shared<Translation>();
    const Tokens all = tokenize(sql);
    refuseUnterminated(all);
    tr->params = parameterNames(sql);
    Tokens t = significant(all);
    // trailing ';' of a single statement
    while (!t.empty() && (t.back().isOp(";") || t.back().kind == TokenKind::Space))
        t.pop_back();
    // nothing to run (blank, comments only) or PL/SQL's no-op outside a block: not a statement
    if (t.empty() || t.front().isWord("NULL"))
        throw DatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
    checkParentheses(t);
    const Context ctx(tr->params, engine);
    const bool isBlock = t.front().isWord("BEGIN") || t.front().isWord("DECLARE");
    if (!isBlock) {
        refuseSecondStatement(t);
        append(*tr, t, ctx);
        return tr;
    }
    if (t.front().isWord("DECLARE"))
        unsupported(QStringLiteral("DECLARE block"));
    // BEGIN s1; s2; ... END
    int last = int(t.size()) - 1;
    if (!t[last].isWord("END"))
        unsupported(QStringLiteral("BEGIN block without END"));
    Tokens stmt;
    int depth = 0;
    for (int i = 1; i < last; ++i) {
        const Token &tk = t[i];
        if (tk.isOp("("))
            ++depth;
        else if (tk.isOp(")"))
            --depth;
        if (depth == 0 && tk.isOp(";")) {
            Tokens s = significant(stmt);
            if (!s.empty())
                append(*tr, s, ctx);
            stmt.clear();
            continue;
        }
        if (tk.isOp(":="))
            unsupported(QStringLiteral(":= assignment"));
        if (tk.isWord("BEGIN") || tk.isWord("IF") || tk.isWord("LOOP") || tk.isWord("EXCEPTION"))
            unsupported(QStringLiteral("PL/SQL %1").arg(tk.upper()));
        stmt.push_back(tk);
    }
    Tokens s = significant(stmt);
    if (!s.empty())
        append(*tr, s, ctx);
    return tr;
}

} // namespace

Access Translation::access() const
{
    Access a = Access::Read;
    for (const TranslatedStatement &st : statements) {
        if (st.access == Access::Control)
            return Access::Control;
        if (st.access == Access::Write)
            a = Access::Write;
    }
    return a;
}

bool Translation::needsUnit() const
{
    return statements.size() > 1 || (statements.size() == 1 && statements.front().nested);
}

QStringList erpSchemas()
{
    return {"KORVA", "KORVA_FIS", "KORVA_FIN", "KORVA_VEN", "KORVA_MAT", "KORVA_RH"};
}

bool isErpSchema(const QString &name)
{
    static const QSet<QString> schemas = [] {
        const QStringList names = erpSchemas();
        return QSet<QString>(names.cbegin(), names.cend());
    }();
    return schemas.contains(name.toUpper());
}

static QSet<QString> &sessionTables()
{
    static QSet<QString> names;
    return names;
}
static int sessionTablesChanges = 0;

int sessionTablesGeneration()
{
    return sessionTablesChanges;
}

void registerSessionTable(const QString &name)
{
    const QString lower = name.toLower();
    if (sessionTables().contains(lower))
        return;
    sessionTables().insert(lower);
    ++sessionTablesChanges;
}

bool isSessionTable(const QString &name)
{
    return sessionTables().contains(name.toLower());
}

std::shared_ptr<const Translation> translate(const QString &sql, EngineKind engine)
{
    struct Cache {
        QHash<QString, std::shared_ptr<const Translation>> bySql;
        // The statement run last is the likeliest next one (a loop, a reopen): one comparison, no hashing.
        QString lastSql;
        std::shared_ptr<const Translation> last;
    };
    static Cache caches[2];
    static int cacheGeneration = -1, cacheSessionTables = -1;
    if (cacheGeneration != routines::generation() || cacheSessionTables != sessionTablesChanges) {
        for (Cache &c : caches) {
            c.bySql.clear();
            c.last.reset();
        }
        cacheGeneration = routines::generation();
        cacheSessionTables = sessionTablesChanges;
    }
    Cache &cache = caches[engine == EngineKind::PostgreSQL ? 1 : 0];
    if (cache.last && sql == cache.lastSql)
        return cache.last;
    auto it = cache.bySql.constFind(sql);
    std::shared_ptr<const Translation> tr;
    if (it != cache.bySql.constEnd()) {
        tr = *it;
    } else {
        tr = translateUncached(sql, engine);
        if (cache.bySql.size() > 4096)
            cache.bySql.clear();
        cache.bySql.insert(sql, tr);
    }
    cache.lastSql = sql;
    cache.last = tr;
    return tr;
}

} // namespace korva::db
