// The process-wide routine registry.
#include "platform/db/routines.h"
#include "platform/db/session.h"

#include <QHash>

namespace korva::db::routines {

namespace {
QHash<QString, Routine> &registry()
{
    static QHash<QString, Routine> r;
    return r;
}
int g_generation = 0;
} // namespace

void add(const QString &name, int minArgs, int maxArgs, RoutineFn fn, RoutineEffect effect)
{
    const QString key = name.toLower();
    registry().insert(key, Routine{key, minArgs, maxArgs, std::move(fn), effect == RoutineEffect::ReadsOnly});
    ++g_generation;
    Session::registerRoutineOnAllConnections(key);
}

void remove(const QString &name)
{
    registry().remove(name.toLower());
    ++g_generation;
}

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

} // namespace korva::db::routines
