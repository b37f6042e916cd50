// IN-list staging. Each routine runs one statement through a temporary query on Data_Base; it takes part
// in whatever transaction is open on the shared connection.
#include "module/dbroutines/U_ClausulaIn.h"

#include "module/dbroutines/U_BlocosSQL.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QDateTime>

namespace {

enum class Coluna { Numero, Data, Caracter };

Coluna colunaDe(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return Coluna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Coluna::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Coluna::Caracter;
    default:
        throw korva::Error(QStringLiteral("Tipo de dado inválido!"));
    }
}

void executa(const QStringList &sql, const std::function<void(korva::db::Query &)> &bind)
{
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
    bind(q);
    q.execSql();
}

} // namespace

void LimpaClausulaIn(int chave)
{
    executa({QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave")},
            [&](korva::db::Query &q) { q.paramByName(QStringLiteral("Chave")).setAsInteger(chave); });
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    const Coluna coluna = colunaDe(valor);
    QString linha;
    switch (coluna) {
    case Coluna::Numero:
        linha = QStringLiteral("NUMERO ) ");
        break;
    case Coluna::Data:
        linha = QStringLiteral("DATA )");
        break;
    case Coluna::Caracter:
        linha = QStringLiteral("CARACTER ) ");
        break;
    }
    executa({QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), linha,
             QStringLiteral("VALUES ( :CHAVE , :DADOS )")},
            [&](korva::db::Query &q) {
                q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
                // Bound with its own type rather than as text: a date or a decimal number spelled out
                // would depend on the session's national settings.
                korva::db::Param &dados = q.paramByName(QStringLiteral("DADOS"));
                switch (coluna) {
                case Coluna::Numero:
                    dados.setAsFloat(valor.toDouble());
                    break;
                case Coluna::Data:
                    dados.setAsDateTime(valor.typeId() == QMetaType::QDate ? valor.toDate().startOfDay()
                                                                           : valor.toDateTime());
                    break;
                case Coluna::Caracter:
                    dados.setAsString(valor.typeId() == QMetaType::QByteArray
                                          ? QString::fromLocal8Bit(valor.toByteArray())
                                          : valor.toString());
                    break;
                }
            });
}

void AlternaBlocosSQL(korva::db::Query &query, const QStringList &nomes, bool ligar)
{
    query.setSqlText(AlternaBlocosTexto(query.sqlText(), nomes, ligar));
}
