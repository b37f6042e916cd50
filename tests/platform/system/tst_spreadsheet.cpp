// The spreadsheet writer, read back from the file: dates in the sheet's calendar, texts a cell cannot hold,
// numbers the format has no notation for, and a target replaced only by a finished workbook.
#include "platform/errors.h"
#include "platform/system/spreadsheet.h"
#include "tests/support/testfiles.h"
#include "tests/support/xlsxsheet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using korva::sys::SpreadsheetWriter;
using korva::test::XlsxSheet;
using Style = SpreadsheetWriter::Style;

// Writes small workbooks with SpreadsheetWriter, commits them and reads them back with XlsxSheet,
// so the checks rest on the file and not on what the writer remembers. The cases share one
// temporary directory and use a file name of their own in it. Nothing reaches the target before
// commit, which is why each read comes after it. utf8Length is checked on plain byte strings,
// without a workbook.
class TstSpreadsheet : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void dates_data()
    {
        QTest::addColumn<double>("days"); // days since 1899-12-30, as the ERP stores dates
        QTest::addColumn<bool>("written");
        QTest::addColumn<double>("serial");
        // Counted from 1899-12-30 this day is 2, but its serial is 1. Sheets count a 29 February
        // 1900 that never existed as serial 60, so days before it are one lower and from 1 March,
        // 61 on both sides, the numbers agree.
        QTest::newRow("1 January 1900") << 2.0 << true << 1.0;
        QTest::newRow("28 February 1900") << 60.0 << true << 59.0;
        QTest::newRow("1 March 1900") << 61.0 << true << 61.0;
        QTest::newRow("with a time") << 45366.75 << true << 45366.75;
        // Days before 1 January 1900 have no serial: writeDate returns false and the cell stays
        // absent, so the last column is not compared.
        QTest::newRow("31 December 1899") << 1.0 << false << 0.0;
        QTest::newRow("1850") << -18262.0 << false << 0.0;
    }
    void dates()
    {
        QFETCH(double, days);
        QFETCH(bool, written);
        QFETCH(double, serial);
        const QString path = dir.filePath("datas.xlsx");
        SpreadsheetWriter sheet(path, "Datas");
        QCOMPARE(sheet.writeDate(0, 0, days, Style::Date), written);
        sheet.commit();
        const XlsxSheet back(path);
        QCOMPARE(back.isPresent(0, 0), written);
        if (written) {
            QCOMPARE(back.cell(0, 0).value.toDouble(), serial);
            QCOMPARE(back.cell(0, 0).numberFormat, QStringLiteral("dd/mm/yyyy"));
        }
    }

    void cellsTheFormatCannotHoldAsIs()
    {
        const QString path = dir.filePath("limites.xlsx");
        SpreadsheetWriter sheet(path, "Limites");
        // é takes two bytes in UTF-8, so a cut that counted bytes would not leave MaxTextLength
        // characters.
        sheet.writeText(0, 0, QString(40000, QChar(0xe9)));
        // The literal is in two parts because a hex escape takes every hex digit that follows:
        // joined, the b would become part of \x01.
        sheet.writeText(0, 1,
                        QStringLiteral("a\x01"
                                       "b <&>"));
        sheet.writeNumber(0, 2, std::numeric_limits<double>::infinity());
        sheet.writeText(0, 3, QStringLiteral("negrito"), Style::Bold);
        sheet.setColumnWidth(1, 12);
        sheet.commit();
        const XlsxSheet back(path);
        QVERIFY2(back.error().isEmpty(), qPrintable(back.error()));
        QCOMPARE(back.cell(0, 0).value, QString(SpreadsheetWriter::MaxTextLength, QChar(0xe9)));
        QVERIFY(back.cell(0, 1).isText()); // a control character is escaped, the file stays readable
        QVERIFY(back.cell(0, 1).value.endsWith(QStringLiteral("b <&>")));
        QVERIFY(back.cell(0, 2).isText());
        QCOMPARE(back.cell(0, 2).value, QStringLiteral("inf"));
        QVERIFY(back.cell(0, 3).bold);
        QCOMPARE(back.columnWidth(1), XlsxSheet::storedWidth(12));
    }

    void targetReplacedOnlyByAFinishedWorkbook()
    {
        const QString path = dir.filePath("alvo.xlsx");
        QVERIFY(korva::test::writeFile(path, "antigo"));
        {
            // The writer is destroyed at the end of this block without a commit, and the old bytes
            // must still be there.
            SpreadsheetWriter sheet(path, "Abandonada");
            sheet.writeNumber(0, 0, 1);
        }
        QCOMPARE(korva::test::readFile(path), QByteArray("antigo"));

        try {
            // refused when its temporary file cannot be made beside the target
            SpreadsheetWriter missing(dir.filePath("falta/alvo.xlsx"), "Falta");
            missing.writeNumber(0, 0, 1);
            missing.commit();
            QFAIL("a folder that does not exist was written");
        } catch (const korva::Error &e) {
            QVERIFY(e.message().contains(dir.filePath("falta/alvo.xlsx")));
        }

        SpreadsheetWriter sheet(path, "Nova");
        sheet.writeNumber(0, 0, 1);
        sheet.commit();
        QCOMPARE(XlsxSheet(path).sheetName(), QStringLiteral("Nova"));
    }

    // A slash is not allowed in a sheet name, and the constructor itself refuses it, before any
    // cell is written.
    void badSheetName() { QVERIFY_THROWS_EXCEPTION(korva::Error, SpreadsheetWriter(dir.filePath("x.xlsx"), "a/b")); }

    void utf8Length_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii") << QByteArray("abc") << 3 << true;
        // Nine bytes, 2 + 3 + 4, make three characters.
        QTest::newRow("two, three and four bytes") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80") << 3 << true;
        QTest::newRow("empty") << QByteArray() << 0 << true;
        // A byte that fits no sequence counts as one character: a and 0x80 give 2.
        QTest::newRow("stray continuation") << QByteArray("a\x80") << 2 << false;
        QTest::newRow("cut short") << QByteArray("a\xc3") << 2 << false;
        QTest::newRow("overlong") << QByteArray("\xc0\x80") << 2 << false;
        // 0xe1 announces a three-byte sequence, but the ! after it does not continue one. The byte
        // then counts alone and the ! is still counted, so o, l, 0xe1 and ! give 4.
        QTest::newRow("latin-1") << QByteArray("ol\xe1!") << 4 << false;
    }
    void utf8Length()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, chars);
        QFETCH(bool, valid);
        // Starts as the opposite of the expected result, so a call that leaves ok untouched fails.
        bool ok = !valid;
        QCOMPARE(korva::sys::utf8Length(bytes.constData(), int(bytes.size()), &ok), chars);
        QCOMPARE(ok, valid);
    }
};

QTEST_MAIN(TstSpreadsheet)
#include "tst_spreadsheet.moc"
