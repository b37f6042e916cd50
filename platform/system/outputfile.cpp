// Output files replaced only on success (QSaveFile: a temporary file in the same folder, renamed over the target).
#include "platform/system/outputfile.h"

#include "platform/errors.h"

namespace korva::sys {

namespace {

[[noreturn]] void fail(const QSaveFile &file)
{
    throw Error(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

OutputFile::OutputFile(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        fail(m_file);
}

void OutputFile::write(const char *data, qint64 size)
{
    // QSaveFile cancels itself on a short write; commit() then fails and names the error.
    m_file.write(data, size);
}

void OutputFile::commit()
{
    if (!m_file.commit())
        fail(m_file);
}

void OutputFile::cancel()
{
    // The temporary file goes with the object; commit() now fails.
    m_file.cancelWriting();
}

void writeFile(const QString &path, const QByteArray &data)
{
    OutputFile file(path);
    file.write(data);
    file.commit();
}

} // namespace korva::sys
