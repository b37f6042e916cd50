// dlopen probes; RTLD_LOCAL keeps the probed library's symbols out of the process's namespace.
#include "platform/system/library.h"

#include <QFile>

#include <dlfcn.h>

namespace korva::sys {

namespace {

struct Handle
{
    void *h = nullptr;
    explicit Handle(const QString &path)
    {
        // An empty path would hand back the main program's own handle.
        if (!path.isEmpty())
            h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    ~Handle()
    {
        if (h)
            dlclose(h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

} // namespace

bool libraryAvailable(const QString &path)
{
    return Handle(path).h != nullptr;
}

bool libraryExports(const QString &path, const char *symbol)
{
    Handle lib(path);
    return lib.h && dlsym(lib.h, symbol) != nullptr;
}

} // namespace korva::sys
