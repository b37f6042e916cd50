// Files, processes and small text helpers of the module: open/print through the desktop, PDF merge,
// elevated runs, library probe, special folders.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Hands the file to the desktop to open / to the default printer. False (and nothing started) when the
// file does not exist.
bool AbreArquivo(const QString &arquivo);
bool ImprimeArquivo(const QString &arquivo);

// Merges the PDFs in list order into the file nomeSaida in the user's temporary folder; returns its path.
// Only the file name part of nomeSaida is used. Merge errors are passed on (korva::Error).
QString MesclaPDF(const QStringList &arquivos, const QString &nomeSaida);

// Runs programa elevated and waits, keeping the event loop running; returns early when the application
// is quitting. False when it could not be started.
bool ExecutaComoAdministrador(const QString &programa, const QStringList &parametros);

bool DLLDisponivel(const QString &arquivo);
QString DiretorioSistema();
// The folder of a shell folder identifier (korva::sys::SpecialFolder), not created; empty when unknown.
QString PastaEspecial(int csidl);
QString PastaDadosComuns();
// The registration program in DiretorioSistema, or empty text when it is not there.
QString CaminhoRegsvr32();

// Every character a file name on the host's file systems cannot hold (" * / : < > ? \ |) becomes "-".
QString NomeArquivoSeguro(const QString &nome);

QVariant IIf(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);
