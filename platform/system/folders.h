// Folders of the desktop: temporary, per-user and shared data folders, the system program folder.
#pragma once

#include <QString>

namespace korva::sys {

// The folder kinds the module asks for, numbered as the host's shell folder identifiers.
enum class SpecialFolder : int {
    Desktop = 0x0000,
    Documents = 0x0005,
    DesktopDirectory = 0x0010,
    AppData = 0x001a,
    LocalAppData = 0x001c,
    Windows = 0x0024,
    System = 0x0025,
    ProgramFiles = 0x0026,
    CommonAppData = 0x0023,
};

// This process's own scratch folder, without a trailing separator: made on first use inside the user's
// temporary folder (mode 0700, a unique name) and removed with everything in it when the process ends, so
// two programs never meet in it. Throws korva::Error when it cannot be made.
QString tempFolder();
// A new empty folder inside tempFolder(), for a file that must keep a given name without meeting another
// file of the same name from the same process.
QString newScratchFolder();
// The folder of system programs ("/usr/bin").
QString systemFolder();
// The folder for a shell folder identifier, not created when missing; empty for unknown identifiers.
QString specialFolder(int csidl);
// Data shared by all users: the first XDG data folder that is not the user's own (usually /usr/local/share).
QString commonDataFolder();

} // namespace korva::sys
