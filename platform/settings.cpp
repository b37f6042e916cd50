// Deployment settings.
#include "platform/settings.h"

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
    QSettings ini(file(), QSettings::IniFormat);
    return ini.value(key).toString();
}

} // namespace korva::settings
