// Printing rendered reports.
#include "platform/report/printerdevice.h"

#include "platform/errors.h"
#include "platform/report/document.h"
#include "platform/ui/modal.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace korva::report {

namespace {

void prepare(const Document &document, QPrinter &printer)
{
    // The pages are painted from the paper's corner, not from the printable area's.
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(document.title());
}

} // namespace

bool print(const Document &document, QPrinter &printer, const PageProgress &progress)
{
    prepare(document, printer);
    int first = 1, last = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Cannot start printing on %1").arg(printer.printerName()));
    bool firstPage = true;
    const int total = copies * std::max(0, last - first + 1);
    int done = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page, ++done) {
            if (progress && !progress(done, total)) {
                // Nothing reaches the printer of a job stopped half way.
                printer.abort();
                painter.end();
                return false;
            }
            if (!firstPage)
                printer.newPage();
            document.paintPage(page - 1, painter);
            firstPage = false;
        }
    }
    painter.end();
    if (progress)
        progress(total, total);
    return true;
}

bool printWithDialog(const Document &document, QPrinter &printer, QWidget *parent, const PageProgress &progress)
{
    prepare(document, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, std::max(1, document.pageCount()));
    dialog.setFromTo(1, std::max(1, document.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (ui::runModal(&dialog) != QDialog::Accepted)
        return false;
    return print(document, printer, progress);
}

bool printWithDialog(const Document &document, QWidget *parent, const PageProgress &progress)
{
    QPrinter printer(QPrinter::HighResolution);
    return printWithDialog(document, printer, parent, progress);
}

} // namespace korva::report
