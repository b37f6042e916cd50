// Writing a one-sheet workbook (.xlsx) with libxlsxwriter: numbers, dates, texts, a bold style and column
// widths. It knows nothing of datasets; the module decides what goes in which cell.
#pragma once

#include <QString>

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace korva::sys {

class OutputFile;

class SpreadsheetWriter
{
public:
    enum class Style { Plain, Bold, Date, DateTime, DateTimeSeconds };

    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767; // characters in one cell

    // Rows go to disk as they are written (the library's constant-memory mode), so they must come in
    // ascending order; a cell of a row before the current one is lost. The workbook is built in a
    // scratch file; `path` is replaced only by commit(). Throws korva::Error when it cannot start.
    SpreadsheetWriter(const QString &path, const QString &sheetName);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter &) = delete;
    SpreadsheetWriter &operator=(const SpreadsheetWriter &) = delete;

    // A non-finite number is written as its text (the file format has no such numbers).
    void writeNumber(int row, int column, double value, Style style = Style::Plain);
    // `utf8` ends with a NUL; a longer text than a cell holds is cut at a character boundary.
    void writeText(int row, int column, const char *utf8, Style style = Style::Plain);
    void writeText(int row, int column, const QString &text, Style style = Style::Plain);
    // A date as the ERP stores it (days since 1899-12-30, the fraction being the time) in a date style.
    // False, and nothing written, for a day the sheet's calendar cannot show (before 1 January 1900).
    bool writeDate(int row, int column, double days, Style style);
    // Width in characters of the default font.
    void setColumnWidth(int column, double width);

    // Finishes the workbook and puts it under its name. Throws korva::Error naming the path; the target
    // is then as it was. Destroying the writer without commit() leaves the target untouched.
    void commit();

private:
    [[noreturn]] void fail(int error) const;
    lxw_format *format(Style style) const { return m_formats[int(style)]; }

    QString m_path;
    std::unique_ptr<OutputFile> m_out; // the library fills its temporary file by name
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_formats[5] = {};
};

// Characters of a UTF-8 text of `size` bytes, and whether the bytes are well-formed UTF-8.
int utf8Length(const char *utf8, int size, bool *valid);

} // namespace korva::sys
