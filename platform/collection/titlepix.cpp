/*
 * Looks up the Pix data for one title in two steps, and the first step that finds a row decides.
 * Only reads run here, so the function needs no transaction of its own.
 */
#include "platform/collection/titlepix.h"

#include "platform/collection/dbhelpers.h"
#include "platform/erp/erp.h"

namespace korva::collection {

using namespace detail;

TitlePix pixForTitle(korva::db::Connection &c, qint64 titleId)
{
    TitlePix pix;
    if (!korva::erp::hasBankFileTables(c))
        return pix;
    // the latest return that brought Pix data for the title
    const auto returned = c.exec(QStringLiteral("SELECT PIX_EMV, PIX_URL, PIX_TXID FROM KORVA_FIN.RETORNO_COBRANCA_ITEM "
                                                "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND (PIX_EMV IS NOT NULL OR "
                                                "PIX_URL IS NOT NULL) ORDER BY SEQUENCIAL_RETORNO_ITEM DESC"),
                                 {titleId});
    // The rows come newest first by item sequence, so only the first counts. A row with just
    // PIX_URL is enough: it returns with key left empty, and the account is not read.
    if (!returned.rows.empty()) {
        const QVariantList &r = returned.rows.front();
        pix.emv = text(r.at(0));
        pix.url = text(r.at(1));
        pix.txid = text(r.at(2));
        return pix;
    }
    // Reached only when no return item carries a payload or location.
    pix.key = text(scalarOf(c,
                            QStringLiteral("SELECT K.CHAVE_PIX FROM KORVA_FIN.TITULO_RECEBER T JOIN KORVA_FIN.CONTA_COBRANCA K "
                                           "ON K.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
                                           "WHERE T.SEQUENCIAL_TITULO_RECEBER = :t"),
                            {titleId}));
    return pix;
}

} // namespace korva::collection
