// The PDF file device: a rendered report written with Qt's PDF writer (fonts embedded, text selectable).
#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace korva::report {

class Document;

// Told before each page is painted (pages done, page count); false stops the writing.
using PageProgress = std::function<bool(int done, int total)>;

// Writes every page to `path`, replacing the file only once it is whole: a failure or a stop leaves the
// earlier file (or none) in place. False when `progress` stopped it. Throws korva::Error when it cannot be
// written.
bool writePdf(const Document &document, const QString &path, const PageProgress &progress = {});
// The same into an open device (which keeps what was written before a stop).
bool writePdf(const Document &document, QIODevice &out, const PageProgress &progress = {});

} // namespace korva::report
