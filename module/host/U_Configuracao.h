// Deployment settings of a connection of the module's own: where they come from (never from code).
#pragma once

#include <QString>

struct Configuracao {
    QString servidor;    // database file of the embedded engine
    QString usuario;
    QString senha;       // database password
    QString senhaPapel;  // password of the role KORVA_USER
};

// Reads, in this order of precedence: the environment (KORVA_DB_SERVER, KORVA_DB_USER, KORVA_DB_PASSWORD,
// KORVA_ROLE_PASSWORD), then the settings file (INI) named by KORVA_SETTINGS or <config folder>/korva/faturacte.ini,
// group [database]: server, user, password, role_password.
Configuracao LeConfiguracaoImplantacao();
// The settings file in use.
QString ArquivoConfiguracao();
