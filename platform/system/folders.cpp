// Shell folder identifiers mapped to XDG locations through QStandardPaths.
#include "platform/system/folders.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace korva::sys {

namespace {

// The cleaned form has no trailing or doubled separators, which lets commonDataFolder() compare
// folders as plain strings.
QString writable(QStandardPaths::StandardLocation l)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(l));
}

// Held for every access to the two variables below. It is not recursive, so code holding it must
// not call tempFolder().
std::mutex scratchGuard;
std::unique_ptr<QTemporaryDir> scratchFolder;
// The temporary folder that scratchFolder was made in; a mismatch with the current one forces a
// new scratch folder.
QString scratchParent;

// Removes the folder and what the process left in it while Qt still runs; static destruction does it for a
// process without an application object.
void removeScratchFolder()
{
    const std::lock_guard<std::mutex> lock(scratchGuard);
    scratchFolder.reset();
}

} // namespace

QString tempFolder()
{
    // Made again when it went (a cleaner emptied the temporary folder) or the temporary folder itself changed
    // (TMPDIR).
    const std::lock_guard<std::mutex> lock(scratchGuard);
    const QString temp = QDir::cleanPath(QDir::tempPath());
    if (!scratchFolder || !scratchFolder->isValid() || scratchParent != temp ||
        !QFileInfo(scratchFolder->path()).isDir()) {
        // Registered only while no folder object is held, so replacing a vanished folder does not
        // queue the routine again.
        if (!scratchFolder && QCoreApplication::instance())
            qAddPostRoutine(removeScratchFolder);
        // The new folder is made first; the assignment then destroys the old object, which deletes
        // its folder and contents, so paths handed out earlier stop working.
        scratchFolder = std::make_unique<QTemporaryDir>(QDir(temp).filePath(QStringLiteral("korva-XXXXXX")));
        scratchParent = temp;
        // The invalid object stays in scratchFolder, and the isValid() test above makes the next
        // call try again.
        if (!scratchFolder->isValid())
            throw Error(QStringLiteral("Não foi possível criar a pasta temporária em %1: %2")
                            .arg(temp, scratchFolder->errorString()));
    }
    return QDir::cleanPath(scratchFolder->path());
}

QString newScratchFolder()
{
    QTemporaryDir folder(QDir(tempFolder()).filePath(QStringLiteral("XXXXXX")));
    if (!folder.isValid())
        throw Error(QStringLiteral("Não foi possível criar a pasta temporária em %1: %2")
                        .arg(tempFolder(), folder.errorString()));
    // Otherwise the local object's destructor would delete the folder on return.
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
    // With /home/u/.local/share as the user's own folder and /usr/local/share next in the list,
    // the first is skipped and the second returned.
    for (const QString &dir : all)
        if (QDir::cleanPath(dir) != own)
            return QDir::cleanPath(dir);
    return QStringLiteral("/usr/local/share");
}

QString specialFolder(int csidl)
{
    // Casting any int is well defined because the enum has a fixed underlying type; an unlisted
    // value matches no case and reaches the empty return.
    switch (static_cast<SpecialFolder>(csidl)) {
    case SpecialFolder::Desktop:
    case SpecialFolder::DesktopDirectory:
        return writable(QStandardPaths::DesktopLocation);
    case SpecialFolder::Documents:
        return writable(QStandardPaths::DocumentsLocation);
    case SpecialFolder::AppData:
        // Roaming data goes to the configuration folder, usually ~/.config, while LocalAppData
        // gets the data folder, usually ~/.local/share.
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
