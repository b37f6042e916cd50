// Joining PDF files into one, page by page, in the order given.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::sys {

// Writes every page of every input, in order, into output. Throws korva::Error naming the file
// that could not be read or written.
void mergePdf(const QStringList &inputs, const QString &output);

} // namespace korva::sys
