// The merge itself runs on qpdf inside the process, so on this platform nothing needs registering: the
// routines keep their file copies and messages, and only a library that really exports a registration
// entry point gets the registrar run.
#include "module/dbroutines/U_ComponentePDF.h"

#include "module/dbroutines/U_Utilitarios.h"
#include "platform/errors.h"
#include "platform/system/library.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using korva::ui::MsgKind;

void RegistraDLL(const QString &arquivo, bool registrar, bool avisar)
{
    try {
        if (!DLLDisponivel(arquivo))
            return;
        if (korva::sys::libraryExports(arquivo, "DllRegisterServer")) {
            const QString modo = registrar ? QStringLiteral("/s") : QStringLiteral("/u");
            // A registrar that never ran must not be reported as a success.
            if (!ExecutaComoAdministrador(QStringLiteral("regsvr32"), {modo, arquivo}))
                throw korva::Error(QStringLiteral("Não foi possível executar regsvr32 como administrador."));
        }
        if (avisar)
            korva::ui::showMessage(MsgKind::Information, QStringLiteral("DLL %1 registrada com sucesso!").arg(arquivo));
    } catch (const std::exception &e) {
        // Registration is a convenience for the merge: its failure is told to the user and the action goes on.
        korva::ui::showMessage(MsgKind::Error,
                               QStringLiteral("Atenção não foi possível registrar a DLL %1").arg(arquivo) +
                                   QLatin1Char('\n') + QString::fromUtf8(e.what()));
    }
}

void InstalaComponentePDF(bool avisar, const QString &pastaOrigem)
{
    const QDir origem(pastaOrigem.isEmpty() ? QCoreApplication::applicationDirPath() : pastaOrigem);
    const QString destino = QDir(PastaDadosComuns()).filePath(QStringLiteral("Talvenor"));
    QDir().mkpath(destino);
    const QDir alvo(destino);
    // QFile::copy never overwrites: copies already installed are kept. A failed copy is not reported.
    QFile::copy(origem.filePath(QStringLiteral("PDFSplitMerge.DLL")),
                alvo.filePath(QStringLiteral("PDFSplitMerge.DLL")));
    QFile::copy(origem.filePath(QStringLiteral("pdfkit.dll")), alvo.filePath(QStringLiteral("pdfkit.DLL")));
    RegistraDLL(alvo.filePath(QStringLiteral("PDFSplitMerge.DLL")), true, avisar);
}
