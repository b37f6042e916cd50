// Deployment settings: the INI file and the environment variables that override it. Secrets are read
// here and handed to whoever needs them; nothing here logs or shows a value.
#pragma once

#include <QString>

namespace korva::settings {

// The settings file in use: $KORVA_SETTINGS, else <config folder>/korva/faturacte.ini.
QString file();

// The value of `key` ("group/name") in the file; the environment variable `envVar`, when set, wins. Throws
// korva::Error when the file exists but is not a regular file (a FIFO would block the reader).
QString value(const char *envVar, const QString &key);

} // namespace korva::settings
