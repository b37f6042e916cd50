// Internal helpers of the demo and scale data loaders.
#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Internal to the library: never exported (see platform/public-api.map).
#pragma GCC visibility push(hidden)
namespace korva::erp::detail {

using Column = std::pair<const char *, QVariant>;

// INSERT INTO table (columns) VALUES (...), values bound.
void insert(korva::db::Connection &c, const char *table, std::initializer_list<Column> columns);

// A small deterministic generator (the demo must not depend on the C library's rand).
class Rng
{
public:
    explicit Rng(quint64 seed) : m_s(seed) {}
    quint32 next()
    {
        m_s = m_s * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_s >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_s;
};

// Day number (days since 1899-12-30) of a date plus an hour of the day.
double dayNumber(const QDate &d, double hours = 0);

// Sets every sequence past the highest key it feeds.
void syncSequences(korva::db::Connection &c);

// Reference data: states, cities, postal codes, banks, accounts, collection types, parameters, users.
struct DemoCity
{
    const char *nome;
    const char *uf;
    const char *cepPrefixo;
};
const std::vector<DemoCity> &demoCities();
// A postal code of the city (registered in KORVA_FIN.CEP on first use).
QString demoCep(korva::db::Connection &c, int city, int street);
void loadGeography(korva::db::Connection &c);
void loadCtes(korva::db::Connection &c, Rng &rng, const QDate &base, int count);
void loadInvoices(korva::db::Connection &c, const QDate &base);
// The 44-digit access key of a CT-e (its last digit is the modulo-11 check digit).
QString cteAccessKey(const QString &uf, const QDate &issued, const QString &cnpj, int serie, qint64 numero,
                     qint64 code);
void loadFinanceData(korva::db::Connection &c, const QDate &base, const QString &rolePassword);

} // namespace korva::erp::detail
#pragma GCC visibility pop
