// The module's lifecycle: the start-up block, the attachment to the host's database session,
// the entry form and the release of the shared objects.
#pragma once

#include <QDateTime>

#include <functional>

class QWidget;

namespace faturacte {

// Start-up block run when the library is loaded (or at the first DBSync when no application object
// existed at load).
void InicializaModulo();
bool ModuloInicializado();
void DBSync(void *handle);
void Ex_F_Fatura_CTe(bool modal);
void LibExit();

// The local clock the server's is compared with (tests move it).
void setRelogioLocal(std::function<QDateTime()> relogio);
// Reads the session rows "*BDE*..." of KORVA.KORVA_SESSION into parameter lines, then deletes them.
QStringList LeParametrosSessao();
// The list forms opened without waiting (they live until LibExit).
QList<QWidget *> FormsNaoModais();

} // namespace faturacte
