// The invoice print's statement, in three levels: the rows as stored, the options applied, the order.
#include "module/invoicing/U_FaturaImpressaoSQL.h"

#include "platform/db/query.h"

namespace fatura {

QStringList sqlImpressaoFatura()
{
    // PRIMEIRA_VIAGEM is 1 for the lowest trip order of a CT-e, and also when it has none. Take a
    // CT-e of 1000.00 with a loss of 20.00 and two trip orders insured at 5.00 and 7.00: the first
    // line nets 1000 - 20 - 5 = 975.00, the second 0 - 7 = -7.00, together 968.00. Insurance
    // belongs to the trip order and so stays on each line. TAXA_BASE divides only by a quantity
    // above zero; otherwise the whole value stands. A base of 0.0456789 per kilogram prints as
    // 45.67.
    return {
        QStringLiteral("SELECT /*PRG# 9120*/ M.*"),
        QStringLiteral("  FROM (SELECT I.NUMERO_FATURA, I.DATA_VENCIMENTO, I.DATA_EMISSAO, I.OBSERVACAO, I.SITUACAO,"),
        QStringLiteral("               I.NOME_EMITENTE, I.ENDERECO_EMITENTE, I.BAIRRO_EMITENTE, I.CIDADE_EMITENTE,"),
        QStringLiteral("               I.CEP_EMITENTE, I.IERG_EMITENTE, I.FONE_EMITENTE, I.FAX_EMITENTE, I.E_MAIL_EMITENTE,"),
        QStringLiteral("               I.CNPJ_EMITENTE, I.NUMERO_DOCUMENTO, I.MODELO_DOCUMENTO_FISCAL, I.SERIE, I.ESPECIE,"),
        QStringLiteral("               I.ID_CTE_VIAGEM, I.ID_CTE, I.DATA_EMISSAO_CTE, I.ORIGEM_VIAGEM, I.DESTINO_VIAGEM,"),
        QStringLiteral("               I.TOMADOR, I.ENDERECO_TOMADOR, I.BAIRRO_TOMADOR, I.CIDADE_TOMADOR, I.CEP_TOMADOR,"),
        QStringLiteral("               I.UF_TOMADOR, I.E_MAIL_TOMADOR, I.FONE_TOMADOR, I.CPF_CNPJ_TOMADOR, I.IERG_TOMADOR,"),
        QStringLiteral("               I.PRODUTO_PREDOMINANTE,"),
        QStringLiteral("               DECODE(:PESO_ORIGEM, 1, I.PESO, 0) PESO,"),
        QStringLiteral("               DECODE(:PESO_DESTINO, 1, I.PESO_CHEGADA, 0) PESO_CHEGADA,"),
        // a tariff per kilogram is printed per tonne; cut, not rounded, to cents
        QStringLiteral("               TRUNC(DECODE(I.UNIDADE_MEDIDA, 'KG', I.TAXA_BASE * 1000, I.TAXA_BASE), 2) TAXA,"),
        // the CT-e's own amounts print on its first trip order's line only, so every sum counts them once
        QStringLiteral("               DECODE(:QUEBRA, 1, DECODE(I.PRIMEIRA_VIAGEM, 1, I.QUEBRA), 0) QUEBRA,"),
        QStringLiteral("               DECODE(:SEGURO, 1, I.SEGURO, 0) SEGURO,"),
        QStringLiteral("               DECODE(I.PRIMEIRA_VIAGEM, 1, I.TOTAL_BRUTO) TOTAL_BRUTO,"),
        QStringLiteral("               DECODE(I.PRIMEIRA_VIAGEM, 1, I.TOTAL_BRUTO - DECODE(:QUEBRA, 1, I.QUEBRA, 0), 0)"),
        QStringLiteral("                 - DECODE(:SEGURO, 1, I.SEGURO, 0) TOTAL_LIQUIDO,"),
        QStringLiteral("               I.CODIGO_AGENCIA, I.NUMERO_CONTA, I.NOME_BANCO, I.NOTA_EMBARCADA, I.UNIDADE_MEDIDA,"),
        QStringLiteral("               I.ICMS_VALOR, I.ID_CTE_FATURA, I.TIPO_CTE, I.PRIMEIRA_VIAGEM"),
        QStringLiteral("          FROM (SELECT CTF.NUMERO_FATURA, CTF.DATA_VENCIMENTO, CTF.DATA_EMISSAO, CTF.OBSERVACAO,"),
        QStringLiteral("                       CTF.SITUACAO, EMI.NOME NOME_EMITENTE,"),
        QStringLiteral("                       EMI.ENDERECO || ', ' || EMI.NUMERO ENDERECO_EMITENTE, EMI.BAIRRO BAIRRO_EMITENTE,"),
        QStringLiteral("                       EMI.CIDADE || '/' || EMI.UF CIDADE_EMITENTE, EMI.CEP CEP_EMITENTE,"),
        QStringLiteral("                       EMI.RG_INSCRICAO IERG_EMITENTE, EMI.FONE FONE_EMITENTE, EMI.FAX FAX_EMITENTE,"),
        QStringLiteral("                       EMI.E_MAIL E_MAIL_EMITENTE, EMI.CPF_CNPJ CNPJ_EMITENTE,"),
        QStringLiteral("                       C.NUMERO_DOCUMENTO, C.MODELO_DOCUMENTO_FISCAL, C.SERIE, C.ESPECIE, C.ID_CTE_VIAGEM,"),
        QStringLiteral("                       C.ID_CTE, C.DATA_EMISSAO DATA_EMISSAO_CTE,"),
        QStringLiteral("                       SUBSTR(C.REMETENTE_CIDADE, 1, 15) || '/' || C.REMETENTE_UF ORIGEM_VIAGEM,"),
        QStringLiteral("                       SUBSTR(C.RECEBEDOR_CIDADE, 1, 15) || '/' || C.RECEBEDOR_UF DESTINO_VIAGEM,"),
        QStringLiteral("                       TMD.NOME TOMADOR,"),
        QStringLiteral("                       TMD.ENDERECO || ', ' || TMD.NUMERO || ' ' || TMD.COMPLEMENTO ENDERECO_TOMADOR,"),
        QStringLiteral("                       TMD.BAIRRO BAIRRO_TOMADOR, TMD.CIDADE CIDADE_TOMADOR, TMD.CEP CEP_TOMADOR,"),
        QStringLiteral("                       TMD.UF UF_TOMADOR, TMD.E_MAIL E_MAIL_TOMADOR, TMD.FONE FONE_TOMADOR,"),
        QStringLiteral("                       TMD.CPF_CNPJ CPF_CNPJ_TOMADOR, TMD.RG_INSCRICAO IERG_TOMADOR,"),
        QStringLiteral("                       C.PRODUTO_PREDOMINANTE, CVP.QUANTIDADE_CARGA PESO,"),
        QStringLiteral("                       NVL(CVP.PESO_CHEGADA, CVP.QUANTIDADE_CARGA) PESO_CHEGADA,"),
        QStringLiteral("                       CASE WHEN CVP.QUANTIDADE_CARGA > 0"),
        QStringLiteral("                            THEN NVL(CVP.VALOR_CTE_UTILIZADO, C.VALOR_PRESTACAO_SERVICO_TOTAL)"),
        QStringLiteral("                                 / CVP.QUANTIDADE_CARGA"),
        QStringLiteral("                            ELSE NVL(CVP.VALOR_CTE_UTILIZADO, C.VALOR_PRESTACAO_SERVICO_TOTAL) END TAXA_BASE,"),
        // the ERP keeps a weight loss as a negative amount: printed and deducted as the loss it is
        QStringLiteral("                       ABS(NVL(C.VALOR_QUEBRA_PESO, 0)) QUEBRA, NVL(CVP.VALOR_DESPESAS_SEGURO, 0) SEGURO,"),
        QStringLiteral("                       NVL(C.VALOR_PRESTACAO_SERV_RECEBER, 0) TOTAL_BRUTO,"),
        QStringLiteral("                       CASE WHEN CVP.ID_CTE_VIAGEM_PEDIDO IS NULL"),
        QStringLiteral("                              OR CVP.ID_CTE_VIAGEM_PEDIDO = (SELECT MIN(P2.ID_CTE_VIAGEM_PEDIDO)"),
        QStringLiteral("                                                               FROM KORVA_FIS.CTE_VIAGEM_PEDIDO P2"),
        QStringLiteral("                                                              WHERE P2.ID_CTE = C.ID_CTE)"),
        QStringLiteral("                            THEN 1 ELSE 0 END PRIMEIRA_VIAGEM,"),
        QStringLiteral("                       A.CODIGO_AGENCIA || ' - ' || A.CIDADE || '/' || A.UF CODIGO_AGENCIA,"),
        QStringLiteral("                       C1.NUMERO_CONTA || '-' || C1.DIGITO NUMERO_CONTA,"),
        QStringLiteral("                       LPAD(B.CODIGO_BANCO, 3, '0') || ' - ' || B.NOME NOME_BANCO,"),
        QStringLiteral("                       KORVA_FIS.CONCATENA_NOTA_EMBARQUE(C.ID_CTE) NOTA_EMBARCADA,"),
        QStringLiteral("                       DECODE(UM.CODIGO_UNIDADE_MEDIDA, '00', 'M3', '01', 'KG', '02', 'TON', '03', 'UN',"),
        QStringLiteral("                              '04', 'LTS') UNIDADE_MEDIDA,"),
        QStringLiteral("                       C.ICMS_VALOR, CTF.ID_CTE_FATURA,"),
        QStringLiteral("                       DECODE(C.TIPO_CTE, 0, 'Normal', 1, 'Complemento', 2, 'Anulação', 3, 'Substituto')"),
        QStringLiteral("                         TIPO_CTE"),
        QStringLiteral("                  FROM KORVA_FIS.CTE_FATURA CTF"),
        QStringLiteral("                  JOIN KORVA_FIS.CTE_FATURA_ITEM CTI ON CTI.ID_CTE_FATURA = CTF.ID_CTE_FATURA"),
        QStringLiteral("                  JOIN KORVA_FIS.CTE C ON C.ID_CTE = CTI.ID_CTE"),
        QStringLiteral("                  LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO CVP ON CVP.ID_CTE = C.ID_CTE"),
        QStringLiteral("                  LEFT JOIN KORVA_FIS.CTE_PEDIDO CP ON CP.ID_CTE_PEDIDO = CVP.ID_CTE_PEDIDO"),
        QStringLiteral("                  LEFT JOIN KORVA_FIS.V_CTE_UNIDADE_MEDIDA UM"),
        QStringLiteral("                    ON UM.CODIGO_UNIDADE_MEDIDA = CP.CODIGO_UNIDADE_MEDIDA_CTE"),
        QStringLiteral("                  LEFT JOIN KORVA_VEN.ENTIDADE EMI ON EMI.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE"),
        // the customer is the party the CT-e names as payer
        QStringLiteral("                  LEFT JOIN KORVA_VEN.ENTIDADE TMD"),
        QStringLiteral("                    ON TMD.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE,"),
        QStringLiteral("                                                1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE,"),
        QStringLiteral("                                                3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE)"),
        QStringLiteral("                  JOIN KORVA_FIN.CONTA_CORRENTE C1 ON C1.SEQUENCIAL_CONTA_CORRENTE = CTF.SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("                                                  AND C1.CODIGO_EMPRESA = CTF.CODIGO_EMPRESA"),
        QStringLiteral("                  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C1.SEQUENCIAL_AGENCIA"),
        QStringLiteral("                  JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO"),
        QStringLiteral("                 WHERE CTF.ID_CTE_FATURA IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 1)"),
        QStringLiteral("                   AND CTF.CODIGO_EMPRESA = :CODIGO_EMPRESA) I) M"),
        QStringLiteral(" ORDER BY M.DATA_EMISSAO, M.ID_CTE_FATURA, M.ID_CTE, M.PRIMEIRA_VIAGEM DESC"),
    };
}

// The query must already hold the text of sqlImpressaoFatura, because only its field definitions
// and parameters are set here. The invoice ids have to be in KORVA.CLAUSULA_IN under key 1 before
// the call, since the statement reads them on opening and nothing here writes them. Pass the same
// options to RelatorioFatura: if they differ, a visible column can be filled with zeros, or a
// hidden one can still be deducted in TOTAL_LIQUIDO.
void AbreImpressaoFatura(korva::db::Query &qryFatura, const OpcoesImpressao &opcoes, const QVariant &codigoEmpresa)
{
    // The query may still be open from an earlier print. It is closed first so that the open at
    // the end runs the statement again with the new values.
    qryFatura.close();
    // Columns read through the statement's levels carry no type of their own; the dates are declared.
    qryFatura.clearFieldDefs();
    // The definitions were cleared just before, so repeated prints do not add the same three
    // again. The report formats these columns with a day, month and year mask, which needs real
    // dates.
    for (const char *data : {"DATA_VENCIMENTO", "DATA_EMISSAO", "DATA_EMISSAO_CTE"})
        qryFatura.addFieldDef(QLatin1String(data), korva::db::FieldClass::DateTime);
    // The statement compares the flag with 1 in a DECODE, so the option travels as 1 or 0. When it
    // is off the weight comes back as 0, not as null.
    qryFatura.paramByName(QStringLiteral("PESO_ORIGEM")).setAsInteger(opcoes.pesoOrigem ? 1 : 0);
    // The arrival weight falls back to the loaded quantity when none was recorded, so with the
    // option on it prints the loaded weight for such a trip order.
    qryFatura.paramByName(QStringLiteral("PESO_DESTINO")).setAsInteger(opcoes.pesoDestino ? 1 : 0);
    // Named twice in the statement, for the QUEBRA column and for the deduction inside
    // TOTAL_LIQUIDO, so the printed loss and the net amount change together. SEGURO works the same
    // way. The icms option has no parameter, as it only hides a column.
    qryFatura.paramByName(QStringLiteral("QUEBRA")).setAsInteger(opcoes.quebra ? 1 : 0);
    qryFatura.paramByName(QStringLiteral("SEGURO")).setAsInteger(opcoes.seguro ? 1 : 0);
    // Compared for equality with the invoice's company. A null therefore finds no rows, and 0 does
    // not mean every company here as it does in sqlFaturas.
    qryFatura.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    // Comes last because the parameters are read on opening. The joins to account, branch and bank
    // are inner ones, so an invoice without a matching account returns no rows.
    qryFatura.open();
}

} // namespace fatura
