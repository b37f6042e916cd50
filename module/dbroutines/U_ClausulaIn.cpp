// IN-list staging. Each routine runs one statement through a temporary query on Data_Base; it takes part
// in whatever transaction is open on the shared connection.
#include "module/dbroutines/U_ClausulaIn.h"

#include "module/dbroutines/U_BlocosSQL.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QDateTime>
#include <QLocale>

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

// The value's text form, as the process's settings write it.
QString textoDe(const QVariant &valor, Coluna coluna)
{
    switch (coluna) {
    case Coluna::Numero: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(valor.toDouble(), 'g', 15);
    }
    case Coluna::Data: {
        const QDateTime dt = valor.typeId() == QMetaType::QDate ? valor.toDate().startOfDay() : valor.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case Coluna::Caracter:
        break;
    }
    return valor.typeId() == QMetaType::QByteArray ? QString::fromLocal8Bit(valor.toByteArray()) : valor.toString();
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
                // The value goes as its text; the database converts it to the column's type with the
                // session's national settings (decimal separator, dd/mm/yyyy).
                q.paramByName(QStringLiteral("DADOS")).setAsString(textoDe(valor, coluna));
            });
}

void AlternaBlocosSQL(korva::db::Query &query, const QStringList &nomes, bool ligar)
{
    query.setSqlText(AlternaBlocosTexto(query.sqlText(), nomes, ligar));
}
