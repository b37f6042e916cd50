// faturacte return-read over return files the test writes itself, per bank and layout, with positions taken
// from the banks' manuals: what each title record says, what real files bend (warnings), what is refused.
#include "tests/support/cnabsheet.h"
#include "tests/support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva::test;

namespace {

// Builds bank return files in memory, lets return-read parse them and compares its JSON lines with
// the data the files were made from. The titles below are the single source: records240 and
// records400 turn them into records, and expected turns the same values into the JSON wanted. One
// test bends the files in ways that must still be read, with or without a warning; the other
// damages them so that nothing may be printed. Variants are chosen by name, so a name in a _data
// function must match its comparison in the test body.
const QList<ReturnTitle> &titles()
{
    // Amounts are in cents and agree with each other: the first title is paid 150000 + 1500
    // interest - 270 fee = 151230, the third 10000 - 500 - 500 = 9000. The second is unpaid and
    // has no credit date. Its reasons 094600 must come out as 09 and 46, with the 00 pair dropped.
    static const QList<ReturnTitle> t = {
        {"06",
         1234567,
         "FAT-77",
         {2024, 6, 10},
         {2024, 6, 12},
         {2024, 6, 13},
         150000,
         151230,
         1500,
         0,
         0,
         270,
         "04",
         {"04"}},
        {"03", 98, "FAT-78", {2024, 7, 1}, {2024, 6, 14}, {}, 89990, 0, 0, 0, 0, 0, "094600", {"09", "46"}},
        {"06", 555, "FAT-79", {2024, 7, 2}, {2024, 6, 14}, {2024, 6, 17}, 10000, 9000, 0, 500, 500, 0, "", {}},
    };
    return t;
}

// The line end also follows the last record, which the variant without a final line end relies on
// when it cuts bytes off.
QByteArray join(const QList<QByteArray> &records, const QByteArray &end)
{
    QByteArray all;
    for (const QByteArray &r : records)
        all += r + end;
    return all;
}

// Works in whole numbers to avoid rounding: 151230 gives 1512.30, and 5 gives 0.05 thanks to the
// zero padding. Cents must not be negative, as the remainder would carry a sign of its own.
QString amount(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// An invalid date stands for one the file leaves out, and has to appear as JSON null, not as an
// empty string or a missing key.
QJsonValue date(const QDate &d)
{
    return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// line is the 1-based number of the title's first record in the file. The nosso número is text
// without leading zeros, so 98 is "98", while the movement keeps its zero, as in "06".
QJsonObject expected(const QString &bank, int layout, int line, const ReturnTitle &t)
{
    return {{"bank", bank},
            {"layout", layout},
            {"line", line},
            {"movement", QString::fromLatin1(t.movement)},
            {"nosso_numero", QString::number(t.nossoNumero)},
            {"document", QString::fromLatin1(t.document)},
            {"due_date", date(t.due)},
            {"occurrence_date", date(t.occurrence)},
            {"credit_date", date(t.credit)},
            {"face_value", amount(t.face)},
            {"paid_value", amount(t.paid)},
            {"interest", amount(t.interest)},
            {"discount", amount(t.discount)},
            {"rebate", amount(t.rebate)},
            {"fee", amount(t.fee)},
            {"reasons", QJsonArray::fromStringList(t.expectReasons)}};
}

const QStringList kBanks240 = {"001", "104", "237", "341", "033", "756"};
// Both banks here are also in the list above, so they are tested in both layouts.
const QStringList kBanks400 = {"237", "341"};

} // namespace

class TstFaturacteReturnRead : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Read when the test object is built, so KORVA_BUILD_DIR has to be set before the program
    // starts.
    const QString m_exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";

    korva::test::ToolRun readFile(const QByteArray &content)
    {
        // One file name serves all rows and is written again for each. A failed write aborts
        // through qFatal, because the QVERIFY macros cannot be used in a function that returns a
        // value.
        const QString path = m_dir.filePath(QStringLiteral("retorno.ret"));
        if (!korva::test::writeFile(path, content))
            qFatal("cannot write %s", qPrintable(path));
        return korva::test::runTool(m_exe, {QStringLiteral("return-read"), path});
    }

    // Every bank and layout with each way of writing the file.
    static void rows(const QStringList &variants)
    {
        // Each variant gives six rows for 240 and two for 400, so the seven variants of
        // titlesAsJson make 56 rows.
        for (const QString &v : variants) {
            for (const QString &b : kBanks240)
                QTest::addRow("%s 240 %s", qPrintable(b), qPrintable(v)) << b << 240 << v;
            for (const QString &b : kBanks400)
                QTest::addRow("%s 400 %s", qPrintable(b), qPrintable(v)) << b << 400 << v;
        }
    }

    // Any layout other than 240 gets 400 records, so a caller with a special layout number must
    // map it first.
    static QList<QByteArray> build(const QString &bank, int layout, const Bend &b)
    {
        return layout == 240 ? records240(bank, titles(), b) : records400(bank, titles(), b);
    }

private slots:
    void titlesAsJson_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("variant");
        rows({"as written", "LF line ends", "batch 0002", "trailer batch 0000", "counts without headers",
              "end-of-file byte", "no final line end"});
    }

    void titlesAsJson()
    {
        QFETCH(QString, bank);
        QFETCH(int, layout);
        QFETCH(QString, variant);
        // The first four switches change how the records or line ends are made; the last two act
        // on the joined bytes, because they concern the end of the file.
        Bend b;
        if (variant == QLatin1String("LF line ends"))
            b.lineEnd = "\n";
        if (variant == QLatin1String("batch 0002"))
            b.batch = "0002";
        if (variant == QLatin1String("trailer batch 0000"))
            b.trailerBatch = "0000";
        b.countsWithoutHeaders = variant == QLatin1String("counts without headers");
        QByteArray content = join(build(bank, layout, b), b.lineEnd);
        if (variant == QLatin1String("end-of-file byte"))
            content += '\x1a';
        if (variant == QLatin1String("no final line end"))
            content.chop(2);

        const korva::test::ToolRun r = readFile(content);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), titles().size());
        static const QStringList keys = {"bank",         "layout",     "line",       "movement",
                                         "nosso_numero", "document",   "due_date",   "occurrence_date",
                                         "credit_date",  "face_value", "paid_value", "interest",
                                         "discount",     "rebate",     "fee",        "reasons"};
        for (int i = 0; i < lines.size(); ++i) {
            QJsonParseError error;
            const QJsonObject got = QJsonDocument::fromJson(lines[i].toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            // The same number of keys, with each listed key present, means exactly these keys.
            // Testing them one by one names the missing key, which the object comparison below
            // would not.
            QCOMPARE(got.keys().size(), keys.size());
            for (const QString &k : keys)
                QVERIFY2(got.contains(k), qPrintable(k));
            // CNAB 240: header, batch header, then a T and a U per title; CNAB 400: header, one per title.
            const int line = layout == 240 ? 3 + 2 * i : 2 + i;
            QCOMPARE(got, expected(bank, layout, line, titles()[i]));
        }
        // What the file bends is named on stderr; a file as the manual writes it says nothing.
        const bool bent = variant != QLatin1String("as written") && variant != QLatin1String("end-of-file byte") &&
                          !(variant == QLatin1String("batch 0002") && layout == 400) &&
                          !(variant == QLatin1String("trailer batch 0000") && layout == 400) &&
                          !(variant == QLatin1String("no final line end"));
        // Checked in both directions: a missing warning fails, and so does a needless one. The
        // exit code is 0 either way.
        QCOMPARE(!r.err.isEmpty(), bent);
        for (const QString &w : r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(w.startsWith(QLatin1String("faturacte return-read: warning: ")), qPrintable(w));
    }

    void refusedWhole_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("variant");
        rows({"truncated", "short record", "long record", "foreign bank", "other bank inside", "remittance",
              "letters in nosso numero", "impossible date", "letters in amount", "empty"});
        // This row and the next fall outside the bank and layout grid: 300 is not a layout build
        // knows, and a missing U can happen in layout 240 alone.
        QTest::addRow("300-byte records") << "237" << 300 << "as written";
        QTest::addRow("240 T without U") << "001" << 240 << "T without U";
    }

    void refusedWhole()
    {
        QFETCH(QString, bank);
        QFETCH(int, layout);
        QFETCH(QString, variant);
        // The 300-byte row starts from correct 400-byte records, which are cut further down.
        QList<QByteArray> recs = build(bank, layout == 300 ? 400 : layout, Bend());
        const Positions p = positions(bank, layout);
        // Index of the first title record: layout 240 has a file header and a batch header before
        // it, layout 400 just the header.
        const int firstTitle = layout == 240 ? 2 : 1;
        if (layout == 300)
            for (QByteArray &r : recs)
                r.truncate(300);
        // Drops the closing record, so the titles themselves are intact and the file is still to
        // be refused.
        if (variant == QLatin1String("truncated"))
            recs.removeLast();
        if (variant == QLatin1String("short record"))
            recs[firstTitle].chop(1);
        if (variant == QLatin1String("long record"))
            recs[firstTitle] += ' ';
        // In layout 240 each record starts with the bank code, so all are changed alike; in layout
        // 400 the header's code at offset 76 is changed.
        if (variant == QLatin1String("foreign bank")) {
            for (QByteArray &r : recs)
                if (layout == 240)
                    r.replace(0, 3, "999");
            if (layout == 400)
                recs[0].replace(76, 3, "999");
        }
        // One record now contradicts the rest of the file. The replacement is a bank the tests
        // otherwise accept, so the refusal must come from the mismatch.
        if (variant == QLatin1String("other bank inside") && layout == 240)
            recs[firstTitle].replace(0, 3, bank == QLatin1String("341") ? "237" : "341");
        if (variant == QLatin1String("other bank inside") && layout == 400)
            recs.last().replace(4, 3, bank == QLatin1String("237") ? "341" : "237");
        if (variant == QLatin1String("remittance")) {
            if (layout == 240)
                recs[0].replace(142, 1, "1");
            else
                recs[0].replace(0, 9, "01REMESSA");
        }
        if (variant == QLatin1String("letters in nosso numero"))
            recs[firstTitle].replace(p.nnTo - 2, 2, "AB");
        if (variant == QLatin1String("impossible date"))
            recs[firstTitle].replace(p.due - 1, 4, "3102");
        if (variant == QLatin1String("letters in amount"))
            recs[firstTitle].replace(p.faceFrom + 4, 2, "X1");
        if (variant == QLatin1String("T without U"))
            recs.removeAt(3);
        const QByteArray content = variant == QLatin1String("empty") ? QByteArray() : join(recs, "\r\n");

        const korva::test::ToolRun r = readFile(content);
        QCOMPARE(r.code, 1);
        // Nothing may reach standard output, not even titles that stand before the damaged record,
        // so a caller never gets part of a file.
        QCOMPARE(r.out, QString());
        const QStringList err = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exactly one line of explanation, even where the damage touches many records.
        QCOMPARE(err.size(), 1);
        QVERIFY2(err.first().startsWith(QLatin1String("faturacte return-read: ")), qPrintable(err.first()));
    }
};

QTEST_GUILESS_MAIN(TstFaturacteReturnRead)
#include "tst_faturacte_returnread.moc"
