// The large table the database and export benchmarks read: korva.big, 10 columns (4 numbers, a date,
// 5 texts), in a database "Data_Base" in memory.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/database.h"

namespace bench {

constexpr int kBigRows = 100000;

// Returns one database for the whole process, built by the first call and never deleted, so the
// reference stays valid. That first call pays for all the inserts; make it outside a timed
// section.
inline korva::db::Database &bigDatabase()
{
    static korva::db::Database *db = [] {
        auto *d = new korva::db::Database;
        d->setDatabaseName(QStringLiteral("Data_Base"));
        d->setParams({QStringLiteral("SERVER NAME=:memory:")});
        korva::db::Connection *c = d->connection();
        c->exec("create table korva.big (id number primary key, a number, b number, c number, d date, "
                "s1 varchar2(40), s2 varchar2(40), s3 varchar2(40), s4 varchar2(40), s5 varchar2(40))");
        c->startTransaction();
        // The remainders give columns with repeated values. Row 500 gets a = 750, b = 15, c = 5, d
        // = 45100, "Rua das Flores, 500" and "obs 6".
        for (int i = 0; i < kBigRows; ++i)
            c->exec("insert into korva.big values (:id, :a, :b, :c, :d, :s1, :s2, :s3, :s4, :s5)",
                    {i, i * 1.5, i % 97, i * 0.01, 45000.0 + i % 400, QStringLiteral("Cliente %1").arg(i),
                     QStringLiteral("Rua das Flores, %1").arg(i % 1000), QStringLiteral("São Paulo"),
                     QStringLiteral("SP"), QStringLiteral("obs %1").arg(i % 13)});
        c->commit();
        return d;
    }();
    return *db;
}

} // namespace bench
