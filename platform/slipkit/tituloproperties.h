// Sets properties of a slip object by their path ("Cedente.ContaBancaria.Banco.Codigo"), for slips
// described as JSON by scripts and tests.
#pragma once

#include "platform/slipkit/titulo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace korva::slipkit {

// Throws SlipError naming the path for an unknown property or a value of the wrong kind.
// Texts take strings or numbers; dates "YYYY-MM-DD" (date-times also "YYYY-MM-DDTHH:MM:SS");
// amounts "1234.56" or a number; enumerations their names ("adSim"); Cedente7posicoes true/false.
void setTituloProperty(TgbTitulo &titulo, const QString &path, const QJsonValue &value);
// Every key of the object, in order; "Instrucoes" takes an array of strings.
void setTituloProperties(TgbTitulo &titulo, const QJsonObject &object);
// A slip read from a JSON file holding one object of property paths; throws SlipError when the file cannot be
// read, is not a JSON object, or names an unknown property.
TgbTitulo readTituloJson(const QString &path);
// The same from the file's bytes; `origin` names the source in messages.
TgbTitulo parseTituloJson(const QByteArray &json, const QString &origin);
// The paths setTituloProperty knows.
QStringList tituloPropertyPaths();

} // namespace korva::slipkit
