// SQL text rewriting of the lookup dialogs, the filter and the title sort.
#include "module/framework/C_PesquisaGlobalSql.h"

#include "platform/errors.h"

namespace korva::framework {

namespace {

const QString Contendo = QStringLiteral("Contendo");
const QString Iniciado = QStringLiteral("Iniciado");
const QString Finalizado = QStringLiteral("Finalizado");

// Lower case of ASCII letters only, so positions in the result are positions in the original.
QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c.unicode() < 128)
            c = c.toLower();
    return r;
}

} // namespace

bool lineHoldsMarker(const QString &line, const QString &marker)
{
    // A null QChar means that the scan is outside quotes; otherwise it holds the character that
    // will end the quoted text.
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote closes and reopens: same effect
            continue;
        }
        // Just the same character closes a quote, so in 'a"b' the double quote is plain text. A
        // search for the marker's own text therefore does not count as a marker.
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (line.mid(i, marker.size()) == marker)
            return true;
    }
    return false;
}

int lastMarkerLine(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lineHoldsMarker(lines.at(i), marker))
            return int(i);
    return -1;
}

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString quoteLiteral(const QString &text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

bool isLookupOperator(const QString &operador)
{
    static const QStringList ops{Contendo, Iniciado, Finalizado, "=", "<", "<=", ">", ">=", "<>"};
    return ops.contains(operador);
}

QString Predicado(const QString &operador, const QString &valor)
{
    // Trimming comes before the wildcards are added: " D'Avila " with Iniciado gives LIKE
    // 'D''Avila%'.
    QString v = valor.trimmed();
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    // An empty value gives LIKE '%%' here, which matches any text that is not null.
    if (operador == Contendo)
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == Iniciado)
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == Finalizado)
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    // The operator is written into the statement as is: only the dialog's own list may get there.
    if (!isLookupOperator(operador))
        throw Error(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    // The value is quoted for comparisons too, numbers included: ">=" and 10 give >= '10'.
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString lookupSearchLine(const QString &fieldName, const QString &operador, const QString &text, SearchCase mode)
{
    const QString field = quoteIdentifier(fieldName);
    QString column = field;
    QString value = text;
    // Column and value are folded the same way, which makes the match ignore case: NOME, Iniciado
    // and "Ana" in Upper mode give WHERE Upper("NOME") LIKE 'ANA%'. The field name itself is
    // quoted unchanged.
    switch (mode) {
    case SearchCase::Upper:
        column = QStringLiteral("Upper(") + field + QLatin1Char(')');
        value = text.toUpper();
        break;
    case SearchCase::Lower:
        column = QStringLiteral("Lower(") + field + QLatin1Char(')');
        value = text.toLower();
        break;
    case SearchCase::AsTyped:
        break;
    }
    return QStringLiteral("WHERE ") + column + QLatin1Char(' ') + Predicado(operador, value);
}

QStringList lookupSql(const QString &sql, const QString &orderField)
{
    // The fixed order puts the WHERE marker at index 3 and the ORDER BY marker at index 4. Both
    // follow the closing bracket, so conditions and orderings apply to the outer select and can
    // use its column names.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), WhereMarker, OrderByMarker};
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(orderField.trimmed());
    return lines;
}

QStringList withLookupSearch(QStringList lines, const QString &whereLine)
{
    int w = lastMarkerLine(lines, WhereMarker);
    const int o = lastMarkerLine(lines, OrderByMarker);
    if (w < 0) {
        // Not a statement of ours: the condition goes before the ordering, or at the end.
        w = o >= 0 ? o : int(lines.size());
    } else if (o > w) {
        lines.remove(w, o - w);
    }
    lines.insert(w, WhereMarker);
    lines.insert(w + 1, whereLine);
    return lines;
}

namespace {

void dropOrderBy(QStringList &lines)
{
    const int o = lastMarkerLine(lines, OrderByMarker);
    // Cuts to the end of the list, so whatever follows the marker goes too; the ordering has to be
    // the last part of the statement.
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
}

void appendOrderBy(QStringList &lines, const QString &fieldName, const QString &direction)
{
    QString order = QStringLiteral("ORDER BY ") + quoteIdentifier(fieldName);
    // Unlike the field name, the direction goes in unquoted, so it has to be an SQL keyword such
    // as DESC.
    if (!direction.isEmpty())
        order += QLatin1Char(' ') + direction;
    lines << OrderByMarker << order;
}

} // namespace

QStringList withOrderBy(QStringList lines, const QString &fieldName, const QString &direction)
{
    dropOrderBy(lines);
    appendOrderBy(lines, fieldName, direction);
    return lines;
}

QStringList withTitleSort(QStringList lines, const QString &fieldName, const QString &direction)
{
    bool hasWhere = false;
    for (const QString &l : std::as_const(lines))
        hasWhere = hasWhere || lineHoldsMarker(l, WhereMarker);
    // The old ordering goes before the WHERE marker is appended; the other way round, the cut
    // would remove the new marker as well.
    dropOrderBy(lines);
    if (!hasWhere)
        lines << WhereMarker;
    appendOrderBy(lines, fieldName, direction);
    return lines;
}

QStringList withTitleSortByMarker(QStringList lines, const QString &fieldName)
{
    if (lastMarkerLine(lines, OrderByMarker) < 0)
        lines << WhereMarker;
    else
        dropOrderBy(lines);
    appendOrderBy(lines, fieldName, {});
    return lines;
}

QString legacyTitleSortSql(const QString &sqlText, const QString &fieldName)
{
    QString text = sqlText;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Used for finding the keywords whatever their case; the pieces are cut from `text` at the
    // same positions and so keep their original case.
    const QString lower = asciiLower(text);
    const qsizetype pw = lower.indexOf(QLatin1String("where"));
    const qsizetype po = lower.indexOf(QLatin1String("order by"));

    // The head ends at whichever keyword comes first, or covers the whole text when neither
    // occurs.
    qsizetype headEnd = text.size();
    if (pw >= 0)
        headEnd = pw;
    if (po >= 0 && po < headEnd)
        headEnd = po;
    const QString head = text.left(headEnd);
    QString condition;
    if (pw >= 0) {
        const qsizetype from = pw + 6; // "where" and the character after it
        const qsizetype to = (po > pw) ? po : text.size();
        condition = text.mid(from, qMax<qsizetype>(0, to - from)).trimmed();
    }
    const QString quoted = quoteIdentifier(fieldName);
    const QString orderText = po >= 0 ? text.mid(po + 8).trimmed() : QString();

    QString result = head;
    if (!condition.isEmpty())
        result += QStringLiteral(" where ") + condition;
    if (orderText != quoted) {
        const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
        // The comment written after the direction serves as the memory between clicks. The first
        // click on NOME writes order by "NOME" ASC with its comment, the second finds exactly that
        // text and writes DESC, and the third no longer finds it and returns to ASC. Another field
        // starts at ASC.
        const bool wasAscending = text.contains(QStringLiteral(" order by ") + quoted + ascending);
        result += QStringLiteral(" order by ") + quoted +
                  (wasAscending ? QStringLiteral(" DESC /* ORDER DESC */") : ascending);
    }
    return result;
}

} // namespace korva::framework
