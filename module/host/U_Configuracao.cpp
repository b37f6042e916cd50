// Deployment settings.
#include "module/host/U_Configuracao.h"
#include "platform/settings.h"

// Gathers the deployment settings through korva::settings. The values are listed by position, so
// their order must follow the fields of Configuracao: server, user, database password, role
// password.
QString ArquivoConfiguracao()
{
    return korva::settings::file();
}

Configuracao LeConfiguracaoImplantacao()
{
    auto value = [](const char *env, const char *key) {
        return korva::settings::value(env, QStringLiteral("database/") + QLatin1String(key));
    };
    return {value("KORVA_DB_SERVER", "server"), value("KORVA_DB_USER", "user"), value("KORVA_DB_PASSWORD", "password"),
            value("KORVA_ROLE_PASSWORD", "role_password")};
}
