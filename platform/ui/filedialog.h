// Choosing a file to open, or a name to save under. The dialog names and draws files by their extension
// only: sniffing a file's content would open and close it in this process, and closing any descriptor of a
// database file drops the locks SQLite holds on it (POSIX advisory locks belong to the process), after which
// another program may take the database's WAL away from under this one.
#pragma once

#include <QString>

class QFileIconProvider;
class QObject;
class QWidget;

namespace korva::ui {

// The chosen file's path, or empty when the user cancels.
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter);

// The path to save under, or empty when the user cancels. A name typed without an extension gets
// `defaultSuffix` ("xlsx"). The dialog does not ask about an existing file: the caller decides.
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &filter, const QString &defaultSuffix);

// The icons and type names of files by their name alone, for every file model of the program.
QFileIconProvider *nameOnlyIcons();
// Gives every file model under `window` (a completer's, a dialog's) the icons above.
void identifyFilesByName(QObject *window);

} // namespace korva::ui
