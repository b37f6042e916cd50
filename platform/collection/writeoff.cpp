/*
 * Queues a bank write-off request for one title as a new row in INSTRUCAO_TITULO. The title row is
 * locked first, then the checks run from the title to its registration, the company's cancellation
 * code and earlier requests, each using what the one before it read. Any failure throws, which
 * undoes the transaction and reaches the caller unchanged.
 */
#include "platform/collection/writeoff.h"

#include "platform/collection/dbhelpers.h"
#include "platform/db/connection.h"
#include "platform/db/oradate.h"
#include "platform/errors.h"

#include <algorithm>

namespace korva::collection {

using namespace detail;

WriteoffRequest requestWriteoff(korva::db::Connection &c, qint64 titleId)
{
    // Outside the try on purpose: this throws when the caller already has a transaction open, and
    // the handler below would otherwise roll that one back.
    c.startTransaction();
    try {
        // Locked as read: two requests for the same title at once make one instruction.
        const QVariantHash t = firstRow(c,
                                        QStringLiteral("SELECT NUMERO_TITULO, DATA_BAIXA, CODIGO_EMPRESA, "
                                                       "DECODE(NVL(BANCO_CORRESPONDENTE, 0), 0, CODIGO_BANCO, "
                                                       "BANCO_CORRESPONDENTE) BANCO FROM KORVA_FIN.TITULO_RECEBER "
                                                       "WHERE SEQUENCIAL_TITULO_RECEBER = :t FOR UPDATE"),
                                        {titleId});
        if (t.isEmpty())
            throw Error(QStringLiteral("O título %1 não existe.").arg(titleId));
        WriteoffRequest w;
        w.titleNumber = text(t.value(QStringLiteral("NUMERO_TITULO")));
        if (!isNull(t.value(QStringLiteral("DATA_BAIXA"))))
            throw Error(QStringLiteral("O título %1 já está baixado.").arg(w.titleNumber));
        // Only an instruction with code 1 that went out in a remittance counts as registration.
        // MAX picks the latest and gives NULL when there is none.
        const QVariant registered =
            scalarOf(c,
                     QStringLiteral("SELECT MAX(DATA_CRIACAO) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE "
                                    "SEQUENCIAL_TITULO_RECEBER = :t AND CODIGO_INSTRUCAO_COBRANCA = 1 AND "
                                    "SEQUENCIAL_REMESSA IS NOT NULL"),
                     {titleId});
        if (isNull(registered))
            throw Error(QStringLiteral("O título %1 não foi registrado no banco: não há baixa a pedir.")
                            .arg(w.titleNumber));
        const QVariant cancelCode =
            scalarOf(c,
                     QStringLiteral("SELECT CODIGO_INSTRUCAO_CANCELAMENTO FROM KORVA_VEN.PARAMETROS "
                                    "WHERE CODIGO_EMPRESA = :e"),
                     {t.value(QStringLiteral("CODIGO_EMPRESA"))});
        if (isNull(cancelCode))
            throw Error(QStringLiteral("A empresa %1 não tem instrução de cancelamento nos parâmetros de vendas.")
                            .arg(t.value(QStringLiteral("CODIGO_EMPRESA")).toInt()));
        // Counting starts at the latest registration, so a request from before a title was
        // registered again does not block a new one.
        if (scalarOf(c,
                     QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER "
                                    "= :t AND CODIGO_INSTRUCAO_COBRANCA = :code AND DATA_CRIACAO >= :reg"),
                     {titleId, cancelCode, registered})
                .toInt() > 0)
            throw Error(QStringLiteral("O título %1 já tem pedido de baixa.").arg(w.titleNumber));
        w.instructionId = qint64(nextval(c, QStringLiteral("KORVA_FIN.SQ_INSTRUCAO_TITULO")));
        // Later than the registration by construction: the cancel check compares the two.
        const QDateTime now = timeOf(scalarOf(c, QStringLiteral("SELECT SYSDATE FROM DUAL")));
        // With a registration stamped 10:00:00 and SYSDATE also 10:00:00, the row gets 10:00:01;
        // with SYSDATE 10:05:00 it keeps 10:05:00.
        const QDateTime after = timeOf(registered).addSecs(1);
        c.exec(QStringLiteral("INSERT INTO KORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                              "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA_CRIACAO, COMPLEMENTO) "
                              "VALUES (:i, :t, :code, :d, 'PEDIDO DE BAIXA')"),
               {w.instructionId, titleId, cancelCode, korva::db::toOraDate(std::max(now, after))});
        // BANCO is the correspondent bank, or the title's own bank when that is NULL or 0. One
        // matching row with NAO_ENVIAR = 1 makes this false; no row at all means the request goes
        // by file.
        w.sentByFile = scalarOf(c,
                                QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_BANCO WHERE "
                                               "CODIGO_INSTRUCAO_COBRANCA = :code AND CODIGO_BANCO = :b AND NAO_ENVIAR = 1"),
                                {cancelCode, t.value(QStringLiteral("BANCO"))})
                           .toInt() == 0;
        w.message = w.sentByFile
                        ? QStringLiteral("Pedido de baixa do título %1 registrado; segue na próxima remessa.")
                              .arg(w.titleNumber)
                        : QStringLiteral("Pedido de baixa do título %1 registrado; este banco recebe a retirada por "
                                         "telefone, não por arquivo.")
                              .arg(w.titleNumber);
        c.commit();
        return w;
    } catch (...) {
        // rollback() throws when no transaction is active, and that error would replace the one
        // being passed on.
        if (c.inTransaction())
            c.rollback();
        throw;
    }
}

} // namespace korva::collection
