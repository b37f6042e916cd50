// A stand-in for xdg-open, lp or pkexec: a small script that appends its arguments to a record file,
// one invocation per block, so tests check exactly what would have been started.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace korva::test {

class RecordingProgram
{
public:
    // extra: shell lines run after recording (e.g. "exec sleep 30").
    explicit RecordingProgram(const QString &extra = {})
    {
        m_script = m_dir.filePath(QStringLiteral("program"));
        m_record = m_dir.filePath(QStringLiteral("record"));
        QFile f(m_script);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(
                "#!/bin/sh\n{ echo \"pid $$\"; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; echo end; } >> '");
            f.write(QFile::encodeName(m_record));
            f.write("'\n");
            f.write(extra.toUtf8());
            f.write("\n");
            f.close();
        }
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QString path() const { return m_script; }
    QString dir() const { return m_dir.path(); }

    // Argument lists of the finished recordings, in order.
    QList<QStringList> invocations() const
    {
        QList<QStringList> all;
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return all;
        QStringList current;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("arg ")))
                current << line.mid(4);
            else if (line == QLatin1String("end"))
                all << std::exchange(current, {});
        }
        return all;
    }
    // Process id of the last recording.
    qint64 lastPid() const
    {
        QFile f(m_record);
        qint64 pid = 0;
        if (f.open(QIODevice::ReadOnly))
            for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("pid ")))
                    pid = line.mid(4).toLongLong();
        return pid;
    }

private:
    QTemporaryDir m_dir;
    QString m_script;
    QString m_record;
};

} // namespace korva::test
