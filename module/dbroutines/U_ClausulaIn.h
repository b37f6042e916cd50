// Lists of values handed from one window to a statement of another through KORVA.CLAUSULA_IN, and the
// block switch applied to a query's SQL.
#pragma once

#include <QStringList>
#include <QVariant>

namespace korva::db {
class Query;
}

// Empties the list of key chave.
void LimpaClausulaIn(int chave);

// Adds valor to the list of key chave, into the column its type asks for: NUMERO for small integers,
// integers, single and double floats and bytes; DATA for dates; CARACTER for text. Any other type
// (64-bit integers among them) raises "Tipo de dado inválido!" before anything runs.
void InsereClausulaIn(int chave, const QVariant &valor);

// Switches the named blocks of the query's SQL on or off and stores the new text (closing the query and
// rebuilding its params).
void AlternaBlocosSQL(korva::db::Query &query, const QStringList &nomes, bool ligar);
