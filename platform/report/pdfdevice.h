// The PDF file device: a rendered report written with Qt's PDF writer (fonts embedded, text selectable).
#pragma once

#include <QString>

class QIODevice;

namespace korva::report {

class Document;

// Writes every page to `path`, replacing the file. Throws korva::Error when it cannot be written.
void writePdf(const Document &document, const QString &path);
// The same into an open device.
void writePdf(const Document &document, QIODevice &out);

} // namespace korva::report
