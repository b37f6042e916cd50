// Statements of the module that tests of the ERP stand-in run against it.
#pragma once

#include "module/invoicing/U_FaturaModelo.h"

#include <QList>
#include <QPair>
#include <QString>

namespace korva::test {

// The CT-e candidates of a customer: the invoice's CT-e selection statement itself, so that the index
// checks of the ERP stand-in hold for what the module runs. Parameters: ID_TOMADOR, NUMERO_CTE (0 = any),
// PRODUTO ("<TODOS>" = any), DATA_INICIO, DATA_FINAL (null = open); column 6 is ID_CTE, 11 ID_TOMADOR.
// Users link faturacte_core.
inline QString cteCandidateSql()
{
    return fatura::sqlSelecionaCte().join(QLatin1Char('\n'));
}

// The rules the invoice tables keep whatever state the invoices are in: each pair is the rule and a query
// counting the rows that break it (0 when it holds).
inline QList<QPair<QString, QString>> invoiceInvariants()
{
    return {
        {QStringLiteral("a CT-e is an item of at most one invoice that is not cancelled"),
         QStringLiteral("SELECT COUNT(1) FROM (SELECT I.ID_CTE FROM KORVA_FIS.CTE_FATURA_ITEM I JOIN KORVA_FIS.CTE_FATURA F "
                        "ON F.ID_CTE_FATURA = I.ID_CTE_FATURA WHERE F.SITUACAO <> 'C' "
                        "GROUP BY I.ID_CTE HAVING COUNT(DISTINCT I.ID_CTE_FATURA) > 1)")},
        {QStringLiteral("a closed invoice references its title"),
         QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE SITUACAO = 'F' "
                        "AND SEQUENCIAL_TITULO_CONVERTIDO IS NULL")},
        {QStringLiteral("an open or cancelled invoice references no title"),
         QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA WHERE SITUACAO <> 'F' "
                        "AND SEQUENCIAL_TITULO_CONVERTIDO IS NOT NULL")},
        {QStringLiteral("an invoice's open titles: its referenced title only, and only while it is closed"),
         QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER T JOIN KORVA_FIS.CTE_FATURA F "
                        "ON F.ID_CTE_FATURA = T.ID_CTE_FATURA WHERE T.ORIGEM = 'FAT' AND T.DATA_BAIXA IS NULL "
                        "AND (F.SITUACAO <> 'F' OR F.SEQUENCIAL_TITULO_CONVERTIDO <> T.SEQUENCIAL_TITULO_RECEBER)")},
        {QStringLiteral("the live CT-e of a closed invoice have their own titles settled by conversion into it"),
         QStringLiteral("SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA F JOIN KORVA_FIS.CTE_FATURA_ITEM I "
                        "ON I.ID_CTE_FATURA = F.ID_CTE_FATURA JOIN KORVA_FIS.CTE C ON C.ID_CTE = I.ID_CTE "
                        "JOIN KORVA_FIS.CTE_TITULO_RECEBER CT ON CT.ID_CTE = C.ID_CTE "
                        "JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = CT.SEQUENCIAL_TITULO_RECEBER "
                        "WHERE F.SITUACAO = 'F' AND C.SITUACAO <> 'C' AND T.DATA_BAIXA IS NULL")},
        {QStringLiteral("conversions exist only for closed invoices"),
         QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA B JOIN KORVA_FIS.CTE_FATURA F "
                        "ON F.ID_CTE_FATURA = B.ID_CTE_FATURA WHERE B.TIPO = 'C' AND F.SITUACAO <> 'F'")},
    };
}

} // namespace korva::test
