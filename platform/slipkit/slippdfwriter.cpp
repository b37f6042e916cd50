// Writes slips into one PDF file, one A4 page per slip.
//
// The page is a fixed form (rules and captions) plus the slip's own values. The form is a Form XObject written
// once per layout and drawn on every page with `Do`; the text uses the standard Helvetica fonts in WinAnsi, so
// nothing is embedded and a page costs only its values and bar code.
#include "platform/slipkit/slippdfwriter.h"

#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/pdfcontent.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/slippainter.h"
#include "platform/system/pdffile.h"

#include <QDateTime>

#include <map>
#include <optional>

namespace korva::slipkit {

using sys::PdfFile;

namespace {

// Deflate the page streams: a third of the size for little time (see docs/slipkit.md).
constexpr bool kCompress = true;

QByteArray formName(int layoutKey)
{
    return "/L" + QByteArray::number(layoutKey);
}

QByteArray fontObject(StandardFont font)
{
    return QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + standardFontName(font) +
           " /Encoding /WinAnsiEncoding >>";
}

// The A4 page in points, for the media box and the forms' bounding box.
QByteArray pageBox()
{
    return "[0 0 " + QByteArray::number(PdfContent::kPageWidthPt) + ' ' +
           QByteArray::number(PdfContent::kPageHeightPt) + ']';
}

QByteArray ref(int id)
{
    return QByteArray::number(id) + " 0 R";
}

} // namespace

struct SlipPdfWriter::Impl
{
    std::optional<PdfFile> file;
    int catalog = 0, pages = 0, resources = 0, fonts = 0, formResources = 0;
    std::map<int, int> forms; // layout key -> form XObject
    std::vector<int> pageIds;
    SlipPainter painter;
    PdfContent fixed, values;
};

SlipPdfWriter::SlipPdfWriter(const QString &path, bool scratch) : d(std::make_unique<Impl>())
{
    try {
        d->file.emplace(path, scratch ? sys::OutputFile::Kind::Scratch : sys::OutputFile::Kind::Durable);
    } catch (const korva::Error &e) {
        throw SlipError(e.message()); // the kit's callers expect its own error for a file it cannot write
    }
    PdfFile &f = *d->file;
    d->catalog = f.reserve();
    d->pages = f.reserve();
    d->resources = f.reserve(); // the pages' resources, written last when every form is known
    const int regular = f.reserve(), bold = f.reserve();
    d->fonts = f.reserve();
    d->formResources = f.reserve();
    f.writeObject(regular, fontObject(StandardFont::Helvetica));
    f.writeObject(bold, fontObject(StandardFont::HelveticaBold));
    f.writeObject(d->fonts, "<< " + QByteArray(PdfContent::fontResource(StandardFont::Helvetica)) + ' ' + ref(regular) +
                                ' ' + PdfContent::fontResource(StandardFont::HelveticaBold) + ' ' + ref(bold) + " >>");
    f.writeObject(d->formResources, "<< /Font " + ref(d->fonts) + " >>");
}

SlipPdfWriter::~SlipPdfWriter()
{
    try {
        finish();
    } catch (const korva::Error &) {
        // A destructor cannot report it; callers that care call finish() themselves.
    }
}

QStringList SlipPdfWriter::addSlip(const TgbTitulo &titulo)
{
    if (!d->file)
        throw SlipError(QStringLiteral("o PDF do boleto já foi concluído"));
    // Encode and draw in memory first: a slip that cannot be encoded leaves nothing in the file.
    const SlipCode code = encodeSlip(titulo);
    const QStringList lines = d->painter.layoutInstrucoes(titulo.Instrucoes, !code.pix.isEmpty());
    const int key = SlipPainter::layoutKey(titulo);
    const bool newForm = d->forms.find(key) == d->forms.end();
    d->fixed.clear();
    d->values.clear();
    d->values.drawForm(formName(key));
    d->painter.paint(titulo, code, lines, newForm ? &d->fixed : nullptr, d->values);

    PdfFile &f = *d->file;
    if (newForm) {
        const int form = f.reserve();
        f.writeStream(form, "/Type /XObject /Subtype /Form /BBox " + pageBox() + " /Resources " + ref(d->formResources),
                      d->fixed.data(), kCompress);
        d->forms.emplace(key, form);
    }
    const int content = f.reserve(), page = f.reserve();
    f.writeStream(content, QByteArray(), d->values.data(), kCompress);
    f.writeObject(page, "<< /Type /Page /Parent " + ref(d->pages) + " /Resources " + ref(d->resources) + " /Contents " +
                            ref(content) + " >>");
    d->pageIds.push_back(page);
    return lines;
}

void SlipPdfWriter::finish()
{
    if (!d->file)
        return;
    PdfFile &f = *d->file;
    if (d->pageIds.empty()) {
        const QString name = f.fileName();
        f.abandon();
        d->file.reset();
        throw SlipError(QStringLiteral("nenhum boleto foi escrito em %1").arg(name));
    }
    QByteArray xobjects;
    for (const auto &[key, form] : d->forms)
        xobjects += formName(key) + ' ' + ref(form) + ' ';
    f.writeObject(d->resources, "<< /Font " + ref(d->fonts) + " /XObject << " + xobjects + ">> >>");
    QByteArray kids;
    for (const int page : d->pageIds)
        kids += ref(page) + ' ';
    f.writeObject(d->pages, "<< /Type /Pages /MediaBox " + pageBox() + " /Count " +
                                QByteArray::number(qsizetype(d->pageIds.size())) + " /Kids [ " + kids + "] >>");
    f.writeObject(d->catalog, "<< /Type /Catalog /Pages " + ref(d->pages) + " >>");
    const int info = f.reserve();
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    f.writeObject(info, "<< /Title (Boleto) /Creator (korva slipkit) /Producer (korva slipkit) /CreationDate (D:" +
                            now + "Z) >>");
    // The writer is finished even when the last write fails: the error is reported once.
    struct Done
    {
        std::optional<PdfFile> &file;
        ~Done() { file.reset(); }
    } done{d->file};
    try {
        f.finish(d->catalog, info);
    } catch (const korva::Error &e) {
        throw SlipError(e.message());
    }
}

int SlipPdfWriter::pageCount() const
{
    return int(d->pageIds.size());
}

} // namespace korva::slipkit
