// Routines of the KORVA_FIN schema: nosso número, open and updated amounts, the printed cedente code
// and the instalment text of a title.
#include "platform/erp/routinehelpers.h"
#include "platform/db/oradate.h"
#include "platform/errors.h"

#include <algorithm>
#include <cmath>

namespace korva::erp::detail {

using korva::db::Connection;

namespace {

// The title and the counter's row are locked as they are read: two sessions never take the same number.
QVariant geraNossoNumero(Connection &c, const QVariantList &a)
{
    // No transaction is started or ended here, so the caller must hold one: the FOR UPDATE locks
    // last only until it ends, and the number and the counter must be stored together.
    const double seq = num(a.value(0), -1);
    const QVariantHash t =
        row(c,
            QStringLiteral("SELECT NUMERO_TITULO, NUMERO_TITULO_BANCO, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE "
                           "FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :s FOR UPDATE"),
            {seq});
    if (t.isEmpty())
        raiseApp(20020, QStringLiteral("Título a receber %1 não encontrado.").arg(numberText(seq)));
    // A repeated call stops here, before the bank's row is locked or a counter moves, so the
    // stored number stays as it is.
    if (!isNull(t.value("NUMERO_TITULO_BANCO")))
        return {}; // one title, one nosso número
    if (isNull(t.value("CODIGO_BANCO")))
        raiseApp(20021,
                 QStringLiteral("O título %1 não possui banco de cobrança.").arg(t.value("NUMERO_TITULO").toString()));
    // A bank with no numbering type counts as 'B'. Only 'C' takes the number from the account's
    // counter; with any other type the bank's own counter is used.
    const QVariantHash b = row(c,
                               QStringLiteral("SELECT NVL(TIPO_NUMERACAO_BOLETO, 'B') TIPO, NUMERO_BOLETO, "
                                              "SEQUENCIAL_CONTA_CORRENTE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :b FOR UPDATE"),
                               {t.value("CODIGO_BANCO")});
    if (b.isEmpty())
        raiseApp(20021, QStringLiteral("Banco %1 não cadastrado.").arg(numberText(num(t.value("CODIGO_BANCO")))));
    // The title's own account comes first; the bank's account serves only when the title has none.
    const QVariant conta = isNull(t.value("SEQUENCIAL_CONTA_CORRENTE")) ? b.value("SEQUENCIAL_CONTA_CORRENTE")
                                                                        : t.value("SEQUENCIAL_CONTA_CORRENTE");
    const bool porConta = b.value("TIPO").toString() == QLatin1String("C");
    // Only numbering by account needs an account. With the bank's counter a null account goes on:
    // the next query then matches no row, and no range limits the number.
    if (porConta && isNull(conta))
        raiseApp(20022, QStringLiteral("O título %1 não possui conta corrente para a numeração do boleto.")
                            .arg(t.value("NUMERO_TITULO").toString()));
    // The account is read even when the bank's counter is used, because the range stored on it
    // bounds the number in both cases.
    const QVariantHash cc = row(c,
                                QStringLiteral("SELECT NUMERO_BOLETO, NOSSO_NUMERO_INI, NOSSO_NUMERO_FIM, NUMERO_CONTA "
                                               "FROM KORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c FOR UPDATE"),
                                {conta});
    const double atual = porConta ? num(cc.value("NUMERO_BOLETO")) : num(b.value("NUMERO_BOLETO"));
    double proximo = atual + 1;
    // The start of the range lifts a counter that is still below it and leaves a later one alone:
    // with a start of 5000, a counter at 0 gives 5000 and a counter at 5000 gives 5001.
    if (!isNull(cc.value("NOSSO_NUMERO_INI")))
        proximo = std::max(proximo, num(cc.value("NOSSO_NUMERO_INI")));
    // The limit itself can still be used: with an end of 5999, a counter at 5998 gives 5999 and
    // the next call raises 20023. The check comes before the updates, so a refused title leaves
    // the counter unchanged.
    if (!isNull(cc.value("NOSSO_NUMERO_FIM")) && proximo > num(cc.value("NOSSO_NUMERO_FIM")))
        raiseApp(20023, QStringLiteral("A faixa de nosso número da conta %1 acabou (limite %2). "
                                       "Solicite uma nova faixa ao banco.")
                            .arg(cc.value("NUMERO_CONTA").toString(), numberText(num(cc.value("NOSSO_NUMERO_FIM")))));
    // The number goes back to the same row the counter was read from; written to the other one,
    // the next call would give the same number again.
    if (porConta)
        c.exec(QStringLiteral(
                   "UPDATE KORVA_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = :n WHERE SEQUENCIAL_CONTA_CORRENTE = :c"),
               {proximo, conta});
    else
        c.exec(QStringLiteral("UPDATE KORVA_FIN.BANCO SET NUMERO_BOLETO = :n WHERE CODIGO_BANCO = :b"),
               {proximo, t.value("CODIGO_BANCO")});
    // The number is stored as text. Without the cast to qint64, QString::number would format a
    // double with six significant digits, and 1234567 would become 1.23457e+06.
    c.exec(QStringLiteral(
               "UPDATE KORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :n WHERE SEQUENCIAL_TITULO_RECEBER = :s"),
           {QString::number(qint64(proximo)), seq});
    return {};
}

// Amount still open at the end of the given day (every settlement when no date is given).
QVariant valorAberto(Connection &c, const QVariantList &a)
{
    // the end of the day as a date, so that every engine compares it with dates
    const bool untilDay = !isNull(a.value(1));
    // Midnight of the next day is compared with "<", so a settlement at any hour of the given day
    // counts: 45000.6 is cut to 45000 and the limit becomes 45001.
    const QVariant dayEnd = untilDay ? QVariant(korva::db::fromOraDate(std::trunc(num(a.value(1))) + 1)) : QVariant();
    // The bind list must follow the order in which the names appear in the text: the subquery with
    // :fim comes before :s, so the day goes first. NVL keeps a title with no settlements at its
    // full VALOR, since subtracting a null sum would give null.
    const QVariant v =
        scalar(c,
               QStringLiteral("SELECT T.VALOR - NVL((SELECT SUM(B.VALOR) FROM KORVA_FIN.TITULO_RECEBER_BAIXA B "
                              "WHERE B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER%1), 0) "
                              "FROM KORVA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :s")
                   .arg(untilDay ? QStringLiteral(" AND B.DATA_BAIXA < :fim") : QString()),
               untilDay ? QVariantList{dayEnd, a.value(0)} : QVariantList{a.value(0)});
    if (isNull(v))
        return {};
    // A title settled for more than its amount shows 0, not a negative balance: 100.00 less 100.50
    // gives 0.
    return std::max(0.0, round2(num(v)));
}

// Open amount plus, after the due date, the fine (once) and the daily interest for each day late.
QVariant valorAtualizado(Connection &c, const QVariantList &a)
{
    // The same arguments are passed on, so a given day limits both the settlements counted and the
    // days late. Without one, every settlement counts and lateness is measured up to today.
    const QVariant open = valorAberto(c, a);
    if (isNull(open))
        return {};
    const double aberto = num(open);
    const double data = isNull(a.value(1)) ? today(c) : std::floor(num(a.value(1)));
    // The join on 1 = 1 attaches the settings to the title, and as a left join it keeps the title
    // when the settings table is empty; fine and interest are then taken as plain amounts.
    const QVariantHash t =
        row(c,
            QStringLiteral("SELECT T.DATA_VENCIMENTO, T.MORA_DIARIA, T.MULTA, T.VALOR, "
                           "K.CALCULO_MORA, K.CALCULO_MULTA FROM KORVA_FIN.TITULO_RECEBER T "
                           "LEFT JOIN KORVA.CONFIG_KORVA K ON 1 = 1 WHERE T.SEQUENCIAL_TITULO_RECEBER = :s"),
            {a.value(0)});
    // Both sides are whole days, so the time of day never adds a day. On the due date itself the
    // difference is 0 and the open amount is returned without charges.
    const double dias = data - std::floor(num(t.value("DATA_VENCIMENTO")));
    if (dias <= 0 || aberto <= 0)
        return aberto;
    const double multaBase = num(t.value("MULTA"));
    // METODO_A reads MULTA as a percentage of the open amount; otherwise it is a fixed sum.
    const double multa =
        t.value("CALCULO_MULTA").toString() == QLatin1String("METODO_A") ? aberto * multaBase / 100 : multaBase;
    const double moraBase = num(t.value("MORA_DIARIA"));
    const double moraDia =
        t.value("CALCULO_MORA").toString() == QLatin1String("METODO_C") ? aberto * moraBase / 100 : moraBase;
    // Rounding happens once, at the end, so fractions of a cent in the daily interest add up over
    // the days. With 200.00 open, a 2% fine, 0.1% a day and 3 days late: 200 + 4 + 0.2 * 3 =
    // 204.60.
    return round2(aberto + multa + moraDia * dias);
}

// "body-digit" with the body at the width each bank prints.
QVariant formataCodigoCedente(Connection &, const QVariantList &a)
{
    if (isNull(a.value(1)))
        return {};
    QString code;
    for (QChar ch : a.value(1).toString())
        if (ch.isLetterOrNumber())
            code += ch;
    // With fewer than two characters there is no body to part from the digit, so the code is
    // returned without a hyphen.
    if (code.size() < 2)
        return code;
    QString body = code.left(code.size() - 1);
    const QChar digit = code.back();
    // Padding only widens: a body longer than the width is kept whole. For bank 104, "12345-6" is
    // stripped to "123456", split into "12345" and "6", and returned as "012345-6".
    switch (int(num(a.value(0)))) {
    case 104:
        body = body.rightJustified(6, QLatin1Char('0'));
        break;
    case 756:
        body = body.rightJustified(7, QLatin1Char('0'));
        break;
    case 1:
    case 33:
        body = body.rightJustified(8, QLatin1Char('0'));
        break;
    default:
        break;
    }
    return body + QLatin1Char('-') + digit;
}

// Position of the title among those of the same number, company and customer: "001", "002", ...
QVariant parcela(Connection &c, const QVariantList &a)
{
    const QVariantHash t = row(c,
                               QStringLiteral("SELECT NUMERO_TITULO, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_VENCIMENTO "
                                              "FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :s"),
                               {a.value(0)});
    if (t.isEmpty())
        return {};
    // Counts the titles that come before this one. The sequence number breaks ties, so titles due
    // on the same day still get different positions: sequences 7, 8 and 9 due on days 10, 20 and
    // 20 become "001", "002" and "003".
    const double before = num(
        scalar(c,
               QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :n "
                              "AND CODIGO_EMPRESA = :e AND CODIGO_CLIENTE = :c AND "
                              "(DATA_VENCIMENTO < :v OR (DATA_VENCIMENTO = :v AND SEQUENCIAL_TITULO_RECEBER < :s))"),
               {t.value("NUMERO_TITULO"), t.value("CODIGO_EMPRESA"), t.value("CODIGO_CLIENTE"),
                t.value("DATA_VENCIMENTO"), a.value(0)}));
    // Three digits is a minimum width; position 1000 prints as "1000".
    return QStringLiteral("%1").arg(int(before) + 1, 3, 10, QLatin1Char('0'));
}

// A payment received for a title (a bank's return, a cashier): one settlement of type 'R' dated the day it
// was paid; the title is settled on that day when nothing stays open. The title is locked as it is read, so
// two payments applied at once never settle more than it owes.
QVariant baixaRecebimento(Connection &c, const QVariantList &a)
{
    const double seq = num(a.value(0), -1);
    const double data = std::floor(num(a.value(1), today(c)));
    // Rounding comes before the check against zero, so 0.004 becomes 0 and is refused instead of
    // being stored as an empty settlement.
    const double valor = round2(num(a.value(2)));
    const QVariantHash t = row(c,
                               QStringLiteral("SELECT NUMERO_TITULO, VALOR, DATA_BAIXA FROM KORVA_FIN.TITULO_RECEBER "
                                              "WHERE SEQUENCIAL_TITULO_RECEBER = :s FOR UPDATE"),
                               {seq});
    if (t.isEmpty())
        raiseApp(20020, QStringLiteral("Título a receber %1 não encontrado.").arg(numberText(seq)));
    const QString numero = t.value("NUMERO_TITULO").toString();
    if (!isNull(t.value("DATA_BAIXA")))
        raiseApp(20030, QStringLiteral("O título %1 já está baixado.").arg(numero));
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(valor > 0))
        raiseApp(20031, QStringLiteral("O valor recebido do título %1 deve ser maior que zero.").arg(numero));
    // Summed after the title is locked, and over all settlements whatever their date. Unlike
    // valorAberto, the result is not raised to 0.
    const double aberto = round2(
        num(t.value("VALOR")) -
        num(scalar(c,
                   QStringLiteral("SELECT NVL(SUM(VALOR), 0) FROM KORVA_FIN.TITULO_RECEBER_BAIXA "
                                  "WHERE SEQUENCIAL_TITULO_RECEBER = :s"),
                   {seq})));
    // Half a cent of tolerance absorbs the inexactness of doubles without letting a whole cent
    // through: against 100.00 open, 100.00 passes and 100.01 is refused.
    if (valor > aberto + 0.005)
        raiseApp(20032, QStringLiteral("O valor recebido (%1) é maior que o saldo do título %2 (%3).")
                            .arg(numberText(valor), numero, numberText(aberto)));
    c.exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_RECEBER_BAIXA "
                          "(SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA_BAIXA, VALOR, TIPO) "
                          "VALUES (KORVA_FIN.SQ_TITULO_RECEBER_BAIXA.NEXTVAL, :t, :d, :v, 'R')"),
           {seq, data, valor});
    // The same half cent decides that nothing is left. With 40.00 open, a payment of 40.00 closes
    // the title, while 39.99 leaves 0.01 and DATA_BAIXA stays null, so a later payment is still
    // accepted.
    if (aberto - valor < 0.005)
        c.exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = :d WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
               {data, seq});
    return {};
}

} // namespace

void registerFinanceiroRoutines()
{
    // The two numbers are the fewest and the most arguments accepted. A routine registered with 1
    // and 2 must cope with a missing second one, as the two amount routines do with the day.
    addIfMissing(QStringLiteral("korva_fin.pkg_titulo_receber.baixa_recebimento"), 3, 3, baixaRecebimento);
    addIfMissing(QStringLiteral("korva_fin.pkg_titulo_receber.geranossonumero"), 1, 1, geraNossoNumero);
    addReader(QStringLiteral("korva_fin.pkg_titulo_receber.valor_aberto"), 1, 2, valorAberto);
    addReader(QStringLiteral("korva_fin.pkg_titulo_receber.valor_atualizado"), 1, 2, valorAtualizado);
    addReader(QStringLiteral("korva_fin.pkg_remessa.formata_codigo_cedente"), 2, 2, formataCodigoCedente);
    addReader(QStringLiteral("korva_fin.parcela"), 1, 1, parcela);
}

} // namespace korva::erp::detail
