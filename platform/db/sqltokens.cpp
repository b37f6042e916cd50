// Tokenizer for the ERP's SQL dialect.
#include "platform/db/sqltokens.h"

#include <QSet>

namespace korva::db {

namespace {

// Cuts SQL into consecutive slices of the input in one pass, and derives the list of parameter
// names from them. Each turn of the loop picks a kind from the current character and the one after
// it, moves i past the token and pushes the text from start to i. Every branch advances i, so the
// loop ends and no character is lost. Branch order matters: comments, colons and numbers are tried
// before the operator fallback, which takes whatever is left.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// Digits may continue a name but not start one; parameters apply this test to their first
// character too, which admits :1.
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

} // namespace

std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> out;
    out.reserve(sql.size() / 3 + 4);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](TokenKind k, qsizetype start) { out.push_back({k, sql.mid(start, i - start)}); };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            push(TokenKind::Space, start);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(TokenKind::Comment, start);
        } else if (c == u'-' && next == u'-') {
            // The line break stays outside the comment and starts the next Space token.
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            push(TokenKind::Comment, start);
        } else if (c == u'\'') {
            ++i;
            while (i < n) {
                if (sql.at(i) == u'\'') {
                    // A doubled quote is text, so 'it''s' stays one token.
                    if (i + 1 < n && sql.at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::String, start);
        } else if (c == u'"') {
            const qsizetype end = sql.indexOf(u'"', i + 1);
            i = end < 0 ? n : end + 1;
            push(TokenKind::QuotedIdent, start);
        } else if (c == u':' && next == u':') {
            // Taken before the parameter test, so ::a gives DoubleColon and the word a.
            i += 2;
            push(TokenKind::DoubleColon, start);
        } else if (c == u':' && (isIdentPart(next) || next == u'"')) {
            ++i;
            if (sql.at(i) == u'"') {
                const qsizetype end = sql.indexOf(u'"', i + 1);
                i = end < 0 ? n : end + 1;
            } else {
                while (i < n && isIdentPart(sql.at(i)))
                    ++i;
            }
            push(TokenKind::Param, start);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            while (i < n && sql.at(i).isDigit())
                ++i;
            // A dot followed by another dot does not belong to the number: 1..5 gives 1, then the
            // operator ., then .5.
            if (i < n && sql.at(i) == u'.' && !(i + 1 < n && sql.at(i + 1) == u'.')) {
                ++i;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            // An exponent counts only with a digit behind it: 2e-5 is one number, while 2em gives
            // 2 and the word em.
            if (i < n && (sql.at(i) == u'e' || sql.at(i) == u'E') && i + 1 < n
                && (sql.at(i + 1).isDigit()
                    || ((sql.at(i + 1) == u'+' || sql.at(i + 1) == u'-') && i + 2 < n && sql.at(i + 2).isDigit()))) {
                i += 2;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            push(TokenKind::Number, start);
        } else if (isIdentStart(c)) {
            while (i < n && isIdentPart(sql.at(i)))
                ++i;
            push(TokenKind::Word, start);
        } else {
            static const char *twoChar[] = {"||", "<=", ">=", "<>", "!=", ":="};
            bool matched = false;
            for (const char *op : twoChar) {
                // At the end of the input next is a null character, which matches no operator's
                // second half.
                if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) {
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                ++i;
            push(TokenKind::Op, start);
        }
    }
    return out;
}

// The translator numbers its ?N by position in this list and looks names up unquoted and
// case-folded, so both sides must normalise alike.
QStringList parameterNames(const QString &sql)
{
    QStringList names;
    QSet<QString> seen;  // case-folded, as QString::compare ignores case
    for (const Token &t : tokenize(sql)) {
        if (t.kind != TokenKind::Param)
            continue;
        QString name = t.text.mid(1);
        if (name.startsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        const QString key = name.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            names.append(name);
        }
    }
    return names;
}

} // namespace korva::db
