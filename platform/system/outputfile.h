// Every file the module and its tools write goes through here: the bytes go to a temporary file in the
// target's own folder, which replaces the target only when the job completes. A job that fails half way
// leaves an existing file exactly as it was and no partial file under the final name.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace korva::sys {

class OutputFile
{
public:
    // Durable: synced to disk before it replaces the target (documents kept as files). Scratch: only renamed
    // into place, never synced (a render in the temporary folder whose lasting copy lives elsewhere); a
    // reader still never sees half a file.
    enum class Kind { Durable, Scratch };

    // Throws korva::Error naming `path` when its temporary file cannot be created.
    explicit OutputFile(const QString &path, Kind kind = Kind::Durable);
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Failures are remembered and reported by commit().
    void write(const char *data, qint64 size);
    void write(const QByteArray &data) { write(data.constData(), data.size()); }
    // Puts the written bytes under the final name; throws korva::Error when any write or the rename failed
    // (the target is then unchanged).
    void commit();
    // Drops the temporary file; the target is unchanged. Also what destruction without commit() does.
    void cancel();
    QString fileName() const { return m_file.fileName(); }

private:
    QSaveFile m_file;
    std::unique_ptr<QTemporaryFile> m_scratch; // Kind::Scratch
    bool m_failed = false;
};

// Writes `data` as the whole content of `path` through an OutputFile.
void writeFile(const QString &path, const QByteArray &data);

} // namespace korva::sys
