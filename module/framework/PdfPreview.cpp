// The PDF file's pages as pictures, one page of a report each, in the report preview.
#include "module/framework/PdfPreview.h"

#include "module/framework/C_Preview.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <poppler-qt6.h>

#include <QFileInfo>
#include <QImage>

#include <memory>

namespace {

// Enough for the bar code to read well on screen and on paper, small enough for a few pages in memory.
constexpr double kDpi = 200;

} // namespace

bool PreviewPdf(const QString &path, QWidget *parent)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf || pdf->isLocked() || pdf->numPages() == 0)
        return false;
    pdf->setRenderHint(Poppler::Document::Antialiasing);
    pdf->setRenderHint(Poppler::Document::TextAntialiasing);
    QList<QImage> paginas;
    for (int i = 0; i < pdf->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(i);
        QImage image = page ? page->renderToImage(kDpi, kDpi) : QImage();
        if (image.isNull())
            return false;
        paginas << image;
    }

    // One row per page; each fills a page of the size the PDF's first page has, without margins.
    korva::report::Report report;
    report.title = QFileInfo(path).completeBaseName();
    const QSizeF pontos = pdf->page(0)->pageSizeF();
    const QSizeF mm(pontos.width() * 25.4 / 72, pontos.height() * 25.4 / 72);
    const QPageSize::PageSizeId papel = QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyOrientationMatch);
    report.page.paper = papel == QPageSize::Custom ? QPageSize::A4 : papel;
    report.page.orientation = mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    report.page.margins = {};
    const QSizeF area = report.page.paperSize();
    report.detail.height = area.height() - 0.05;  // a band as high as the page would not fit on it
    auto &pagina = report.detail.add<korva::report::ImageItem>(QRectF(0, 0, area.width(), report.detail.height));
    pagina.keepAspectRatio = true;
    report.detail.beforePrint = [&paginas, &pagina](const korva::report::RenderContext &context) {
        pagina.image = paginas.value(context.row());
    };
    QList<QVariantMap> linhas;
    for (int i = 0; i < paginas.size(); ++i)
        linhas << QVariantMap{{QStringLiteral("PAGINA"), i + 1}};
    korva::report::ListDataSource dados(linhas);
    report.setDataSource(&dados);
    PreviewReport(report, parent);
    return true;
}
