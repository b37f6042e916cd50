// Company, user, configuration and sequence lookups.
#include "module/dbroutines/U_Consultas.h"

#include "platform/db/query.h"
#include "platform/errors.h"

#include <memory>

std::unique_ptr<korva::db::Query> ConsultaTemporaria(const QStringList &sql)
{
    auto q = std::make_unique<korva::db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(sql);
    return q;
}

ConsultasPreparadas::ConsultasPreparadas() = default;
ConsultasPreparadas::~ConsultasPreparadas() = default;

korva::db::Query &ConsultasPreparadas::prepara(const QStringList &sql)
{
    // The joined text is the key, so the same SQL split into lines differently gets a query of its
    // own. A new key starts with a null pointer, and if creating the query throws, the next call
    // tries again.
    std::unique_ptr<korva::db::Query> &q = m_consultas[sql.join(QLatin1Char('\n'))];
    if (!q)
        q = ConsultaTemporaria(sql);
    // A repeated statement returns the same object, so this ends the result an earlier caller may
    // still be reading. Two result sets of one statement can't be open at once here.
    q->close();
    return *q;
}

korva::db::Query &ConsultasPreparadas::executa(const QStringList &sql, const QVariantMap &params, bool abrir)
{
    korva::db::Query &q = prepara(sql);
    // Only the parameters named in the map are set, so pass every one the statement has on each
    // run. The keys are parameter names without the colon.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.paramByName(it.key()).setValue(it.value());
    abrir ? q.open() : q.execSql();
    return q;
}

QString NomeEmpresa(double codigo)
{
    // Zero and negative codes stand for all companies and don't reach the database.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    auto q = ConsultaTemporaria(
        {QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q->paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage LogotipoEmpresa()
{
    // Any failure gives no logo: a report without it is better than no report.
    try {
        // The database package supplies the current company, so there is no parameter to set.
        auto q = ConsultaTemporaria({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                                     QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
        q->open();
        if (q->isEmpty())
            return {};
        const QByteArray bytes = q->fieldByName(QStringLiteral("LOGOTIPO")).asBytes();
        if (bytes.isEmpty())
            return {};
        // Bytes that aren't a readable picture give a null image, the same result as having no
        // logo.
        return QImage::fromData(bytes);
    } catch (const std::exception &) {
        return {};
    }
}

QString UsuarioBanco()
{
    auto q = ConsultaTemporaria({QStringLiteral("SELECT USER USER FROM DUAL")});
    q->open();
    return q->fieldByName(QStringLiteral("USER")).asString();
}

QVariant BuscaValor(const QString &Tabela, const QString &Campo, const QString &Chave, const QVariant &Valor,
                    const QString &Filtro)
{
    // Names can't be bound as parameters, so table, columns and filter become part of the
    // statement and must be valid SQL; only Valor is bound.
    QStringList sql{QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela + QStringLiteral(" WHERE ") +
                    Chave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the filter from bypassing the key: with "A = 1 OR B = 2"
    // the condition stays key AND (A = 1 OR B = 2).
    if (!Filtro.isEmpty())
        sql << QStringLiteral("AND (") + Filtro + QLatin1Char(')');
    auto q = ConsultaTemporaria(sql);
    // Bound as text whatever its type, leaving the database to convert it for the comparison. No
    // match gives an invalid QVariant; of several matches, the first row fetched counts.
    q->params().at(0).setAsString(Valor.toString());
    q->open();
    if (q->isEmpty())
        return {};
    return q->field(0).value();
}

QVariant LeConfiguracao(const QString &Coluna)
{
    // Coluna is both the SQL text and the name the field is read by, so it has to be a plain
    // column name, not an expression.
    auto q = ConsultaTemporaria({QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM KORVA.CONFIG_KORVA")});
    q->open();
    if (q->isEmpty())
        return {};
    return q->fieldByName(Coluna).value();
}

QVariant EmpresaAtual()
{
    auto q = ConsultaTemporaria({QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")});
    q->open();
    return q->fieldByName(QStringLiteral("EMPRESA")).asInteger();
}

// Each successful call uses up a number, which a rollback doesn't give back, so gaps are normal.
double ProximaSequencia(const QString &Nome)
{
    const QString nome = Nome.trimmed();
    try {
        auto q =
            ConsultaTemporaria({QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        q->open();
        return q->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception &) {
        // Any standard exception ends up here, a lost connection as much as a missing sequence,
        // and the original message isn't kept.
        throw korva::Error(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

QDateTime DataHoraServidor()
{
    auto q = ConsultaTemporaria({QStringLiteral("SELECT SYSDATE Data FROM DUAL")});
    q->open();
    return q->fieldByName(QStringLiteral("Data")).asDateTime();
}

QString RamoAtividade(double codigo)
{
    auto q = ConsultaTemporaria({QStringLiteral("SELECT RAMO_ATIVIDADE FROM KORVA_FIS.EMPRESA "),
                                 QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ")});
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigo);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("RAMO_ATIVIDADE")).asString();
}

int EntidadeAtiva(double id)
{
    auto q = ConsultaTemporaria({QStringLiteral(" select ativa "), QStringLiteral("   from korva_ven.entidade "),
                                 QStringLiteral("  where id_entidade = :id_entidade ")});
    q->paramByName(QStringLiteral("id_entidade")).setAsFloat(id);
    q->open();
    // An unknown entity and a null flag both answer 0, so the caller can't tell them from an
    // entity stored with 0.
    if (q->isEmpty() || q->fieldByName(QStringLiteral("ATIVA")).isNull())
        return 0;
    return q->fieldByName(QStringLiteral("ATIVA")).asInteger();
}

bool RegistroAlterado(korva::db::Query *query)
{
    // Without an open query standing on a row there is nothing to compare, and the answer is
    // false.
    if (!query || !query->active() || query->isEmpty() || query->currentRow() < 0)
        return false;
    const auto state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        korva::db::Field &f = query->field(i);
        // Blob and memo fields go by their modified flag in whatever state the query is, instead
        // of having their contents compared.
        if (f.fieldClass() == korva::db::FieldClass::Blob || f.fieldClass() == korva::db::FieldClass::Memo) {
            if (f.modified())
                return true;
            continue;
        }
        if (state == korva::db::DataSetState::Edit) {
            // Both values pass through the field's own conversion and are compared as text, so a
            // field edited and then set back to its old value doesn't count as changed.
            if (f.convert(f.newValue()).toString() != f.convert(f.oldValue()).toString())
                return true;
        } else if (state == korva::db::DataSetState::Insert) {
            // A new row has no old values to compare with, so one filled field is enough,
            // including one filled by code and not by the user.
            if (!f.isNull())
                return true;
        }
    }
    return false;
}
