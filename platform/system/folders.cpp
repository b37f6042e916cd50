// Shell folder identifiers mapped to XDG locations through QStandardPaths.
#include "platform/system/folders.h"

#include "platform/errors.h"

#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace korva::sys {

namespace {

QString writable(QStandardPaths::StandardLocation l)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(l));
}

} // namespace

QString tempFolder()
{
    // Destroyed at exit, which removes the folder and what the process left in it. Made again when it went
    // (a cleaner emptied the temporary folder) or the temporary folder itself changed (TMPDIR).
    static std::mutex guard;
    static std::unique_ptr<QTemporaryDir> folder;
    static QString parent;
    const std::lock_guard<std::mutex> lock(guard);
    const QString temp = QDir::cleanPath(QDir::tempPath());
    if (!folder || !folder->isValid() || parent != temp || !QFileInfo(folder->path()).isDir()) {
        folder = std::make_unique<QTemporaryDir>(QDir(temp).filePath(QStringLiteral("korva-XXXXXX")));
        parent = temp;
        if (!folder->isValid())
            throw Error(QStringLiteral("Não foi possível criar a pasta temporária em %1: %2")
                            .arg(temp, folder->errorString()));
    }
    return QDir::cleanPath(folder->path());
}

QString newScratchFolder()
{
    QTemporaryDir folder(QDir(tempFolder()).filePath(QStringLiteral("XXXXXX")));
    if (!folder.isValid())
        throw Error(QStringLiteral("Não foi possível criar a pasta temporária em %1: %2")
                        .arg(tempFolder(), folder.errorString()));
    folder.setAutoRemove(false); // goes with tempFolder()
    return QDir::cleanPath(folder.path());
}

QString systemFolder()
{
    return QStringLiteral("/usr/bin");
}

QString commonDataFolder()
{
    const QString own = writable(QStandardPaths::GenericDataLocation);
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : all)
        if (QDir::cleanPath(dir) != own)
            return QDir::cleanPath(dir);
    return QStringLiteral("/usr/local/share");
}

QString specialFolder(int csidl)
{
    switch (static_cast<SpecialFolder>(csidl)) {
    case SpecialFolder::Desktop:
    case SpecialFolder::DesktopDirectory:
        return writable(QStandardPaths::DesktopLocation);
    case SpecialFolder::Documents:
        return writable(QStandardPaths::DocumentsLocation);
    case SpecialFolder::AppData:
        return writable(QStandardPaths::GenericConfigLocation);
    case SpecialFolder::LocalAppData:
        return writable(QStandardPaths::GenericDataLocation);
    case SpecialFolder::Windows:
    case SpecialFolder::System:
        return systemFolder();
    case SpecialFolder::ProgramFiles:
        return QStringLiteral("/usr/lib");
    case SpecialFolder::CommonAppData:
        return commonDataFolder();
    }
    return {};
}

} // namespace korva::sys
