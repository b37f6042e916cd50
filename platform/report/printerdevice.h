// The printer device: a rendered report on a QPrinter, with or without the print dialog.
#pragma once

#include "platform/report/pdfdevice.h"

class QPrinter;
class QWidget;

namespace korva::report {

class Document;

// Prints the pages in the printer's range (all when it has none), full page, at the document's paper and
// orientation; copies the printer cannot make itself are printed one after the other. `progress` hears of every
// page; when it says stop, the job is aborted and false returned. Throws korva::Error when the printer cannot
// start.
bool print(const Document &document, QPrinter &printer, const PageProgress &progress = {});

// The print dialog (page range from 1 to the page count) through the modal runner, then print(); false when
// the dialog was cancelled or the printing stopped.
bool printWithDialog(const Document &document, QPrinter &printer, QWidget *parent = nullptr,
                     const PageProgress &progress = {});
// The same on a new high-resolution printer (the system's default).
bool printWithDialog(const Document &document, QWidget *parent = nullptr, const PageProgress &progress = {});

} // namespace korva::report
