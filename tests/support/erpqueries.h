// Statements of the module that tests of the ERP stand-in run against it.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace korva::test {

// The CT-e candidates of a customer, with the conditions of the invoice's CT-e selection. Parameters:
// ID_TOMADOR, NUMERO_CTE (0 = any), PRODUTO ("<TODOS>" = any), DATA_INICIO, DATA_FINAL (null = open).
// The paying customer is matched through DECODE over the CT-e's own role columns, the form the index
// KORVA_FIS.IX_CTE_TOMADOR serves.
inline QString cteCandidateSql()
{
    return QStringLiteral(
        "SELECT 0 SEL, C.NUMERO_DOCUMENTO, C.MODELO_DOCUMENTO_FISCAL, C.ESPECIE, C.SERIE, C.ID_CTE_VIAGEM, C.ID_CTE,\n"
        "       C.DATA_EMISSAO, C.TOMADOR_PAPEL,\n"
        "       SUBSTR(C.REMETENTE_CIDADE, 1, 15) || '/' || C.REMETENTE_UF ORIGEM_VIAGEM,\n"
        "       SUBSTR(C.RECEBEDOR_CIDADE, 1, 15) || '/' || C.RECEBEDOR_UF DESTINO_VIAGEM,\n"
        "       TOM.ID_ENTIDADE ID_TOMADOR, TOM.NOME TOMADOR,\n"
        "       NVL(C.PRODUTO_PREDOMINANTE, 'CTe Complementar') PRODUTO_PREDOMINANTE,\n"
        "       NVL(V.QUANTIDADE_CARGA, 0) PESO,\n"
        "       TRUNC(NVL(V.CARTA_FRETE_SEGURO_VALOR, 0), 2) SEGURO,\n"
        "       TRUNC(NVL(C.VALOR_PRESTACAO_SERV_RECEBER, 0), 2) TOTAL_BRUTO,\n"
        "       (SELECT NVL(MAX(TO_CHAR(NVL(CF.NUMERO_PESAGEM, 0))), 'N/A') FROM KORVA_FIS.CTE_CARTA_FRETE CF\n"
        "         WHERE CF.ID_CTE = C.ID_CTE) TICKET\n"
        "  FROM KORVA_FIS.CTE C\n"
        "  LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO V ON V.ID_CTE = C.ID_CTE\n"
        "  LEFT JOIN KORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE,\n"
        "       1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, "
        "C.TOMADOR_ID_ENTIDADE)\n"
        " WHERE DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE, 2, "
        "C.RECEBEDOR_ID_ENTIDADE,\n"
        "       3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE) = :ID_TOMADOR\n"
        "   AND C.NUMERO_DOCUMENTO = DECODE(:NUMERO_CTE, 0, C.NUMERO_DOCUMENTO, :NUMERO_CTE)\n"
        "   AND (:PRODUTO = '<TODOS>' OR NVL(C.PRODUTO_PREDOMINANTE, '0') = :PRODUTO)\n"
        "   AND C.DATA_EMISSAO >= NVL(:DATA_INICIO, C.DATA_EMISSAO)\n"
        "   AND C.DATA_EMISSAO <= NVL(:DATA_FINAL, C.DATA_EMISSAO)\n"
        "   AND NVL(C.SITUACAO, 'X') <> 'C'\n"
        "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE_TITULO_RECEBER CT\n"
        "                 JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
        "CT.SEQUENCIAL_TITULO_RECEBER\n"
        "                WHERE CT.ID_CTE = C.ID_CTE AND T.DATA_BAIXA IS NULL)\n"
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.CTE_FATURA_ITEM I\n"
        "                     JOIN KORVA_FIS.CTE_FATURA F ON F.ID_CTE_FATURA = I.ID_CTE_FATURA\n"
        "                    WHERE I.ID_CTE = C.ID_CTE AND F.SITUACAO <> 'C')\n"
        " ORDER BY C.DATA_EMISSAO");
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
