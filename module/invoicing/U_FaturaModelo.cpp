// Statements of the CT-e invoice shared by the invoice windows.
#include "module/invoicing/U_FaturaModelo.h"

#include "module/framework/C_PesquisaGlobal5.h"

#include "platform/db/query.h"

#include <QApplication>

namespace fatura {

namespace {

// Columns written by the insert, in this order; the update writes them all but SITUACAO.
const QStringList kColunas = {QStringLiteral("ID_CTE_FATURA"),
                              QStringLiteral("NUMERO_FATURA"),
                              QStringLiteral("DATA_VENCIMENTO"),
                              QStringLiteral("DATA_EMISSAO"),
                              QStringLiteral("DATA_CRIACAO"),
                              QStringLiteral("USUARIO_CRIACAO"),
                              QStringLiteral("CODIGO_EMPRESA"),
                              QStringLiteral("SITUACAO"),
                              QStringLiteral("ID_ENTIDADE_TOMADOR"),
                              QStringLiteral("CONTA_BANCARIA"),
                              QStringLiteral("CODIGO_INSTRUCAO"),
                              QStringLiteral("OBSERVACAO"),
                              QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
                              QStringLiteral("ID_ESPECIE_COBRANCA"),
                              QStringLiteral("DESCONTA_QUEBRA_PESO")};

} // namespace

// Framework-managed: the filter and the column-title sort rewrite what follows the marker lines, and name
// the list's own columns (TOMADOR, DESC_SITUACAO) in their conditions, hence the outer select.
QStringList sqlFaturas()
{
    // A company or customer of 0 switches that condition off, because the DECODE then compares the
    // column with itself. TRUNC drops the time of day, so an invoice issued at 15:00 on DATA_FINAL
    // is still in the period. Each state is listed only if its own flag is 'S'; with none of them
    // set the list is empty. The markers must stay on lines of their own after the closing
    // parenthesis, where the outer columns can be named.
    return {QStringLiteral("SELECT * FROM ("),
            QStringLiteral("SELECT 0 SEL, F.ID_CTE_FATURA, F.NUMERO_FATURA, F.DATA_VENCIMENTO, F.DATA_EMISSAO,"),
            QStringLiteral("       F.DATA_CRIACAO, F.USUARIO_CRIACAO, F.CODIGO_EMPRESA,"),
            QStringLiteral("       DECODE(F.SITUACAO, 'A', 'Aberta', 'F', 'Fechada', 'C', 'Cancelada') DESC_SITUACAO,"),
            QStringLiteral(
                "       F.SITUACAO, F.ID_ENTIDADE_TOMADOR, E.NOME TOMADOR, F.CONTA_BANCARIA, F.CODIGO_INSTRUCAO,"),
            QStringLiteral(
                "       F.OBSERVACAO, F.CANCELAMENTO_DATA, F.CANCELAMENTO_MOTIVO, F.SEQUENCIAL_TITULO_CONVERTIDO,"),
            QStringLiteral("       F.ID_ESPECIE_COBRANCA, F.SEQUENCIAL_CONTA_CORRENTE, F.DESCONTA_QUEBRA_PESO"),
            QStringLiteral("  FROM KORVA_FIS.CTE_FATURA F, KORVA_VEN.ENTIDADE E"),
            QStringLiteral(" WHERE E.ID_ENTIDADE = F.ID_ENTIDADE_TOMADOR"),
            QStringLiteral("   AND F.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, F.CODIGO_EMPRESA, :CODIGO_EMPRESA)"),
            QStringLiteral("   AND F.ID_ENTIDADE_TOMADOR = DECODE(:TOMADOR, 0, F.ID_ENTIDADE_TOMADOR, :TOMADOR)"),
            QStringLiteral("   AND (:FILTRA_DATA = 0 OR TRUNC(F.DATA_EMISSAO) BETWEEN :DATA_INICIO AND :DATA_FINAL)"),
            QStringLiteral("   AND ((:ABERTAS = 'S' AND F.SITUACAO = 'A')"),
            QStringLiteral("     OR (:FECHADAS = 'S' AND F.SITUACAO = 'F')"),
            QStringLiteral("     OR (:CANCELADAS = 'S' AND F.SITUACAO = 'C'))"),
            QStringLiteral(")"),
            QStringLiteral("/* Clausula WHERE */"),
            QStringLiteral("/* Clausula ORDER BY */"),
            QStringLiteral("ORDER BY ID_CTE_FATURA")};
}

// Column names and parameters come from the same list, so they cannot get out of step. Each
// parameter is named after its column, as in NUMERO_FATURA and :NUMERO_FATURA. A name added to
// kColunas enters the update as well.
QStringList sqlInsereFatura()
{
    QStringList params;
    for (const QString &c : kColunas)
        params << QLatin1Char(':') + c;
    return {QStringLiteral("insert into KORVA_FIS.CTE_FATURA"),
            QLatin1Char('(') + kColunas.join(QStringLiteral(", ")) + QLatin1Char(')'), QStringLiteral("values"),
            QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')')};
}

// An edit leaves the invoice's state alone because SITUACAO is skipped, while the insert still
// writes it.
QStringList sqlAlteraFatura()
{
    QStringList lines{QStringLiteral("update KORVA_FIS.CTE_FATURA set")};
    QStringList sets;
    for (const QString &c : kColunas)
        if (c != QLatin1String("SITUACAO"))
            sets << QStringLiteral("  ") + c + QStringLiteral(" = :") + c;
    // Joining first and splitting again puts a comma after each assignment but the last and still
    // gives one list entry per line. The line break serves as separator, so no column text may
    // contain one.
    lines << sets.join(QStringLiteral(",\n")).split(QLatin1Char('\n'));
    // The key is among the columns being set, so the row is found through the separate OLD_
    // parameter, which must carry the key as it was before the edit.
    lines << QStringLiteral("where ID_CTE_FATURA = :OLD_ID_CTE_FATURA");
    return lines;
}

// Finds the row by its OLD_ key, like the update. It names CTE_FATURA alone, so what becomes of
// the invoice's CTE_FATURA_ITEM rows is not settled in this statement.
QStringList sqlExcluiFatura()
{
    return {QStringLiteral("delete from KORVA_FIS.CTE_FATURA"),
            QStringLiteral("where ID_CTE_FATURA = :OLD_ID_CTE_FATURA")};
}

// Prepares the list and its three write statements but does not open the query. The caller still
// has to set the filter parameters: CODIGO_EMPRESA, TOMADOR, FILTRA_DATA with its two dates, and
// the three state flags.
void configuraFaturas(korva::db::Query &faturas, korva::db::UpdateSql &upd)
{
    upd.insertSql = sqlInsereFatura();
    upd.modifySql = sqlAlteraFatura();
    upd.deleteSql = sqlExcluiFatura();
    faturas.setSql(sqlFaturas());
    // Declared where the statement alone cannot tell: the constant and the decoded state.
    faturas.addFieldDef(QStringLiteral("SEL"), korva::db::FieldClass::Float);
    // Nine characters is the length of "Cancelada", the longest of the three decoded states. A
    // longer description in the statement needs a larger size here.
    faturas.addFieldDef(QStringLiteral("DESC_SITUACAO"), korva::db::FieldClass::String, 9);
    faturas.addFieldDef(QStringLiteral("TOMADOR"), korva::db::FieldClass::String, 60);
}

// Lists the CT-es attached to one invoice, with a row per trip order: a CT-e with two of them
// appears twice, and one with none appears once with an empty quantity. The NVL on SITUACAO keeps
// CT-es without a state, since null <> 'C' is not true in SQL. An ORIGEM other than 'M', null
// included, reads as Automática. The payer comes from the role column that TOMADOR_PAPEL selects
// for 0 to 3, and from TOMADOR_ID_ENTIDADE for other values.
QStringList sqlCtesDaFatura()
{
    return {
        QStringLiteral(
            "SELECT C.ID_CTE, C.ID_CTE_VIAGEM, C.ORIGEM, DECODE(C.ORIGEM, 'M', 'Manual', 'Automática') ORIGEM_CTE,"),
        QStringLiteral(
            "       C.MODELO_DOCUMENTO_FISCAL, V.ID_MODELO_DOCUMENTO, C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO,"),
        QStringLiteral("       EMI.NOME EMITENTE, C.DATA_EMISSAO, TOM.NOME TOMADOR, V.QUANTIDADE_CARGA,"),
        QStringLiteral(
            "       C.VALOR_PRESTACAO_SERVICO_TOTAL VALOR_CARGA, ABS(C.VALOR_QUEBRA_PESO) VALOR_QUEBRA_PESO,"),
        QStringLiteral("       C.VALOR_GANHO_PESO"),
        QStringLiteral("  FROM KORVA_FIS.CTE_FATURA_ITEM I"),
        QStringLiteral("  JOIN KORVA_FIS.CTE C ON C.ID_CTE = I.ID_CTE"),
        QStringLiteral("  LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO V ON V.ID_CTE = C.ID_CTE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE EMI ON EMI.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL, 0, "
                       "C.REMETENTE_ID_ENTIDADE,"),
        QStringLiteral("       1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE,"),
        QStringLiteral("       C.TOMADOR_ID_ENTIDADE)"),
        QStringLiteral(" WHERE I.ID_CTE_FATURA = :id_cte_fatura"),
        QStringLiteral("   AND NVL(C.SITUACAO, 'X') <> 'C'"),
        QStringLiteral(" ORDER BY C.DATA_EMISSAO, C.ORIGEM DESC")};
}

// Goes from the invoice to its title through SEQUENCIAL_TITULO_CONVERTIDO. While that column is
// null the join finds nothing, so an empty result means the invoice has no title yet. The open
// amount is asked for the title's own issue date, not for today.
QStringList sqlTituloConvertido()
{
    return {QStringLiteral("SELECT T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER, T.VALOR,"),
            QStringLiteral("       KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, T.DATA_EMISSAO) "
                           "VALOR_ABERTO"),
            QStringLiteral("  FROM KORVA_FIN.TITULO_RECEBER T"),
            QStringLiteral("  JOIN KORVA_FIS.CTE_FATURA F ON F.SEQUENCIAL_TITULO_CONVERTIDO = T.SEQUENCIAL_TITULO_RECEBER"),
            QStringLiteral(" WHERE F.ID_CTE_FATURA = :ID_CTE_FATURA")};
}

// Takes no parameter: the title numbers must be staged in CLAUSULA_IN under key 10 before opening.
// The invoice print uses key 1 in the same table, so the two lists do not mix. With the newest
// first, the top row is the latest boleto.
QStringList sqlBoletosDoTitulo()
{
    return {QStringLiteral("SELECT B.ID_TITULO_RECEBER_BOLETO, B.SEQUENCIAL_TITULO_RECEBER, B.NOME_ARQUIVO, B.DATA_CRIACAO"),
            QStringLiteral("  FROM KORVA_FIN.TITULO_RECEBER_BOLETO B"),
            QStringLiteral(" WHERE B.SEQUENCIAL_TITULO_RECEBER IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI"),
            QStringLiteral("                                        WHERE CI.CHAVE = 10)"),
            QStringLiteral(" ORDER BY B.DATA_CRIACAO DESC")};
}

// Id 123 with a date in 2024 gives "000123/24", and a year such as 2005 gives "05". Six digits is
// a minimum, not a limit: 1234567 gives "1234567/24". An invalid date has year 0 in Qt and ends in
// "/00".
QString numeroFatura(double id, const QDate &data)
{
    return QStringLiteral("%1/%2")
        .arg(qint64(id), 6, 10, QLatin1Char('0'))
        .arg(data.year() % 100, 2, 10, QLatin1Char('0'));
}

// Returns only the companies for which PERMISSAO_EMPRESA answers 1. ORDER BY 2 sorts by the second
// column, the label with the code in front, so the list runs by code and not by name; moving the
// columns would change the order. to_char with '09' leaves a blank for the sign, so company 1
// reads "( 01) " before its name. RAZAO_SOCIAL2 carries the name alone.
QStringList sqlEmpresas()
{
    return {
        QStringLiteral("SELECT CODIGO_EMPRESA, '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL,"),
        QStringLiteral("       RAZAO_SOCIAL RAZAO_SOCIAL2, UF"), QStringLiteral("  FROM KORVA_FIS.EMPRESA"),
        QStringLiteral(" WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"), QStringLiteral(" ORDER BY 2")};
}

// Finds the issuer set in a company's parameters. The join is an inner one, so a company without
// parameters or without an issuer returns no row, and the caller has to expect that.
QStringList sqlParametros()
{
    return {QStringLiteral("SELECT P.EMITENTE_ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME"),
            QStringLiteral("  FROM KORVA_VEN.PARAMETROS P, KORVA_VEN.ENTIDADE E"),
            QStringLiteral(" WHERE E.ID_ENTIDADE = P.EMITENTE_ID_ENTIDADE"),
            QStringLiteral("   AND P.CODIGO_EMPRESA = :codigo_empresa")};
}

// The quoted aliases keep their accents, blanks and capitals, so code that reads a column by name
// must spell it exactly the same way, such as "Razão Social".
QString sqlPesquisaTomador()
{
    return QStringLiteral(
        "SELECT CODIGO_ENTIDADE \"Código\", NOME \"Razão Social\", CPF_CNPJ \"CNPJ\", FANTASIA \"Fantasia\"\n"
        "  FROM KORVA_VEN.V_ENTIDADE");
}

// The customer is matched through DECODE over the CT-e's own role columns and the period as a range with
// constant ends: the form of KORVA_FIS.IX_CTE_TOMADOR (payer, issue date), which then also gives the order.
// TICKET is the greatest text, so ticket 9 wins over ticket 10. TAXA multiplies before dividing, by a decimal
// constant: whole amounts and weights stay exact, and the embedded engine would divide whole numbers as such.
QStringList sqlSelecionaCte()
{
    return {
        QStringLiteral(
            "SELECT 0 SEL, C.NUMERO_DOCUMENTO, C.MODELO_DOCUMENTO_FISCAL, C.ESPECIE, C.SERIE, C.ID_CTE_VIAGEM,"),
        QStringLiteral("       C.ID_CTE, C.DATA_EMISSAO, C.TOMADOR_PAPEL,"),
        QStringLiteral("       SUBSTR(C.REMETENTE_CIDADE, 1, 15) || '/' || C.REMETENTE_UF ORIGEM_VIAGEM,"),
        QStringLiteral("       SUBSTR(C.RECEBEDOR_CIDADE, 1, 15) || '/' || C.RECEBEDOR_UF DESTINO_VIAGEM,"),
        QStringLiteral("       TOM.ID_ENTIDADE ID_TOMADOR, TOM.NOME TOMADOR,"),
        QStringLiteral("       NVL(C.PRODUTO_PREDOMINANTE, 'CTe Complementar') PRODUTO_PREDOMINANTE,"),
        QStringLiteral("       NVL(V.QUANTIDADE_CARGA, 0) PESO,"),
        QStringLiteral("       CASE WHEN V.QUANTIDADE_CARGA > 0"),
        QStringLiteral("            THEN TRUNC(NVL(V.VALOR_CTE_UTILIZADO, C.VALOR_PRESTACAO_SERVICO_TOTAL) * 1000.0"),
        QStringLiteral("                       / V.QUANTIDADE_CARGA, 2)"),
        QStringLiteral("            ELSE NVL(V.VALOR_CTE_UTILIZADO, C.VALOR_PRESTACAO_SERVICO_TOTAL) END TAXA,"),
        QStringLiteral("       0 QUEBRA,"),
        QStringLiteral("       TRUNC(NVL(V.CARTA_FRETE_SEGURO_VALOR, 0), 2) SEGURO,"),
        QStringLiteral("       TRUNC(NVL(C.VALOR_PRESTACAO_SERV_RECEBER, 0), 2) TOTAL_BRUTO,"),
        QStringLiteral("       TRUNC(NVL(C.VALOR_PRESTACAO_SERV_RECEBER, 0) + NVL(V.CARTA_FRETE_SEGURO_VALOR, 0), 2)"),
        QStringLiteral("         TOTAL_LIQUIDO,"),
        QStringLiteral("       (SELECT NVL(MAX(TO_CHAR(NVL(CF.NUMERO_PESAGEM, 0))), 'N/A')"),
        QStringLiteral("          FROM KORVA_FIS.CTE_CARTA_FRETE CF"),
        QStringLiteral("         WHERE CF.ID_CTE = C.ID_CTE) TICKET"),
        QStringLiteral("  FROM KORVA_FIS.CTE C"),
        QStringLiteral("  LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO V ON V.ID_CTE = C.ID_CTE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL,"),
        QStringLiteral("       0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE,"),
        QStringLiteral("       3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE)"),
        QStringLiteral(" WHERE DECODE(C.TOMADOR_PAPEL,"),
        QStringLiteral("       0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE, 2, C.RECEBEDOR_ID_ENTIDADE,"),
        QStringLiteral("       3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE) = :ID_TOMADOR"),
        QStringLiteral("   AND C.NUMERO_DOCUMENTO = DECODE(:NUMERO_CTE, 0, C.NUMERO_DOCUMENTO, :NUMERO_CTE)"),
        QStringLiteral("   AND (:PRODUTO = '<TODOS>' OR NVL(C.PRODUTO_PREDOMINANTE, '0') = :PRODUTO)"),
        QStringLiteral("   AND C.DATA_EMISSAO BETWEEN NVL(:DATA_INICIO, TO_DATE('01/01/1900', 'DD/MM/YYYY'))"),
        QStringLiteral("                          AND NVL(:DATA_FINAL, TO_DATE('31/12/9999', 'DD/MM/YYYY'))"),
        QStringLiteral("   AND NVL(C.SITUACAO, 'X') <> 'C'"),
        QStringLiteral("   AND EXISTS (SELECT 1"),
        QStringLiteral("                 FROM KORVA_FIS.CTE_TITULO_RECEBER CT"),
        QStringLiteral("                 JOIN KORVA_FIN.TITULO_RECEBER T"),
        QStringLiteral("                   ON T.SEQUENCIAL_TITULO_RECEBER = CT.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("                WHERE CT.ID_CTE = C.ID_CTE"),
        QStringLiteral("                  AND T.DATA_BAIXA IS NULL)"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1"),
        QStringLiteral("                     FROM KORVA_FIS.CTE_FATURA_ITEM I"),
        QStringLiteral("                     JOIN KORVA_FIS.CTE_FATURA F ON F.ID_CTE_FATURA = I.ID_CTE_FATURA"),
        QStringLiteral("                    WHERE I.ID_CTE = C.ID_CTE"),
        QStringLiteral("                      AND F.SITUACAO <> 'C')"),
        QStringLiteral(" ORDER BY C.DATA_EMISSAO")};
}

// Sets the statement and declares the calculated columns, but leaves the parameters and the
// opening to the caller.
void configuraSelecionaCte(korva::db::Query &candidatos)
{
    candidatos.setSql(sqlSelecionaCte());
    using korva::db::FieldClass;
    // SEL is the constant 0 in the statement, so no table column gives it a type.
    candidatos.addFieldDef(QStringLiteral("SEL"), FieldClass::Float);
    // The route columns are cut to 15 letters of the city plus a slash and the state, so 60
    // characters hold them with room to spare.
    for (const char *texto : {"ORIGEM_VIAGEM", "DESTINO_VIAGEM", "TOMADOR", "PRODUTO_PREDOMINANTE"})
        candidatos.addFieldDef(QLatin1String(texto), FieldClass::String, 60);
    // Text and not a number, because the statement returns 'N/A' when the CT-e has no freight
    // letter.
    candidatos.addFieldDef(QStringLiteral("TICKET"), FieldClass::String, 40);
    // QUEBRA is a constant and the others are results of NVL, TRUNC or CASE, so they are declared
    // as well. A calculated amount added to the statement belongs in this list.
    for (const char *valor : {"PESO", "TAXA", "QUEBRA", "SEGURO", "TOTAL_BRUTO", "TOTAL_LIQUIDO"})
        candidatos.addFieldDef(QLatin1String(valor), FieldClass::Float);
}

// A product named like the constant, or listed twice, still appears once.
QStringList sqlProdutos()
{
    // GROUP BY removes the duplicates, which is why UNION ALL is enough. MIN(ORDEM) is 0 for the
    // constant, even if a product has the same name, so it stays on top. Its text must remain the
    // one that sqlSelecionaCte compares :PRODUTO with, or choosing it would look for a product of
    // that name.
    return {QStringLiteral("SELECT DESCRICAO FROM ("),
            QStringLiteral("  SELECT '<TODOS>' DESCRICAO, 0 ORDEM FROM DUAL"),
            QStringLiteral("  UNION ALL"),
            QStringLiteral("  SELECT DESCRICAO, 1 ORDEM FROM KORVA_VEN.PRODUTO)"),
            QStringLiteral(" GROUP BY DESCRICAO"),
            QStringLiteral(" ORDER BY MIN(ORDEM), DESCRICAO")};
}

// Creates the search window on first use and keeps it in the global F_PesquisaGlobal5. Later
// calls, and other code that uses the global, work with the same window, so settings made for one
// search are still there at the next. Callers must not delete the pointer while the global still
// holds it, as the test below only looks for null.
TF_PesquisaGlobal5 *pesquisa()
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    return F_PesquisaGlobal5;
}

} // namespace fatura
