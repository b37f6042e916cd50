// Shell folder identifiers mapped to XDG locations through QStandardPaths.
#include "platform/system/folders.h"

#include <QDir>
#include <QStandardPaths>

namespace korva::sys {

namespace {

QString writable(QStandardPaths::StandardLocation l)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(l));
}

} // namespace

QString tempFolder()
{
    return QDir::cleanPath(QDir::tempPath());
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
