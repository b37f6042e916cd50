// The statements of the slip run.
#include "module/slips/U_SqlBoleto.h"

namespace boleto::sql {

// The account of a title is its own (CT) when it has one, else the bank's default (CC); CA is that account.
QStringList TitulosBoleto()
{
    // The inner select settles the value and due date once, so the outer one can derive the
    // discount, protest date and Julian form from them. OPCAO_VALOR 0 gives TR.VALOR, 1 the open
    // value, anything else the value updated to DATA_BASE; 2 also makes DATA_BASE the due date,
    // though not in DATA_VENCIMENTO_HSBC. VALOR_DESCONTO follows the chosen value (150.00 at 2
    // gives 3.00), while VALOR_MULTA stays on TR.VALOR. A due date of 5 February 2024 becomes
    // 0364: day 036, year digit 4. CRITERIO-01 stands twice and its outer half drops titles with
    // no note, so change both together.
    return {
        QStringLiteral("SELECT /*PRG# 9071*/ T.*,"),
        QStringLiteral("       CASE WHEN NVL(T.DIAS_PROTESTO, 0) > 0"),
        QStringLiteral("            THEN TO_CHAR(T.DATA_VENCIMENTO + T.DIAS_PROTESTO, 'DD/MM/RRRR') END DATA_PROTESTO,"),
        QStringLiteral("       ROUND(T.VALOR * T.DESCONTO / 100, 2) VALOR_DESCONTO,"),
        QStringLiteral("       TO_CHAR(T.DATA_VENCIMENTO, 'DDD') || TO_CHAR(T.DATA_VENCIMENTO, 'Y') VENCIMENTO_JULIANO,"),
        QStringLiteral("       KORVA_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(T.CODIGO_BANCO,"),
        QStringLiteral("           T.CODIGO_CEDENTE || T.DIGITO_CEDENTE) CODIGO_CEDENTE_FORMATADO"),
        QStringLiteral("  FROM (SELECT DISTINCT"),
        QStringLiteral("         TR.SEQUENCIAL_TITULO_RECEBER, TR.DATA_EMISSAO, TR.NUMERO_TITULO_BANCO,"),
        QStringLiteral("         NVL(DECODE(B.NUMERO_DOCUMENTO_BOLETO, 'P', TO_CHAR(NS.NUMERO_PEDIDO),"),
        QStringLiteral("                    'N', TO_CHAR(NS.NOTA_SAIDA), TR.NUMERO_TITULO), TR.NUMERO_TITULO) NUMERO_TITULO,"),
        QStringLiteral("         CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE"),
        QStringLiteral("              WHEN E.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN TR.DATA_VENCIMENTO_ORIGINAL"),
        QStringLiteral("              ELSE TR.DATA_VENCIMENTO END DATA_VENCIMENTO,"),
        QStringLiteral("         TO_CHAR(DECODE(E.IMPRESSAO_VENCIMENTO_FAT, 'O', TR.DATA_VENCIMENTO_ORIGINAL,"),
        QStringLiteral("                        TR.DATA_VENCIMENTO), 'DDMMYY') DATA_VENCIMENTO_HSBC,"),
        QStringLiteral("         NVL(DECODE(:OPCAO_VALOR, 0, TR.VALOR,"),
        QStringLiteral("                    1, KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER,"),
        QStringLiteral("                           DECODE(NVL(TR.CODIGO_INDICE, 1), 1, SYSDATE, :DATA_BASE)),"),
        QStringLiteral("                    KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(TR.SEQUENCIAL_TITULO_RECEBER,"),
        QStringLiteral("                           :DATA_BASE)), 0) VALOR,"),
        QStringLiteral("         TR.DESCONTO, TR.DATA_DESCONTO, TR.MORA_DIARIA, TR.CODIGO_EMPRESA_LOCAL EMPRESA_LOCAL,"),
        QStringLiteral("         CLI.RAZAO_SOCIAL, CLI.RAZAO_SOCIAL NOME_CLIENTE,"),
        QStringLiteral("         REPLACE(REPLACE(REPLACE(CLI.CGC, '.', ''), '/', ''), '-', '') CNPJ_CLIENTE,"),
        QStringLiteral("         CLI.ENDERECO || ' ' || CLI.NUMERO || ' - ' || CLI.BAIRRO ENDERECO_BAIRRO_CLIENTE,"),
        QStringLiteral("         'CEP: ' || CLI.CEP_COBRANCA || ' - ' || CLI.CIDADE_COBRANCA CEP_CIDADE_CLIENTE,"),
        QStringLiteral("         CASE WHEN EMP_CT.CEP IS NOT NULL"),
        QStringLiteral("              THEN EMP_CT.CEP || ' ' || CID_CT.NOME || ' ' || UF_CT.UF"),
        QStringLiteral("              ELSE EMP.CEP || ' ' || CID_EMP.NOME || ' ' || UF_EMP.UF END COMPLEMENTO_CEDENTE,"),
        QStringLiteral("         CASE WHEN TRIM(CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA) IS NOT NULL"),
        QStringLiteral("              THEN CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA"),
        QStringLiteral("              ELSE CLI.ENDERECO || ' ' || CLI.NUMERO END ENDERECO,"),
        QStringLiteral("         CASE WHEN TRIM(CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA) IS NOT NULL"),
        QStringLiteral("              THEN CLI.BAIRRO_COBRANCA ELSE CLI.BAIRRO END BAIRRO,"),
        QStringLiteral("         KORVA.SO_NUMERO(CASE WHEN TRIM(CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA) IS NOT NULL"),
        QStringLiteral("                              THEN CLI.CEP_COBRANCA ELSE CLI.CEP END) CEP,"),
        QStringLiteral("         CLI.TIPO_PESSOA TIPO_INSCRICAO,"),
        QStringLiteral("         CLI.CODIGO_CLIENTE || '/' || NS.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,"),
        QStringLiteral("         CID_CLI.UF, CID_CLI.NOME CIDADE,"),
        QStringLiteral("         EMP.CODIGO_EMPRESA, EMP.CGC CNPJ, EMP.RAZAO_SOCIAL NOME_EMPRESA,"),
        QStringLiteral("         NS.CODIGO_REPRESENTANTE, CLI.CODIGO_CLIENTE,"),
        QStringLiteral("         E.VALOR_MINIMO VALOR_MINIMO_BOLETO, NVL(E.NAO_EMITE_BOLETO_FATURAMENTO, 0) NAO_EMITE_BOLETO_FATURAMENTO,"),
        QStringLiteral("         E.TAXA_ADICIONAL, E.IMPRESSAO_VENCIMENTO_FAT, E.PERCENTUAL_MORA_DIARIA, E.MULTA,"),
        QStringLiteral("         E.ID_ESPECIE_COBRANCA, ' ' INSTRUCAO, ' ' OBSERVACAO_ESPECIE,"),
        QStringLiteral("         DECODE(CLI.UTILIZA_MORA_DIARIA, 1, CLI.PERCENTUAL_MORA_DIARIA, E.PERCENTUAL_MORA_DIARIA) / 100 MORA,"),
        QStringLiteral("         B.CODIGO_BANCO, B.NUMERO_DOCUMENTO_BOLETO,"),
        QStringLiteral("         CASE WHEN CTC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN BC.LOCAL_PAGAMENTO"),
        QStringLiteral("              ELSE B.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO,"),
        QStringLiteral("         E.CODIGO_CARTEIRA CARTEIRA, CTR.CARTEIRA_IMPRESSAO, CTR.ESPECIE_BOLETO, CTR.DIAS_PROTESTO,"),
        QStringLiteral("         NVL(CTR.TIPO_COBRANCA, 0) TIPO_COBRANCA_CARTEIRA,"),
        QStringLiteral("         CA.NOME NOME_CEDENTE, CA.IMPRIME_ENDERECO_CEDENTE, CA.USO_BANCO_COBRANCA,"),
        QStringLiteral("         CA.IMPRIME_DIGITO_VERIFICADOR, CA.NOSSO_NUMERO_REGRA_PADRAO, CA.ACEITE_COBRANCA,"),
        QStringLiteral("         CA.CODIGO_EMPRESA_BANCO, CA.IDENTIFICACAO_EMPRESA_COBRANCA, CA.UTILIZA_COBREBEMX,"),
        QStringLiteral("         CA.LINHA_DIGITAVEL_RECIB_PAGADOR, CA.NOME_BENEFICIARIO, CA.NOSSO_NUMERO_INI,"),
        QStringLiteral("         CA.NOSSO_NUMERO_FIM, CA.PREFIXO_BOLETO, CA.QUANTIDADE_RESTA_MSG, CA.FLAG_MENSAGEM,"),
        QStringLiteral("         CA.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, CA.NUMERO_CONTA CONTA_CORRENTE_DEFAULT,"),
        QStringLiteral("         CA.DIGITO DIGITO_CONTA_CORRENTE_DEFAULT, CA.ID_TIPO_CONTA TIPO_CONTA,"),
        QStringLiteral("         NVL(CC.TIPO_IMPRESSAO_PLUGBOLETO, 0) TIPO_IMPRESSAO_PLUGBOLETO,"),
        QStringLiteral("         CASE WHEN CA.IMPRIME_ENDERECO_CEDENTE = 1"),
        QStringLiteral("              THEN CA.ENDERECO || ',' || CA.NUMERO || ' - ' || CA.BAIRRO || ' - ' || CA.CIDADE"),
        QStringLiteral("                   || ' - ' || CA.UF || ' - CEP: ' || CA.CEP"),
        QStringLiteral("              WHEN EMP_CT.ENDERECO IS NOT NULL"),
        QStringLiteral("              THEN EMP_CT.ENDERECO || ', ' || EMP_CT.NUMERO || ' ' || EMP_CT.BAIRRO"),
        QStringLiteral("              ELSE EMP.ENDERECO || ', ' || EMP.NUMERO || ' ' || EMP.BAIRRO END ENDERECO_CEDENTE,"),
        QStringLiteral("         CASE WHEN CTC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CTC.IMPRIME_SACADOR_AVALISTA"),
        QStringLiteral("              ELSE CA.IMPRIME_SACADOR_AVALISTA END IMPRIME_SACADOR_AVALISTA,"),
        QStringLiteral("         CASE WHEN CTC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CTC.SACADOR_AVALISTA"),
        QStringLiteral("              ELSE CA.SACADOR_AVALISTA END SACADOR_AVALISTA,"),
        QStringLiteral("         NVL(CASE WHEN CTC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CTC.CPF_CNPJ_AVALISTA"),
        QStringLiteral("                  ELSE CA.CPF_CNPJ_AVALISTA END, EMP.CGC) SACADOR_AVALISTA_CNPJ,"),
        QStringLiteral("         DECODE(B.TIPO_NUMERACAO_BOLETO, 'B', B.CODIGO_EMPRESA_BANCO, CA.CODIGO_CEDENTE) CODIGO_CEDENTE,"),
        QStringLiteral("         DECODE(B.TIPO_NUMERACAO_BOLETO, 'B', TO_CHAR(B.DIGITO_EMPRESA_BANCO), CA.DIGITO_CEDENTE)"),
        QStringLiteral("             DIGITO_CEDENTE,"),
        QStringLiteral("         NS.NOTA_SAIDA, NS.SEQUENCIAL_NOTA_SAIDA,"),
        QStringLiteral("         TR.SEQ_CONTA_CORRESPONDENTE, TR.BANCO_CORRESPONDENTE, TR.SUPPLIER_CODIGO_AUTORIZACAO,"),
        QStringLiteral("         I.COMPLEMENTO,"),
        QStringLiteral("         NVL((SELECT SUM(TO_NUMBER(REPLACE(REPLACE(IT.COMPLEMENTO, ' ', ''), ',', '.'))"),
        QStringLiteral("                         * DECODE(IC.TIPO_MODIFICACAO, 'S', -1, 1))"),
        QStringLiteral("                FROM KORVA_FIN.INSTRUCAO_TITULO IT"),
        QStringLiteral("                JOIN KORVA_FIN.INSTRUCAO_COBRANCA IC"),
        QStringLiteral("                  ON IC.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA"),
        QStringLiteral("               WHERE IT.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("                 AND IC.CAMPO_MODIFICACAO = 'A' AND IC.TIPO_COMPLEMENTO = 'N'"),
        QStringLiteral("                 AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.INSTRUCAO_BANCO IB"),
        QStringLiteral("                                  WHERE IB.CODIGO_INSTRUCAO_COBRANCA = IC.CODIGO_INSTRUCAO_COBRANCA"),
        QStringLiteral("                                    AND IB.CODIGO_BANCO = TR.CODIGO_BANCO AND IB.NAO_ENVIAR = 1)),"),
        QStringLiteral("             0) DESCONTO_ABATIMENTO,"),
        QStringLiteral("         NVL(E.TIPO_IDENTIFICADOR_BOLETO, 4) TIPO_IDENTIFICADOR_BOLETO,"),
        QStringLiteral("         NVL(E.COBRANCA_REGISTRADA, 1) COBRANCA_REGISTRADA,"),
        QStringLiteral("         DECODE(TR.CODIGO_BANCO, 756, '001', KORVA_FIN.PARCELA(TR.SEQUENCIAL_TITULO_RECEBER)) PARCELA,"),
        QStringLiteral("         EMP.EMAIL_FINANCEIRO, NVL(CA.CIP, '000') CIP,"),
        QStringLiteral("         NVL(DECODE(B.NUMERO_DOCUMENTO_BOLETO,"),
        QStringLiteral("                    'P', (SELECT TO_CHAR(MIN(P2.NUMERO_PEDIDO))"),
        QStringLiteral("                            FROM KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R2"),
        QStringLiteral("                            JOIN KORVA_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = R2.SEQUENCIAL_PEDIDO"),
        QStringLiteral("                           WHERE R2.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER),"),
        QStringLiteral("                    'N', (SELECT TO_CHAR(MIN(N2.NOTA_SAIDA))"),
        QStringLiteral("                            FROM KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R2"),
        QStringLiteral("                            JOIN KORVA_MAT.NOTA_SAIDA N2"),
        QStringLiteral("                              ON N2.SEQUENCIAL_NOTA_SAIDA = R2.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("                              OR (R2.SEQUENCIAL_NOTA_SAIDA IS NULL"),
        QStringLiteral("                                  AND N2.SEQUENCIAL_PEDIDO = R2.SEQUENCIAL_PEDIDO)"),
        QStringLiteral("                           WHERE R2.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER),"),
        QStringLiteral("                    TR.NUMERO_TITULO), TR.NUMERO_TITULO) NUMERO_DOCUMENTO,"),
        QStringLiteral("         ROUND(TR.VALOR * TR.MULTA / 100, 2) VALOR_MULTA,"),
        QStringLiteral("         NVL(CASE WHEN CTC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CTC.BOLETO_RESPONSABILIDADE"),
        QStringLiteral("                  ELSE CA.BOLETO_RESPONSABILIDADE END, 'B') BOLETO_RESPONSABILIDADE,"),
        QStringLiteral("         CT.CODIGO_CONVENIO_PAGAMENTO, CT.CODIGO_OPERACAO OPERACAO_DAYCOVAL,"),
        QStringLiteral("         NVL(CT.CODIGO_CEDENTE, CC.CODIGO_CEDENTE) CODIGO_CEDENTE_DAYCOVAL,"),
        QStringLiteral("         NVL(CT.DIGITO_CEDENTE, CC.DIGITO_CEDENTE) DIGITO_CEDENTE_DAYCOVAL,"),
        QStringLiteral("         NVL(TR.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO"),
        QStringLiteral("    FROM KORVA_FIN.TITULO_RECEBER TR"),
        QStringLiteral("    JOIN KORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = TR.CODIGO_CLIENTE"),
        QStringLiteral("    JOIN KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA AND E.TIPO = 'CO'"),
        QStringLiteral("    JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TR.CODIGO_EMPRESA"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = TR.CODIGO_BANCO"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CONTA_CORRENTE CT ON CT.SEQUENCIAL_CONTA_CORRENTE = TR.SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CONTA_CORRENTE CA"),
        QStringLiteral("      ON CA.SEQUENCIAL_CONTA_CORRENTE = NVL(TR.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE)"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CONTA_CORRENTE CTC ON CTC.SEQUENCIAL_CONTA_CORRENTE = TR.SEQ_CONTA_CORRESPONDENTE"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.AGENCIA AGC ON AGC.SEQUENCIAL_AGENCIA = CTC.SEQUENCIAL_AGENCIA"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.BANCO BC ON BC.CODIGO_BANCO = AGC.CODIGO_BANCO"),
        QStringLiteral("    LEFT JOIN KORVA_FIS.EMPRESA EMP_CT ON EMP_CT.CODIGO_EMPRESA = CT.CODIGO_EMPRESA"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CARTEIRA CTR ON CTR.CODIGO_CARTEIRA = E.CODIGO_CARTEIRA"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.INSTRUCAO_CLIENTE I ON I.CODIGO_CLIENTE = TR.CODIGO_CLIENTE"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CEP CEP_CLI ON CEP_CLI.CEP = CASE WHEN CLI.ENDERECO_COBRANCA IS NOT NULL"),
        QStringLiteral("                                                        THEN CLI.CEP_COBRANCA ELSE CLI.CEP END"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CIDADE CID_CLI ON CID_CLI.CODIGO_CIDADE = CEP_CLI.CODIGO_CIDADE"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CEP CEP_EMP ON CEP_EMP.CEP = EMP.CEP"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CIDADE CID_EMP ON CID_EMP.CODIGO_CIDADE = CEP_EMP.CODIGO_CIDADE"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CEP CEP_CT ON CEP_CT.CEP = EMP_CT.CEP"),
        QStringLiteral("    LEFT JOIN KORVA_FIN.CIDADE CID_CT ON CID_CT.CODIGO_CIDADE = CEP_CT.CODIGO_CIDADE"),
        QStringLiteral("    LEFT JOIN KORVA_MAT.ESTADO UF_CT ON UF_CT.UF = EMP_CT.UF"),
        QStringLiteral("    LEFT JOIN KORVA_MAT.ESTADO UF_EMP ON UF_EMP.UF = EMP.UF"),
        QStringLiteral("    CROSS JOIN KORVA.CONFIG_KORVA CFG"),
        QStringLiteral("    LEFT JOIN (SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, RT.SEQUENCIAL_TITULO_RECEBER,"),
        QStringLiteral("                      P.CODIGO_REPRESENTANTE, P.NUMERO_PEDIDO"),
        QStringLiteral("                 FROM KORVA_MAT.NOTA_SAIDA N"),
        QStringLiteral("                 JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO"),
        QStringLiteral("                 JOIN KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
        QStringLiteral("                WHERE NVL(RT.SEQUENCIAL_NOTA_SAIDA, N.SEQUENCIAL_NOTA_SAIDA) = N.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("                /*CRITERIO-01(I)*/"),
        QStringLiteral("                  AND N.SEQUENCIAL_NOTA_SAIDA IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 9)"),
        QStringLiteral("                /*CRITERIO-01(F)*/"),
        QStringLiteral("              ) NS ON NS.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("   WHERE TR.DATA_BAIXA IS NULL"),
        QStringLiteral("   /*CRITERIO-00(I)*/"),
        QStringLiteral("     AND TR.SEQUENCIAL_TITULO_RECEBER IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 10)"),
        QStringLiteral("   /*CRITERIO-00(F)*/"),
        QStringLiteral("   /*CRITERIO-01(I)*/"),
        QStringLiteral("     AND NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 9)"),
        QStringLiteral("   /*CRITERIO-01(F)*/"),
        QStringLiteral("       ) T"),
    };
}

// These values belong to a company. The title query also returns a VALOR_MINIMO_BOLETO and a
// TAXA_ADICIONAL, but takes them from the title's ESPECIE_COBRANCA row, so the two sources must be
// kept apart.
QStringList Parametros()
{
    // The KORVA_VEN prefix matters: ParametrosFinanceiro reads another table of the same name in
    // KORVA_FIN. A company with no row here gives an empty result, not zeros.
    return {QStringLiteral("select /*PRG# 9070*/ valor_minimo_boleto, taxa_adicional, desconto_abatimento_boleto"),
            QStringLiteral("  from korva_ven.parametros where codigo_empresa = :codigo_empresa")};
}

// The result may be empty, and that differs from a row with null columns: Auxiliares carries it as
// an optional, where nullopt stands for the empty result.
QStringList ParametrosFinanceiro()
{
    // Neither column is wrapped in NVL, so a null setting reaches the caller as null and any
    // default has to be applied there.
    return {QStringLiteral("SELECT IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX"),
            QStringLiteral("  FROM KORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

// Finds the company whose data serve as cedente, which can differ from the one passed in. Under
// METODO_E company 1 is read as 3 and 2 as 4, other codes staying as they are; under other methods
// the passed code is used unchanged. The title query's NOME_EMPRESA and ENDERECO_CEDENTE do not
// follow this swap.
QStringList DadosCedente()
{
    // CONFIG_KORVA is joined with no condition, so its row count multiplies the result: one row
    // there gives one company row, an empty table gives none. Its CALCULO_FATURAMENTO is the
    // setting Configuracao holds as metodoFaturamento. :EMPRESA stands three times under one name
    // and must carry the same value each time.
    return {QStringLiteral("SELECT E.RAZAO_SOCIAL CEDENTE, E.CGC, E.ENDERECO, E.CEP, E.BAIRRO, E.CIDADE, E.UF"),
            QStringLiteral("  FROM KORVA_FIS.EMPRESA E, KORVA.CONFIG_KORVA C"),
            QStringLiteral(" WHERE E.CODIGO_EMPRESA = DECODE(C.CALCULO_FATURAMENTO, 'METODO_E',"),
            QStringLiteral("                                 DECODE(:EMPRESA, 1, 3, 2, 4, :EMPRESA), :EMPRESA)")};
}

// Chooses between two texts: the account's when its flag asks for that, otherwise the bank's. The
// bank row drives the query, so an unknown bank gives no row, which is the nullopt case of
// Auxiliares, while an unknown or null account still gives the bank's text.
QStringList ObservacaoBanco()
{
    // Both CASEs test the same flag, so the text and GERAR_OBS_PADRAO_VARIAVEIS come from the same
    // source; change them together. With the flag at 1 the account's text is taken even when it is
    // null, with no return to the bank's. A flag of 0 or null, or a missing account, gives the
    // bank's text and 0, whatever the account holds in the second column.
    return {QStringLiteral("SELECT CASE WHEN CC.UTILIZA_OBSERVACAO_BOLETO = 1 THEN CC.OBSERVACAO_BOLETO"),
            QStringLiteral("            ELSE B.OBSERVACAO_BOLETO END OBSERVACAO_BOLETO,"),
            QStringLiteral("       CASE WHEN CC.UTILIZA_OBSERVACAO_BOLETO = 1 THEN NVL(CC.GERAR_OBS_PADRAO_VARIAVEIS, 0)"),
            QStringLiteral("            ELSE 0 END GERAR_OBS_PADRAO_VARIAVEIS"),
            QStringLiteral("  FROM KORVA_FIN.BANCO B"),
            QStringLiteral("  LEFT JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"),
            QStringLiteral(" WHERE B.CODIGO_BANCO = :BANCO")};
}

// Puts the agency data of two accounts in one row, the first bind's in the _DEFAULT columns and
// the correspondent's in the _CORRESPONDENTE ones. The aggregate has no GROUP BY, so exactly one
// row comes back even when neither account exists; absence has to be read from null columns, not
// from an empty result.
QStringList AgenciaBoleto()
{
    // Each branch of the UNION ALL fills its own five columns and leaves the other five null; MAX
    // ignores nulls and so folds the two rows into one. Columns match by position and take their
    // names from the first branch, so a new one has to go at the same place in both. POSTO_AGENCIA
    // is filled by both: with 05 on one account and 12 on the other, 12 comes back. The LEFT JOIN
    // keeps an account with no agency, whose number still arrives beside null agency columns.
    return {QStringLiteral("SELECT MAX(CODIGO_AGENCIA_DEFAULT) CODIGO_AGENCIA_DEFAULT,"),
            QStringLiteral("       MAX(DIGITO_AGENCIA_DEFAULT) DIGITO_AGENCIA_DEFAULT,"),
            QStringLiteral("       MAX(NUMERO_CONTA_DEFAULT) NUMERO_CONTA_DEFAULT, MAX(DIGITO_CONTA_DEFAULT) DIGITO_CONTA_DEFAULT,"),
            QStringLiteral("       MAX(PREFIXO_BOLETO_DEFAULT) PREFIXO_BOLETO_DEFAULT,"),
            QStringLiteral("       MAX(CODIGO_AGENCIA_CORRESPONDENTE) CODIGO_AGENCIA_CORRESPONDENTE,"),
            QStringLiteral("       MAX(DIGITO_AGENCIA_CORRESPONDENTE) DIGITO_AGENCIA_CORRESPONDENTE,"),
            QStringLiteral("       MAX(NUMERO_CONTA_CORRESPONDENTE) NUMERO_CONTA_CORRESPONDENTE,"),
            QStringLiteral("       MAX(DIGITO_CONTA_CORRESPONDENTE) DIGITO_CONTA_CORRESPONDENTE,"),
            QStringLiteral("       MAX(PREFIXO_BOLETO_CORRESPONDENTE) PREFIXO_BOLETO_CORRESPONDENTE,"),
            QStringLiteral("       MAX(POSTO_AGENCIA) POSTO_AGENCIA"),
            QStringLiteral("  FROM (SELECT A.CODIGO_AGENCIA CODIGO_AGENCIA_DEFAULT, A.DIGITO DIGITO_AGENCIA_DEFAULT,"),
            QStringLiteral("               C.NUMERO_CONTA NUMERO_CONTA_DEFAULT, C.DIGITO DIGITO_CONTA_DEFAULT,"),
            QStringLiteral("               C.PREFIXO_BOLETO PREFIXO_BOLETO_DEFAULT, NULL CODIGO_AGENCIA_CORRESPONDENTE,"),
            QStringLiteral("               NULL DIGITO_AGENCIA_CORRESPONDENTE, NULL NUMERO_CONTA_CORRESPONDENTE,"),
            QStringLiteral("               NULL DIGITO_CONTA_CORRESPONDENTE, NULL PREFIXO_BOLETO_CORRESPONDENTE, A.POSTO_AGENCIA"),
            QStringLiteral("          FROM KORVA_FIN.CONTA_CORRENTE C"),
            QStringLiteral("          LEFT JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"),
            QStringLiteral("         WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"),
            QStringLiteral("        UNION ALL"),
            QStringLiteral("        SELECT NULL, NULL, NULL, NULL, NULL, A.CODIGO_AGENCIA, A.DIGITO, C.NUMERO_CONTA, C.DIGITO,"),
            QStringLiteral("               C.PREFIXO_BOLETO, A.POSTO_AGENCIA"),
            QStringLiteral("          FROM KORVA_FIN.CONTA_CORRENTE C"),
            QStringLiteral("          LEFT JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"),
            QStringLiteral("         WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA_CORRESPONDENTE)")};
}

// The work is done by the database package. The block's only bind is the title's sequence and it
// yields no rows, so a caller that needs the number reads it afterwards with DadosBoletoTitulo.
QStringList GeraNossoNumero()
{
    // The final semicolon belongs to the PL/SQL block and must stay, whereas the plain SQL
    // statements here are written without one, since Oracle rejects it in a single statement sent
    // by a program.
    return {QStringLiteral("begin"),
            QStringLiteral("  korva_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber);"),
            QStringLiteral("end;")};
}

// Stores a slip as a new row and leaves earlier ones alone, so a title can gather several;
// UltimoBoletoId and UltimosBoletosEstagiados then pick the newest. The new key is not returned by
// the insert and has to be read back.
QStringList InsereBoleto()
{
    // Columns and values pair by position, 18 on each side, so an addition goes to the same place
    // in both lists. Fifteen values are binds; the key, USER and SYSDATE come from the database,
    // so the creator is the session's database user and the time is the server's. There are eight
    // line columns, so a ninth instruction line would need a new column and bind.
    return {
        QStringLiteral("INSERT INTO KORVA_FIN.TITULO_RECEBER_BOLETO"),
        QStringLiteral("  (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO,"),
        QStringLiteral("   DATA_CRIACAO, ORIGEM, VALOR_BOLETO, LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3,"),
        QStringLiteral("   LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5, LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8,"),
        QStringLiteral("   MENSAGEM_COMPLETA, JUSTIFICATIVA)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (KORVA_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :SEQUENCIAL_TITULO_RECEBER, :NOME_ARQUIVO, :BOLETO_IMPRESSO,"),
        QStringLiteral("   USER, SYSDATE, :ORIGEM, :VALOR_BOLETO, :LINHA_INSTRUCAO_1, :LINHA_INSTRUCAO_2, :LINHA_INSTRUCAO_3,"),
        QStringLiteral("   :LINHA_INSTRUCAO_4, :LINHA_INSTRUCAO_5, :LINHA_INSTRUCAO_6, :LINHA_INSTRUCAO_7, :LINHA_INSTRUCAO_8,"),
        QStringLiteral("   :MENSAGEM_COMPLETA, :JUSTIFICATIVA)"),
    };
}

// Overwrites the line kept on the title, so only the latest survives there, unlike the slip rows,
// which accumulate. DadosBoletoTitulo reads the same column back.
QStringList AtualizaLinhaDigitavel()
{
    // An unknown title is no error for an UPDATE: it changes zero rows, so the affected-row count
    // is what tells whether the line was kept.
    return {QStringLiteral("UPDATE KORVA_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = :LINHA_DIGITAVEL"),
            QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER")};
}

// Makes sessions that take this lock work on a title in turn. It helps only when run before the
// number is drawn and the slip stored, and inside an open transaction: commit or rollback releases
// the row, and with autocommit the lock would end with the statement itself.
QStringList TravaTitulo()
{
    // No NOWAIT or WAIT limit is given, so a second session blocks here until the first ends its
    // transaction. A title that does not exist returns no row and locks nothing. Sessions that
    // lock several titles in opposite orders can deadlock, so take them in one fixed order.
    return {QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIN.TITULO_RECEBER"),
            QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER FOR UPDATE")};
}

// Newest means highest id, which rests on InsereBoleto drawing ids from a rising sequence: with 41
// and 57 stored for a title it gives 57. To find the row just inserted, run it in the same
// transaction with TravaTitulo's lock held; otherwise another session's committed slip could be
// the highest.
QStringList UltimoBoletoId()
{
    // MAX without GROUP BY returns one row in every case, so a title with no stored slip shows as
    // a null id, not as an empty result.
    return {QStringLiteral("SELECT MAX(ID_TITULO_RECEBER_BOLETO) FROM KORVA_FIN.TITULO_RECEBER_BOLETO"),
            QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER")};
}

// Does for a set of titles what UltimoBoletoId does for one, in a single read. The set is the same
// CLAUSULA_IN key that the CRITERIO-00 block of the title query uses, so its rows must be in place
// before this runs.
QStringList UltimosBoletosEstagiados()
{
    // GROUP BY gives a row only to titles that have a slip, so, unlike in UltimoBoletoId, a title
    // without one is absent instead of null. IN tests membership, so a number repeated in
    // CLAUSULA_IN does not repeat a row. The MAX column has no alias; read it by position.
    return {QStringLiteral("SELECT B.SEQUENCIAL_TITULO_RECEBER, MAX(B.ID_TITULO_RECEBER_BOLETO)"),
            QStringLiteral("  FROM KORVA_FIN.TITULO_RECEBER_BOLETO B"),
            QStringLiteral(" WHERE B.SEQUENCIAL_TITULO_RECEBER IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI"),
            QStringLiteral("                                        WHERE CI.CHAVE = 10)"),
            QStringLiteral(" GROUP BY B.SEQUENCIAL_TITULO_RECEBER")};
}

// Reads back what generation left on the title. Run inside the generating transaction it sees that
// transaction's uncommitted changes; other sessions see the earlier values until the commit.
QStringList DadosBoletoTitulo()
{
    // Matches on the title's sequence alone, so a title with DATA_BAIXA set is still found here
    // although TitulosBoleto leaves it out.
    return {QStringLiteral("SELECT NUMERO_TITULO_BANCO, LINHA_DIGITAVEL_BOLETO FROM KORVA_FIN.TITULO_RECEBER"),
            QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER")};
}

// Tells whether a bank has its own slip HTML and fetches it in the same read. No row means either
// that the bank is unknown or that its column is null; the result does not say which.
QStringList HtmlBoletoComponente()
{
    // Because of the null test a returned row carries a non-null value, so the presence of a row
    // is enough to check. Without it a bank with no HTML would return a row holding null.
    return {QStringLiteral("SELECT HTML_BOLETO_COBREBEMX FROM KORVA_FIN.BANCO"),
            QStringLiteral(" WHERE CODIGO_BANCO = :CODIGO_BANCO AND HTML_BOLETO_COBREBEMX IS NOT NULL")};
}

} // namespace boleto::sql
