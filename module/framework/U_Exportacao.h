// The export operations of the report forms: a query to a spreadsheet file (two roads), a report to a PDF
// file, and opening a spreadsheet on the desktop, with their questions and messages.
#pragma once

#include <QString>

#include <functional>

namespace korva::db {
class Query;
}

// Writes the report as a PDF file at the path given; set by whoever opens an export (the report engine's
// print form). Throws on failure.
using ExportaPdf = std::function<void(const QString &caminho)>;

// The spreadsheet by the program's own writer (QuerySheet.h, writeQuerySheet): an existing file is replaced
// without asking; then "Exportação concluída!" offers to open it. Any failure while writing shows the
// information that an office program may be missing. A large export shows its progress and can be
// cancelled (nothing is written then). True when the file was written.
bool exportar_excel2(korva::db::Query &Q_Registro, const QString &caminho);

// The second road (QuerySheet.h, writeConvertedQuerySheet): asks before replacing an existing file, writes
// with the busy pointer, then "Relatório exportado com sucesso". True when the file was written.
bool exportar_excel(korva::db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas);

// The report to a PDF file: asks before replacing an existing file, then "Relatório exportado com sucesso".
bool exportar_pdf(const ExportaPdf &ppRelatorio, const QString &caminho);

// Opens a spreadsheet: in the desktop's application for the file, else in LibreOffice, else a warning that
// no spreadsheet program could be started. The desktop's opener counts as failed when it cannot be started
// or ends with a non-zero status (korva::sys::openFileChecked).
void AbrePlanilha(const QString &caminho);

// "O Arquivo informado já existe. ..." (warning, Yes/No) when `caminho` exists; true to go on.
bool ConfirmaSobrescrever(const QString &caminho);
