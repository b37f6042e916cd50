// Printing rendered reports.
#include "platform/report/printerdevice.h"

#include "platform/errors.h"
#include "platform/report/document.h"
#include "platform/system/outputfile.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QComboBox>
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

// Paints pages first..last, `copies` times; false when `progress` said stop.
bool paintPages(const Document &document, QPagedPaintDevice &device, QPainter &painter, int first, int last, int copies,
                const PageProgress &progress)
{
    bool firstPage = true;
    const int total = copies * std::max(0, last - first + 1);
    int done = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page, ++done) {
            if (progress && !progress(done, total))
                return false;
            if (!firstPage)
                device.newPage();
            document.paintPage(page - 1, painter);
            firstPage = false;
        }
    }
    if (progress)
        progress(total, total);
    return true;
}

// "Print to file" goes through the output file like every other file: QPrinter would write the target in
// place and never report a failed write.
bool printToFile(const Document &document, QPrinter &printer, int first, int last, int copies,
                 const PageProgress &progress)
{
    sys::OutputFile file(printer.outputFileName());
    {
        QPdfWriter writer(&file);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Cannot write the PDF file %1").arg(printer.outputFileName()));
        const bool done = paintPages(document, writer, painter, first, last, copies, progress);
        painter.end();
        if (!done) {
            file.cancel();
            return false;
        }
    }
    file.commit();
    return true;
}

// Qt's print dialog offers an output file with a completer over the folders and a browse button that opens
// Qt's own file dialog; both would read the files they list to guess their types. The completer gets the
// icons by name and the button the program's own chooser.
void identifyFilesByName(QPrintDialog &dialog)
{
    ui::identifyFilesByName(&dialog);
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *browse = dialog.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    if (!field || !browse)
        return;
    browse->disconnect(SIGNAL(clicked()));
    browse->disconnect(SIGNAL(clicked(bool)));
    QObject::connect(browse, &QAbstractButton::clicked, &dialog, ui::guard([&dialog, field] {
                         const QString chosen = ui::getSaveFileName(
                             &dialog, QCoreApplication::translate("QUnixPrintWidget", "Print To File ..."),
                             QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
                         if (!chosen.isEmpty())
                             field->setText(chosen);
                     }));
}

// The printer list is as wide as Qt's layout leaves it, which cut "Print to File (PDF)" short: as wide as its
// longest name.
void sizePrinterField(QPrintDialog &dialog)
{
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!printers)
        return;
    printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    int longest = 0;
    for (int i = 0; i < printers->count(); ++i)
        longest = std::max(longest, int(printers->itemText(i).size()));
    printers->setMinimumContentsLength(std::max(longest, 24));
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
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printToFile(document, printer, first, last, copies, progress);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Cannot start printing on %1").arg(printer.printerName()));
    if (!paintPages(document, printer, painter, first, last, copies, progress)) {
        // Nothing reaches the printer of a job stopped half way.
        printer.abort();
        painter.end();
        return false;
    }
    painter.end();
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
    identifyFilesByName(dialog);
    sizePrinterField(dialog);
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
