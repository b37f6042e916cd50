// The slip object: bank code normalisation, printed abbreviations and rendering to a PDF file.
#include "platform/slipkit/titulo.h"

#include "platform/slipkit/bankfields.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/slippdfwriter.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QRegularExpression>

namespace korva::slipkit {

TgbCodigoBanco &TgbCodigoBanco::operator=(const QString &code)
{
    const QString c = code.trimmed();
    m_code = c.isEmpty() ? QStringLiteral("000") : detail::digits(c, 3, "Cedente.ContaBancaria.Banco.Codigo");
    return *this;
}

QString especieDocumentoSigla(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil:
        return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao:
        return QStringLiteral("DMI");
    case edDuplicataServico:
        return QStringLiteral("DS");
    case edDuplicataServicoIndicacao:
        return QStringLiteral("DSI");
    case edNotaPromissoria:
        return QStringLiteral("NP");
    case edRecibo:
        return QStringLiteral("RC");
    case edFatura:
        return QStringLiteral("FAT");
    case edOutros:
        break;
    }
    return QStringLiteral("OU");
}

QString TgbTitulo::GerarPDF(const QString &prefixo, const QString &origem, QString &caminho,
                            QStringList &instrucoes) const
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString name = QStringLiteral("%1%2_%3_%4")
                       .arg(prefixo, origem, Cedente.ContaBancaria.Banco.Codigo.value(), NossoNumero.trimmed());
    name.replace(unsafe, QStringLiteral("-"));
    // The name is the bank's number, which another account or company may share: a folder of its own in
    // the process's private scratch folder keeps the render apart.
    const QString path = QDir(sys::newScratchFolder()).filePath(name + QStringLiteral(".pdf"));
    SlipPdfWriter writer(path, true); // a render in the temporary folder: its lasting copy is the caller's
    instrucoes = writer.addSlip(*this);
    writer.finish();
    caminho = path;
    return path;
}

} // namespace korva::slipkit
