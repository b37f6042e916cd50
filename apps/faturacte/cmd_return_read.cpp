// faturacte return-read: a bank's collection return (CNAB 240 or 400) as JSON lines, one per title record,
// without a database. The reader is the one the return import uses; this only prints what it read.
#include "command.h"

#include "platform/cnab/returnfile.h"
#include "platform/errors.h"

#include <QFile>

#include <cstdio>

namespace faturacte {
namespace {

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    rejectUnknownOptions(args);
    if (args.size() != 1)
        throw UsageError("usage: faturacte return-read FILE");
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly))
        throw korva::Error(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    korva::cnab::ReturnFile read;
    try {
        read = korva::cnab::readReturn(file.readAll());
    } catch (const korva::Error &e) {
        throw korva::Error(QStringLiteral("%1: %2").arg(file.fileName(), e.message()));
    }
    for (const QString &w : read.warnings)
        std::fprintf(stderr, "faturacte return-read: warning: %s\n", qPrintable(oneLine(w)));
    QByteArray out;
    for (const korva::cnab::ReturnItem &item : read.items) {
        out += korva::cnab::itemJson(read, item);
        out += '\n';
        if (out.size() > (1 << 20)) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const Registration registration({QStringLiteral("return-read"),
                                 QStringLiteral("return-read FILE   prints a bank's collection return file "
                                                "(CNAB 240/400) as JSON lines, one per title"),
                                 run});

} // namespace
} // namespace faturacte
