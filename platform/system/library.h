// Probing shared libraries: can a file be loaded, does it export a symbol.
#pragma once

#include <QString>

namespace korva::sys {

// True when the library at path loads (all symbols resolved); it is unloaded again.
bool libraryAvailable(const QString &path);
// True when the library at path loads and exports symbol; it is unloaded again.
bool libraryExports(const QString &path, const char *symbol);

} // namespace korva::sys
