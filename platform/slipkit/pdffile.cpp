// The object layer of a PDF file: numbered objects and streams written as they come, then the
// cross-reference table and trailer.
#include "platform/slipkit/pdffile.h"

#include "platform/slipkit/slipkiterror.h"

namespace korva::slipkit {

namespace {
constexpr qsizetype kFlushSize = 1 << 20;
} // namespace

// The slip kit's callers expect its own error for a file it cannot write.
PdfFile::PdfFile(const QString &path, sys::OutputFile::Kind kind)
try : m_file(path, kind) {
    m_buffer.reserve(kFlushSize + (64 << 10));
    // The second line's high bytes mark the file as binary for transfer programs.
    m_buffer += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
} catch (const korva::Error &e) {
    throw SlipError(e.message());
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

void PdfFile::writeObject(int id, const QByteArray &body)
{
    beginObject(id);
    m_buffer += body;
    m_buffer += "\nendobj\n";
    flush();
}

void PdfFile::writeStream(int id, const QByteArray &dictEntries, const QByteArray &data, bool compress)
{
    QByteArray stored;
    if (compress)
        stored = qCompress(data, 1).mid(4); // a zlib stream after Qt's 4-byte length prefix
    const QByteArray &body = compress ? stored : data;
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
    m_buffer += " 0 R /Info ";
    m_buffer += QByteArray::number(info);
    m_buffer += " 0 R >>\nstartxref\n";
    m_buffer += QByteArray::number(xref);
    m_buffer += "\n%%EOF\n";
    m_file.write(m_buffer);
    m_buffer.clear();
    if (!complete) {
        m_file.cancel();
        throw SlipError(QStringLiteral("falta um objeto no PDF %1").arg(m_file.fileName()));
    }
    try {
        m_file.commit();
    } catch (const korva::Error &e) {
        throw SlipError(e.message());
    }
}

void PdfFile::abandon()
{
    m_buffer.clear();
    m_file.cancel();
}

} // namespace korva::slipkit
