// The library builds the workbook by name in OutputFile's temporary file beside the target, which takes the
// target's name only when the library reports a complete file: a failed export never leaves half a file or
// spoils the one it would replace.
#include "platform/system/spreadsheet.h"

#include "platform/errors.h"
#include "platform/system/outputfile.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cmath>

namespace korva::sys {

namespace {

constexpr const char *NumberFormats[] = {nullptr, nullptr, "dd/mm/yyyy", "dd/mm/yyyy hh:mm", "dd/mm/yyyy hh:mm:ss"};

// The sheet's calendar counts 29 February 1900, which never was: from 1 March 1900 its numbers are the
// ERP's, before that one less, and 1 January 1900 is its day 1.
constexpr double FirstSheetDay = 2;    // 1900-01-01 in days since 1899-12-30
constexpr double FirstShiftedDay = 61; // 1900-03-01

} // namespace

int utf8Length(const char *utf8, int size, bool *valid)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8);
    int chars = 0;
    bool ok = true;
    for (int i = 0; i < size; ++chars) {
        const unsigned char c = p[i];
        int extra = c < 0x80                   ? 0
                    : (c >= 0xc2 && c <= 0xdf) ? 1
                    : (c & 0xf0) == 0xe0       ? 2
                    : (c >= 0xf0 && c <= 0xf4) ? 3
                                               : -1;
        if (extra < 0 || i + extra >= size) {
            ok = false;
            extra = 0;
        }
        for (int k = 1; k <= extra; ++k)
            if ((p[i + k] & 0xc0) != 0x80) {
                ok = false;
                extra = k - 1;
                break;
            }
        i += extra + 1;
    }
    if (valid)
        *valid = ok;
    return chars;
}

SpreadsheetWriter::SpreadsheetWriter(const QString &path, const QString &sheetName) : m_path(path)
{
    m_out = std::make_unique<OutputFile>(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(QFile::encodeName(m_out->temporaryPath()).constData(), &options);
    if (!m_book)
        throw Error(QStringLiteral("cannot write %1: the spreadsheet could not be started").arg(path));
    m_sheet = workbook_add_worksheet(m_book, sheetName.toUtf8().constData());
    if (!m_sheet) {
        lxw_workbook_free(m_book);
        m_book = nullptr;
        throw Error(QStringLiteral("cannot write %1: invalid sheet name \"%2\"").arg(path, sheetName));
    }
    for (int s = int(Style::Bold); s <= int(Style::DateTimeSeconds); ++s) {
        m_formats[s] = workbook_add_format(m_book);
        if (Style(s) == Style::Bold)
            format_set_bold(m_formats[s]);
        else
            format_set_num_format(m_formats[s], NumberFormats[s]);
    }
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    if (m_book)
        lxw_workbook_free(m_book); // drops the rows written so far without building a file
}

void SpreadsheetWriter::fail(int error) const
{
    throw Error(QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void SpreadsheetWriter::writeNumber(int row, int column, double value, Style style)
{
    if (!std::isfinite(value)) {
        writeText(row, column, QString::number(value), style);
        return;
    }
    if (const lxw_error e = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(style)))
        fail(e);
}

void SpreadsheetWriter::writeText(int row, int column, const char *utf8, Style style)
{
    lxw_error e = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8, format(style));
    if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        // Rare: cut at the last character a cell holds and write again.
        QString text = QString::fromUtf8(utf8);
        text.truncate(MaxTextLength);
        if (text.size() > 0 && text.back().isHighSurrogate())
            text.chop(1);
        e = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                   format(style));
    }
    if (e)
        fail(e);
}

void SpreadsheetWriter::writeText(int row, int column, const QString &text, Style style)
{
    writeText(row, column, text.toUtf8().constData(), style);
}

bool SpreadsheetWriter::writeDate(int row, int column, double days, Style style)
{
    if (!(days >= FirstSheetDay))
        return false;
    writeNumber(row, column, days < FirstShiftedDay ? days - 1 : days, style);
    return true;
}

void SpreadsheetWriter::setColumnWidth(int column, double width)
{
    if (const lxw_error e = worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr))
        fail(e);
}

void SpreadsheetWriter::commit()
{
    const lxw_error e = workbook_close(m_book);
    m_book = nullptr;
    if (e)
        fail(e);
    m_out->commit();
}

} // namespace korva::sys
