// The CT-e invoice as the module sees it: the list's statement and update statements, the invoice
// number, and the statements the invoice windows share.
#pragma once

#include <QDate>
#include <QStringList>

class TF_PesquisaGlobal5;

namespace korva::db {
class Query;
class UpdateSql;
} // namespace korva::db

namespace fatura {

// The invoice list's statement (parameters CODIGO_EMPRESA, TOMADOR, FILTRA_DATA, DATA_INICIO, DATA_FINAL,
// ABERTAS, FECHADAS, CANCELADAS) and its insert, update (state left out) and delete statements.
void configuraFaturas(korva::db::Query &faturas, korva::db::UpdateSql &upd);
QStringList sqlFaturas();
QStringList sqlInsereFatura();
QStringList sqlAlteraFatura();
QStringList sqlExcluiFatura();

// The invoice's CT-e documents (parameter id_cte_fatura), cancelled CT-e left out, by issue date.
QStringList sqlCtesDaFatura();
// The invoice's receivable title with its open amount (parameter ID_CTE_FATURA).
QStringList sqlTituloConvertido();
// The slips stored for the titles of value list 10, newest first (the blob left out).
QStringList sqlBoletosDoTitulo();

// The ID zero-padded to six digits (more when it has more), "/", the two last digits of the year.
QString numeroFatura(double id, const QDate &data);

// Companies the session's user may work with, "(" + to_char(code,'09') + ") " + name.
QStringList sqlEmpresas();
// The company's own entity from the sales parameters (parameter codigo_empresa).
QStringList sqlParametros();
// Customers offered by the tomador lookup.
QString sqlPesquisaTomador();

// The CT-e a customer may still invoice (not cancelled, own title open, in no live invoice), one row per
// trip order, by issue date. Parameters: ID_TOMADOR, NUMERO_CTE (0 = any), PRODUTO ("<TODOS>" = any; "0"
// matches the CT-e without product), DATA_INICIO, DATA_FINAL (null = that side open).
QStringList sqlSelecionaCte();
// The candidate query with its statement and the classes of its computed columns.
void configuraSelecionaCte(korva::db::Query &candidatos);
// "<TODOS>" and the product names, ascending, each once.
QStringList sqlProdutos();

// The module-wide lookup dialog, created on first use when the module's start-up has not made it.
TF_PesquisaGlobal5 *pesquisa();

} // namespace fatura
