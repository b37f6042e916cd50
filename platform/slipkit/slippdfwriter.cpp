// Writes slips into one PDF file, one A4 page per slip.
#include "platform/slipkit/slippdfwriter.h"

#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/slippainter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace korva::slipkit {

namespace {
// Device units per inch: fine enough for the narrowest bar (0.254 mm = 7.2 units at 720).
constexpr int kDpi = 720;
} // namespace

struct SlipPdfWriter::Impl
{
    QFile file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<SlipPainter> slip;
    int pages = 0;
};

SlipPdfWriter::SlipPdfWriter(const QString &path) : d(std::make_unique<Impl>())
{
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SlipError(QStringLiteral("cannot write %1: %2").arg(path, d->file.errorString()));
    d->writer = std::make_unique<QPdfWriter>(&d->file);
    d->writer->setPageSize(QPageSize(QPageSize::A4));
    d->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    d->writer->setResolution(kDpi);
    d->writer->setCreator(QStringLiteral("korva slipkit"));
    d->writer->setTitle(QStringLiteral("Boleto"));
}

SlipPdfWriter::~SlipPdfWriter()
{
    try {
        finish();
    } catch (const SlipError &) {
        // A destructor cannot report it; callers that care call finish() themselves.
    }
}

QStringList SlipPdfWriter::addSlip(const TgbTitulo &titulo)
{
    // Encode first: a slip that cannot be encoded leaves no page behind.
    const SlipCode code = encodeSlip(titulo);
    if (!d->painter) {
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(d->writer.get()))
            throw SlipError(QStringLiteral("cannot start the PDF %1").arg(d->file.fileName()));
        d->painter->setRenderHint(QPainter::Antialiasing, false);
        d->slip = std::make_unique<SlipPainter>(*d->painter, kDpi);
    } else {
        d->writer->newPage();
    }
    const QStringList lines = d->slip->layoutInstrucoes(titulo.Instrucoes);
    d->slip->paint(titulo, code, lines);
    ++d->pages;
    return lines;
}

void SlipPdfWriter::finish()
{
    if (!d->writer)
        return;
    if (d->painter)
        d->painter->end();
    d->slip.reset();
    d->painter.reset();
    d->writer.reset();
    const bool ok = d->file.error() == QFileDevice::NoError;
    d->file.close();
    if (!ok || d->pages == 0)
        throw SlipError(d->pages == 0
                            ? QStringLiteral("no slip was written to %1").arg(d->file.fileName())
                            : QStringLiteral("cannot write %1: %2").arg(d->file.fileName(), d->file.errorString()));
}

int SlipPdfWriter::pageCount() const
{
    return d->pages;
}

} // namespace korva::slipkit
