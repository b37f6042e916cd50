// Installing and registering the PDF split/merge component shipped beside the host program.
#pragma once

#include <QString>

// Loads the library; when it exports DllRegisterServer, runs "regsvr32 /s path" (or "/u" to unregister)
// elevated. Shows "DLL %s registrada com sucesso!" when the library loaded and avisar is set; a library
// that does not load is skipped silently. Errors are shown in a dialog, never passed on.
void RegistraDLL(const QString &arquivo, bool registrar, bool avisar);

// Copies PDFSplitMerge.DLL and pdfkit.dll from pastaOrigem (default: the host program's folder) into
// PastaDadosComuns()/Talvenor, keeping copies already there, then registers the component.
void InstalaComponentePDF(bool avisar, const QString &pastaOrigem = {});
