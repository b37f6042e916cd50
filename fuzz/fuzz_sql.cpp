// libFuzzer target: a statement of the Oracle dialect, translated and, when it only reads, run on an ERP
// database (schema and routines, no rows). Errors are expected; crashes, hangs and sanitizer reports are not.
#include "platform/db/connection.h"
#include "platform/db/engine_sqlite.h"
#include "platform/db/translator.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

int &progressSteps()
{
    static int steps = 0;
    return steps;
}

korva::db::Connection *connection()
{
    static QTemporaryDir dir(QDir::tempPath() + "/fuzz_sql-XXXXXX");
    static std::unique_ptr<korva::db::Connection> c = [] {
        korva::erp::registerRoutines();
        auto conn = std::make_unique<korva::db::Connection>(nullptr, dir.filePath("fuzz.db"));
        korva::erp::createSchema(*conn);
        // Bound each statement's work and the size of any value, so a costly input is an error, not a hang.
        sqlite3_limit(korva::db::sqliteHandle(*conn), SQLITE_LIMIT_LENGTH, 1 << 20);
        sqlite3_progress_handler(
            korva::db::sqliteHandle(*conn), 1000, [](void *steps) { return ++*static_cast<int *>(steps) > 2000 ? 1 : 0; },
            &progressSteps());
        return conn;
    }();
    return c.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_sql";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const auto tr = korva::db::translate(sql);
        if (tr->access() != korva::db::Access::Read)
            return 0;
        korva::db::Connection *c = connection();
        progressSteps() = 0;
        QVariantList values;
        for (int i = 0; i < tr->params.size(); ++i)
            values << QVariant(double(i));
        c->exec(sql, values);
    } catch (const korva::Error &) {
    }
    return 0;
}
