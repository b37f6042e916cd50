// Starting programs for the module: open and print through the desktop, and elevated runs.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::sys {

// The programs behind the verbs. Each can be replaced through an environment variable
// (KORVA_OPEN_PROGRAM, KORVA_PRINT_PROGRAM, KORVA_ELEVATE_PROGRAM), which tests use to record the arguments.
QString openProgram();    // xdg-open
QString printProgram();   // lp
QString elevateProgram(); // pkexec

// Hands an existing file to the desktop's opener / the default printer. Starts nothing and returns false
// when the file does not exist; a failure of the started program itself is not reported.
bool openFile(const QString &path);
bool printFile(const QString &path);

// Runs program with arguments through the elevation program and waits for it while the event loop keeps
// running. Returns early, leaving the process running, when the application is quitting.
// Returns false only when the process could not be started.
bool runElevated(const QString &program, const QStringList &arguments);

} // namespace korva::sys
