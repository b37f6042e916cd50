// Writes slips into one PDF file, one A4 page per slip: payer's receipt above, ficha de compensação below.
#pragma once

#include "platform/slipkit/titulo.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace korva::slipkit {

class SlipPdfWriter
{
public:
    // Opens `path` for writing; throws SlipError when it cannot. A `scratch` file (a render in the temporary
    // folder) is put in place without being synced to disk.
    explicit SlipPdfWriter(const QString &path, bool scratch = false);
    ~SlipPdfWriter();
    SlipPdfWriter(const SlipPdfWriter &) = delete;
    SlipPdfWriter &operator=(const SlipPdfWriter &) = delete;

    // Encodes and draws one slip on a page of its own; returns the instruction lines as laid out.
    // Throws SlipError when the slip cannot be encoded (nothing is drawn then).
    QStringList addSlip(const TgbTitulo &titulo);
    // Completes the file; also done by the destructor. Throws SlipError when the file could not be written.
    void finish();
    int pageCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace korva::slipkit
