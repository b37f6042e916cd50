// The process-wide routine registry.
#include "platform/db/routines.h"
#include "platform/db/session.h"
#include "platform/errors.h"

#include <QHash>

namespace korva::db::routines {

namespace {
QHash<QString, Routine> &registry()
{
    // Built on first use, so a routine can be added while other static objects are still being
    // initialised.
    static QHash<QString, Routine> r;
    return r;
}
int g_generation = 0;
} // namespace

void add(const QString &name, int minArgs, int maxArgs, RoutineFn fn, RoutineEffect effect)
{
    const QString key = name.toLower();
    // Inserting replaces an entry with the same key, and the entry is in place before the
    // connections are told of it.
    registry().insert(key, Routine{key, minArgs, maxArgs, std::move(fn), effect == RoutineEffect::ReadsOnly});
    ++g_generation;
    Session::registerRoutineOnAllConnections(key);
}

void remove(const QString &name)
{
    registry().remove(name.toLower());
    // Counts up even when the name was not registered.
    ++g_generation;
}

// The pointer refers into the hash, so it must not be kept across add() or remove().
const Routine *find(const QString &name)
{
    auto it = registry().constFind(name.toLower());
    return it == registry().constEnd() ? nullptr : &*it;
}

QStringList names()
{
    return registry().keys();
}

int generation()
{
    return g_generation;
}

QVariant call(Connection &c, const QString &name, const QVariantList &args)
{
    const Routine *r = find(name);
    if (!r)
        throw DatabaseError(QStringLiteral("ORA-06550: routine %1 is not defined").arg(name.toUpper()));
    // Both bounds are inclusive: with minArgs 1 and maxArgs 2, three arguments throw before the
    // routine runs.
    if (args.size() < r->minArgs || args.size() > r->maxArgs)
        throw DatabaseError(QStringLiteral("ORA-06553: wrong number or types of arguments in call to %1").arg(name.toUpper()));
    return r->fn(c, args);
}

} // namespace korva::db::routines
