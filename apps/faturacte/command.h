// Sub-command registry of the faturacte tool: each cmd_*.cpp registers itself.
#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>

namespace faturacte {

// Thrown for bad usage or input; main prints the message on one line and exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    QString name;
    QString synopsis;                              // one line for --help
    std::function<int(const QStringList &)> run;   // arguments after the command name
    bool drawsPages = false;                       // paints with Qt (fonts): runs on the offscreen platform
};

std::map<QString, Command> &commands();

struct Registration {
    explicit Registration(Command c) { commands().emplace(c.name, std::move(c)); }
};

// Takes "--name VALUE" out of args; returns def when absent. Throws UsageError when the value is missing.
QString takeOption(QStringList &args, const QString &name, const QString &def = {});
// Takes a bare "--name" flag out of args.
bool takeFlag(QStringList &args, const QString &name);
// "1,2,3": positive whole numbers, each once, in the order given; `option` names the list in errors.
QList<qlonglong> parseIdList(const QString &list, const QString &option);
// A message or datum as one line of the terminal: line breaks and other control characters (a CR from a
// database row would overwrite the line) are shown as escapes (\r, \n, \t, \x00).
QString oneLine(const QString &text);
// Refuses any option left over ("--x") after a command took its own; an argument holding a blank is a value.
void rejectUnknownOptions(const QStringList &args);

} // namespace faturacte
