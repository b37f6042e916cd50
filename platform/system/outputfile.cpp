// Output files replaced only on success (QSaveFile: a temporary file in the same folder, renamed over the target).
#include "platform/system/outputfile.h"

#include "platform/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korva::sys {

namespace {

[[noreturn]] void fail(const QSaveFile &file)
{
    throw Error(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

OutputFile::OutputFile(const QString &path, Kind kind) : m_file(path)
{
    if (kind == Kind::Scratch) {
        m_scratch = std::make_unique<QTemporaryFile>(path + QStringLiteral(".XXXXXX"));
        if (!m_scratch->open())
            throw Error(QStringLiteral("cannot write %1: %2").arg(path, m_scratch->errorString()));
        return;
    }
    if (!m_file.open(QIODevice::WriteOnly))
        fail(m_file);
}

void OutputFile::write(const char *data, qint64 size)
{
    if (m_scratch) {
        m_failed = m_failed || m_scratch->write(data, size) != size;
        return;
    }
    // QSaveFile cancels itself on a short write; commit() then fails and names the error.
    m_file.write(data, size);
}

void OutputFile::commit()
{
    if (m_scratch) {
        const QString error = m_scratch->errorString();
        m_failed = m_failed || !m_scratch->flush();
        // rename(2) replaces the target in one step, as QSaveFile does
        if (m_failed || std::rename(QFile::encodeName(m_scratch->fileName()).constData(),
                                    QFile::encodeName(m_file.fileName()).constData()) != 0)
            throw Error(QStringLiteral("cannot write %1: %2")
                            .arg(m_file.fileName(), m_failed ? error : QString::fromLocal8Bit(std::strerror(errno))));
        m_scratch->setAutoRemove(false);
        m_scratch.reset();
        return;
    }
    if (!m_file.commit())
        fail(m_file);
}

void OutputFile::cancel()
{
    if (m_scratch) {
        m_scratch.reset(); // removes the temporary file
        m_failed = true;
        return;
    }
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
