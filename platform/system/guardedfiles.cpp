#include "platform/system/guardedfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace korva::sys {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, int> paths; // by the name with its folder's links resolved
};

Registry &registry()
{
    static Registry r;
    return r;
}

// The file's name with every link resolved: the file's own when it exists, else its folder's.
QString key(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

void guardFile(const QString &path)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    ++r.paths[key(path)];
}

void releaseFile(const QString &path)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.paths.find(key(path));
    if (it != r.paths.end() && --it.value() <= 0)
        r.paths.erase(it);
}

bool isGuardedFile(const QString &path)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.paths.isEmpty())
        return false;
    const QString k = key(path);
    if (r.paths.contains(k))
        return true;
    // another hard link of a guarded file
    for (auto it = r.paths.cbegin(); it != r.paths.cend(); ++it)
        if (sameFile(k, it.key()))
            return true;
    return false;
}

} // namespace korva::sys
