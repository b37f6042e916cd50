// The program's own view of a PDF file, for a machine without a PDF viewer: the file's pages drawn by
// Poppler, shown in the report preview (TF_Preview) with its navigation, zoom and printing.
#pragma once

#include <QString>

class QWidget;

// Shows the file's pages modally; false (nothing shown) when the file cannot be read as a PDF.
bool PreviewPdf(const QString &path, QWidget *parent);
