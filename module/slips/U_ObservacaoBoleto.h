// The slip's instruction text: the placeholders of the bank's or account's observation filled from the
// title, and the eight stored instruction lines cut from it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace boleto {

// A column of the current title row (the slip run's title query), by name.
using Linha = std::function<QVariant(const QString &coluna)>;

struct Observacao
{
    QString texto;
    bool valorAbatimento = false;  // "<valor abatimento>" was replaced: the slip shows no separate abatement
    bool diasProtesto = false;     // "<dias protesto>" was replaced: no fixed protest line
};

// Fills the placeholders of `texto` in the fixed order, each step in one pass. `geraPadrao` is the account's
// GERAR_OBS_PADRAO_VARIAVEIS (1: ready-made sentences around two of the values); `opcaoValor` the run's value
// selector. Placeholders read from the title's links (note, order, customer, agent) use `seqTitulo`.
Observacao SubstituiVariaveis(const QString &texto, const Linha &R, double seqTitulo, int geraPadrao, int opcaoValor);

// The eight stored instruction lines: sentences of T (up to and including each "."), trimmed and cut to 70
// characters; when T is blank, the first eight entries of the slip's instruction list, cut the same way.
QStringList LinhasInstrucao(const QString &T, const QStringList &instrucoes);

} // namespace boleto
