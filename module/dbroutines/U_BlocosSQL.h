// Switching marked blocks of a statement on and off, and the replace-all routine underneath.
#pragma once

#include <QString>
#include <QStringList>

// texto with every occurrence of procura replaced by troca, left to right, without overlap and
// case-sensitively; an inserted troca is never searched again. An empty procura changes nothing.
QString SubstituiTodos(const QString &texto, const QString &procura, const QString &troca);

// The statement text with every block of each name switched on (ligar) or off.
// On:  /*N(I)*/ live SQL /*N(F)*/        Off: /*N(R) commented SQL, colons doubled N(R)*/
QString AlternaBlocosTexto(const QString &sql, const QStringList &nomes, bool ligar);
