// A tokenizer for the ERP's SQL dialect, shared by parameter discovery and the dialect translation.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korva::db {

enum class TokenKind {
    Space,        // blanks and line breaks
    Comment,      // /* ... */ or -- ... up to the line end
    Word,         // unquoted identifier or keyword
    QuotedIdent,  // "name"
    String,       // 'text' with '' for a quote
    Number,       // 12, 1.5, .5, 1e3
    Param,        // :name or :1
    DoubleColon,  // ::  (a literal colon, never a parameter)
    Op,           // punctuation and operators: ( ) , . ; || <= >= <> != = < > + - * / and others
};

struct Token {
    TokenKind kind;
    QString text;  // the token as written
    // Word in upper case, or the parameter name without its colon (as written).
    QString upper() const { return text.toUpper(); }
    bool isWord(const char *w) const { return kind == TokenKind::Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    bool isOp(const char *o) const { return kind == TokenKind::Op && text == QLatin1String(o); }
};

// Splits SQL into tokens; concatenating the texts gives the input back. An unterminated string,
// quoted name or comment becomes one token up to the end.
std::vector<Token> tokenize(const QString &sql);

// The parameter names of a statement in order of first appearance; a name used twice (in any letter case)
// is listed once, with the spelling of its first use. Names inside strings and comments do not count.
QStringList parameterNames(const QString &sql);

} // namespace korva::db
