// The export operations: the file work is QuerySheet's (shared with the command line); this unit adds the
// questions, messages, pointer and progress a window needs.
#include "module/framework/U_Exportacao.h"
#include "module/framework/QuerySheet.h"

#include "platform/db/query.h"
#include "platform/system/shell.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>

using korva::ui::MsgAnswer;
using korva::ui::MsgButtons;
using korva::ui::MsgKind;
using korva::ui::showMessage;

namespace {

// Rows from which an export shows its progress window (a smaller one ends before anyone could read it).
constexpr int LinhasComProgresso = 20000;

// Ties the wait pointer to a scope. Qt stacks override cursors, so each set needs exactly one
// restore; the destructor gives it on normal exit, early return and exception alike.
struct CursorOcupado
{
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool ConfirmaSobrescrever(const QString &caminho)
{
    // A path that doesn't exist needs no question and counts as consent.
    if (!QFileInfo::exists(caminho))
        return true;
    return showMessage(MsgKind::Warning,
                       QCoreApplication::translate("U_Exportacao", "O Arquivo informado já existe. ") +
                           QLatin1Char('\n') +
                           QCoreApplication::translate("U_Exportacao", "Deseja sobrescrever o arquivo existente?"),
                       MsgButtons::YesNo) == MsgAnswer::Yes;
}

// The progress window and the busy pointer live inside the try block, so both are gone before a
// failure message or the final question appears.
bool exportar_excel2(korva::db::Query &Q_Registro, const QString &caminho)
{
    bool gravado = false;
    try {
        // Must outlive the write, which reports through its callback. Below 20000 rows the window
        // stays out of sight.
        korva::ui::ProgressWindow progresso(
            [](int, int) { return QCoreApplication::translate("U_Exportacao", "Exportando..."); },
            QCoreApplication::translate("U_Exportacao", "Cancelar"), QApplication::activeWindow(), LinhasComProgresso,
            500);
        // Declared after the progress window and therefore destroyed before it.
        CursorOcupado cursor;
        gravado = korva::framework::writeQuerySheet(Q_Registro, caminho, progresso.callback());
    } catch (const std::exception &) {
        // Whatever the cause, the user gets the one message this export has for a failure.
        showMessage(MsgKind::Information,
                    QCoreApplication::translate("U_Exportacao", "Erro ao Gerar Arquivo! Por favor verifique se esta "
                                                                "instalado o programa: Office ou OpenOffice."));
        return false;
    }
    // No exception but nothing written means the export was cancelled, so it ends without a
    // message.
    if (!gravado)
        return false;
    if (showMessage(MsgKind::Confirmation,
                    QCoreApplication::translate("U_Exportacao", "Exportação concluída! ") + QLatin1Char('\n') +
                        QCoreApplication::translate("U_Exportacao", "Deseja visualizar a planilha?"),
                    MsgButtons::YesNo,
                    QCoreApplication::translate("U_Exportacao", ".:: Processo Concluído ::.")) == MsgAnswer::Yes)
        AbrePlanilha(caminho);
    // The file exists by now, so the result is true whether or not the user opens it, and even if
    // opening fails.
    return true;
}

bool exportar_excel(korva::db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    if (!ConfirmaSobrescrever(caminho))
        return false;
    {
        // The inner block restores the pointer before the success message. Unlike exportar_excel2,
        // a writer's exception is not caught here and reaches the caller.
        CursorOcupado cursor;
        korva::framework::writeConvertedQuerySheet(Q_Registro, caminho, NumeroTotalColunas);
    }
    showMessage(MsgKind::Information, QCoreApplication::translate("U_Exportacao", "Relatório exportado com sucesso"));
    return true;
}

bool exportar_pdf(const ExportaPdf &ppRelatorio, const QString &caminho)
{
    if (!ConfirmaSobrescrever(caminho))
        return false;
    // The function must not be empty, since calling an empty std::function throws. An exception
    // from it skips the success message and goes to the caller.
    ppRelatorio(caminho);
    showMessage(MsgKind::Information, QCoreApplication::translate("U_Exportacao", "Relatório exportado com sucesso"));
    return true;
}

void AbrePlanilha(const QString &caminho)
{
    {
        // The block ends before the warning, so the message appears with the normal pointer; the
        // return inside it restores the pointer as well.
        CursorOcupado cursor;
        // The spreadsheet program is tried only when the desktop's opener reports failure, so the
        // file is not opened twice.
        if (korva::sys::openFileChecked(caminho) || korva::sys::startSpreadsheetProgram(caminho))
            return;
    }
    showMessage(
        MsgKind::Warning,
        QCoreApplication::translate("U_Exportacao", "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.") +
            QLatin1Char('\n') +
            QCoreApplication::translate("U_Exportacao", "Verifique se algum destes softwares estão instalado!"),
        MsgButtons::Ok, QCoreApplication::translate("U_Exportacao", ".:: Advertência ::."));
}
