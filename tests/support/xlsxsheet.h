// Reading back the first sheet of a .xlsx file written by the exports (unzipped with `unzip -p`): each
// cell's type, value and number format, the column widths and the sheet's name.
#pragma once

#include <QHash>
#include <QString>

namespace korva::test {

struct SheetCell
{
    QString type;         // the t attribute: empty for a number, "s" shared, "inlineStr", "str", "b"
    QString value;        // a number's <v>; a string's text (shared strings resolved)
    QString numberFormat; // format code of the cell's style ("dd/mm/yyyy"); empty for the general format
    bool bold = false;
    bool isNumber() const { return type.isEmpty() || type == QLatin1String("n"); }
    bool isText() const
    {
        return type == QLatin1String("s") || type == QLatin1String("inlineStr") || type == QLatin1String("str");
    }
};

class XlsxSheet
{
public:
    explicit XlsxSheet(const QString &path);

    // Empty when the file was read; otherwise what went wrong.
    QString error() const { return m_error; }
    QString sheetName() const { return m_sheetName; }
    // 0-based row and column; a missing cell has an empty type and value and isPresent false.
    bool isPresent(int row, int column) const { return m_cells.contains(key(row, column)); }
    SheetCell cell(int row, int column) const { return m_cells.value(key(row, column)); }
    int rowCount() const { return m_rows; }
    // The width stored for the column (0 when none).
    double columnWidth(int column) const { return m_widths.value(column); }

    // The width libxlsxwriter stores for a width set in characters (it adds the cell padding of 5 pixels
    // and keeps 1/256 character steps), so a test can state the width it expects in characters.
    static double storedWidth(double characters);

private:
    static qint64 key(int row, int column) { return qint64(row) << 16 | column; }
    QByteArray part(const QString &path, const QString &name);

    QString m_error;
    QString m_sheetName;
    QHash<qint64, SheetCell> m_cells;
    QHash<int, double> m_widths;
    int m_rows = 0;
};

} // namespace korva::test
