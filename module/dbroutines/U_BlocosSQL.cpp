// Statement blocks: a switched-off block is one comment with its colons doubled, so names inside it are
// not taken as parameters; switching it on turns its markers into comments of their own again.
#include "module/dbroutines/U_BlocosSQL.h"

QString SubstituiTodos(const QString &texto, const QString &procura, const QString &troca)
{
    if (procura.isEmpty())
        return texto;
    QString result;
    result.reserve(texto.size());
    qsizetype from = 0;
    for (qsizetype at = texto.indexOf(procura, from, Qt::CaseSensitive); at >= 0;
         at = texto.indexOf(procura, from, Qt::CaseSensitive)) {
        result += QStringView(texto).mid(from, at - from);
        result += troca;
        from = at + procura.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

namespace {

struct Patterns
{
    QString start, end, newStart, newEnd, colon, newColon;
};

Patterns patternsFor(const QString &n, bool ligar)
{
    const QString on1 = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
    const QString on2 = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
    const QString off1 = QStringLiteral("/*") + n + QStringLiteral("(R)");
    const QString off2 = n + QStringLiteral("(R)*/");
    const QString single = QStringLiteral(":"), doubled = QStringLiteral("::");
    if (ligar)
        return {off1, off2, on1, on2, doubled, single};
    return {on1, on2, off1, off2, single, doubled};
}

} // namespace

QString AlternaBlocosTexto(const QString &sql, const QStringList &nomes, bool ligar)
{
    QString text = sql;
    for (const QString &n : nomes) {
        const Patterns p = patternsFor(n, ligar);
        for (;;) {
            const qsizetype s = text.indexOf(p.start);
            if (s < 0)
                break;
            // The end marker is looked for after the start marker only: a stray end marker earlier in the
            // text would otherwise make a negative block and the loop would never end. A start marker
            // without an end after it is left as it is.
            const qsizetype e = text.indexOf(p.end, s + p.start.size());
            if (e < 0)
                break;
            const qsizetype blockEnd = e + p.end.size();
            QString block = text.mid(s, blockEnd - s);
            block = SubstituiTodos(block, p.start, p.newStart);
            block = SubstituiTodos(block, p.end, p.newEnd);
            block = SubstituiTodos(block, p.colon, p.newColon);
            text = text.left(s) + block + text.mid(blockEnd);
        }
    }
    return text;
}
