// A small in-memory database of invoices and companies for the data-aware control and grid tests.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>

#include <memory>

namespace korva::test {

// Creates the two tables and three companies when constructed and leaves the invoice table empty
// for the test to fill with addInvoice. invoices() and companies() return queries that are not yet
// open and that the caller owns. A test adds its rows first and then opens the query, as the rows
// are read from the tables. Setup, exec and addInvoice all go through the connection of the one
// database held here.
class InvoiceData
{
public:
    // The database is opened before the first exec, which needs its connection.
    InvoiceData()
    {
        m_db.setDatabaseName(QStringLiteral("Data_Base"));
        m_db.setParams({QStringLiteral("SERVER NAME=:memory:")});
        m_db.open();
        exec(QStringLiteral("create table empresa (codigo_empresa number(4), razao_social varchar2(60))"));
        exec(QStringLiteral("create table fatura (id_cte_fatura number(10), numero_fatura varchar2(20), "
                            "codigo_empresa number(4), data_emissao date, valor number(15,2), peso number(15,3), "
                            "situacao varchar2(1), ativo varchar2(1), observacao varchar2(400))"));
        exec(QStringLiteral("insert into empresa values (1, 'Transportes Serra Azul Ltda')"));
        exec(QStringLiteral("insert into empresa values (2, 'Serra Azul Logística - Filial Sul')"));
        exec(QStringLiteral("insert into empresa values (3, 'Rodoviário Campos Gerais S.A.')"));
    }

    korva::db::Database &database() { return m_db; }
    void exec(const QString &sql) { m_db.connection()->exec(sql); }

    // Invoice rows: id, company, issue date (dd/mm/yyyy), amount, weight, state, active flag.
    void addInvoice(int id, int company, const QString &date, double amount, double weight, const QString &state,
                    const QString &active = QStringLiteral("S"))
    {
        // The insert names no columns, so the values must keep the order of the create table
        // statement; the closing null is observacao. The invoice number is the id padded to six
        // digits, so id 1 gives 000001/24.
        m_db.connection()->exec(
            QStringLiteral("insert into fatura values (:id, :num, :emp, to_date(:dt, 'DD/MM/YYYY'), :val, :peso, "
                           ":sit, :ativo, null)"),
            {id, QStringLiteral("%1/24").arg(id, 6, 10, QLatin1Char('0')), company, date, amount, weight, state,
             active});
    }

    // The invoice list as the windows read it: a selection column and cached updates.
    std::unique_ptr<korva::db::Query> invoices()
    {
        auto q = std::make_unique<korva::db::Query>();
        q->setObjectName(QStringLiteral("MainTable"));
        q->setSql({QStringLiteral("select 0 sel, id_cte_fatura, numero_fatura, codigo_empresa, data_emissao, valor,"),
                   QStringLiteral("       peso, situacao, ativo, observacao"), QStringLiteral("  from fatura"),
                   QStringLiteral(" order by id_cte_fatura")});
        // SEL is the constant 0 and not a table column; declared as Float, it can take a check
        // box's "1" as the number 1.
        q->addFieldDef(QStringLiteral("SEL"), korva::db::FieldClass::Float);
        // A posted change stays in the query as a pending update.
        q->setCachedUpdates(true);
        return q;
    }

    std::unique_ptr<korva::db::Query> companies()
    {
        auto q = std::make_unique<korva::db::Query>();
        q->setObjectName(QStringLiteral("Q_Empresa"));
        // Sorted by code, so codes 1 to 3 are also records 1 to 3, which lets tests compare keys
        // with record numbers.
        q->setSql({QStringLiteral("select codigo_empresa, razao_social from empresa order by codigo_empresa")});
        return q;
    }

private:
    korva::db::Database m_db;
};

} // namespace korva::test
