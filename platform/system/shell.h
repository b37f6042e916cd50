// Starting programs for the module: open and print through the desktop, spreadsheet applications, and
// elevated runs.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::sys {

// The programs behind the verbs. Each can be replaced through an environment variable
// (KORVA_OPEN_PROGRAM, KORVA_PRINT_PROGRAM, KORVA_ELEVATE_PROGRAM, KORVA_SPREADSHEET_PROGRAM), which tests
// use to record the arguments.
QString openProgram();    // xdg-open
QString printProgram();   // lp
QString elevateProgram(); // pkexec
// The spreadsheet applications tried in turn, each started as "PROGRAM --calc FILE": libreoffice, soffice
// (only the variable's program when it is set).
QStringList spreadsheetPrograms();

// Hands an existing file to the desktop's opener / the default printer. Starts nothing and returns false
// when the file does not exist; a failure of the started program itself is not reported.
bool openFile(const QString &path);
bool printFile(const QString &path);

// Hands an existing file to the desktop's opener and waits for its verdict, up to waitMs, with the event loop
// running. False when the file does not exist, the opener could not be started or it ended with a non-zero
// status (xdg-open: 3 a required tool is missing, 4 the action failed). An opener still
// running at the deadline counts as success: without a desktop session xdg-open runs the application
// itself and returns only when it closes.
bool openFileChecked(const QString &path, int waitMs = 5000);

// Whether the desktop names an application for the file's type (`xdg-mime query default`). True when the opener
// is not the desktop's (KORVA_OPEN_PROGRAM is set) or the question gets no answer, so that the opener decides.
// Asked before openFileChecked: a desktop without any viewer makes xdg-open try every browser it knows, which
// on a loaded machine outlasts the wait and reads as opened.
bool desktopHasApplicationFor(const QString &path);

// Starts the first of spreadsheetPrograms() that can be started on the existing file; false when none.
bool startSpreadsheetProgram(const QString &path);

// Runs program with arguments through the elevation program and waits for it while the event loop keeps
// running. Returns early, leaving the process running, when the application is quitting.
// Returns false only when the process could not be started.
bool runElevated(const QString &program, const QStringList &arguments);

} // namespace korva::sys
