// The SMTP server settings: the environment over the settings file, defaults by TLS mode, and the refusals
// (bad values, a password in clear to another machine) with messages that never hold the password.
#include "platform/errors.h"
#include "platform/mail/mailsettings.h"

#include <QTemporaryDir>
#include <QtTest>

using korva::mail::MailSettings;
using korva::mail::TlsMode;

// Lets TlsMode serve as a test table column: addColumn and QFETCH find the type through Qt's
// meta-type system.
Q_DECLARE_METATYPE(TlsMode)

class TstMailSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // The variables init() clears. KORVA_SETTINGS isn't among them because load() sets it again
    // for each row; a further variable that a row sets belongs in this list, or its value would
    // reach the rows after it.
    const QStringList variables{"KORVA_MAIL_HOST",     "KORVA_MAIL_PORT",   "KORVA_MAIL_TLS",    "KORVA_MAIL_USER",
                                "KORVA_MAIL_PASSWORD", "KORVA_MAIL_CAFILE", "KORVA_MAIL_TIMEOUT"};

private slots:
    // QtTest calls this before each data row, so a row starts without the mail variables of the
    // row before or of the shell that runs the test.
    void init()
    {
        for (const QString &v : variables)
            qunsetenv(v.toLatin1().constData());
    }

    // In the rows that expect a refusal, server, tls and user are fillers: load() throws before
    // they would be compared.
    void load_data()
    {
        QTest::addColumn<QString>("ini");     // lines of group [mail]
        QTest::addColumn<QStringList>("env"); // NAME=value
        QTest::addColumn<QString>("server");  // host:port, or empty when refused
        QTest::addColumn<TlsMode>("tls");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("error"); // part of the refusal
        // Each refused row carries the password in its settings, so the check that the message
        // doesn't hold it has something to find.
        const QString pw = "password=Pw-7731-secret\n";
        QTest::newRow("file") << "host=smtp.example\nport=2525\ntls=tls\nuser=fat\n" + pw << QStringList{}
                              << "smtp.example:2525" << TlsMode::Tls << "fat"
                              << "";
        // Source is chosen key by key: the four variables replace their counterparts, while the
        // password, absent from the environment here, still comes from the file.
        QTest::newRow("environment wins") << "host=smtp.example\nport=2525\ntls=tls\nuser=fat\n" + pw
                                          << QStringList{"KORVA_MAIL_HOST=mx.example", "KORVA_MAIL_PORT=26",
                                                         "KORVA_MAIL_TLS=starttls", "KORVA_MAIL_USER=env"}
                                          << "mx.example:26" << TlsMode::StartTls << "env"
                                          << "";
        QTest::newRow("starttls by default, port 587") << "host=smtp.example\n"
                                                       << QStringList{} << "smtp.example:587" << TlsMode::StartTls << ""
                                                       << "";
        // The mode is written in capitals here, so its case must not matter.
        QTest::newRow("tls, port 465") << "host=smtp.example\ntls=TLS\n"
                                       << QStringList{} << "smtp.example:465" << TlsMode::Tls << ""
                                       << "";
        QTest::newRow("none, port 25") << "host=smtp.example\ntls=none\n"
                                       << QStringList{} << "smtp.example:25" << TlsMode::None << ""
                                       << "";
        QTest::newRow("user in clear to loopback")
            << "host=127.0.0.1\ntls=none\nuser=fat\n" + pw << QStringList{} << "127.0.0.1:25" << TlsMode::None << "fat"
            << "";
        // server() puts an IPv6 address in brackets, so that its colons stay apart from the one
        // before the port.
        QTest::newRow("user in clear to ::1")
            << "tls=none\nuser=fat\n" + pw << QStringList{"KORVA_MAIL_HOST=::1"} << "[::1]:25" << TlsMode::None << "fat"
            << "";
        // The file gives no port: the 25 in the message is the default for mode none, already
        // filled in when the refusal is made.
        QTest::newRow("user in clear to another machine")
            << "host=smtp.example\ntls=none\nuser=fat\n" + pw << QStringList{} << "" << TlsMode::None << ""
            << "refusing to send the mail user's password unencrypted to smtp.example:25";
        QTest::newRow("unknown tls mode")
            << "host=smtp.example\ntls=ssl\n" + pw << QStringList{} << "" << TlsMode::None << ""
            << "unknown mail TLS mode 'ssl'";
        // The text must be a number as a whole; reading the leading 25 and dropping the x would be
        // wrong.
        QTest::newRow("port not a number")
            << "host=smtp.example\n" + pw << QStringList{"KORVA_MAIL_PORT=25x"} << "" << TlsMode::None << ""
            << "invalid mail port '25x'";
        QTest::newRow("port out of range")
            << "host=smtp.example\nport=70000\n" + pw << QStringList{} << "" << TlsMode::None << ""
            << "invalid mail port '70000'";
        QTest::newRow("host with a blank") << "host=smtp example\n" + pw << QStringList{} << "" << TlsMode::None << ""
                                           << "invalid mail host 'smtp example'";
        // A port inside the host value is refused, not split off, although the colons of ::1 above
        // are accepted.
        QTest::newRow("host with a port") << "host=smtp.example:25\n" + pw << QStringList{} << "" << TlsMode::None << ""
                                          << "invalid mail host 'smtp.example:25'";
        QTest::newRow("no host") << pw << QStringList{} << "" << TlsMode::None << ""
                                 << "no mail server";
        QTest::newRow("CA file missing") << "host=smtp.example\ncafile=/nonexistent/ca.pem\n" + pw << QStringList{}
                                         << "" << TlsMode::None << ""
                                         << "mail CA file cannot be read";
    }
    void load()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, env);
        QFETCH(QString, server);
        QFETCH(TlsMode, tls);
        QFETCH(QString, user);
        QFETCH(QString, error);
        // Named after the row's tag, so each row reads a settings file of its own.
        const QString file = dir.filePath(QString("%1.ini").arg(QTest::currentDataTag()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[mail]\n" + ini.toUtf8());
        // Closing flushes the text to disk before MailSettings::load() opens the file.
        f.close();
        qputenv("KORVA_SETTINGS", file.toUtf8());
        // The first '=' alone separates name from value: section(0, 0) is the name and section(1)
        // all the rest, further '=' included.
        for (const QString &e : env)
            qputenv(e.section('=', 0, 0).toLatin1().constData(), e.section('=', 1).toUtf8());
        try {
            const MailSettings s = MailSettings::load();
            // Getting here in a row that expects a refusal is the failure; the report names the
            // accepted server and leaves the password out.
            QVERIFY2(error.isEmpty(), qPrintable("accepted: " + s.server()));
            QCOMPARE(s.server(), server);
            QCOMPARE(s.tls, tls);
            QCOMPARE(s.user, user);
            // The accepted rows give a password exactly when they give a user, so an empty user
            // goes with an empty password.
            QCOMPARE(s.password, user.isEmpty() ? QString() : QString("Pw-7731-secret"));
        } catch (const korva::Error &e) {
            // The isEmpty() test is needed because contains("") is true: without it, a row that
            // should be accepted would pass on any refusal.
            QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
            QVERIFY(!e.message().contains("Pw-7731-secret"));
        }
    }
};

QTEST_GUILESS_MAIN(TstMailSettings)
#include "tst_mailsettings.moc"
