// Programs are always started from an argument list, never a shell command line, so no file name can
// smuggle a command in.
#include "platform/system/shell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTimer>

#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace korva::sys {

namespace {

QString programFromEnv(const char *variable, const char *fallback)
{
    const QString p = qEnvironmentVariable(variable);
    return p.isEmpty() ? QString::fromLatin1(fallback) : p;
}

bool startWithFile(const QString &program, const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return false;
    // An absolute path never starts with "-", so the program cannot read it as an option.
    QProcess::startDetached(program, {file.absoluteFilePath()});
    return true;
}

} // namespace

QString openProgram()
{
    return programFromEnv("KORVA_OPEN_PROGRAM", "xdg-open");
}
QString printProgram()
{
    return programFromEnv("KORVA_PRINT_PROGRAM", "lp");
}
QString elevateProgram()
{
    return programFromEnv("KORVA_ELEVATE_PROGRAM", "pkexec");
}

QStringList spreadsheetPrograms()
{
    const QString p = qEnvironmentVariable("KORVA_SPREADSHEET_PROGRAM");
    if (!p.isEmpty())
        return {p};
    return {QStringLiteral("libreoffice"), QStringLiteral("soffice")};
}

bool desktopHasApplicationFor(const QString &path)
{
    if (!qEnvironmentVariableIsEmpty("KORVA_OPEN_PROGRAM"))
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool openFileChecked(const QString &path, int waitMs)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return false;
    auto *opener = new QProcess;
    opener->setProgram(openProgram());
    opener->setArguments({file.absoluteFilePath()});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::finished, &loop, &QEventLoop::quit);
    deadline.start(waitMs);
    if (opener->state() != QProcess::NotRunning)
        loop.exec();
    if (opener->state() == QProcess::NotRunning) {
        const bool ok = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return ok;
    }
    // Still running: it is reaped when it ends (or stopped with the application).
    opener->setParent(QCoreApplication::instance());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return true;
}

bool startSpreadsheetProgram(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return false;
    for (const QString &program : spreadsheetPrograms())
        if (QProcess::startDetached(program, {QStringLiteral("--calc"), file.absoluteFilePath()}))
            return true;
    return false;
}

bool openFile(const QString &path)
{
    return startWithFile(openProgram(), path);
}
bool printFile(const QString &path)
{
    return startWithFile(printProgram(), path);
}

bool runElevated(const QString &program, const QStringList &arguments)
{
    // posix_spawn rather than QProcess: QProcess kills its child when destroyed, and the process must be
    // left running when the application quits while waiting.
    QList<QByteArray> args{elevateProgram().toLocal8Bit(), program.toLocal8Bit()};
    for (const QString &a : arguments)
        args << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    bool finished = false;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) {
            finished = true;
            loop.quit();
        }
    });
    poll.start(50);
    // The loop also ends when the application quits (QCoreApplication::exit ends every running loop,
    // and a loop started after that returns at once): then the process is left running.
    if (!QCoreApplication::closingDown())
        loop.exec();
    return true;
}

} // namespace korva::sys
