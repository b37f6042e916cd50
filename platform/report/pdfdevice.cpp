// PDF output of rendered reports.
#include "platform/report/pdfdevice.h"

#include "platform/errors.h"
#include "platform/report/document.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace korva::report {

namespace {

// 1200 dpi: the resolution the layout measured its texts at.
constexpr int kPdfResolution = 1200;

void paintAll(const Document &document, QPdfWriter &writer, const QString &where)
{
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(document.pageLayout());
    writer.setTitle(document.title());
    writer.setCreator(QStringLiteral("Korva"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("Cannot write the PDF file %1").arg(where));
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        document.paintPage(page, painter);
    }
    painter.end();
}

} // namespace

void writePdf(const Document &document, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Cannot write the PDF file %1: %2").arg(path, file.errorString()));
    QPdfWriter writer(&file);
    paintAll(document, writer, path);
}

void writePdf(const Document &document, QIODevice &out)
{
    QPdfWriter writer(&out);
    paintAll(document, writer, QStringLiteral("(stream)"));
}

} // namespace korva::report
