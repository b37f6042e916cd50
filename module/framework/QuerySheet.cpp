// The typed export reads the result's stored cells directly (numbers and dates as they are held, texts as
// their UTF-8 bytes), so a large export costs little more than the spreadsheet library's own work; any
// other combination of field class and stored value goes through the field's conversion.
#include "module/framework/QuerySheet.h"

#include "platform/db/oradate.h"
#include "platform/db/oraformat.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/system/spreadsheet.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace korva::framework {

using db::FieldClass;
using Cell = db::Query::StoredCell;
using sys::SpreadsheetWriter;
using Style = SpreadsheetWriter::Style;

namespace {

// Exports a query to a spreadsheet by two routes that share the size check, the sheet name and the
// test for a time of day. The typed route chooses by field class, and each cell writer returns the
// characters shown, from which the column widths grow. The converting route looks only at each
// value's text, trying number, then date, then plain text. In both, titles take row 0, so record r
// lands in row r + 1, and commit comes last, after the widths; an early return or an exception
// skips it.
constexpr int ProgressEvery = 1024;   // rows between two progress calls
constexpr double NarrowestColumn = 4; // characters
constexpr double WidestColumn = 60;
constexpr double DefaultWidth = 8.43; // a new sheet's column width

// The file format's limits, checked before anything is written.
void requireFits(const db::Query &query, int columns)
{
    // Equality is refused too, because the title row takes one of the sheet's rows.
    if (query.recordCount() >= SpreadsheetWriter::MaxRows)
        throw Error(QStringLiteral("%1 rows do not fit in a sheet (at most %2 below the titles)")
                        .arg(query.recordCount())
                        .arg(SpreadsheetWriter::MaxRows - 1));
    if (columns > SpreadsheetWriter::MaxColumns)
        throw Error(QStringLiteral("%1 columns do not fit in a sheet (at most %2)")
                        .arg(columns)
                        .arg(SpreadsheetWriter::MaxColumns));
}

// Characters the sheet shows for a number in its general format (which gives at most 11).
int numberWidth(double v)
{
    char text[32];
    // to_chars gives the shortest text that reads back as the same double and adds no terminator,
    // so the length comes from the end pointer. 0.30000000000000004 has 19 characters and counts
    // as 11.
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::min(int(r.ptr - text), 11);
}

bool hasTime(double days)
{
    // Rounding to whole seconds keeps floating-point noise from counting as a time. A fraction of
    // 0.5 gives 43200 and is a time; 0.999999 rounds to 86400, a full day, and is not.
    const double seconds = std::round((days - std::floor(days)) * 86400.0);
    return seconds != 0 && seconds != 86400;
}

// Writes one typed cell; returns the characters it shows (0 when nothing was written).
class TypedCells
{
public:
    explicit TypedCells(SpreadsheetWriter &sheet) : m_sheet(sheet) {}

    int number(int row, int col, double v)
    {
        m_sheet.writeNumber(row, col, v);
        return numberWidth(v);
    }
    int date(int row, int col, double days, const db::Field &field, const QVariant &value)
    {
        const bool time = hasTime(days);
        // The widths are the lengths of dd/mm/yyyy hh:mm and dd/mm/yyyy. When the writer refuses
        // the date, it is written as text, rebuilt from the day number if the caller passed a null
        // value.
        if (m_sheet.writeDate(row, col, days, time ? Style::DateTime : Style::Date))
            return time ? 16 : 10;
        return text(row, col, field.displayTextOf(value.isNull() ? QVariant(db::fromOraDate(days)) : value));
    }
    int text(int row, int col, const char *bytes, int size)
    {
        bool valid = false;
        const int chars = sys::utf8Length(bytes, size, &valid);
        // Malformed UTF-8 takes the QString road, where fromUtf8 substitutes replacement
        // characters for the bad bytes.
        if (!valid)
            return text(row, col, QString::fromUtf8(bytes, size));
        // The bytes come with a length, while writeText gets a C string; the copy supplies the
        // terminator, and the member buffer reuses its memory from cell to cell.
        m_buffer.assign(bytes, size_t(size));
        m_sheet.writeText(row, col, m_buffer.c_str());
        return chars;
    }
    int text(int row, int col, const QString &s)
    {
        if (s.isEmpty())
            return 0;
        m_sheet.writeText(row, col, s);
        return int(s.size());
    }
    // Any value of the field's class, as the field gives it.
    int value(int row, int col, const db::Field &field, const QVariant &v)
    {
        if (v.isNull())
            return 0;
        switch (field.fieldClass()) {
        case FieldClass::Float:
        case FieldClass::Integer:
            return number(row, col, v.toDouble());
        case FieldClass::DateTime: {
            const double days = db::toOraDate(v.toDateTime());
            // NaN marks a value with no usable day number, which is written as the field's display
            // text.
            return std::isnan(days) ? text(row, col, field.displayTextOf(v)) : date(row, col, days, field, v);
        }
        default:
            return text(row, col, field.displayTextOf(v));
        }
    }

private:
    SpreadsheetWriter &m_sheet;
    std::string m_buffer;
};

} // namespace

QString querySheetName()
{
    return QStringLiteral("Relatório");
}

bool writeQuerySheet(db::Query &query, const QString &path, const SheetProgress &progress)
{
    if (!query.active())
        query.open();
    requireFits(query, query.fieldCount());
    const int fields = query.fieldCount();
    const int rows = query.recordCount();
    SpreadsheetWriter sheet(path, querySheetName());
    TypedCells cells(sheet);

    std::vector<FieldClass> classes(static_cast<size_t>(fields));
    std::vector<int> widths(static_cast<size_t>(fields));
    for (int c = 0; c < fields; ++c) {
        const db::Field &f = query.field(c);
        classes[size_t(c)] = f.fieldClass();
        sheet.writeText(0, c, f.displayLabel(), Style::Bold);
        widths[size_t(c)] = int(f.displayLabel().size()) + 1; // bold is wider
    }

    for (int r = 0; r < rows; ++r) {
        // Called at rows 0, 1024, 2048 and so on; an empty result skips this and gets just the
        // closing call.
        if (progress && r % ProgressEvery == 0 && !progress(r, rows))
            return false;
        const int row = r + 1;
        for (int c = 0; c < fields; ++c) {
            const Cell cell = query.storedCell(r, c);
            if (cell.kind == Cell::Null)
                continue;
            // -1 means that no direct case below took the cell. It must differ from 0, the valid
            // result for an empty text, or empty texts would be converted a second time.
            int shown = -1;
            switch (classes[size_t(c)]) {
            case FieldClass::Float:
                if (cell.kind == Cell::Float)
                    shown = cells.number(row, c, cell.number);
                else if (cell.kind == Cell::Int)
                    shown = cells.number(row, c, double(cell.integer));
                break;
            case FieldClass::Integer:
                if (cell.kind == Cell::Int)
                    shown = cells.number(row, c, double(cell.integer));
                break;
            case FieldClass::DateTime:
                if (cell.kind == Cell::Float || cell.kind == Cell::Int) {
                    const double days = cell.kind == Cell::Float ? cell.number : double(cell.integer);
                    // The null QVariant spares fetching the cell's value; date() needs one just
                    // when the writer refuses the day number.
                    shown = cells.date(row, c, days, query.field(c), QVariant());
                }
                break;
            case FieldClass::String:
            case FieldClass::Memo:
                if (cell.kind == Cell::Text)
                    shown = cell.size ? cells.text(row, c, cell.bytes, cell.size) : 0;
                break;
            // Blobs have no direct form and fall through to the field's display text.
            case FieldClass::Blob:
                break;
            }
            if (shown < 0)
                shown = cells.value(row, c, query.field(c), query.cellValue(r, c));
            widths[size_t(c)] = std::max(widths[size_t(c)], shown);
        }
    }
    // This last call can still stop the export, since nothing has been committed yet.
    if (progress && !progress(rows, rows))
        return false;
    for (int c = 0; c < fields; ++c)
        sheet.setColumnWidth(c, std::clamp(widths[size_t(c)] + 2.0, NarrowestColumn, WidestColumn));
    sheet.commit();
    return true;
}

void writeConvertedQuerySheet(db::Query &query, const QString &path, int columns)
{
    if (!query.active())
        query.open();
    const int count = columns <= 0 ? query.fieldCount() : std::min(columns, query.fieldCount());
    requireFits(query, count);
    SpreadsheetWriter sheet(path, querySheetName());
    std::vector<double> widths(static_cast<size_t>(count), DefaultWidth);
    for (int c = 0; c < count; ++c) {
        const QString name = query.field(c).displayLabel();
        sheet.writeText(0, c, name);
        // A title of 8 letters keeps the default 8.43; one of 9 widens the column to 12.
        if (widths[size_t(c)] < name.size())
            widths[size_t(c)] = name.size() + 3;
    }

    QLocale locale;
    // Where the point groups digits, 1.234 is then not taken for 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    static const QString dateMasks[] = {QStringLiteral("DD/MM/YYYY HH24:MI:SS"), QStringLiteral("DD/MM/YYYY HH24:MI"),
                                        QStringLiteral("DD/MM/YYYY")};
    for (int r = 0; r < query.recordCount(); ++r) {
        for (int c = 0; c < count; ++c) {
            const db::Field &field = query.field(c);
            const QVariant value = query.cellValue(r, c);
            if (value.isNull())
                continue;
            const QString text = field.textOf(value);
            if (text.size() > widths[size_t(c)])
                widths[size_t(c)] = text.size() + 5;
            bool number = false;
            const double d = locale.toDouble(text, &number);
            // The field's class is not consulted, so a text 007 becomes the number 7. The finite
            // test keeps texts that parse as infinity or NaN out of the number cells.
            if (number && std::isfinite(d)) {
                sheet.writeNumber(r + 1, c, d);
                continue;
            }
            std::optional<QDateTime> date;
            // The masks are tried in this order and the first one that parses wins.
            for (const QString &mask : dateMasks)
                if (!date)
                    date = db::parseDate(text.trimmed(), mask);
            const double days = date ? db::toOraDate(*date) : NAN;
            // NaN stands for no date and skips the write; a date the writer refuses also drops
            // through to plain text.
            if (!std::isnan(days) &&
                sheet.writeDate(r + 1, c, days, hasTime(days) ? Style::DateTimeSeconds : Style::Date))
                continue;
            sheet.writeText(r + 1, c, text);
        }
    }
    for (int c = 0; c < count; ++c)
        sheet.setColumnWidth(c, widths[size_t(c)]);
    sheet.commit();
}

} // namespace korva::framework
