// Deployment settings.
#include "module/host/U_Configuracao.h"

#include <QSettings>
#include <QStandardPaths>

QString ArquivoConfiguracao()
{
    const QString env = qEnvironmentVariable("KORVA_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korva/faturacte.ini");
}

Configuracao LeConfiguracaoImplantacao()
{
    QSettings ini(ArquivoConfiguracao(), QSettings::IniFormat);
    auto value = [&](const char *env, const char *key) {
        const QString e = qEnvironmentVariable(env);
        return e.isEmpty() ? ini.value(QStringLiteral("database/") + QLatin1String(key)).toString() : e;
    };
    return {value("KORVA_DB_SERVER", "server"), value("KORVA_DB_USER", "user"), value("KORVA_DB_PASSWORD", "password"),
            value("KORVA_ROLE_PASSWORD", "role_password")};
}
