// faturacte return: a bank's collection return file applied to the titles it names.
#include "command.h"
#include "collectiondb.h"

#include "platform/collection/returnimport.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace faturacte {
namespace {

// Applies a bank's return file to the database and prints one line per record, then a summary line
// with the settled total as Brazilian money. The file is read whole before the database is opened,
// and the import gets its bytes and bare file name. Warnings go to stderr, and the return value
// tells a script whether any record had a problem.
QString money(qint64 cents)
{
    // The locale gives a decimal comma and grouping dots: 123456 cents print as 1.234,56.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(cents) / 100.0, 'f', 2);
}

int run(const QStringList &in)
{
    QStringList args = in;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString user = takeOption(args, QStringLiteral("--user"), QStringLiteral("KORVA"));
    const bool dryRun = takeFlag(args, QStringLiteral("--dry-run"));
    rejectUnknownOptions(args);
    if (file.isEmpty() || args.size() != 1)
        throw UsageError("usage: faturacte return --db DB [--user NAME] FILE [--dry-run]");
    QFile f(args.first());
    if (!f.open(QIODevice::ReadOnly))
        throw korva::Error(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
    const QByteArray bytes = f.readAll();
    CollectionDb db(file, user);
    korva::collection::ReturnReport r;
    try {
        // The dry-run flag goes to the import itself, so the report printed below has the same
        // form in both modes. An error is thrown again with the file name in front.
        r = korva::collection::importReturn(db.connection(), bytes, QFileInfo(f).fileName(), dryRun);
    } catch (const korva::Error &e) {
        throw korva::Error(QStringLiteral("%1: %2").arg(f.fileName(), e.message()));
    }
    for (const QString &w : r.warnings)
        std::fprintf(stderr, "faturacte return: warning: %s\n", qPrintable(oneLine(w)));
    QTextStream out(stdout);
    // A file applied before is not an error: the earlier return's id is shown and the result is 0.
    if (r.alreadyApplied) {
        out << "o arquivo já foi aplicado (retorno " << r.id << "): nada mudou\n";
        return 0;
    }
    for (const auto &rec : r.records) {
        out << "linha " << rec.item.line << ": nosso número " << rec.item.nossoNumero << ", movimento "
            << rec.item.movement;
        // The title is printed only for a record that was matched to one.
        if (rec.titleId)
            out << ", título " << oneLine(rec.titleNumber);
        out << ": " << korva::collection::outcomeName(rec.outcome) << " - " << oneLine(rec.description);
        if (!rec.reasons.isEmpty())
            out << " [" << oneLine(rec.reasons.join(QStringLiteral("; "))) << ']';
        out << '\n';
    }
    out << (dryRun ? "simulação: " : "") << r.records.size() << " registro(s), " << r.settled << " liquidado(s) ("
        << money(r.receivedCents) << "), " << r.problems << " com problema\n";
    // One problem record is enough for a result of 1, though the other records are reported as
    // usual.
    return r.problems > 0 ? 1 : 0;
}

const Registration registration({QStringLiteral("return"),
                                 QStringLiteral("return --db DB FILE [--dry-run]   applies a bank's collection return "
                                                "file (CNAB 240/400) to its titles"),
                                 run});

} // namespace
} // namespace faturacte
