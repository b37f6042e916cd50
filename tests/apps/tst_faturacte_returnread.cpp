// faturacte return-read over return files the test writes itself, per bank and layout, with positions taken
// from the banks' manuals: what each title record says, what real files bend (warnings), what is refused.
#include "tests/support/cnabsheet.h"
#include "tests/support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using korva::test::SheetRecord;

namespace {

// Where a bank's return puts what varies between banks.
struct Positions
{
    int nnFrom, nnTo;   // the nosso número as the test writes it
    int docFrom, docTo; // seu número
    int due, faceFrom;  // due date and face value (15 digits in CNAB 240, 13 in 400)
    int feeFrom;        // fee
    int reasonsFrom, reasonsTo;
};

Positions positions(const QString &bank, int layout)
{
    if (layout == 400)
        return bank == QLatin1String("237") ? Positions{71, 81, 117, 126, 147, 153, 176, 319, 328}
                                            : Positions{86, 93, 117, 126, 147, 153, 176, 378, 385};
    if (bank == QLatin1String("104"))
        return {40, 56, 59, 73, 74, 82, 199, 214, 223};
    if (bank == QLatin1String("341"))
        return {41, 48, 59, 68, 74, 82, 199, 214, 221};
    if (bank == QLatin1String("033"))
        return {41, 53, 55, 69, 70, 78, 194, 209, 218};
    if (bank == QLatin1String("756"))
        return {38, 47, 59, 73, 74, 82, 199, 214, 223};
    return {38, 57, 59, 73, 74, 82, 199, 214, 223}; // FEBRABAN: 001, 237
}

struct Title
{
    QByteArray movement;
    qint64 nossoNumero;
    QByteArray document;
    QDate due, occurrence, credit;
    qint64 face, paid, interest, discount, rebate, fee;
    QByteArray reasons; // as written, pairs
    QStringList expectReasons;
};

const QList<Title> &titles()
{
    static const QList<Title> t = {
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

QByteArray nnText(const QString &bank, int layout, const Positions &p, qint64 nn)
{
    const int width = p.nnTo - p.nnFrom + 1;
    // Banco do Brasil writes its 17-digit number left-aligned with blanks.
    if (layout == 240 && bank == QLatin1String("001"))
        return QByteArray::number(nn).rightJustified(17, '0').leftJustified(width, ' ');
    return QByteArray::number(nn).rightJustified(width, '0');
}

// Options that bend a file as real banks do, or break it.
struct Bend
{
    QByteArray lineEnd = "\r\n";
    QByteArray batch = "0001";
    QByteArray trailerBatch = "9999";
    bool countsWithoutHeaders = false;
};

QList<QByteArray> records240(const QString &bank, const Bend &b)
{
    const Positions p = positions(bank, 240);
    const QByteArray bk = bank.toLatin1();
    QList<QByteArray> out;
    out << SheetRecord(240)
               .text(1, 3, bk)
               .text(4, 8, "00000")
               .num(18, 18, 2)
               .num(19, 32, 12345678000195)
               .alpha(73, 102, "TRANSPORTADORA SERRA AZUL")
               .num(143, 143, 2)
               .date8(144, {2024, 6, 14})
               .num(158, 163, 41)
               .bytes();
    out << SheetRecord(240).text(1, 3, bk).text(4, 7, b.batch).text(8, 9, "1T").num(10, 11, 1).bytes();
    int seq = 0;
    for (const Title &t : titles()) {
        SheetRecord T(240);
        T.text(1, 3, bk).text(4, 7, b.batch).num(8, 8, 3).num(9, 13, ++seq).text(14, 14, "T").text(16, 17, t.movement);
        T.text(p.nnFrom, p.nnTo, nnText(bank, 240, p, t.nossoNumero)).alpha(p.docFrom, p.docTo, t.document);
        T.date8(p.due, t.due).num(p.faceFrom, p.faceFrom + 14, t.face).num(p.feeFrom, p.feeFrom + 14, t.fee);
        T.alpha(p.reasonsFrom, p.reasonsTo, t.reasons);
        if (bank == QLatin1String("104"))
            T.text(38, 39, "00").num(57, 57, 7);
        out << T.bytes();
        SheetRecord U(240);
        U.text(1, 3, bk).text(4, 7, b.batch).num(8, 8, 3).num(9, 13, ++seq).text(14, 14, "U").text(16, 17, t.movement);
        U.num(18, 32, t.interest).num(33, 47, t.discount).num(48, 62, t.rebate).num(63, 77, 0).num(78, 92, t.paid);
        U.num(93, 107, t.paid - t.fee).date8(138, t.occurrence).date8(146, t.credit);
        out << U.bytes();
    }
    const int inBatch = seq + 2;
    out << SheetRecord(240)
               .text(1, 3, bk)
               .text(4, 7, b.batch)
               .num(8, 8, 5)
               .num(18, 23, b.countsWithoutHeaders ? inBatch - 2 : inBatch)
               .bytes();
    const int inFile = int(out.size()) + 1;
    out << SheetRecord(240)
               .text(1, 3, bk)
               .text(4, 7, b.trailerBatch)
               .num(8, 8, 9)
               .num(18, 23, 1)
               .num(24, 29, b.countsWithoutHeaders ? inFile - 2 : inFile)
               .bytes();
    return out;
}

QList<QByteArray> records400(const QString &bank, const Bend &b)
{
    const Positions p = positions(bank, 400);
    QList<QByteArray> out;
    out << SheetRecord(400)
               .text(1, 9, "02RETORNO")
               .text(10, 11, "01")
               .alpha(47, 76, "TRANSPORTADORA SERRA AZUL")
               .text(77, 79, bank.toLatin1())
               .date6(95, {2024, 6, 14})
               .bytes();
    for (const Title &t : titles()) {
        SheetRecord d(400);
        d.num(1, 1, 1).num(2, 3, 2).num(4, 17, 12345678000195).text(109, 110, t.movement);
        d.text(p.nnFrom, p.nnTo, nnText(bank, 400, p, t.nossoNumero)).num(p.nnTo + 1, p.nnTo + 1, 3);
        d.date6(111, t.occurrence).alpha(p.docFrom, p.docTo, t.document).date6(p.due, t.due);
        d.num(p.faceFrom, p.faceFrom + 12, t.face).num(p.feeFrom, p.feeFrom + 12, t.fee).num(228, 240, t.rebate);
        d.num(241, 253, t.discount).num(254, 266, t.paid).num(267, 279, t.interest).date6(296, t.credit);
        d.alpha(p.reasonsFrom, p.reasonsTo, t.reasons);
        out << d.bytes();
    }
    out << SheetRecord(400)
               .text(1, 4, "9201")
               .text(5, 7, bank.toLatin1())
               .num(18, 25, b.countsWithoutHeaders ? 0 : titles().size())
               .bytes();
    for (int i = 0; i < out.size(); ++i)
        out[i].replace(394, 6, QByteArray::number(i + 1).rightJustified(6, '0'));
    return out;
}

QByteArray join(const QList<QByteArray> &records, const QByteArray &end)
{
    QByteArray all;
    for (const QByteArray &r : records)
        all += r + end;
    return all;
}

QString amount(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QJsonValue date(const QDate &d)
{
    return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QJsonObject expected(const QString &bank, int layout, int line, const Title &t)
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
const QStringList kBanks400 = {"237", "341"};

} // namespace

class TstFaturacteReturnRead : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    const QString m_exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";

    korva::test::ToolRun readFile(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("retorno.ret"));
        if (!korva::test::writeFile(path, content))
            qFatal("cannot write %s", qPrintable(path));
        return korva::test::runTool(m_exe, {QStringLiteral("return-read"), path});
    }

    // Every bank and layout with each way of writing the file.
    static void rows(const QStringList &variants)
    {
        for (const QString &v : variants) {
            for (const QString &b : kBanks240)
                QTest::addRow("%s 240 %s", qPrintable(b), qPrintable(v)) << b << 240 << v;
            for (const QString &b : kBanks400)
                QTest::addRow("%s 400 %s", qPrintable(b), qPrintable(v)) << b << 400 << v;
        }
    }

    static QList<QByteArray> build(const QString &bank, int layout, const Bend &b)
    {
        return layout == 240 ? records240(bank, b) : records400(bank, b);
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
        QTest::addRow("300-byte records") << "237" << 300 << "as written";
        QTest::addRow("240 T without U") << "001" << 240 << "T without U";
    }

    void refusedWhole()
    {
        QFETCH(QString, bank);
        QFETCH(int, layout);
        QFETCH(QString, variant);
        QList<QByteArray> recs = build(bank, layout == 300 ? 400 : layout, Bend());
        const Positions p = positions(bank, layout);
        const int firstTitle = layout == 240 ? 2 : 1;
        if (layout == 300)
            for (QByteArray &r : recs)
                r.truncate(300);
        if (variant == QLatin1String("truncated"))
            recs.removeLast();
        if (variant == QLatin1String("short record"))
            recs[firstTitle].chop(1);
        if (variant == QLatin1String("long record"))
            recs[firstTitle] += ' ';
        if (variant == QLatin1String("foreign bank")) {
            for (QByteArray &r : recs)
                if (layout == 240)
                    r.replace(0, 3, "999");
            if (layout == 400)
                recs[0].replace(76, 3, "999");
        }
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
        QCOMPARE(r.out, QString());
        const QStringList err = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(err.size(), 1);
        QVERIFY2(err.first().startsWith(QLatin1String("faturacte return-read: ")), qPrintable(err.first()));
    }
};

QTEST_GUILESS_MAIN(TstFaturacteReturnRead)
#include "tst_faturacte_returnread.moc"
