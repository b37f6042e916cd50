// Files another part of the process owns (the open database's file and its journal): the one writer refuses
// to replace them, so a save dialog or a command's --out pointed at the database cannot destroy it.
#pragma once

#include <QString>

namespace korva::sys {

// Counted: a file guarded twice is released by the second release.
void guardFile(const QString &path);
void releaseFile(const QString &path);
// Whether `path` names a guarded file, through symbolic links and other hard links of it.
bool isGuardedFile(const QString &path);

} // namespace korva::sys
