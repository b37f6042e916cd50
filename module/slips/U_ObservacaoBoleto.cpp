// The slip's instruction text and lines.
#include "module/slips/U_ObservacaoBoleto.h"

#include "module/dbroutines/U_Consultas.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QDate>
#include <QLocale>

#include <optional>
#include <tuple>

namespace boleto {

namespace {

// Number of instruction lines produced, and the most characters each may hold.
constexpr int kLinhas = 8;
constexpr int kLargura = 70;

// "####0.00": two decimals, no grouping, the locale's decimal separator.
QString semGrupo(const QVariant &v)
{
    // The locale's fixed format groups thousands, so the separator is taken out afterwards: where
    // the point groups and the comma marks decimals, 1234.5 becomes "1.234,50" and then "1234,50".
    QString t = QLocale().toString(v.toDouble(), 'f', 2);
    return t.remove(QLocale().groupSeparator());
}

// ",0.00": two decimals with grouping.
QString comGrupo(const QVariant &v)
{
    return QLocale().toString(v.toDouble(), 'f', 2);
}

// Up to fifteen significant digits without trailing zeros or grouping, so 5 stays "5" instead of
// "5,00".
QString geral(const QVariant &v)
{
    return QLocale().toString(v.toDouble(), 'g', 15).remove(QLocale().groupSeparator());
}

// The first value of a one-column statement about the title; empty when there is none.
QString primeiro(const QStringList &sql, double seqTitulo)
{
    // The statement passed in must contain the :SEQ parameter, as it is bound unconditionally.
    auto q = ConsultaTemporaria(sql);
    q->paramByName(QStringLiteral("SEQ")).setValue(seqTitulo);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

// A date column's text read back as a date; nullopt when it does not read as one.
std::optional<QString> data(const QVariant &v)
{
    // The caller relies on two different kinds of "no date". An empty string makes it erase the
    // placeholder, while nullopt makes it leave the placeholder in the text. A value of a date
    // type that holds no valid date gives nullopt; blank text gives the empty string.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional(v.toDate().toString(QStringLiteral("dd/MM/yyyy"))) : std::nullopt;
    const QString texto = v.toString().trimmed();
    if (texto.isEmpty())
        return QString();
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Replaces every occurrence, matching case; a text without the placeholder stays as it is.
void troca(QString &texto, const QString &marca, const QString &valor)
{
    texto.replace(marca, valor);
}

} // namespace

// Runs the steps one after another on the same text, so a later step also sees what an earlier one
// inserted. Only the steps wrapped in `passo` or `inteiro` survive a korva::Error; the abatement,
// protest-days and date steps are unwrapped, and an error while reading their columns reaches the
// caller.
Observacao SubstituiVariaveis(const QString &texto, const Linha &R, double seqTitulo, int geraPadrao, int opcaoValor)
{
    Observacao o{texto};
    QString &t = o.texto;
    // Steps 1-3 and 5 keep what they replaced before an error; 7-9 keep the text as it was.
    const auto passo = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const korva::Error &) {
        }
    };
    // Works on a copy that replaces the text only if the whole step succeeds. If reading MULTA
    // fails after "<valor multa>" was filled, for example, that replacement is dropped too and the
    // placeholders of the step all stay.
    const auto inteiro = [&t](const std::function<void(QString &)> &f) {
        QString copia = t;
        try {
            f(copia);
            t = copia;
        } catch (const korva::Error &) {
        }
    };
    // The first note and the first order linked to the title.
    const QString ligacao = QStringLiteral(" FROM KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT JOIN %1 ON X.%2 = RT.%2"
                                           " WHERE RT.SEQUENCIAL_TITULO_RECEBER = :SEQ ORDER BY RT.ID_RELACIONAMENTO");
    // Each table is given the alias X, which the shared join relies on. The sort by
    // ID_RELACIONAMENTO decides which linked row counts as the first. Note and order are separate
    // steps, so a failure in one does not prevent the other.
    for (const auto &[marca, coluna, tabela, chave] :
         {std::tuple{"<numero nota>", "NOTA_SAIDA", "KORVA_MAT.NOTA_SAIDA X", "SEQUENCIAL_NOTA_SAIDA"},
          std::tuple{"<numero pedido>", "NUMERO_PEDIDO", "KORVA_VEN.PEDIDO X", "SEQUENCIAL_PEDIDO"}}) {
        passo([&] {
            // Testing for the placeholder first saves a query for texts that don't use it. When
            // the title has no link, the placeholder is replaced by nothing.
            if (t.contains(QLatin1String(marca)))
                troca(t, QLatin1String(marca),
                      primeiro({QStringLiteral("SELECT X.") + QLatin1String(coluna) +
                                ligacao.arg(QLatin1String(tabela), QLatin1String(chave))},
                               seqTitulo));
        });
    }
    // Customer and agent share one step: if the customer's query fails, the agent's placeholder is
    // not tried.
    passo([&] {
        for (const auto &[marca, coluna] : {std::pair{"<codigo cliente>", "CODIGO_CLIENTE"},
                                            std::pair{"<codigo agente>", "CODIGO_REPRESENTANTE"}}) {
            if (t.contains(QLatin1String(marca)))
                troca(t, QLatin1String(marca),
                      primeiro({QStringLiteral("SELECT %1 FROM KORVA_FIN.TITULO_RECEBER").arg(QLatin1String(coluna)),
                                QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ")},
                               seqTitulo));
        }
    });

    const QString abatimento = QStringLiteral("<valor abatimento>");
    // Must be noted before the replacement removes the placeholder. It stays true even when the
    // inserted phrase is empty.
    o.valorAbatimento = t.contains(abatimento);
    if (o.valorAbatimento) {
        const double valor = R(QStringLiteral("DESCONTO_ABATIMENTO")).toDouble();
        QString frase = comGrupo(valor);
        // The ready-made sentence appears only for a positive abatement with the value selector at
        // 0; otherwise the placeholder vanishes. Without `geraPadrao` the bare amount is inserted,
        // even if it is zero.
        if (geraPadrao == 1)
            frase = valor <= 0 || opcaoValor != 0 ? QString()
                                                  : QStringLiteral(" Conceder Abatimento de R$") + comGrupo(valor) +
                                                        QStringLiteral(" sobre o Valor do Título");
        troca(t, abatimento, frase);
    }
    // This spelling with an underscore is a placeholder of its own, apart from "<valor multa>"
    // below, though both take VALOR_MULTA.
    passo([&] { troca(t, QStringLiteral("<valor_multa>"), semGrupo(R(QStringLiteral("VALOR_MULTA")))); });
    const QString protesto = QStringLiteral("<dias protesto>");
    o.diasProtesto = t.contains(protesto);
    if (o.diasProtesto) {
        const QVariant dias = R(QStringLiteral("DIAS_PROTESTO"));
        QString frase = geral(dias);
        // Five days give "Sujeito a Protesto após 5 dias do Vencimento"; zero or fewer give no
        // sentence at all.
        if (geraPadrao == 1)
            frase = dias.toDouble() <= 0 ? QString()
                                         : QStringLiteral("Sujeito a Protesto após ") + geral(dias) +
                                               QStringLiteral(" dias do Vencimento");
        troca(t, protesto, frase);
    }
    inteiro([&](QString &c) {
        troca(c, QStringLiteral("<valor multa>"), semGrupo(R(QStringLiteral("VALOR_MULTA"))));
        const QString multa = semGrupo(R(QStringLiteral("MULTA")));
        troca(c, QStringLiteral("<multa>"), multa);
        troca(c, QStringLiteral("<percentual multa>"), multa);
    });
    inteiro([&](QString &c) {
        troca(c, QStringLiteral("<valor mora diaria>"), semGrupo(R(QStringLiteral("MORA_DIARIA"))));
        troca(c, QStringLiteral("<percentual mora diaria>"), semGrupo(R(QStringLiteral("PERCENTUAL_MORA_DIARIA"))));
    });
    inteiro([&](QString &c) {
        troca(c, QStringLiteral("<valor desconto>"), semGrupo(R(QStringLiteral("VALOR_DESCONTO"))));
        troca(c, QStringLiteral("<percentual desconto>"), semGrupo(R(QStringLiteral("DESCONTO"))));
    });
    for (const auto &[marca, coluna] : {std::pair{"<data desconto>", "DATA_DESCONTO"},
                                        std::pair{"<data protesto>", "DATA_PROTESTO"}}) {
        if (!t.contains(QLatin1String(marca)))
            continue;
        // A value that can't be read as a date leaves the placeholder visible in the text.
        if (const std::optional<QString> d = data(R(QLatin1String(coluna))))
            troca(t, QLatin1String(marca), *d);
    }
    return o;
}

// The result has eight entries whichever source is used, with empty strings where there is nothing
// to put.
QStringList LinhasInstrucao(const QString &T, const QStringList &instrucoes)
{
    QStringList linhas;
    if (!T.trimmed().isEmpty()) {
        QString resto = T;
        // Line breaks are dropped so that only periods decide where a line ends.
        resto.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        for (int i = 0; i < kLinhas; ++i) {
            const qsizetype ponto = resto.indexOf(QLatin1Char('.'));
            if (ponto < 0) {
                // Text after the last period is not output: "A. B" gives "A." followed by seven
                // empty lines.
                linhas << QString();
                continue;
            }
            // Trimming comes before the cut, so the space after the previous period does not use
            // up one of the 70 characters.
            linhas << resto.left(ponto + 1).trimmed().left(kLargura);
            resto.remove(0, ponto + 1);
        }
        return linhas;
    }
    // `value` returns an empty string past the end of the list, so a short list needs no bounds
    // check.
    for (int i = 0; i < kLinhas; ++i)
        linhas << instrucoes.value(i).left(kLargura);
    return linhas;
}

} // namespace boleto
