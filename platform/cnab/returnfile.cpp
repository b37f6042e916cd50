// The reader of CNAB 240 and 400 collection returns over the layout tables.
#include "platform/cnab/returnfile.h"

#include "platform/cnab/layout.h"
#include "platform/cnab/record.h"
#include "platform/errors.h"

#include <QList>

#include <algorithm>

namespace korva::cnab {

namespace {

// Limits the list itself, not the number of problems found. The Warnings destructor may add one
// line beyond it, and readReturn may put one more in front.
constexpr int kMaxWarnings = 50;

[[noreturn]] void refuse(int line, const QString &what)
{
    throw Error(line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what);
}

// The file's records without their line ends (CR LF or LF), a DOS end-of-file byte after the last one
// dropped; every record must have the length of the first.
QList<QByteArray> splitRecords(const QByteArray &bytes, bool *bareLf)
{
    // Splitting empty input still gives one empty piece, so last() below has an element to look
    // at. That piece is then removed, and the isEmpty check refuses the file.
    QList<QByteArray> lines = bytes.split('\n');
    // The piece after the last LF: nothing, the end-of-file byte, or a last record without a line end.
    const bool lastEnded = lines.last().isEmpty() || lines.last() == "\x1a";
    if (lastEnded)
        lines.removeLast();
    *bareLf = false;
    // The CR has to go before the lengths are compared, or a CR LF file would measure 241 or 401
    // bytes. A last record with no line end at all does not count as a bare LF.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray &l = lines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        else if (lastEnded || i + 1 < lines.size())
            *bareLf = true;
    }
    if (lines.isEmpty())
        refuse(0, QStringLiteral("empty file"));
    // The first record alone decides the layout. Everything later that reads fixed positions
    // relies on this check and on the equal lengths enforced below, so no position up to the
    // record length needs a bounds test.
    const qsizetype length = lines.first().size();
    if (length != 240 && length != 400)
        refuse(1, QStringLiteral("a record of %1 bytes: not a CNAB 240 or 400 file").arg(length));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].size() != length)
            refuse(i + 1, QStringLiteral("a record of %1 bytes in a CNAB %2 file (truncated or damaged)")
                              .arg(lines[i].size())
                              .arg(length));
    return lines;
}

// Collects warnings into the caller's list up to the cap and counts the rest. The tally is written
// only on destruction, so the object must be gone before the list is handed on. With 53 warnings
// the list gets the first 50 and then "3 more warnings left out".
class Warnings
{
public:
    explicit Warnings(QStringList &out) : m_out(out) {}
    ~Warnings()
    {
        if (m_dropped > 0)
            m_out << QStringLiteral("%1 more warnings left out").arg(m_dropped);
    }
    void add(int line, const QString &what)
    {
        // The test is on the size of the shared list, so lines already in it when reading starts
        // would use up part of the allowance.
        if (m_out.size() < kMaxWarnings)
            m_out << QStringLiteral("line %1: %2").arg(line).arg(what);
        else
            ++m_dropped;
    }

private:
    QStringList &m_out;
    int m_dropped = 0;
};

// The fields an item is built from, resolved once per file; any of them may be absent from a layout.
struct ItemFields
{
    // The title reader dereferences movement and nossoNumero without a test, so each return layout
    // has to define both. The other pointers may be null, and then the item keeps an empty text, a
    // null date or a zero amount.
    const Field *movement, *nossoNumero, *document, *dueDate, *faceValue, *fee, *reasons;
    const Field *occurrenceDate, *creditDate, *paidValue, *interest, *discount, *rebate;
};

// The initializers follow the declaration order of ItemFields: seven from the title record, then
// six from the values record. All members have the same type, so a swapped pair would still
// compile and silently read the wrong column.
ItemFields resolve(const RecordLayout &title, const RecordLayout &values)
{
    return {title.find(QStringLiteral("movement")),     title.find(QStringLiteral("nosso_numero")),
            title.find(QStringLiteral("document")),     title.find(QStringLiteral("due_date")),
            title.find(QStringLiteral("face_value")),   title.find(QStringLiteral("fee")),
            title.find(QStringLiteral("reasons")),      values.find(QStringLiteral("occurrence_date")),
            values.find(QStringLiteral("credit_date")), values.find(QStringLiteral("paid_value")),
            values.find(QStringLiteral("interest")),    values.find(QStringLiteral("discount")),
            values.find(QStringLiteral("rebate"))};
}

// Turns record bytes into item members for both layouts. CNAB 240 calls title on segment T and
// values on segment U, while CNAB 400 calls both on the same detail record.
class ItemReader
{
public:
    ItemReader(Warnings &w) : m_warnings(w) {}

    void title(ReturnItem &item, const QByteArray &rec, int line, const ItemFields &f)
    {
        const QByteArray movement = fieldBytes(rec, *f.movement);
        // The number is parsed only as a test. The code is stored as written, so "06" keeps its
        // zero, and the later comparison with segment U is made on text.
        if (!readNumber(movement))
            refuse(line, QStringLiteral("movement code '%1' is not a number").arg(QString::fromLatin1(movement)));
        item.movement = QString::fromLatin1(movement);
        const QByteArray nn = fieldBytes(rec, *f.nossoNumero).trimmed();
        // A blank field passes this test, because all_of holds for an empty range, and gives an
        // empty nossoNumero. A field of zeros ends up empty too, once the leading zeros are
        // skipped: "00000012345" becomes "12345" and "000" becomes "".
        if (!std::all_of(nn.begin(), nn.end(), [](char c) { return c >= '0' && c <= '9'; }))
            refuse(line, QStringLiteral("nosso número '%1' is not a number").arg(QString::fromLatin1(nn)));
        qsizetype lead = 0;
        while (lead < nn.size() && nn[lead] == '0')
            ++lead;
        item.nossoNumero = QString::fromLatin1(nn.mid(lead));
        if (f.document)
            item.document = QString::fromLatin1(fieldBytes(rec, *f.document)).trimmed();
        item.dueDate = date(rec, f.dueDate, line);
        item.faceValue = amount(rec, f.faceValue, line);
        item.fee = amount(rec, f.fee, line);
        if (f.reasons) {
            const QByteArray r = fieldBytes(rec, *f.reasons);
            // Reasons are packed as two-character codes with no separator: "0300140000" gives "03"
            // and "14". Filler pairs are skipped rather than ending the scan, so a code after a
            // "00" is still found. A single byte left over at the end is ignored.
            for (qsizetype i = 0; i + 1 < r.size(); i += 2) {
                const QByteArray code = r.mid(i, 2);
                if (code != "00" && !code.trimmed().isEmpty())
                    item.reasons << QString::fromLatin1(code);
            }
        }
    }

    void values(ReturnItem &item, const QByteArray &rec, int line, const ItemFields &f)
    {
        item.occurrenceDate = date(rec, f.occurrenceDate, line);
        item.creditDate = date(rec, f.creditDate, line);
        item.paidValue = amount(rec, f.paidValue, line);
        item.interest = amount(rec, f.interest, line);
        item.discount = amount(rec, f.discount, line);
        item.rebate = amount(rec, f.rebate, line);
    }

private:
    // Two cases give a null date: a field the layout lacks, and a field readDate accepts as
    // holding no date. Bytes it cannot read refuse the file, so a damaged date never passes for a
    // missing one.
    QDate date(const QByteArray &rec, const Field *f, int line)
    {
        if (!f)
            return {};
        const QByteArray b = fieldBytes(rec, *f);
        const auto d = readDate(b, f->format);
        if (!d)
            refuse(line, QStringLiteral("%1 '%2' is not a date").arg(f->name, QString::fromLatin1(b)));
        return *d;
    }

    // Returns cents, taking the field's digits as they stand with two implied decimals:
    // 0000000012345 is 123.45. A field the layout lacks gives zero without a warning, a blank one
    // gives zero with a warning, and other text refuses the file.
    qint64 amount(const QByteArray &rec, const Field *f, int line)
    {
        if (!f)
            return 0;
        const QByteArray b = fieldBytes(rec, *f);
        if (const auto v = readNumber(b))
            return *v;
        if (b.trimmed().isEmpty()) {
            m_warnings.add(line, QStringLiteral("%1 blank, read as zero").arg(f->name));
            return 0;
        }
        refuse(line, QStringLiteral("%1 '%2' is not an amount").arg(f->name, QString::fromLatin1(b)));
    }

    Warnings &m_warnings;
};

// Positions here and in bankOf count from 1, as in the layout tables, while the direct mid calls
// in the readers count from 0. So at(rec, 8) is index 7, and rec.mid(3, 4) covers positions 4 to
// 7.
char at(const QByteArray &rec, int position)
{
    return rec.at(position - 1);
}

QString bankOf(const QByteArray &rec, int from)
{
    return QString::fromLatin1(rec.mid(from - 1, 3));
}

// Checks the header and the last record first, then walks the records as a small state machine.
// Its state is the open batch, the record and batch counts, and a segment T waiting for its U.
// Structural breaks in titles refuse the file, while batch and count mismatches only warn.
void read240(const QList<QByteArray> &lines, ReturnFile &out, Warnings &warnings)
{
    const QByteArray &head = lines.first();
    if (at(head, 8) != '0')
        refuse(1, QStringLiteral("not a CNAB 240 file header (record type '%1')").arg(QLatin1Char(at(head, 8))));
    out.bank = bankOf(head, 1);
    const Layout *layout = findLayout(out.bank, 240);
    if (!layout)
        refuse(1, QStringLiteral("bank '%1' has no CNAB 240 layout").arg(out.bank));
    if (at(head, 143) == '1')
        refuse(1, QStringLiteral("a remittance file, not a return"));
    if (at(head, 143) != '2')
        refuse(1, QStringLiteral("not a return file (position 143 is '%1')").arg(QLatin1Char(at(head, 143))));
    // Tested before the loop so that a cut file is reported as truncated and not by some later
    // symptom. It also means the loop ends on a type 9 record, which is what catches a segment T
    // left open at the end.
    if (at(lines.last(), 8) != '9')
        refuse(int(lines.size()), QStringLiteral("the last record is not a file trailer (truncated file)"));

    const ItemFields f = resolve(layout->record(QStringLiteral("T")), layout->record(QStringLiteral("U")));
    ItemReader reader(warnings);
    const QByteArray bank = out.bank.toLatin1();
    QByteArray batch;     // the open batch's number, empty outside a batch
    int batchRecords = 0; // records since its header, the header included
    int batches = 0;
    ReturnItem pending; // a T waiting for its U
    bool hasPending = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &rec = lines[i];
        const int line = i + 1;
        // Compared on each record, so pieces of two banks' files joined together are refused even
        // when the record lengths agree.
        if (!rec.startsWith(bank))
            refuse(line, QStringLiteral("bank '%1' in a file of bank %2").arg(bankOf(rec, 1), out.bank));
        const char type = at(rec, 8);
        // Runs before the switch, so it covers whatever record type follows. U must come directly
        // after its T: even a segment Y between the two refuses the file.
        if (hasPending && !(type == '3' && at(rec, 14) == 'U'))
            refuse(line, QStringLiteral("segment T of line %1 has no segment U").arg(pending.line));
        // Counts every record after the batch header, the trailer included. When a new header
        // arrives with a batch still open, the extra step does no harm, since the header case sets
        // the count back to 1.
        if (!batch.isEmpty())
            ++batchRecords;
        switch (type) {
        case '0':
            if (line != 1)
                refuse(line, QStringLiteral("a second file header"));
            break;
        case '1':
            if (!batch.isEmpty())
                warnings.add(line, QStringLiteral("batch %1 has no trailer").arg(QString::fromLatin1(batch)));
            // The number is kept as the four bytes written, because details are compared with it
            // byte for byte. The expected value comes from the running count of headers, so the
            // second batch should read "0002".
            batch = rec.mid(3, 4);
            batchRecords = 1;
            ++batches;
            if (batch != QByteArray::number(batches).rightJustified(4, '0'))
                warnings.add(line, QStringLiteral("batch number %1, expected %2")
                                       .arg(QString::fromLatin1(batch))
                                       .arg(batches, 4, 10, QLatin1Char('0')));
            if (at(rec, 9) != 'T')
                warnings.add(line, QStringLiteral("batch operation '%1', expected 'T'").arg(QLatin1Char(at(rec, 9))));
            break;
        case '3': {
            if (batch.isEmpty())
                warnings.add(line, QStringLiteral("detail record outside a batch"));
            else if (rec.mid(3, 4) != batch)
                warnings.add(line, QStringLiteral("batch number %1 in batch %2")
                                       .arg(QString::fromLatin1(rec.mid(3, 4)), QString::fromLatin1(batch)));
            const char segment = at(rec, 14);
            if (segment == 'T') {
                // A fresh item drops whatever the previous title left behind, including the state
                // of the object moved into the list below.
                pending = ReturnItem();
                pending.line = line;
                reader.title(pending, rec, line, f);
                hasPending = true;
            } else if (segment == 'U') {
                if (!hasPending)
                    refuse(line, QStringLiteral("segment U without segment T"));
                // The movement is read from U with the field resolved for T, so this relies on
                // both segments holding it at the same position. A difference only warns, and the
                // item keeps T's code.
                if (fieldBytes(rec, *f.movement) != pending.movement.toLatin1())
                    warnings.add(line, QStringLiteral("movement %1 differs from segment T's %2")
                                           .arg(QString::fromLatin1(fieldBytes(rec, *f.movement)), pending.movement));
                reader.values(pending, rec, line, f);
                out.items << std::move(pending);
                hasPending = false;
            } else if (segment != 'Y') {
                warnings.add(line, QStringLiteral("segment '%1' skipped").arg(QLatin1Char(segment)));
            }
            break;
        }
        case '5': {
            // With no open batch there is no count to compare with, so the case ends here.
            if (batch.isEmpty()) {
                warnings.add(line, QStringLiteral("batch trailer outside a batch"));
                break;
            }
            // The count is expected to include the batch header and trailer. A batch of header, T,
            // U and trailer has 4 records: a trailer saying 4 passes silently, one saying 2 gets
            // the milder message about leaving those two out, and other values report both
            // numbers.
            const auto count = readNumber(rec.mid(17, 6));
            if (!count)
                warnings.add(line, QStringLiteral("batch trailer count is not a number"));
            else if (*count == batchRecords - 2)
                warnings.add(line, QStringLiteral("batch trailer counts %1 records, leaving out its header and "
                                                  "trailer")
                                       .arg(*count));
            else if (*count != batchRecords)
                warnings.add(
                    line,
                    QStringLiteral("batch trailer counts %1 records, the batch has %2").arg(*count).arg(batchRecords));
            // Marks that no batch is open, so a detail record before the next header gets a
            // warning and is not counted.
            batch.clear();
            break;
        }
        case '9': {
            if (line != lines.size())
                refuse(line, QStringLiteral("a file trailer before the end of the file"));
            if (!batch.isEmpty())
                warnings.add(line, QStringLiteral("batch %1 has no trailer").arg(QString::fromLatin1(batch)));
            if (rec.mid(3, 4) != "9999")
                warnings.add(line, QStringLiteral("file trailer batch field '%1', expected 9999")
                                       .arg(QString::fromLatin1(rec.mid(3, 4))));
            // Positions 24 to 29 hold the record count, compared with the whole file including its
            // header and this trailer. Positions 18 to 23, read next, hold the number of batches.
            // The messages quote the raw bytes, so text that is not a number can still be shown.
            const auto records = readNumber(rec.mid(23, 6));
            if (!records || *records != lines.size())
                warnings.add(line, QStringLiteral("file trailer counts %1 records, the file has %2")
                                       .arg(QString::fromLatin1(rec.mid(23, 6)))
                                       .arg(lines.size()));
            const auto nb = readNumber(rec.mid(17, 6));
            if (!nb || *nb != batches)
                warnings.add(line, QStringLiteral("file trailer counts %1 batches, the file has %2")
                                       .arg(QString::fromLatin1(rec.mid(17, 6)))
                                       .arg(batches));
            break;
        }
        // These types are accepted without a warning and their content is not read, but inside a
        // batch they still count towards its trailer.
        case '2':
        case '4':
            break;
        default:
            refuse(line, QStringLiteral("unknown record type '%1'").arg(QLatin1Char(type)));
        }
    }
}

// Each type 1 record is a complete title here, so nothing is held over between records except the
// last item, to which a Pix record may be attached.
void read400(const QList<QByteArray> &lines, ReturnFile &out, Warnings &warnings)
{
    const QByteArray &head = lines.first();
    if (at(head, 1) != '0')
        refuse(1, QStringLiteral("not a CNAB 400 file header (record type '%1')").arg(QLatin1Char(at(head, 1))));
    if (head.mid(1, 8) == "1REMESSA")
        refuse(1, QStringLiteral("a remittance file, not a return"));
    if (head.mid(1, 8) != "2RETORNO")
        refuse(1, QStringLiteral("not a collection return header"));
    out.bank = bankOf(head, 77);
    const Layout *layout = findLayout(out.bank, 400);
    if (!layout)
        refuse(1, QStringLiteral("bank '%1' has no CNAB 400 layout").arg(out.bank));
    if (at(lines.last(), 1) != '9')
        refuse(int(lines.size()), QStringLiteral("the last record is not a trailer (truncated file)"));

    // One record carries both halves of an item, so the same layout serves as title and values
    // record.
    const RecordLayout &detail = layout->record(QStringLiteral("return-detail"));
    const ItemFields f = resolve(detail, detail);
    ItemReader reader(warnings);
    bool sequenceWarned = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &rec = lines[i];
        const int line = i + 1;
        const auto seq = readNumber(rec.mid(394, 6));
        // Positions 395 to 400 should hold the record's own line number. Only the first mismatch
        // is reported, since one missing or extra record shifts all the later numbers and would
        // fill the warning list.
        if (!sequenceWarned && (!seq || *seq != line)) {
            warnings.add(line, QStringLiteral("record sequence '%1'").arg(QString::fromLatin1(rec.mid(394, 6))));
            sequenceWarned = true;
        }
        switch (at(rec, 1)) {
        case '0':
            if (line != 1)
                refuse(line, QStringLiteral("a second file header"));
            break;
        case '1': {
            ReturnItem item;
            item.line = line;
            reader.title(item, rec, line, f);
            reader.values(item, rec, line, f);
            out.items << std::move(item);
            break;
        }
        case '9': {
            if (line != lines.size())
                refuse(line, QStringLiteral("a trailer before the end of the file"));
            const QString trailerBank = bankOf(rec, 5);
            // Tests whether the field is a number at all, not whether it is nonzero. In a file of
            // bank 237 a trailer with "341" is refused, while a blank field gets only the warning
            // below.
            if (readNumber(trailerBank.toLatin1()) && trailerBank != out.bank)
                refuse(line, QStringLiteral("trailer of bank %1 in a file of bank %2").arg(trailerBank, out.bank));
            if (trailerBank != out.bank)
                warnings.add(line, QStringLiteral("trailer bank field '%1'").arg(trailerBank));
            const auto count = readNumber(rec.mid(17, 8));
            if (!count || *count != out.items.size())
                warnings.add(line, QStringLiteral("trailer counts %1 titles, the file has %2")
                                       .arg(QString::fromLatin1(rec.mid(17, 8)))
                                       .arg(out.items.size()));
            break;
        }
        case '3':
            // Itaú's "Boleto Pix": the payload registered for the title of the record before
            if (out.bank == QLatin1String("341")) {
                // The payload goes to the latest title read, so the order of the records is what
                // links them. A second Pix record after the same title replaces the first.
                if (out.items.isEmpty())
                    warnings.add(line, QStringLiteral("a Pix record before any title"));
                else
                    out.items.last().pixEmv = QString::fromLatin1(rec.mid(1, 390)).trimmed();
                break;
            }
            // For the other banks type 3 has no meaning known here, so it is reported as skipped
            // like any other type.
            Q_FALLTHROUGH();
        default:
            warnings.add(line, QStringLiteral("record type '%1' skipped").arg(QLatin1Char(at(rec, 1))));
        }
    }
}

// Writes a quoted JSON string. Each QChar is encoded on its own, which suits text made with
// fromLatin1, where one unit is one whole character.
void appendString(QByteArray &out, const QString &s)
{
    out += '"';
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            out += "\\u00";
            out += QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

void appendDate(QByteArray &out, const QDate &d)
{
    if (d.isNull())
        out += "null";
    else
        out += '"' + d.toString(Qt::ISODate).toLatin1() + '"';
}

// Works on whole cents, with no floating point, and quotes the result so that a reader does not
// round it. 123456 gives "1234.56" and 5 gives "0.05", where the padding supplies the zero.
void appendAmount(QByteArray &out, qint64 cents)
{
    out += '"' + QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0') + '"';
}

} // namespace

ReturnFile readReturn(const QByteArray &bytes)
{
    bool bareLf = false;
    const QList<QByteArray> lines = splitRecords(bytes, &bareLf);
    ReturnFile out;
    out.layout = int(lines.first().size());
    {
        // The inner block destroys Warnings before the function goes on, so the line about dropped
        // warnings is in place before the list is returned. The line-end warning is added
        // afterwards, outside the cap, and therefore always stands first.
        Warnings warnings(out.warnings);
        if (out.layout == 240)
            read240(lines, out, warnings);
        else
            read400(lines, out, warnings);
    }
    if (bareLf)
        out.warnings.prepend(QStringLiteral("records end with LF, not CR LF"));
    return out;
}

// Builds the object by hand to keep the key order fixed. Texts pass through appendString for
// escaping, while the keys are plain literals that need none.
QByteArray itemJson(const ReturnFile &file, const ReturnItem &item)
{
    QByteArray out;
    out.reserve(400);
    out += "{\"bank\":";
    appendString(out, file.bank);
    out += ",\"layout\":" + QByteArray::number(file.layout);
    out += ",\"line\":" + QByteArray::number(item.line);
    out += ",\"movement\":";
    appendString(out, item.movement);
    out += ",\"nosso_numero\":";
    appendString(out, item.nossoNumero);
    out += ",\"document\":";
    appendString(out, item.document);
    out += ",\"due_date\":";
    appendDate(out, item.dueDate);
    out += ",\"occurrence_date\":";
    appendDate(out, item.occurrenceDate);
    out += ",\"credit_date\":";
    appendDate(out, item.creditDate);
    // The order of this table is the order of the amount keys in the output.
    const std::pair<const char *, qint64> amounts[] = {{"face_value", item.faceValue}, {"paid_value", item.paidValue},
                                                       {"interest", item.interest},    {"discount", item.discount},
                                                       {"rebate", item.rebate},        {"fee", item.fee}};
    for (const auto &[key, value] : amounts) {
        out += ",\"";
        out += key;
        out += "\":";
        appendAmount(out, value);
    }
    out += ",\"reasons\":[";
    for (int i = 0; i < item.reasons.size(); ++i) {
        if (i)
            out += ',';
        appendString(out, item.reasons[i]);
    }
    out += "]}";
    return out;
}

} // namespace korva::cnab
