// The layout tables and the one writer: every record of every bank has its exact length and fixed values,
// and each format writes what the manuals say (checked by position, not through the tables).
#include "platform/cnab/layout.h"
#include "platform/cnab/record.h"
#include "platform/errors.h"
#include "tests/support/cnabsheet.h"

#include <QtTest>

using namespace korva::cnab;

// Checks the CNAB layout tables and the RecordWriter that fills records from them. One group of
// tests walks through every layout and compares a fresh record with its table; the others set a
// few fields and read the bytes back by position, so a wrong start in a table cannot hide itself.
// Values go in through set, which converts and checks them, and come out through bytes. The last
// test covers joining records and converting text to the bank's characters.
class TstCnabRecord : public QObject
{
    Q_OBJECT
private slots:
    void everyRecordHasItsLength_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("kind");
        // The cases come from the tables themselves, so a layout added to layouts() is checked
        // without a change here.
        for (const Layout *l : layouts())
            for (const RecordLayout &r : l->records)
                QTest::addRow("%s %d %s", qPrintable(l->bank), l->length, qPrintable(r.kind))
                    << l->bank << l->length << r.kind;
    }

    void everyRecordHasItsLength()
    {
        QFETCH(QString, bank);
        QFETCH(int, length);
        QFETCH(QString, kind);
        const Layout *l = findLayout(bank, length);
        QVERIFY(l);
        // No field is set, so this is the record as the writer starts it: already full length,
        // with the fixed values in place.
        const QByteArray rec = RecordWriter(*l, kind).bytes();
        QCOMPARE(rec.size(), length);
        // Field positions count from 1 and QByteArray from 0, hence start - 1. Fields without a
        // fixed value are skipped.
        for (const Field &f : l->record(kind).fields)
            if (!f.fixed.isEmpty())
                QCOMPARE(rec.mid(f.start - 1, f.length), f.fixed.toLatin1());
        if (length == 240)
            QCOMPARE(rec.left(3), bank.toLatin1());
    }

    void knownBanks()
    {
        QStringList b240, b400;
        // The conditional picks the list to append to. Only b240 is sorted afterwards, so the 400
        // list also checks the order of the tables.
        for (const Layout *l : layouts())
            (l->length == 240 ? b240 : b400) << l->bank;
        b240.sort();
        QCOMPARE(b240, QStringList({"001", "033", "104", "237", "341", "756"}));
        QCOMPARE(b400, QStringList({"237", "341"}));
        QVERIFY(!findLayout(QStringLiteral("001"), 400));
    }

    // Segment P of the FEBRABAN layout (Banco do Brasil) written through the table, read by position.
    void formatsByPosition()
    {
        RecordWriter w(*findLayout(QStringLiteral("001"), 240), QStringLiteral("P"));
        // set returns the writer, which allows the chain. Numbers are filled with zeros on the
        // left: movement 1 becomes 01 and agency 1234 becomes 01234.
        w.set(QStringLiteral("movement"), 1)
            .set(QStringLiteral("agency"), QStringLiteral("1234"))
            .set(QStringLiteral("nosso_numero"), QStringLiteral("12345670000000123"))
            .set(QStringLiteral("document"), QStringLiteral("fatura ação nº7"))
            .set(QStringLiteral("due_date"), QDate(2024, 7, 5))
            .set(QStringLiteral("face_value"), qint64(123456))
            .set(QStringLiteral("currency"), 9);
        const korva::test::SheetRecord r(w.bytes());
        QCOMPARE(r.at(14, 17), QByteArray("P 01"));
        QCOMPARE(r.at(18, 22), QByteArray("01234"));
        // Text is filled with blanks on the right: 17 characters in 20 positions leave three.
        QCOMPARE(r.at(38, 57), QByteArray("12345670000000123   "));
        // Accents are dropped, letters become capitals, and the º turns into a blank so that later
        // characters keep their places.
        QCOMPARE(r.at(63, 77), QByteArray("FATURA ACAO N 7"));
        QCOMPARE(r.at(78, 85), QByteArray("05072024"));
        QCOMPARE(r.at(86, 100), QByteArray("000000000123456"));
        QCOMPARE(r.at(110, 117), QByteArray("00000000")); // no issue date given: zeros
        QCOMPARE(r.at(228, 229), QByteArray("09"));
        QCOMPARE(r.at(240, 240), QByteArray(" "));
    }

    void date6AndCutText()
    {
        RecordWriter w(*findLayout(QStringLiteral("237"), 400), QStringLiteral("detail"));
        w.set(QStringLiteral("due_date"), QDate(2024, 12, 31))
            .set(QStringLiteral("payer_name"), QString(50, QLatin1Char('x')));
        const korva::test::SheetRecord r(w.bytes());
        // Dates in this layout have six digits, day, month and two-digit year.
        QCOMPARE(r.at(121, 126), QByteArray("311224"));
        QCOMPARE(r.at(235, 274), QByteArray(40, 'X'));
        // The name of 50 letters is cut at 40, and the position after it shows that nothing
        // spilled over.
        QCOMPARE(r.at(275, 275), QByteArray(" "));
    }

    void refusesWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // Text that is too long is cut, but a number is refused, since losing digits would change
        // it. The agency has five positions and gets six digits; the amount has 15 and gets 16.
        QTest::newRow("too many digits") << "agency" << QVariant(QStringLiteral("123456"));
        QTest::newRow("letters in a number") << "agency" << QVariant(QStringLiteral("12A4"));
        QTest::newRow("negative amount") << "face_value" << QVariant(qint64(-1));
        QTest::newRow("amount too large") << "face_value" << QVariant(qint64(1000000000000000));
        QTest::newRow("unknown field") << "no_such_field" << QVariant(1);
    }

    void refusesWhatDoesNotFit()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        RecordWriter w(*findLayout(QStringLiteral("001"), 240), QStringLiteral("P"));
        // The error comes from set itself, before any record is produced.
        QVERIFY_THROWS_EXCEPTION(korva::Error, w.set(field, value));
    }

    void recordsEndWithCrLf()
    {
        // The last record gets its line end too, not just the ones in between.
        QCOMPARE(joinRecords({"A", "B"}), QByteArray("A\r\nB\r\n"));
        // The dash becomes a blank between the two that surround it, which makes three.
        QCOMPARE(bankText(QStringLiteral("São João – Ç")), QByteArray("SAO JOAO   C"));
    }
};

QTEST_GUILESS_MAIN(TstCnabRecord)
#include "tst_cnabrecord.moc"
