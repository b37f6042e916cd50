// Bank-file records written and read by position in the tests, straight from the banks' manuals and
// independent of the product's layout tables: a record is blanks, then fields put at their positions.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace korva::test {

class SheetRecord
{
public:
    explicit SheetRecord(int length) : m_bytes(length, ' ') {}
    explicit SheetRecord(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    // Zero-filled number at from-to (1-based, inclusive).
    SheetRecord &num(int from, int to, qint64 value)
    {
        return text(from, to, QByteArray::number(value).rightJustified(to - from + 1, '0'));
    }
    // Text left-aligned and blank-filled at from-to.
    SheetRecord &alpha(int from, int to, const QByteArray &value)
    {
        return text(from, to, value.leftJustified(to - from + 1, ' ', true));
    }
    // Bytes exactly as given, which must fill from-to.
    SheetRecord &text(int from, int to, const QByteArray &value)
    {
        Q_ASSERT(value.size() == to - from + 1);
        m_bytes.replace(from - 1, to - from + 1, value);
        return *this;
    }
    SheetRecord &date8(int from, const QDate &d)
    {
        return text(from, from + 7, d.isValid() ? d.toString(u"ddMMyyyy").toLatin1() : QByteArray(8, '0'));
    }
    SheetRecord &date6(int from, const QDate &d)
    {
        return text(from, from + 5, d.isValid() ? d.toString(u"ddMMyy").toLatin1() : QByteArray(6, '0'));
    }

    QByteArray at(int from, int to) const { return m_bytes.mid(from - 1, to - from + 1); }
    qint64 numAt(int from, int to) const { return at(from, to).toLongLong(); }
    QString textAt(int from, int to) const { return QString::fromLatin1(at(from, to)).trimmed(); }
    QDate date8At(int from) const { return QDate::fromString(QString::fromLatin1(at(from, from + 7)), u"ddMMyyyy"); }
    QDate date6At(int from) const
    {
        return QDate::fromString(QString::fromLatin1(at(from, from + 5)), u"ddMMyy").addYears(100);
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Return files written by the sheet: the positions that vary between banks, title records and the records
// around them, with the ways real files bend them.
// Where a bank's return puts what varies between banks.
struct Positions
{
    int nnFrom, nnTo;   // the nosso número as the test writes it
    int docFrom, docTo; // seu número
    int due, faceFrom;  // due date and face value (15 digits in CNAB 240, 13 in 400)
    int feeFrom;        // fee
    int reasonsFrom, reasonsTo;
};

inline Positions positions(const QString &bank, int layout)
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
    if (bank == QLatin1String("237"))
        return {46, 56, 59, 73, 74, 82, 199, 214, 223};
    return {38, 57, 59, 73, 74, 82, 199, 214, 223}; // FEBRABAN: 001
}

struct ReturnTitle
{
    QByteArray movement;
    qint64 nossoNumero;
    QByteArray document;
    QDate due, occurrence, credit;
    qint64 face, paid, interest, discount, rebate, fee;
    QByteArray reasons; // as written, pairs
    QStringList expectReasons;
};

inline QByteArray nnText(const QString &bank, int layout, const Positions &p, qint64 nn)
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

inline QList<QByteArray> records240(const QString &bank, const QList<ReturnTitle> &titles, const Bend &b = {})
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
    for (const ReturnTitle &t : titles) {
        SheetRecord T(240);
        T.text(1, 3, bk).text(4, 7, b.batch).num(8, 8, 3).num(9, 13, ++seq).text(14, 14, "T").text(16, 17, t.movement);
        T.text(p.nnFrom, p.nnTo, nnText(bank, 240, p, t.nossoNumero)).alpha(p.docFrom, p.docTo, t.document);
        T.date8(p.due, t.due).num(p.faceFrom, p.faceFrom + 14, t.face).num(p.feeFrom, p.feeFrom + 14, t.fee);
        T.alpha(p.reasonsFrom, p.reasonsTo, t.reasons);
        if (bank == QLatin1String("104"))
            T.text(38, 39, "00").num(57, 57, 7);
        // Bradesco: wallet, zeros, number and a digit that may be a letter
        if (bank == QLatin1String("237"))
            T.text(38, 45, "00900000").text(57, 57, "P");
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

inline QList<QByteArray> records400(const QString &bank, const QList<ReturnTitle> &titles, const Bend &b = {})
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
    for (const ReturnTitle &t : titles) {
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
               .num(18, 25, b.countsWithoutHeaders ? 0 : titles.size())
               .bytes();
    for (int i = 0; i < out.size(); ++i)
        out[i].replace(394, 6, QByteArray::number(i + 1).rightJustified(6, '0'));
    return out;
}


} // namespace korva::test
