// Choosing a file to open. The dialog names and draws files by their extension only: sniffing a file's
// content would open and close it in this process, and closing any descriptor of a database file drops
// the locks SQLite holds on it (POSIX advisory locks belong to the process), after which another program
// may take the database's WAL away from under this one.
#pragma once

#include <QString>

class QWidget;

namespace korva::ui {

// The chosen file's path, or empty when the user cancels.
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter);

} // namespace korva::ui
