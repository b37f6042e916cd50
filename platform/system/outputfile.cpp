// Output files replaced only on success: a private temporary file beside the target, renamed over it.
// Not QSaveFile: it buffers small writes and, when the buffer's flush fails at commit (a full disk), it still
// renames the short file over the target before reporting the failure.
#include "platform/system/outputfile.h"
#include "platform/system/guardedfiles.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::sys {

namespace {

// The process's umask, read without changing it (umask(2) would race with other threads creating files).
mode_t currentUmask()
{
    FILE *status = std::fopen("/proc/self/status", "re");
    mode_t mask = 022;
    if (!status)
        return mask;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "Umask:", 6) == 0) {
            mask = mode_t(std::strtoul(line + 6, nullptr, 8));
            break;
        }
    std::fclose(status);
    return mask;
}

mode_t finalMode(const QByteArray &target)
{
    struct stat st;
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

OutputFile::OutputFile(const QString &path, Kind kind) : m_path(path), m_kind(kind)
{
    if (isGuardedFile(path))
        throw Error(QStringLiteral("cannot write %1: it is a file of the open database").arg(path));
    const QFileInfo info(path);
    QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    m_fd = ::mkostemp(name.data(), O_CLOEXEC); // mode 0600 while it is being written
    if (m_fd < 0)
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, errorText(errno)));
    m_temporary = QFile::decodeName(name);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

OutputFile::~OutputFile()
{
    discard();
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (m_error || m_fd < 0)
        return -1;
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : ENOSPC;
            setErrorString(errorText(m_error));
            return -1;
        }
        done += n;
    }
    return size;
}

void OutputFile::fail(int error)
{
    discard();
    throw Error(QStringLiteral("cannot write %1: %2").arg(m_path, errorText(error)));
}

void OutputFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
    if (isOpen())
        QIODevice::close();
}

void OutputFile::commit()
{
    if (m_cancelled || m_fd < 0)
        throw Error(QStringLiteral("cannot write %1: the job was cancelled").arg(m_path));
    if (m_error)
        fail(m_error);
    const QByteArray temporary = QFile::encodeName(m_temporary);
    // A library writing by name may have put a new file there: sync and chmod what now has the name.
    const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    const bool ours = ::close(m_fd) == 0;
    m_fd = fd;
    if (!ours)
        fail(errno);
    if (m_kind == Kind::Durable) {
        if (::fsync(m_fd) != 0 || ::fchmod(m_fd, finalMode(QFile::encodeName(m_path))) != 0)
            fail(errno);
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        fail(errno);
    if (std::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(errno);
    m_temporary.clear();
    if (m_kind == Kind::Durable) {
        // The rename itself lasts only once the folder is synced; a folder that cannot be synced is no failure.
        const int dir =
            ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    QIODevice::close();
}

void OutputFile::cancel()
{
    m_cancelled = true;
    discard();
}

void writeFile(const QString &path, const QByteArray &data)
{
    OutputFile file(path);
    file.write(data);
    file.commit();
}

} // namespace korva::sys
