// The object layer of a PDF file: numbered objects and streams written as they come, then the
// cross-reference table and trailer.
#include "platform/system/pdffile.h"

#include "platform/errors.h"

#include <zlib.h>

namespace korva::sys {

namespace {
constexpr qsizetype kFlushSize = 1 << 20;
// Level 1: a third of the raw size for little time (see docs/slipkit.md). A page's stream is 5-6 KB: an 8 KB
// window holds all of it, and a hash of 8 K entries is what a reset has to clear (zlib's default: 32 K).
constexpr int kDeflateLevel = 1, kWindowBits = 13, kMemLevel = 6;

void endDeflate(z_stream *z)
{
    deflateEnd(z);
    delete z;
}

} // namespace

PdfFile::PdfFile(const QString &path, OutputFile::Kind kind) : m_file(path, kind), m_zlib(nullptr, endDeflate)
{
    m_buffer.reserve(kFlushSize + (64 << 10));
    // The second line's high bytes mark the file as binary for transfer programs.
    m_buffer += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

PdfFile::~PdfFile() = default;

// One deflate state for the whole file, reset between streams: zlib's default state is about 270 KB to
// allocate and clear for every stream, more work than deflating a slip's page at level 1.
const QByteArray &PdfFile::deflated(QByteArrayView data)
{
    if (!m_zlib) {
        auto *z = new z_stream{};
        if (deflateInit2(z, kDeflateLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
            delete z;
            throw Error(QStringLiteral("zlib: memória esgotada"));
        }
        m_zlib.reset(z);
    } else {
        deflateReset(m_zlib.get());
    }
    z_stream *z = m_zlib.get();
    m_deflated.resize(qsizetype(deflateBound(z, uLong(data.size()))));
    z->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z->avail_in = uInt(data.size());
    z->next_out = reinterpret_cast<Bytef *>(m_deflated.data());
    z->avail_out = uInt(m_deflated.size());
    if (deflate(z, Z_FINISH) != Z_STREAM_END)
        throw Error(QStringLiteral("zlib: falha ao comprimir o PDF"));
    m_deflated.truncate(qsizetype(z->total_out));
    return m_deflated;
}

int PdfFile::reserve()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size());
}

void PdfFile::beginObject(int id)
{
    m_offsets.at(std::size_t(id - 1)) = m_flushed + m_buffer.size();
    m_buffer += QByteArray::number(id);
    m_buffer += " 0 obj\n";
}

void PdfFile::writeObject(int id, QByteArrayView body)
{
    beginObject(id);
    m_buffer += body;
    m_buffer += "\nendobj\n";
    flush();
}

void PdfFile::writeStream(int id, QByteArrayView dictEntries, QByteArrayView data, bool compress)
{
    const QByteArrayView body = compress ? QByteArrayView(deflated(data)) : data;
    beginObject(id);
    m_buffer += "<< ";
    if (!dictEntries.isEmpty()) {
        m_buffer += dictEntries;
        m_buffer += ' ';
    }
    if (compress)
        m_buffer += "/Filter /FlateDecode ";
    m_buffer += "/Length ";
    m_buffer += QByteArray::number(body.size());
    m_buffer += " >>\nstream\n";
    m_buffer += body;
    m_buffer += "\nendstream\nendobj\n";
    flush();
}

void PdfFile::flush()
{
    if (m_buffer.size() < kFlushSize)
        return;
    m_file.write(m_buffer);
    m_flushed += m_buffer.size();
    m_buffer.clear();
}

void PdfFile::finish(int catalog, int info)
{
    const qint64 xref = m_flushed + m_buffer.size();
    m_buffer += "xref\n0 ";
    m_buffer += QByteArray::number(qsizetype(m_offsets.size() + 1));
    m_buffer += "\n0000000000 65535 f \n";
    bool complete = true;
    for (const qint64 offset : m_offsets) {
        complete = complete && offset >= 0;
        // Each entry is exactly 20 bytes: ten-digit offset, generation, type, two-byte end of line.
        m_buffer += QByteArray::number(qMax<qint64>(offset, 0)).rightJustified(10, '0');
        m_buffer += " 00000 n \n";
    }
    m_buffer += "trailer\n<< /Size ";
    m_buffer += QByteArray::number(qsizetype(m_offsets.size() + 1));
    m_buffer += " /Root ";
    m_buffer += QByteArray::number(catalog);
    m_buffer += " 0 R";
    if (info) {
        m_buffer += " /Info ";
        m_buffer += QByteArray::number(info);
        m_buffer += " 0 R";
    }
    m_buffer += " >>\nstartxref\n";
    m_buffer += QByteArray::number(xref);
    m_buffer += "\n%%EOF\n";
    m_file.write(m_buffer);
    m_buffer.clear();
    if (!complete) {
        m_file.cancel();
        throw Error(QStringLiteral("falta um objeto no PDF %1").arg(m_file.fileName()));
    }
    m_file.commit();
}

void PdfFile::abandon()
{
    m_buffer.clear();
    m_file.cancel();
}

} // namespace korva::sys
