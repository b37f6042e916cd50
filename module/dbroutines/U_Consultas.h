// Small questions every form asks the database: company, user, configuration, sequences, server clock.
// Each routine runs one statement through a temporary query on Data_Base.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <memory>

namespace korva::db {
class Query;
}

// A query on Data_Base holding `sql`, for a statement run once and freed.
std::unique_ptr<korva::db::Query> ConsultaTemporaria(const QStringList &sql);

// Queries on Data_Base kept for a run and run again with new values, as a form's query components are: the
// statement text is parsed once, not for every title.
class ConsultasPreparadas
{
public:
    ConsultasPreparadas();
    ~ConsultasPreparadas();
    // The query holding `sql`, closed, its parameters to be set.
    korva::db::Query &prepara(const QStringList &sql);
    // prepara(), the parameters set from `params`, then opened (or executed when `abrir` is false).
    korva::db::Query &executa(const QStringList &sql, const QVariantMap &params, bool abrir = true);

private:
    std::map<QString, std::unique_ptr<korva::db::Query>> m_consultas;
};

QString NomeEmpresa(double codigo);
QImage LogotipoEmpresa(); // null image when there is no logo or anything fails
QString UsuarioBanco();
QVariant BuscaValor(const QString &Tabela, const QString &Campo, const QString &Chave, const QVariant &Valor,
                    const QString &Filtro = QString());
QVariant LeConfiguracao(const QString &Coluna);
QVariant EmpresaAtual();
double ProximaSequencia(const QString &Nome);
QDateTime DataHoraServidor();
QString RamoAtividade(double codigo);
int EntidadeAtiva(double id);
bool RegistroAlterado(korva::db::Query *query);
