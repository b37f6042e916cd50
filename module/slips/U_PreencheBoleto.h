// Filling the slip object from a title row of the slip run: the bank, account and payer fields, the wallet,
// amounts and dates, with the rules that depend on the bank, the correspondent bank and the billing method;
// and the instruction text the run cuts into the stored lines.
#pragma once

#include "module/slips/U_ObservacaoBoleto.h"
#include "platform/slipkit/titulo.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace boleto {

// The run's settings read once.
struct Configuracao
{
    QString metodoFaturamento; // KORVA.CONFIG_KORVA.CALCULO_FATURAMENTO
    QString calculoMora;       // "calculo_mora"
    QString calculoMulta;      // "calculo_multa"

    // Read from KORVA.CONFIG_KORVA, as the slip form does at creation.
    static Configuracao le();
};

// The bank's or account's observation for (bank, account); nullopt when the bank has no row.
struct ObservacaoBanco
{
    QVariant texto;      // OBSERVACAO_BOLETO, may be null
    int geraPadrao = 0;  // GERAR_OBS_PADRAO_VARIAVEIS
};

// The auxiliary rows of the run (the first title's company) and of the title being filled.
struct Auxiliares
{
    Linha dadosCedente;                          // Q_DadosCedente
    Linha parametros;                            // Q_Parametros
    std::optional<Linha> parametrosFinanceiro;   // Q_ParametrosFinanceiro; nullopt when it has no row
    Linha agencia;                               // Q_AgenciaBoleto of the title
    std::function<std::optional<ObservacaoBanco>(const QVariant &banco, const QVariant &conta)> observacao;
};

struct Preenchimento
{
    QString T;                   // the instruction text (observation with its placeholders filled)
    bool observacao = false;     // the bank or account had an observation
    bool valorAbatimento = false;
    bool diasProtesto = false;
};

// Fills `b` from the title row R. `nossoNumero` is the title's drawn number; `opcaoValor` the run's value
// selector (placeholders). A column that must read as a number and does not raises korva::Error.
Preenchimento PreencheBoleto(korva::slipkit::TgbTitulo &b, const Linha &R, const QString &nossoNumero,
                             int opcaoValor, const Configuracao &cfg, const Auxiliares &aux);

// Keeps the digits of `texto`: none gives 15 zeros; otherwise the number with at least `largura` digits.
QString Digitos(const QString &texto, int largura);

} // namespace boleto
