// The test SMTP server (tests/support/smtpserver.py) run as a child process: started on a free loopback
// port, stopped by closing its stdin. What it accepted is read back from its folder.
#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class SmtpServer
{
public:
    // Options as the script takes them (--refuse REGEX, --delay-data SECS, --auth-user USER); `password`
    // is handed over in its environment.
    explicit SmtpServer(const QStringList &options = {}, const QString &password = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SMTPSERVER_PASSWORD"), password);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-aiosmtpd lives, whatever python3 comes first on PATH
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(KORVA_SOURCE_DIR "/tests/support/smtpserver.py"), m_folder.path()} +
                            options);
        const QByteArray line = readLine();
        if (!line.startsWith("PORT "))
            qFatal("the test SMTP server did not start: %s", line.constData());
        m_port = line.mid(5).trimmed().toInt();
    }
    ~SmtpServer() { stop(); }

    int port() const { return m_port; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The next line the server prints ("ACCEPTED 3" once it has saved a message); empty after 60 s.
    QByteArray readLine()
    {
        QDeadlineTimer deadline(60000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            if (!m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                break;
        return m_process.readLine().trimmed();
    }

    // The accepted messages in order: their description, and the bytes as received.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> out;
        for (const QString &name : files(QStringLiteral("*.json"))) {
            QFile f(name);
            f.open(QIODevice::ReadOnly);
            out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }
    QList<QByteArray> rawMessages() const
    {
        QList<QByteArray> out;
        for (const QString &name : files(QStringLiteral("*.eml"))) {
            QFile f(name);
            f.open(QIODevice::ReadOnly);
            out << f.readAll();
        }
        return out;
    }

private:
    QStringList files(const QString &pattern) const
    {
        QStringList out;
        const QDir dir(m_folder.path());
        for (const QString &n : dir.entryList({pattern}, QDir::Files, QDir::Name))
            out << dir.filePath(n);
        return out;
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};
