// The printer device: a rendered report on a QPrinter, with or without the print dialog.
#pragma once

class QPrinter;
class QWidget;

namespace korva::report {

class Document;

// Prints the pages in the printer's range (all when it has none), full page, at the document's paper and
// orientation; copies the printer cannot make itself are printed one after the other. Throws korva::Error when
// the printer cannot start.
void print(const Document &document, QPrinter &printer);

// The print dialog (page range from 1 to the page count) through the modal runner, then print(); false when
// the dialog was cancelled.
bool printWithDialog(const Document &document, QPrinter &printer, QWidget *parent = nullptr);
// The same on a new high-resolution printer (the system's default).
bool printWithDialog(const Document &document, QWidget *parent = nullptr);

} // namespace korva::report
