// Thin module-side wrappers over korva::sys: the names and results the boleto code calls.
#include "module/dbroutines/U_Utilitarios.h"

#include "platform/errors.h"
#include "platform/system/folders.h"
#include "platform/system/library.h"
#include "platform/system/pdfmerge.h"
#include "platform/system/shell.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QChar kListSeparator = QLatin1Char('|');

} // namespace

bool AbreArquivo(const QString &arquivo)
{
    return korva::sys::openFile(arquivo);
}

bool ImprimeArquivo(const QString &arquivo)
{
    return korva::sys::printFile(arquivo);
}

QString MesclaPDF(const QStringList &arquivos, const QString &nomeSaida)
{
    // The merge takes one "|"-separated list; a name holding "|" itself would be split into wrong files.
    for (const QString &a : arquivos)
        if (a.contains(kListSeparator))
            throw korva::Error(QStringLiteral("Nome de arquivo inválido para mesclar: %1").arg(a));
    const QString lista = arquivos.join(kListSeparator);
    const QString saida = QDir(korva::sys::tempFolder()).filePath(QFileInfo(nomeSaida).fileName());
    korva::sys::mergePdf(lista.split(kListSeparator, Qt::SkipEmptyParts), saida);
    return saida;
}

bool ExecutaComoAdministrador(const QString &programa, const QStringList &parametros)
{
    return korva::sys::runElevated(programa, parametros);
}

bool DLLDisponivel(const QString &arquivo)
{
    return korva::sys::libraryAvailable(arquivo);
}

QString DiretorioSistema()
{
    return korva::sys::systemFolder();
}

QString PastaEspecial(int csidl)
{
    return korva::sys::specialFolder(csidl);
}

QString PastaDadosComuns()
{
    return korva::sys::commonDataFolder();
}

QString CaminhoRegsvr32()
{
    // Unlike the host's original, the process's current directory is left alone: programs are found
    // through PATH here, and a changed working directory would break relative paths elsewhere.
    const QString path = QDir(DiretorioSistema()).filePath(QStringLiteral("regsvr32"));
    return QFileInfo::exists(path) ? path : QString();
}

QString NomeArquivoSeguro(const QString &nome)
{
    static const QString invalid = QStringLiteral("\"*/:<>?\\|");
    QString result = nome;
    for (QChar &c : result)
        if (invalid.contains(c))
            c = QLatin1Char('-');
    return result;
}

QVariant IIf(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao.toBool() ? seVerdadeiro : seFalso;
}
