// Deployment settings.
#include "platform/settings.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace korva::settings {

QString file()
{
    const QString env = qEnvironmentVariable("KORVA_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korva/faturacte.ini");
}

QString value(const char *envVar, const QString &key)
{
    const QString e = qEnvironmentVariable(envVar);
    if (!e.isEmpty())
        return e;
    // a FIFO or a device would block or feed the reader forever: only a regular file is read
    const QString path = file();
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw Error(QStringLiteral("the settings file %1 is not a regular file").arg(path));
    QSettings ini(path, QSettings::IniFormat);
    return ini.value(key).toString();
}

} // namespace korva::settings
