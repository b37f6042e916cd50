// A small .xlsx reader for tests: enough of the sheet, shared strings, styles and workbook parts.
#include "tests/support/xlsxsheet.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace korva::test {

namespace {

// "BC12" -> row 11, column 54.
bool parseReference(const QString &ref, int *row, int *column)
{
    // Column letters are base-26 digits running from 1 to 26, with no zero. For "BC12", B gives 2
    // and C gives 2 * 26 + 3 = 55, stored as column 54; the remaining "12" becomes row 11.
    int c = 0, i = 0;
    for (; i < ref.size() && ref[i].isUpper(); ++i)
        c = c * 26 + (ref[i].unicode() - 'A' + 1);
    bool ok = false;
    *row = ref.mid(i).toInt(&ok) - 1;
    *column = c - 1;
    // Both parts are required: toInt() clears ok on an empty or non-numeric rest, and c stays 0
    // when no capital letters lead. The outputs are written even when this returns false.
    return ok && c > 0;
}

// Built-in number formats the exports could meet.
QString builtinFormat(int id)
{
    switch (id) {
    case 14:
        return QStringLiteral("mm-dd-yy");
    case 22:
        return QStringLiteral("m/d/yy h:mm");
    default:
        return {};
    }
}

} // namespace

// Unpacks one archive member to memory through the standard output of `unzip -p`. A process that
// does not start, crashes or outlasts 60 s sets m_error; the exit code is not looked at, so a
// missing member just yields whatever was printed, normally nothing.
QByteArray XlsxSheet::part(const QString &path, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit)
        m_error = QStringLiteral("unzip failed on %1").arg(name);
    return unzip.readAllStandardOutput();
}

// The shared strings and styles are loaded first because cells refer to both by index.
XlsxSheet::XlsxSheet(const QString &path)
{
    // Shared strings (absent when every string is inline).
    QStringList shared;
    {
        QXmlStreamReader x(part(path, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // An item with several formatted runs has one <t> for each, so they are joined
                // into a single string.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Added even when empty, since the position in the list is the index that cells
                // use.
                shared << current;
                inSi = false;
            }
        }
    }
    // Styles: each cell style's number format and whether its font is bold.
    QList<QPair<QString, bool>> styles;
    {
        QHash<int, QString> formats;
        QList<bool> boldFonts;
        QXmlStreamReader x(part(path, QStringLiteral("xl/styles.xml")));
        QString section;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) {
                // Leaving the section matters because <font> and <xf> also occur under other
                // parents, and counting those would shift the indexes.
                if (x.isEndElement() && (x.name() == QLatin1String("cellXfs") || x.name() == QLatin1String("fonts")))
                    section.clear();
                continue;
            }
            const auto a = x.attributes();
            if (x.name() == QLatin1String("numFmt"))
                formats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                               a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("fonts") || x.name() == QLatin1String("cellXfs"))
                section = x.name().toString();
            else if (x.name() == QLatin1String("font") && section == QLatin1String("fonts"))
                boldFonts << false;
            else if (x.name() == QLatin1String("b") && section == QLatin1String("fonts") && !boldFonts.isEmpty())
                boldFonts.last() = true;
            else if (x.name() == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                const int font = a.value(QLatin1String("fontId")).toInt();
                // A format defined in the file wins over the built-in one with the same id. Fonts
                // and formats precede cellXfs in the part, so both tables are filled by now.
                styles << qMakePair(formats.contains(id) ? formats.value(id) : builtinFormat(id),
                                    font < boldFonts.size() && boldFonts.at(font));
            }
        }
    }
    {
        QXmlStreamReader x(part(path, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
                m_sheetName = x.attributes().value(QLatin1String("name")).toString();
                break;
            }
    }
    QXmlStreamReader x(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    int row = -1, column = -1;
    SheetCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (x.name() == QLatin1String("col")) {
                // One <col> covers an inclusive, 1-based range: min 2 and max 4 fill keys 1, 2 and
                // 3.
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    m_widths.insert(c - 1, a.value(QLatin1String("width")).toDouble());
            } else if (x.name() == QLatin1String("c")) {
                if (!parseReference(a.value(QLatin1String("r")).toString(), &row, &column))
                    m_error = QStringLiteral("bad cell reference");
                cell = SheetCell();
                cell.type = a.value(QLatin1String("t")).toString();
                // A cell without the s attribute gets 0, the first style.
                const int s = a.value(QLatin1String("s")).toInt();
                if (s < styles.size()) {
                    cell.numberFormat = styles.at(s).first;
                    cell.bold = styles.at(s).second;
                }
            } else if (x.name() == QLatin1String("v")) {
                cell.value = x.readElementText();
                if (cell.type == QLatin1String("s"))
                    cell.value = shared.value(cell.value.toInt());
            } else if (x.name() == QLatin1String("t")) {
                cell.value += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Stored at the end tag, once the value elements inside the cell have been read.
            m_cells.insert(key(row, column), cell);
            // The highest row seen plus one, so blank rows above it count too.
            m_rows = std::max(m_rows, row + 1);
        }
    }
    // An empty or malformed sheet part ends the loop and is reported here, replacing any earlier
    // message.
    if (x.hasError())
        m_error = x.errorString();
}

double XlsxSheet::storedWidth(double characters)
{
    constexpr double digit = 7, padding = 5;
    // For 10 characters: 70 + 5 = 75 pixels, then 75 / 7 * 256 = 2742.86, cut to 2742 / 256 =
    // 10.7109375. Below one character the padding scales with the width, and both branches meet at
    // 12 pixels for exactly 1.
    const double pixels = characters < 1 ? std::floor(characters * (digit + padding) + 0.5)
                                         : std::floor(characters * digit + 0.5) + padding;
    return std::floor(pixels / digit * 256.0) / 256.0;
}

} // namespace korva::test
