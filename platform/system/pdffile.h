// The object layer of a PDF file: numbered objects and streams written as they come, then the
// cross-reference table and trailer. The slip kit writes its slips with it, the merge its batches.
#pragma once

#include "platform/system/outputfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

struct z_stream_s;

namespace korva::sys {

class PdfFile
{
public:
    // Starts `path` (through a temporary file that replaces it only in finish()) with the header; throws
    // korva::Error when it cannot.
    explicit PdfFile(const QString &path, OutputFile::Kind kind = OutputFile::Kind::Durable);
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;

    // A new object number, to refer to before the object is written.
    int reserve();
    // Writes object `id` with `body` (a dictionary, array, ...).
    void writeObject(int id, QByteArrayView body);
    // Writes object `id` as a stream; `dictEntries` are the dictionary's entries other than /Length (and
    // /Filter when compressing). With `compress`, the data is stored deflated (FlateDecode); without, it is
    // stored as given (already filtered data names its /Filter in `dictEntries`).
    void writeStream(int id, QByteArrayView dictEntries, QByteArrayView data, bool compress);
    // Writes the cross-reference table and trailer (`info` 0: none) and puts the file in place; throws
    // korva::Error when any write failed or a reserved object was never written (the target is then unchanged).
    void finish(int catalog, int info);
    // Drops the file without completing it; the target is unchanged.
    void abandon();
    QString fileName() const { return m_file.fileName(); }

private:
    void beginObject(int id);
    void flush();
    const QByteArray &deflated(QByteArrayView data);

    OutputFile m_file;
    QByteArray m_buffer;
    qint64 m_flushed = 0;
    std::vector<qint64> m_offsets; // by object number - 1; -1 until written
    std::unique_ptr<z_stream_s, void (*)(z_stream_s *)> m_zlib;
    QByteArray m_deflated; // the last stream deflated, its room kept for the next
};

} // namespace korva::sys
