// Composition of a queued e-mail: how the recipient list is read, attachment types, the rows refused before
// any server is asked, and the shape of the bytes (the same each time, CRLF lines, 7-bit).
#include "platform/mail/mailmessage.h"

#include <QtTest>

using namespace korva::mail;

namespace {

QueuedMail sample()
{
    // A row that composes without error. The tests below change one field each, so whatever a test
    // then sees comes from that field.
    QueuedMail m;
    m.id = 77;
    m.sender = "Financeiro Serra Azul <financeiro@serraazul.example>";
    m.recipients = "cliente@transportes.example; contas@transportes.example";
    // The dash and the ç lie outside ASCII, so the Subject header cannot be written as it stands.
    m.subject = "Boleto – março";
    // Bare LF line ends, accents and a line holding only a dot: the composed bytes must still come
    // out as CRLF and 7-bit.
    m.body = "Olá,\nsegue o boleto.\n.\nAté logo";
    // A fixed time, because it becomes part of the Message-Id; the current time would make the
    // bytes differ from run to run.
    m.created = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    // 0xFF bytes have the high bit set and need a transfer encoding to fit 7-bit lines. The second
    // name has no extension, which leads to the fallback type.
    m.attachments = {{"boleto.pdf", QByteArray(5000, '\xff')}, {"dados", QByteArray("abc")}};
    return m;
}

} // namespace

class TstMailMessage : public QObject
{
    Q_OBJECT

private slots:
    void recipients_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("addresses");
        // The separator at the end leaves no empty third address.
        QTest::newRow("blanks and line breaks")
            << " a@x.example ;\r\n b@y.example ; " << QStringList{"a@x.example", "b@y.example"};
        QTest::newRow("commas too") << "a@x.example,b@y.example;c@z.example"
                                    << QStringList{"a@x.example", "b@y.example", "c@z.example"};
        // An empty list is a valid result here. It is composeMail that refuses it, as the "no
        // recipient" row further down shows.
        QTest::newRow("only separators") << " ; ,\n; " << QStringList{};
    }
    void recipients()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, addresses);
        QCOMPARE(splitRecipients(list), addresses);
    }

    void mimeTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        // The extension is matched whatever its case, and blanks or digits before it do not
        // matter.
        QTest::newRow("pdf") << "Boleto 000123.PDF"
                             << "application/pdf";
        QTest::newRow("xml") << "cte.xml"
                             << "application/xml";
        QTest::newRow("unknown extension") << "remessa.rem"
                                           << "application/octet-stream";
        QTest::newRow("no extension") << "dados"
                                      << "application/octet-stream";
    }
    void mimeTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(mimeTypeForFileName(name), type);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("reason");
        // A sender made only of blanks counts as missing, not as a malformed address.
        QTest::newRow("no sender") << "  "
                                   << "a@x.example"
                                   << "no sender";
        QTest::newRow("sender not an address") << "financeiro"
                                               << "a@x.example"
                                               << "sender 'financeiro'";
        QTest::newRow("no recipient") << "f@s.example"
                                      << " ; "
                                      << "no recipient";
        QTest::newRow("one bad recipient") << "f@s.example"
                                           << "a@x.example; b@"
                                           << "recipient 'b@'";
        QTest::newRow("header smuggled in a recipient") << "f@s.example"
                                                        << "a@x.example\nBcc: c@y.example"
                                                        << "is not an e-mail address";
        // The NUL is appended as a QChar because a string literal would be cut at it. The + binds
        // before <<, so the three parts form one column value.
        QTest::newRow("NUL inside the list") << "f@s.example"
                                             << "a@x.example" + QString(QChar(0)) + "b@y.example"
                                             << "is not an e-mail address";
        QTest::newRow("control character in a recipient") << "f@s.example"
                                                          << "a@x.example\x01"
                                                          << "is not an e-mail address";
        QTest::newRow("NUL in the sender") << "f@s.example" + QString(QChar(0)) + "g@t.example"
                                           << "a@x.example"
                                           << "is not an e-mail address";
        QTest::newRow("two addresses without a separator") << "f@s.example"
                                                           << "a@x.example b@y.example"
                                                           << "is not an e-mail address";
    }
    void refused()
    {
        QFETCH(QString, sender);
        QFETCH(QString, recipients);
        QFETCH(QString, reason);
        QueuedMail m = sample();
        m.sender = sender;
        m.recipients = recipients;
        try {
            composeMail(m);
            // QFAIL records the failure and returns. An exception of another type is not caught
            // below, so it cannot pass for a refusal.
            QFAIL("composed");
        } catch (const UnsendableMail &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // A subject is one header line: line breaks and a NUL become blanks, and nothing after them is lost.
    void subjectOnOneLine_data()
    {
        QTest::addColumn<QString>("subject");
        // The CR LF pair turns into one blank, not two: the expected line reads "12 vence".
        QTest::newRow("CR LF") << "Fatura 12\r\nvence hoje";
        QTest::newRow("NUL") << "Fatura 12" + QString(QChar(0)) + "vence hoje";
    }
    void subjectOnOneLine()
    {
        QFETCH(QString, subject);
        QueuedMail m = sample();
        m.subject = subject;
        // The line ends on both sides of the expected text prove that the header starts on its own
        // line and ends right after the subject.
        QVERIFY2(composeMail(m).bytes.contains("\r\nSubject: Fatura 12 vence hoje\r\n"),
                 composeMail(m).bytes.constData());
    }

    void bytes()
    {
        const QueuedMail m = sample();
        const ComposedMail c = composeMail(m);
        QCOMPARE(c.from, QString("financeiro@serraazul.example"));
        QCOMPARE(c.to, QStringList({"cliente@transportes.example", "contas@transportes.example"}));
        // Composing the same row again must give identical bytes, so nothing in them may come from
        // a clock or a random source.
        QCOMPARE(composeMail(m).bytes, c.bytes);
        QVERIFY(c.bytes.endsWith("\r\n"));
        // Each CRLF holds one LF, so equal counts mean that no LF stands without its CR.
        QVERIFY2(!c.bytes.contains(QByteArray("\n")) || c.bytes.count('\n') == c.bytes.count("\r\n"), "bare LF");
        // Where char is signed, 0xFF is -1 and would pass as less than 128; the cast to uchar
        // makes it 255.
        QVERIFY(std::all_of(c.bytes.begin(), c.bytes.end(), [](char ch) { return uchar(ch) < 128; }));
        // Built from the row alone: id 77, creation time 2026-03-10 09:30:00 as 20260310093000,
        // and the domain of the sender address.
        QVERIFY(c.bytes.contains("Message-Id: <korva.notificacao.77.20260310093000@serraazul.example>\r\n"));
        // Only the part from the dash on is encoded; the plain word before it stays readable.
        QVERIFY(c.bytes.contains("Subject: Boleto =?UTF-8?"));
        QVERIFY(c.bytes.contains("Content-Type: text/plain; charset=utf-8"));
        QVERIFY(c.bytes.contains("Content-Type: application/pdf"));
        QVERIFY(c.bytes.contains("Content-Type: application/octet-stream"));
        // another body, another boundary
        QueuedMail other = m;
        other.body += "!";
        // Cuts from "boundary=" on and splits at the quotes: piece 0 is the text before the first
        // quote, piece 1 the boundary itself.
        const QByteArray boundary = c.bytes.mid(c.bytes.indexOf("boundary=")).split('"').value(1);
        QVERIFY(!boundary.isEmpty());
        // One more character in the body is enough to change the boundary, so it depends on the
        // content and not just on the row id.
        QVERIFY(!composeMail(other).bytes.contains(boundary));
    }
};

QTEST_GUILESS_MAIN(TstMailMessage)
#include "tst_mailmessage.moc"
