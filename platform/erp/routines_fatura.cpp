// Routines of the KORVA_FIS schema: the invoice package (close, reopen, cancel), the online-accounting
// inconsistencies and the shipped-goods invoice list of a CT-e.
#include "platform/erp/routinehelpers.h"
#include "platform/errors.h"

#include <cmath>

namespace korva::erp::detail {

using korva::db::Connection;

namespace {

// Closes, reopens and cancels CT-e invoices, moving the debt between the titles of the single CT-e
// and one title for the whole invoice. The routines that change an invoice lock it with loadFatura
// and work from that snapshot, so their own later updates do not show in it. A close settles the
// CT-e titles with 'C' entries carrying the invoice id, and releaseTitle finds those entries again
// to undo it. Nothing here commits or rolls back: errors leave through raiseApp and the caller
// owns the transaction. Accounting problems wait in the session buffer until they are stored or
// dropped.
const QString kInconsistencias = QStringLiteral("pkg_inconsistencia_contabil.buffer");

// One invoice row as it stood when it was locked. Dates are day numbers, and emissao may carry a
// time of day. The QVariant fields stay nullable because a missing account, billing kind,
// instruction or title changes what a close or a release does.
struct Fatura
{
    double id = 0;
    QString numero;
    QString situacao;
    double empresa = 0;
    double tomador = 0;
    double emissao = 0;
    double vencimento = 0;
    QVariant conta;
    QVariant especie;
    QVariant instrucao;
    QVariant titulo;
    bool descontaQuebra = false;
};

// Locked until the caller's transaction ends: a second session closing or cancelling the same invoice waits,
// then sees what the first one did.
Fatura loadFatura(Connection &c, double id)
{
    const QVariantHash r =
        row(c,
            QStringLiteral("SELECT NUMERO_FATURA, SITUACAO, CODIGO_EMPRESA, ID_ENTIDADE_TOMADOR, "
                           "DATA_EMISSAO, DATA_VENCIMENTO, SEQUENCIAL_CONTA_CORRENTE, "
                           "ID_ESPECIE_COBRANCA, CODIGO_INSTRUCAO, SEQUENCIAL_TITULO_CONVERTIDO, "
                           "DESCONTA_QUEBRA_PESO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :id FOR UPDATE"),
            {id});
    if (r.isEmpty())
        raiseApp(20001, QStringLiteral("Fatura %1 não encontrada.").arg(numberText(id)));
    Fatura f;
    f.id = id;
    f.numero = r.value("NUMERO_FATURA").toString();
    f.situacao = r.value("SITUACAO").toString();
    f.empresa = num(r.value("CODIGO_EMPRESA"));
    f.tomador = num(r.value("ID_ENTIDADE_TOMADOR"));
    f.emissao = num(r.value("DATA_EMISSAO"));
    f.vencimento = num(r.value("DATA_VENCIMENTO"));
    f.conta = r.value("SEQUENCIAL_CONTA_CORRENTE");
    f.especie = r.value("ID_ESPECIE_COBRANCA");
    f.instrucao = r.value("CODIGO_INSTRUCAO");
    // A stored 0 becomes null here, so isNull(f.titulo) is the single test for an invoice without
    // a title.
    f.titulo = num(r.value("SEQUENCIAL_TITULO_CONVERTIDO")) > 0 ? r.value("SEQUENCIAL_TITULO_CONVERTIDO") : QVariant();
    f.descontaQuebra = num(r.value("DESCONTA_QUEBRA_PESO")) == 1;
    return f;
}

// Live items: the CT-e of the invoice that are not cancelled, each once.
std::vector<QVariantList> liveItems(Connection &c, double id)
{
    // Callers read the columns by index, so their order must stay. DISTINCT folds a CT-e listed
    // twice into one row, which keeps its freight from being added twice. NVL keeps a CT-e without
    // a status: NULL <> 'C' is not true in SQL and would drop the row.
    return c
        .exec(QStringLiteral("SELECT DISTINCT C.ID_CTE, C.NUMERO_DOCUMENTO, C.VALOR_PRESTACAO_SERV_RECEBER, "
                             "C.VALOR_QUEBRA_PESO FROM KORVA_FIS.CTE_FATURA_ITEM I "
                             "JOIN KORVA_FIS.CTE C ON C.ID_CTE = I.ID_CTE "
                             "WHERE I.ID_CTE_FATURA = :id AND NVL(C.SITUACAO, 'X') <> 'C' ORDER BY C.ID_CTE"),
              {id})
        .rows;
}

// What the customer owes for the invoice's live CT-e: each CT-e's receivable freight once, however many
// trip orders it has, less its weight loss when the invoice deducts it. The ERP keeps a loss as a negative
// amount. The title of a close gets exactly this figure.
double owedFromItems(const std::vector<QVariantList> &items, bool descontaQuebra)
{
    double valor = 0;
    for (const auto &item : items) {
        valor += num(item.at(2));
        if (descontaQuebra)
            valor -= std::fabs(num(item.at(3)));
    }
    return round2(valor);
}

// The invariants every state keeps for the items: a CT-e belongs to no other live invoice, and it still has
// an open title of its own (or one this invoice converted).
void validateItems(Connection &c, const Fatura &f)
{
    for (const auto &item : liveItems(c, f.id)) {
        const double cte = num(item.at(0));
        // A cancelled invoice no longer holds its CT-e, so they can be billed again elsewhere. An
        // open one does hold them, not just a closed one.
        const QVariant other = scalar(c,
                                      QStringLiteral("SELECT F.NUMERO_FATURA FROM KORVA_FIS.CTE_FATURA_ITEM I "
                                                     "JOIN KORVA_FIS.CTE_FATURA F ON F.ID_CTE_FATURA = I.ID_CTE_FATURA "
                                                     "WHERE I.ID_CTE = :cte AND I.ID_CTE_FATURA <> :id "
                                                     "AND F.SITUACAO <> 'C'"),
                                      {cte, f.id});
        if (!isNull(other))
            raiseApp(20006, QStringLiteral("O CT-e %1 já pertence à fatura %2.")
                                .arg(numberText(num(item.at(1))), other.toString()));
        // Counts titles that are still open or that have a 'C' entry from this very invoice. The
        // second case is needed when a closed invoice is validated again: its close set DATA_BAIXA
        // on the CT-e titles, so without it the invoice's own items would be refused.
        const double usable =
            num(scalar(c,
                       QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CTE_TITULO_RECEBER CT "
                                      "JOIN KORVA_FIN.TITULO_RECEBER T "
                                      "ON T.SEQUENCIAL_TITULO_RECEBER = CT.SEQUENCIAL_TITULO_RECEBER "
                                      "WHERE CT.ID_CTE = :cte AND (T.DATA_BAIXA IS NULL OR EXISTS ("
                                      "SELECT 1 FROM KORVA_FIN.TITULO_RECEBER_BAIXA B "
                                      "WHERE B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
                                      "AND B.TIPO = 'C' AND B.ID_CTE_FATURA = :id))"),
                       {cte, f.id}));
        if (usable == 0)
            raiseApp(
                20007,
                QStringLiteral("O CT-e %1 não possui título a receber em aberto.").arg(numberText(num(item.at(1)))));
    }
}

// Online accounting of the invoice: the company's event must name both accounts. Problems are gathered
// in the session's buffer and end the close with a CTB_ONLINE error.
void postOnline(Connection &c, const Fatura &f)
{
    // A missing company row or a null flag reads as 0 and skips the check, like a company with
    // online accounting off.
    if (num(scalar(c, QStringLiteral("SELECT CONTABILIZACAO_ONLINE FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e"),
                   {f.empresa})) != 1)
        return;
    const QVariantHash ev = row(c,
                                QStringLiteral("SELECT CONTA_DEBITO, CONTA_CREDITO FROM KORVA_FIS.CONTABIL_EVENTO "
                                               "WHERE CODIGO_EMPRESA = :e AND EVENTO = 'FATURA_CTE'"),
                                {f.empresa});
    // Both accounts are looked at before failing, so one attempt reports both gaps.
    QStringList problems;
    if (ev.isEmpty()) {
        problems << QStringLiteral("Evento contábil FATURA_CTE não parametrizado para a empresa %1.")
                        .arg(numberText(f.empresa));
    } else {
        if (isNull(ev.value("CONTA_DEBITO")))
            problems << QStringLiteral("Conta de débito não informada no evento contábil FATURA_CTE.");
        if (isNull(ev.value("CONTA_CREDITO")))
            problems << QStringLiteral("Conta de crédito não informada no evento contábil FATURA_CTE.");
    }
    if (problems.isEmpty())
        return;
    // Each entry holds six values in the order of the INSERT in gravaInconsistencia, which binds
    // the entry whole; change both together. Entries from earlier attempts stay and the new ones
    // are appended.
    QVariantList buffer = c.state().value(kInconsistencias).toList();
    for (const QString &p : problems)
        buffer << QVariant(QVariantList{f.empresa, now(c), f.id, QStringLiteral("FAT"), f.numero, p});
    // Must come before raiseApp, which throws: the problems are kept in the connection's state so
    // that they can be stored after the close has failed.
    c.state().insert(kInconsistencias, buffer);
    raiseApp(20100,
             QStringLiteral("CTB_ONLINE: inconsistências na contabilização on-line da fatura %1.").arg(f.numero));
}

double openAmount(Connection &c, double titulo)
{
    // Subtracts entries of every type from the title's value. SUM over no rows is NULL and would
    // make the whole result NULL, which num reads as 0, hence the NVL. A title of 500.00 with one
    // entry of 120.00 gives 380.00; a title that does not exist gives 0.
    return round2(
        num(scalar(c,
                   QStringLiteral("SELECT T.VALOR - NVL((SELECT SUM(B.VALOR) FROM KORVA_FIN.TITULO_RECEBER_BAIXA B "
                                  "WHERE B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), 0) "
                                  "FROM KORVA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :t"),
                   {titulo})));
}

// Records an entry and marks the title as settled today. DATA_BAIXA is set whatever the amount, so
// callers pass the full openAmount. The type tells later steps where the entry came from: 'C' for
// a conversion by a close, 'X' for a write-off by a release.
void settle(Connection &c, double titulo, double amount, const QString &tipo, const QVariant &fatura)
{
    c.exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_RECEBER_BAIXA "
                          "(SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA_BAIXA, VALOR, TIPO, ID_CTE_FATURA) "
                          "VALUES (KORVA_FIN.SQ_TITULO_RECEBER_BAIXA.NEXTVAL, :t, :d, :v, :tipo, :f)"),
           {titulo, today(c), amount, tipo, fatura});
    c.exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = :d WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
           {today(c), titulo});
}

// A title registered at the bank may leave the invoice only after its withdrawal: a cancellation
// instruction after the registration that was sent, or that the bank does not receive.
bool registeredWithoutWithdrawal(Connection &c, const Fatura &f, double titulo)
{
    // A registration counts only once it belongs to a remittance. MAX takes the latest one, so a
    // withdrawal made before a new registration does not release the title.
    const QVariant registered =
        scalar(c,
               QStringLiteral("SELECT MAX(DATA_CRIACAO) FROM KORVA_FIN.INSTRUCAO_TITULO "
                              "WHERE SEQUENCIAL_TITULO_RECEBER = :t "
                              "AND CODIGO_INSTRUCAO_COBRANCA = 1 AND SEQUENCIAL_REMESSA IS NOT NULL"),
               {titulo});
    if (isNull(registered))
        return false;
    const QVariant cancelCode = scalar(c,
                                       QStringLiteral("SELECT CODIGO_INSTRUCAO_CANCELAMENTO FROM KORVA_VEN.PARAMETROS "
                                                      "WHERE CODIGO_EMPRESA = :e"),
                                       {f.empresa});
    // Without a configured cancellation code no withdrawal can be recognised, so a registered
    // title stays blocked.
    if (isNull(cancelCode))
        return true;
    // The second column is the bank whose rules apply: the correspondent bank when it is set and
    // not 0, otherwise the title's own. With CODIGO_BANCO 10 and BANCO_CORRESPONDENTE 20 it is 20;
    // with null or 0 it is 10.
    const auto rs =
        c.exec(QStringLiteral("SELECT I.SEQUENCIAL_REMESSA, "
                              "DECODE(NVL(T.BANCO_CORRESPONDENTE, 0), 0, T.CODIGO_BANCO, T.BANCO_CORRESPONDENTE) "
                              "FROM KORVA_FIN.INSTRUCAO_TITULO I JOIN KORVA_FIN.TITULO_RECEBER T "
                              "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
                              "WHERE I.SEQUENCIAL_TITULO_RECEBER = :t AND I.CODIGO_INSTRUCAO_COBRANCA = :code "
                              "AND I.DATA_CRIACAO > :reg"),
               {titulo, cancelCode, registered});
    for (const auto &r : rs.rows) {
        // A remittance number means the cancellation was sent, and one such row is enough.
        if (!isNull(r.at(0)))
            return false;
        // An unsent cancellation counts only if this bank has the code marked NAO_ENVIAR, since
        // waiting for a remittance would then block the title for good.
        const double notSent =
            num(scalar(c,
                       QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_BANCO "
                                      "WHERE CODIGO_INSTRUCAO_COBRANCA = :code AND CODIGO_BANCO = :b "
                                      "AND NAO_ENVIAR = 1"),
                       {cancelCode, r.at(1)}));
        if (notSent > 0)
            return false;
    }
    return true;
}

// Undoes a close: the invoice's title goes (deleted while nothing refers to it, otherwise written off)
// and the CT-e titles it converted are open again.
void releaseTitle(Connection &c, const Fatura &f)
{
    // An invoice that was not closed has no title, and only the search for 'C' entries further
    // down runs.
    if (!isNull(f.titulo)) {
        const double titulo = num(f.titulo);
        const QString numero = scalar(c,
                                      QStringLiteral("SELECT NUMERO_TITULO FROM KORVA_FIN.TITULO_RECEBER "
                                                     "WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                                      {titulo})
                                   .toString();
        // Both refusals come before the first write, so a refused release has changed nothing.
        if (registeredWithoutWithdrawal(c, f, titulo))
            raiseApp(20011, QStringLiteral("O título %1 da fatura %2 está registrado no banco. Faça a retirada do "
                                           "título no banco antes de reabrir ou cancelar a fatura.")
                                .arg(numero, f.numero));
        // 'R' entries are money received. Deleting or writing off the title would cut that money
        // off from its invoice, so a single one stops the release.
        if (num(scalar(c,
                       QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA "
                                      "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND TIPO = 'R'"),
                       {titulo})) > 0)
            raiseApp(20004, QStringLiteral("O título %1 da fatura %2 possui recebimentos e não pode ser estornado.")
                                .arg(numero, f.numero));
        // The invoice lets go of the title before the deletes below, so it does not point at a row
        // that is gone.
        c.exec(QStringLiteral("UPDATE KORVA_FIS.CTE_FATURA SET SEQUENCIAL_TITULO_CONVERTIDO = NULL "
                              "WHERE ID_CTE_FATURA = :id"),
               {f.id});
        // Adds up slips, instructions already in a remittance and a bank number on the title
        // itself. One slip, no sent instruction and a bank number give 1 + 0 + 1 = 2. Instructions
        // not yet in a remittance do not count; they are deleted along with the title.
        const double referenced =
            num(scalar(c,
                       QStringLiteral("SELECT (SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BOLETO "
                                      "WHERE SEQUENCIAL_TITULO_RECEBER = :t) + "
                                      "(SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO "
                                      "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND SEQUENCIAL_REMESSA IS NOT NULL) + "
                                      "(SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER T "
                                      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t AND T.NUMERO_TITULO_BANCO IS NOT NULL) "
                                      "FROM DUAL"),
                       {titulo}));
        // The title's slip e-mails not yet sent go with it: a customer never gets the slip of a title that
        // no longer exists. ENVIADO 4 is the mail sender's "withdrawn".
        c.exec(QStringLiteral("UPDATE KORVA.NOTIFICACAO SET ENVIADO = 4 WHERE TABELA = 'KORVA_FIN.TITULO_RECEBER' "
                              "AND CHAVE = :t AND ENVIADO = 0"),
               {numberText(titulo)});
        if (referenced > 0) {
            // A title that must be kept gets an 'X' entry for its remaining balance, so it stays
            // on record without counting as open. This entry is not a 'C', so the reopening step
            // below leaves it alone.
            const double open = openAmount(c, titulo);
            settle(c, titulo, open, QStringLiteral("X"), f.id);
        } else {
            // Rows that refer to the title go first and the title itself last, so no step leaves
            // rows pointing at a deleted title. Table names cannot be bound, so these fixed
            // literals are put into the text and only the key is a bind.
            for (const char *table : {"KORVA_FIN.INSTRUCAO_TITULO", "KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER",
                                      "KORVA_FIN.TITULO_RECEBER_BAIXA", "KORVA_FIN.TITULO_RECEBER"})
                c.exec(QStringLiteral("DELETE %1 WHERE SEQUENCIAL_TITULO_RECEBER = :t").arg(QLatin1String(table)),
                       {titulo});
        }
    }
    // The CT-e titles this invoice converted are open again.
    const auto converted =
        c.exec(QStringLiteral("SELECT DISTINCT SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIN.TITULO_RECEBER_BAIXA "
                              "WHERE ID_CTE_FATURA = :id AND TIPO = 'C'"),
               {f.id});
    // The title keys were read just above because these entries are what links the invoice to the
    // titles it converted. The delete must also precede openAmount, which would otherwise still
    // subtract them.
    c.exec(QStringLiteral("DELETE KORVA_FIN.TITULO_RECEBER_BAIXA WHERE ID_CTE_FATURA = :id AND TIPO = 'C'"), {f.id});
    // A title opens again only if a balance is left without its 'C' entry. A 300.00 title
    // converted in full is back at 300.00 and loses its DATA_BAIXA; one covered by other entries
    // stays settled.
    for (const auto &r : converted.rows)
        if (openAmount(c, num(r.at(0))) > 0)
            c.exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL "
                                  "WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                   {r.at(0)});
}

// Creates the invoice title from the live items, then settles the CT-e titles against it. The
// checks come before the first insert. instrucao and vencimento are the values chosen by
// fecharReabrirFatura and may differ from those in f.
void closeFatura(Connection &c, const Fatura &f, const QVariant &instrucao, double vencimento)
{
    if (isNull(f.conta) || isNull(f.especie))
        raiseApp(20009,
                 QStringLiteral("Informe a conta corrente e a espécie de cobrança da fatura %1 antes de fechá-la.")
                     .arg(f.numero));
    const auto items = liveItems(c, f.id);
    if (items.empty())
        raiseApp(20008, QStringLiteral("A Fatura %1 não possui CT-e para faturar.").arg(f.numero));
    postOnline(c, f);

    // An entity may have several customer codes, and MIN makes the choice repeatable. MIN over no
    // rows still returns one row holding NULL, so the test below is for null, not for a missing
    // row.
    const QVariant cliente = scalar(
        c, QStringLiteral("SELECT MIN(CODIGO_CLIENTE) FROM KORVA_FIN.CLIENTE WHERE ID_ENTIDADE = :t"), {f.tomador});
    if (isNull(cliente))
        raiseApp(
            20005,
            QStringLiteral("O tomador %1 não está cadastrado como cliente no financeiro.").arg(numberText(f.tomador)));
    const double valor = owedFromItems(items, f.descontaQuebra);
    // Weight loss can use up the freight: 100.00 less 100.00 is 0 and is refused here, before a
    // title exists.
    if (valor <= 0)
        raiseApp(20013, QStringLiteral("O valor da fatura %1 deve ser maior que zero.").arg(f.numero));

    const QVariantHash conta =
        row(c,
            QStringLiteral("SELECT A.CODIGO_BANCO FROM KORVA_FIN.CONTA_CORRENTE CC "
                           "JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
                           "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :c"),
            {f.conta});
    // Each table is filtered by its own key, so the comma join pairs this billing kind with this
    // customer. If either is absent the hash is empty, and the late charge and the fine are stored
    // as null.
    const QVariantHash especie =
        row(c,
            QStringLiteral("SELECT E.PERCENTUAL_MORA_DIARIA, E.MULTA, CL.PERCENTUAL_MORA_DIARIA CLI_MORA, "
                           "CL.UTILIZA_MORA_DIARIA FROM KORVA_FIN.ESPECIE_COBRANCA E, KORVA_FIN.CLIENTE CL "
                           "WHERE E.ID_ESPECIE_COBRANCA = :e AND CL.CODIGO_CLIENTE = :cl"),
            {f.especie, cliente});
    // The customer's own daily rate applies only when its flag is 1; a null flag falls back to the
    // rate of the billing kind.
    const QVariant mora = num(especie.value("UTILIZA_MORA_DIARIA")) == 1 ? especie.value("CLI_MORA")
                                                                         : especie.value("PERCENTUAL_MORA_DIARIA");
    const double titulo = nextval(c, QStringLiteral("KORVA_FIN.SQ_TITULO_RECEBER"));
    // The values follow the distinct bind names in order of first appearance: :venc and :empresa
    // occur twice in the SQL but once in the list. The due date therefore also becomes the
    // original due date. The issue date loses its time of day.
    c.exec(QStringLiteral(
               "INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, "
               "DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
               "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, MORA_DIARIA, "
               "MULTA, CODIGO_INDICE, SITUACAO_APROVACAO, ORIGEM, ID_CTE_FATURA) VALUES (:seq, :numero, :valor, "
               ":emissao, :venc, :venc, :empresa, :empresa, :cliente, :especie, :banco, :conta, :mora, :multa, "
               "1, 'A', 'FAT', :fatura)"),
           {titulo, f.numero, valor, std::floor(f.emissao), vencimento, f.empresa, cliente, f.especie,
            conta.value("CODIGO_BANCO"), f.conta, mora, especie.value("MULTA"), f.id});
    // The instruction starts without a remittance number, so registeredWithoutWithdrawal does not
    // yet see the title as registered.
    if (!isNull(instrucao))
        c.exec(QStringLiteral("INSERT INTO KORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                              "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA_CRIACAO) "
                              "VALUES (KORVA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :t, :i, :d)"),
               {titulo, instrucao, now(c)});
    for (const auto &item : items) {
        const auto own =
            c.exec(QStringLiteral("SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIS.CTE_TITULO_RECEBER CT "
                                  "JOIN KORVA_FIN.TITULO_RECEBER T "
                                  "ON T.SEQUENCIAL_TITULO_RECEBER = CT.SEQUENCIAL_TITULO_RECEBER "
                                  "WHERE CT.ID_CTE = :cte AND T.DATA_BAIXA IS NULL"),
                   {item.at(0)});
        // The entry takes what is still open, not the title's value: a 500.00 title with 200.00
        // already entered gets a 'C' entry of 300.00. The invoice id on it is what releaseTitle
        // searches for.
        for (const auto &t : own.rows)
            settle(c, num(t.at(0)), openAmount(c, num(t.at(0))), QStringLiteral("C"), f.id);
    }
    // Status and title key change together, since valorFatura uses both to decide that the title
    // states the amount.
    c.exec(QStringLiteral("UPDATE KORVA_FIS.CTE_FATURA SET SITUACAO = 'F', SEQUENCIAL_TITULO_CONVERTIDO = :t "
                          "WHERE ID_CTE_FATURA = :id"),
           {titulo, f.id});
}

// Takes by position the invoice id, the target status, an instruction and a due date; a null
// instruction or date falls back to the invoice's own. 'F' closes and 'A' reopens, while a target
// equal to the current status only validates and, if there is a title, updates its due date.
QVariant fecharReabrirFatura(Connection &c, const QVariantList &a)
{
    const Fatura f = loadFatura(c, num(a.value(0)));
    const QString target = a.value(1).toString().trimmed().toUpper();
    if (target != QLatin1String("A") && target != QLatin1String("F"))
        raiseApp(20010, QStringLiteral("Situação inválida para a fatura %1: \"%2\".").arg(f.numero, target));
    if (f.situacao == QLatin1String("C"))
        raiseApp(20002, QStringLiteral("A Fatura %1 está cancelada e não pode ser alterada.").arg(f.numero));
    const double vencimento = isNull(a.value(3)) ? f.vencimento : num(a.value(3));
    // Compared by whole days, so a due date on the day of issue passes: 100.0 against an issue at
    // 100.6 floors to 100 on both sides.
    if (std::floor(vencimento) < std::floor(f.emissao))
        raiseApp(20003,
                 QStringLiteral("A data de vencimento (%1) não pode ser anterior à data de emissão da fatura (%2).")
                     .arg(dateText(vencimento), dateText(f.emissao)));
    const QVariant instrucao = isNull(a.value(2)) ? f.instrucao : a.value(2);

    // Runs before the paths split, so reopening is held to the same item rules as closing.
    validateItems(c, f);
    if (target == f.situacao) {
        // New items or a new due date: validated above; a closed invoice's title follows the due date.
        if (!isNull(f.titulo))
            c.exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = :v "
                                  "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND DATA_BAIXA IS NULL"),
                   {vencimento, f.titulo});
        return {};
    }
    if (target == QLatin1String("F")) {
        closeFatura(c, f, instrucao, vencimento);
    } else {
        // The release may refuse by throwing, so the status changes only after it has succeeded.
        releaseTitle(c, f);
        c.exec(QStringLiteral("UPDATE KORVA_FIS.CTE_FATURA SET SITUACAO = 'A' WHERE ID_CTE_FATURA = :id"), {f.id});
    }
    return {};
}

// The amount an invoice states everywhere (detail, print, words, command line): its title's amount once
// closed, otherwise what a close would put in the title now.
QVariant valorFatura(Connection &c, const QVariantList &a)
{
    const double id = num(a.value(0), -1);
    // Reads without FOR UPDATE, unlike loadFatura, so stating an amount does not wait for or hold
    // a lock. The LEFT JOIN keeps an invoice without a title, and an unknown id gives null instead
    // of an error.
    const QVariantHash r = row(c,
                               QStringLiteral("SELECT F.SITUACAO, F.DESCONTA_QUEBRA_PESO, T.VALOR "
                                              "FROM KORVA_FIS.CTE_FATURA F LEFT JOIN KORVA_FIN.TITULO_RECEBER T "
                                              "ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_CONVERTIDO "
                                              "WHERE F.ID_CTE_FATURA = :id"),
                               {id});
    if (r.isEmpty())
        return {};
    // A closed invoice keeps quoting its title even if the freight of a CT-e changes later. If the
    // title has no amount, the live items are used.
    if (r.value("SITUACAO").toString() == QLatin1String("F") && !isNull(r.value("VALOR")))
        return round2(num(r.value("VALOR")));
    return owedFromItems(liveItems(c, id), num(r.value("DESCONTA_QUEBRA_PESO")) == 1);
}

QVariant cancelarFatura(Connection &c, const QVariantList &a)
{
    const Fatura f = loadFatura(c, num(a.value(0)));
    if (f.situacao == QLatin1String("C"))
        raiseApp(20012, QStringLiteral("A Fatura %1 já está cancelada.").arg(f.numero));
    // Cancelling a closed invoice needs no reopening first: the title is released here under the
    // same refusals.
    releaseTitle(c, f);
    // f was read before the release, so f.titulo still tells whether there was a title, although
    // the column is now cleared.
    const QString motivo = isNull(f.titulo)
                               ? QStringLiteral("Fatura cancelada pelo usuário %1.")
                               : QStringLiteral("Fatura cancelada pelo usuário %1 após a retirada do título no banco.");
    c.exec(QStringLiteral("UPDATE KORVA_FIS.CTE_FATURA SET SITUACAO = 'C', CANCELAMENTO_DATA = :d, "
                          "CANCELAMENTO_MOTIVO = :m WHERE ID_CTE_FATURA = :id"),
           {now(c), motivo.arg(c.userName().trimmed().toUpper()), f.id});
    return {};
}

QVariant gravaInconsistencia(Connection &c, const QVariantList &)
{
    // take empties the buffer while reading it, so a second call does not insert the same problems
    // again.
    const QVariantList buffer = c.state().take(kInconsistencias).toList();
    for (const QVariant &r : buffer)
        c.exec(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                              "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                              "VALUES (:e, :d, :c, :esp, :doc, :desc)"),
               r.toList());
    return {};
}

QVariant concatenaNotaEmbarque(Connection &c, const QVariantList &a)
{
    const auto rs = c.exec(QStringLiteral("SELECT NUMERO_NOTA FROM KORVA_FIS.CTE_NOTA_FISCAL WHERE ID_CTE = :id "
                                          "ORDER BY ID_CTE_NOTA_FISCAL"),
                           {num(a.value(0), -1)});
    QString text;
    for (const auto &r : rs.rows) {
        const QString n = numberText(num(r.at(0)));
        // The longer text is built first and kept only up to 4000 characters. At 3995, a separator
        // and a six-digit note would make 4003, so the list ends with the previous number.
        const QString next = text.isEmpty() ? n : text + QStringLiteral(", ") + n;
        if (next.size() > 4000)
            break; // whole numbers only
        text = next;
    }
    // A CT-e without notes gives null, not an empty text.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

void registerFaturaRoutines()
{
    // The two numbers are the least and most arguments accepted. Routines that change tables rely
    // on the default Writes effect of addIfMissing.
    addIfMissing(QStringLiteral("korva_fis.pkg_cte_fatura.fechar_reabrir_fatura"), 5, 5, fecharReabrirFatura);
    addIfMissing(QStringLiteral("korva_fis.pkg_cte_fatura.cancelar_fatura"), 1, 1, cancelarFatura);
    addReader(QStringLiteral("korva_fis.pkg_cte_fatura.valor_fatura"), 1, 1, valorFatura);
    addIfMissing(QStringLiteral("korva_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 0, 0,
                 gravaInconsistencia);
    // Registered as a reader because it clears only the session buffer and touches no table.
    addReader(QStringLiteral("korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia"), 0, 0,
              [](Connection &c, const QVariantList &) {
                  c.state().remove(kInconsistencias);
                  return QVariant();
              });
    addReader(QStringLiteral("korva_fis.concatena_nota_embarque"), 1, 1, concatenaNotaEmbarque);
}

} // namespace korva::erp::detail
