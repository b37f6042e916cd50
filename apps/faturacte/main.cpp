// faturacte: the command-line tool of the CT-e invoicing module.
#include "command.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>

namespace faturacte {

std::map<QString, Command> &commands()
{
    static std::map<QString, Command> all;
    return all;
}

QString takeOption(QStringList &args, const QString &name, const QString &def)
{
    const int i = args.indexOf(name);
    if (i < 0)
        return def;
    if (i + 1 >= args.size())
        throw UsageError(QStringLiteral("option %1 needs a value").arg(name).toStdString());
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

bool takeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

QList<qlonglong> parseIdList(const QString &list, const QString &option)
{
    QList<qlonglong> ids;
    for (const QString &t : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            throw UsageError(QStringLiteral("%1 takes positive whole numbers: %2").arg(option, t).toStdString());
        if (!ids.contains(n))
            ids << n;
    }
    if (ids.isEmpty())
        throw UsageError(QStringLiteral("%1 needs at least one number").arg(option).toStdString());
    return ids;
}

QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void rejectUnknownOptions(const QStringList &args)
{
    // an argument with a blank is a value, never an option: "-- note" opens an SQL statement with a comment
    static const QRegularExpression blank(QStringLiteral("\\s"));
    for (const QString &a : args)
        if (a.startsWith(QLatin1String("--")) && !a.contains(blank))
            throw UsageError(QStringLiteral("unknown option %1").arg(a).toStdString());
}

} // namespace faturacte

static void printHelp(FILE *out)
{
    QTextStream s(out);
    s << "Usage: faturacte COMMAND [ARGS...]\n"
         "       faturacte --help | --version\n\n"
         "The command-line tool of the CT-e invoicing module: creates the embedded ERP database and runs the\n"
         "module's batch jobs.\n\ncommands:\n";
    for (const auto &[name, cmd] : faturacte::commands())
        s << "  " << cmd.synopsis << "\n";
}

// "faturacte COMMAND --help": the command's own synopsis line as its usage, then what it does.
static void printCommandHelp(const faturacte::Command &cmd)
{
    static const QRegularExpression gap(QStringLiteral("\\s{3,}"));
    const QString synopsis = cmd.synopsis.trimmed();
    const QRegularExpressionMatch m = gap.match(synopsis);
    const QString usage = m.hasMatch() ? synopsis.left(m.capturedStart()) : synopsis;
    QString what = m.hasMatch() ? synopsis.mid(m.capturedEnd()).trimmed() : QString();
    QTextStream s(stdout);
    s << "Usage: faturacte " << usage << "\n";
    if (!what.isEmpty())
        s << "\n" << what.left(1).toUpper() + what.mid(1) << ".\n";
}

// A session without XDG_RUNTIME_DIR (a root shell, a service) would make Qt's platform warn on stderr, which is
// the command's own: the folder Qt would fall back to is made and named here, unless someone else owns it.
static void provideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(uint(geteuid()));
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat st;
    if (lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
}

int main(int argc, char **argv)
{
    // Most commands need no display or platform plugin (slips are written by the kit's own PDF writer);
    // those that paint pages with Qt get the offscreen platform, never a window.
    const auto named = argc > 1 ? faturacte::commands().find(QString::fromLocal8Bit(argv[1])) : faturacte::commands().end();
    const bool drawsPages = named != faturacte::commands().end() && named->second.drawsPages;
    if (drawsPages && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (drawsPages)
        provideRuntimeFolder();
    std::unique_ptr<QCoreApplication> application = drawsPages ? std::make_unique<QGuiApplication>(argc, argv)
                                                                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        std::printf("faturacte %s\n", KORVA_VERSION);
        return 0;
    }
    const QString name = args.takeFirst();
    auto it = faturacte::commands().find(name);
    if (it == faturacte::commands().end()) {
        std::fprintf(stderr, "faturacte: unknown command '%s' (see faturacte --help)\n", qPrintable(name));
        return 2;
    }
    // Asked on its own, the help of a command is its usage, whatever the command would otherwise need.
    if (args.contains(QLatin1String("--help")) || args == QStringList{QStringLiteral("-h")}) {
        printCommandHelp(it->second);
        return 0;
    }
    // every failure is one line on stderr, whatever line breaks its message holds
    const auto fail = [&](const char *message, int code) {
        const QString line =
            faturacte::oneLine(QString::fromUtf8(message)
                                   .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)
                                   .join(QLatin1Char(' ')));
        std::fprintf(stderr, "faturacte %s: %s\n", qPrintable(name), line.toUtf8().constData());
        return code;
    };
    try {
        return it->second.run(args);
    } catch (const faturacte::UsageError &e) {
        return fail(e.what(), 2);
    } catch (const std::exception &e) {
        return fail(e.what(), 1);
    }
}
