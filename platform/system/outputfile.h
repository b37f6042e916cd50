// Every file the module and its tools write goes through here: the bytes go to a private temporary file in
// the target's own folder, which replaces the target only when the job completes. Every write, the sync and
// the close are checked; a job that fails half way leaves an existing file exactly as it was and no partial
// file under the final name.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace korva::sys {

class OutputFile : public QIODevice
{
public:
    // Durable: synced to disk before it replaces the target, with the target's permissions (a new file gets
    // the usual ones). Scratch: a render in the temporary folder whose lasting copy lives elsewhere: never
    // synced, kept private (0600); a reader still never sees half a file.
    enum class Kind { Durable, Scratch };

    // Throws korva::Error naming `path` when its temporary file cannot be created.
    explicit OutputFile(const QString &path, Kind kind = Kind::Durable);
    ~OutputFile() override;

    // For a library that writes by name (the spreadsheet library, QPrinter): the temporary file to fill. Its
    // own failures are the library's to report; commit() still syncs and checks what it can.
    QString temporaryPath() const { return m_temporary; }

    // Puts the written bytes under the final name; throws korva::Error when any write, the sync, the close
    // or the rename failed (the target is then unchanged and the temporary file gone).
    void commit();
    // Drops the temporary file; the target is unchanged. Also what destruction without commit() does.
    void cancel();
    // The target's name.
    QString fileName() const { return m_path; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    [[noreturn]] void fail(int error);
    void discard();

    QString m_path;
    QString m_temporary;
    Kind m_kind;
    int m_fd = -1;
    int m_error = 0; // the first failed write's errno
    bool m_cancelled = false;
};

// Writes `data` as the whole content of `path` through an OutputFile.
void writeFile(const QString &path, const QByteArray &data);

} // namespace korva::sys
