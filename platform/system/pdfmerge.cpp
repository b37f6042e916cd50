// PDF merge with qpdf.
#include "platform/system/pdfmerge.h"

#include "platform/errors.h"
#include "platform/system/outputfile.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include <list>
#include <memory>

namespace korva::sys {

namespace {

// qpdf's output end, writing into an OutputFile so that a failed merge leaves the target as it was.
class OutputPipeline : public Pipeline
{
public:
    explicit OutputPipeline(OutputFile &file) : Pipeline("output file", nullptr), m_file(file) {}
    void write(unsigned char const *data, size_t len) override
    {
        m_file.write(reinterpret_cast<const char *>(data), qint64(len));
    }
    void finish() override {}

private:
    OutputFile &m_file;
};

} // namespace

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
            const QByteArray name = QFile::encodeName(in);
            src.processFile(name.constData());
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(src).getAllPages())
                target.addPage(page, false);
        }
        current = output;
        OutputFile file(output);
        OutputPipeline pipeline(file);
        QPDFWriter writer(out);
        writer.setOutputPipeline(&pipeline);
        writer.write();
        file.commit();
    } catch (const Error &) {
        throw;
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("%1: %2").arg(current, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace korva::sys
