// PDF output of rendered reports.
#include "platform/report/pdfdevice.h"

#include "platform/errors.h"
#include "platform/report/document.h"
#include "platform/system/outputfile.h"

#include <QPainter>
#include <QPdfWriter>

namespace korva::report {

namespace {

// 1200 dpi: the resolution the layout measured its texts at.
constexpr int kPdfResolution = 1200;

// Both writePdf() overloads end up here. One painter stays open over the whole document and the
// pages are painted in order, with progress asked before each. False means progress refused a
// page; the painter is ended by then, so the caller can drop its file at once.
bool paintAll(const Document &document, QPdfWriter &writer, const QString &where, const PageProgress &progress)
{
    writer.setResolution(kPdfResolution);
    // The layout goes in before begin(), which opens the first page with it.
    writer.setPageLayout(document.pageLayout());
    writer.setTitle(document.title());
    writer.setCreator(QStringLiteral("Korva"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("Cannot write the PDF file %1").arg(where));
    for (int page = 0; page < document.pageCount(); ++page) {
        if (progress && !progress(page, document.pageCount())) {
            painter.end();
            return false;
        }
        // begin() already gave the first page, so a document of three pages calls newPage() twice.
        if (page > 0)
            writer.newPage();
        document.paintPage(page, painter);
    }
    painter.end();
    // The closing call reports total of total; its answer is ignored because every page is
    // painted.
    if (progress)
        progress(document.pageCount(), document.pageCount());
    return true;
}

} // namespace

bool writePdf(const Document &document, const QString &path, const PageProgress &progress)
{
    sys::OutputFile file(path);
    {
        // The writer is done with the file before it is committed.
        QPdfWriter writer(&file);
        if (!paintAll(document, writer, path, progress)) {
            file.cancel();
            return false;
        }
    }
    // An exception from paintAll() leaves the function before this line, so nothing is committed
    // then.
    file.commit();
    return true;
}

bool writePdf(const Document &document, QIODevice &out, const PageProgress &progress)
{
    QPdfWriter writer(&out);
    return paintAll(document, writer, QStringLiteral("(stream)"), progress);
}

} // namespace korva::report
