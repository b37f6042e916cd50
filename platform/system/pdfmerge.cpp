// PDF merge with qpdf.
#include "platform/system/pdfmerge.h"

#include "platform/errors.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <list>
#include <memory>

namespace korva::sys {

void mergePdf(const QStringList &inputs, const QString &output)
{
    if (inputs.isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo PDF para mesclar"));
    // The inputs must outlive the writer: pages are copied lazily when the output is written.
    std::list<QPDF> sources;
    QPDF out;
    QString current;
    try {
        out.emptyPDF();
        QPDFPageDocumentHelper target(out);
        for (const QString &in : inputs) {
            current = in;
            QPDF &src = sources.emplace_back();
            src.processFile(QFile::encodeName(in).constData());
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(src).getAllPages())
                target.addPage(page, false);
        }
        current = output;
        QPDFWriter writer(out, QFile::encodeName(output).constData());
        writer.write();
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("%1: %2").arg(current, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace korva::sys
