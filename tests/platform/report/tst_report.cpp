// The report engine through its devices: pages and page numbers, groups and sums, growing bands, hidden items,
// masks, paper, the printer, data from a query, pictures and rich text.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/report/datasource.h"
#include "platform/report/format.h"
#include "platform/report/printerdevice.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "tests/platform/report/reportfiles.h"
#include "tests/support/modaldriver.h"

#include <QComboBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

using namespace korva::report;
using korva::test::pdfPages;
using korva::test::savePdf;

namespace {

// n rows "Linha 001".. with VALOR = the row's number.
QList<QVariantMap> linhas(int n)
{
    QList<QVariantMap> rows;
    // Numbers are padded to three digits (7 gives "Linha 007"), so up to 999 rows no name is the
    // beginning of another and a text search finds the row meant.
    for (int i = 1; i <= n; ++i)
        rows << QVariantMap{{"NOME", QStringLiteral("Linha %1").arg(i, 3, 10, QLatin1Char('0'))}, {"VALOR", i}};
    return rows;
}

// A list: title in the page header, one line per row, "Página n de m" in the page footer. The body holds
// 51 lines of 5 mm: 297 - 2 x 10 (margins) - 10 (header) - 8 (footer) = 259 mm.
void listing(Report &r, const DataSource &rows)
{
    r.page.margins = QMarginsF(10, 10, 10, 10);
    // The report is given the address of the source, so callers keep rows alive until render() is
    // done.
    r.setDataSource(&rows);
    r.pageHeader.height = 10;
    r.pageHeader.add<TextItem>(QRectF(0, 0, 100, 6), QStringLiteral("Relatório de linhas"));
    r.detail.height = 5;
    r.detail.add<FieldItem>(QRectF(0, 0, 40, 5), QStringLiteral("NOME"));
    r.pageFooter.height = 8;
    // The item ends at 100 + 90 = 190 mm, the width of an upright A4 page less its margins, which
    // puts the right-aligned number against the right margin.
    r.pageFooter.add<PageNumberItem>(QRectF(100, 2, 90, 5)).style.alignment = Qt::AlignRight | Qt::AlignTop;
}

// pdftotext -layout pads with blanks and line ends to imitate the page. Reducing each run to one
// blank and trimming the ends lets the tests look for neighbouring columns as "b 10,00" and use
// startsWith and endsWith. The list is taken by value, so the caller's pages stay as they were.
QStringList simplified(QStringList pages)
{
    for (QString &p : pages)
        p = p.simplified();
    return pages;
}

// The page painted at 10 pixels per millimetre on white.
QImage paintAt10PerMm(const Document &doc, int page)
{
    const QSizeF mm = doc.pageSize();
    QImage image(qRound(mm.width() * 10), qRound(mm.height() * 10), QImage::Format_RGB32);
    // The painter takes the device's resolution from the image, so this has to agree with the size
    // above and be set before the painter is made: 10 pixels per mm are 10000 per metre, or 254
    // dpi.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    // A new QImage holds undefined pixels; the checks for blank paper need a white start.
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paintPage(page, painter);
    return image;
}

// Smallest gray value in row y from x0 to x1, both included: 255 means nothing but white, lower
// means ink. Scanning a few pixels to each side of a thin rule allows for rounding of its
// position. The range must lie inside the image.
int darkest(const QImage &image, int x0, int x1, int y)
{
    int gray = 255;
    for (int x = x0; x <= x1; ++x)
        gray = std::min(gray, qGray(image.pixel(x, y)));
    return gray;
}

} // namespace

// Most tests build a Report, render it to a Document and then look at that through a device: a PDF
// read back with the poppler tools, an image whose pixels are sampled, a QPrinter or the Viewer.
// Lengths in the reports are millimetres, while wordTops() and pdfPageSizePoints() give points.
// The output files share one folder and stay there after the run, so names must differ between
// tests, and a test that may produce no file removes the old one first.
class TstReport : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts have Brazilian separators, as in 1.234.567,50, so the locale is fixed
    // before the first test and not taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void masks_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // The part before the semicolon is for positive values and the part after it for negative
        // ones. The comma in the mask asks for thousands groups and .00 for two decimals; the
        // characters printed for them are the locale's.
        QTest::newRow("money") << QVariant(1234567.5) << "#,0.00;-#,0.00"
                               << "1.234.567,50";
        // Rounded to two decimals, -0.456 becomes -0,46; the 0 before the point in the mask keeps
        // the leading zero.
        QTest::newRow("money negative") << QVariant(-0.456) << "#,0.00;-#,0.00"
                                        << "-0,46";
        QTest::newRow("weight") << QVariant(12500.0) << "#,0.000;-#,0.000"
                                << "12.500,000";
        QTest::newRow("weight negative") << QVariant(-1234.5678) << "#,0.000;-#,0.000"
                                         << "-1.234,568";
        QTest::newRow("integer value") << QVariant(42) << "#,0.00;-#,0.00"
                                       << "42,00";
        // Without a mask a number keeps the decimals it has and gets the locale's comma, but no
        // thousands groups.
        QTest::newRow("no mask") << QVariant(1234.5) << ""
                                 << "1234,5";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "dd/mm/yyyy"
                              << "05/03/2024";
        // In these masks mm is the month and nn the minutes; a single h prints the hour without a
        // leading zero, hence 9:07.
        QTest::newRow("date time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7))) << "dd/mm/yyyy h:nn"
                                   << "05/03/2024 9:07";
        // A date and time at midnight prints as a bare date when no mask is given.
        QTest::newRow("date without mask") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << ""
                                           << "05/03/2024";
        // A numeric mask leaves text that isn't a number as it is.
        QTest::newRow("text") << QVariant(QStringLiteral("CT-e")) << "#,0.00"
                              << "CT-e";
        // A null value prints as nothing, not as 0,00, so a report can tell a missing amount from
        // a zero.
        QTest::newRow("null") << QVariant() << "#,0.00"
                              << "";
    }
    void masks()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatValue(value, mask), text);
    }

    void pageNumbersAcrossPageBreaks()
    {
        ListDataSource rows(linhas(120));
        Report r;
        listing(r, rows);
        const Document doc = r.render();
        // 120 rows at 51 a page make 51 + 51 + 18, so three pages.
        QCOMPARE(doc.pageCount(), 3);
        const QString pdf = savePdf(doc, "report_paginas");
        const QStringList pages = simplified(pdfPages(pdf));
        QCOMPARE(pages.size(), 3);
        // The report's font (Arial, which the system maps to Liberation Sans), not the device's default.
        const QString fonts = korva::test::toolOutput("pdffonts", {pdf});
        QVERIFY2(fonts.contains("LiberationSans") && !fonts.contains("DejaVu"), qPrintable(fonts));
        for (int p = 0; p < 3; ++p) {
            // With the blanks simplified, the header's title must be the first text of the page
            // and the footer's number the last.
            QVERIFY2(pages[p].startsWith("Relatório de linhas"), qPrintable(pages[p]));
            QVERIFY2(pages[p].endsWith(QStringLiteral("Página %1 de 3").arg(p + 1)), qPrintable(pages[p]));
        }
        // 51 lines a page, none lost or repeated.
        QVERIFY(pages[0].contains("Linha 051") && !pages[0].contains("Linha 052"));
        QVERIFY(pages[1].contains("Linha 052 ") && pages[1].contains("Linha 102") && !pages[1].contains("Linha 103"));
        QVERIFY(pages[2].contains("Linha 103") && pages[2].contains("Linha 120"));
        // The title doesn't count, as its "linhas" is in small letters. Together with the page
        // limits above, the total of 120 rules out a row printed twice or dropped.
        QCOMPARE(pages.join(' ').count("Linha "), 120);
    }

    // Group A fits a page, B runs onto a second page (its header printed again there), C is last. Each group
    // starts a page and its own numbering; the footers' sums restart at each group, the summary's does not;
    // a header shows its group's total before the rows print.
    void groupsSumsAndPages()
    {
        // The rows are in group order. The sums to expect are A 1.5 + 2.25 = 3.75, B 60 x 10 =
        // 600, C 1000.5 + 2000 + 0.25 = 3000.75, and 3604.50 for the whole report.
        QList<QVariantMap> data;
        for (double v : {1.5, 2.25})
            data << QVariantMap{{"GRUPO", "A"}, {"NOME", "a"}, {"VALOR", v}};
        for (int i = 0; i < 60; ++i)
            data << QVariantMap{{"GRUPO", "B"}, {"NOME", "b"}, {"VALOR", 10.0}};
        for (double v : {1000.5, 2000.0, 0.25})
            data << QVariantMap{{"GRUPO", "C"}, {"NOME", "c"}, {"VALOR", v}};
        ListDataSource rows(data);
        Report r;
        listing(r, rows);
        r.detail.add<FieldItem>(QRectF(50, 0, 30, 5), "VALOR", "#,0.00;-#,0.00").style.alignment = Qt::AlignRight;
        // Held by reference, because the header's text and the footer's sum below both name this
        // group of the report as the one to total.
        Group &g = r.addGroup("GRUPO");
        // newPage isn't set here: the four pages expected below require that restarting the
        // numbering also starts a new page.
        g.resetPageNumber = true;
        g.reprintHeader = true;
        g.header.height = 8;
        // This runs while the header prints, before the group's rows, so groupTotal() has to know
        // the rows still to come, unlike a sum gathered on the way.
        g.header.add<ComputedTextItem>(QRectF(0, 0, 120, 6), [&g](const RenderContext &c) {
            return QStringLiteral("Grupo %1 total %2")
                .arg(c.value("GRUPO").toString(), formatValue(c.groupTotal("VALOR", g), "#,0.00;-#,0.00"));
        });
        g.footer.height = 6;
        g.footer.add<TextItem>(QRectF(0, 0, 30, 5), "Soma do grupo");
        // Naming the group makes the sum start again at each group; the sum in the summary names
        // none and runs over all rows.
        g.footer.add<SumItem>(QRectF(50, 0, 30, 5), "VALOR", "#,0.00;-#,0.00", &g).style.alignment = Qt::AlignRight;
        r.summary.height = 6;
        r.summary.add<TextItem>(QRectF(0, 0, 30, 5), "Total geral");
        r.summary.add<SumItem>(QRectF(50, 0, 30, 5), "VALOR", "#,0.00;-#,0.00").style.alignment = Qt::AlignRight;

        const Document document = r.render();
        const QStringList pages = simplified(pdfPages(savePdf(document, "report_grupos")));
        // One page for A, two for B and one for C, which also holds the summary.
        QCOMPARE(pages.size(), 4);
        // the screen's status line says what the page says, and where the page lies in the whole apart
        Viewer viewer;
        viewer.setDocument(document);
        const QStringList status = {"Página 1 de 1 (1 de 4 no total)", "Página 1 de 2 (2 de 4 no total)",
                                    "Página 2 de 2 (3 de 4 no total)", "Página 1 de 1 (4 de 4 no total)"};
        // gotoPage() counts from 1, the status list from 0.
        for (int p = 1; p <= 4; ++p) {
            viewer.gotoPage(p);
            QCOMPARE(viewer.statusText(), status[p - 1]);
        }
        const QList<QStringList> expected = {
            {"Grupo A total 3,75", "Soma do grupo 3,75", "Página 1 de 1"},
            {"Grupo B total 600,00", "Página 1 de 2"},
            {"Grupo B total 600,00", "Soma do grupo 600,00", "Página 2 de 2"},
            {"Grupo C total 3.000,75", "Soma do grupo 3.000,75", "Total geral 3.604,50", "Página 1 de 1"},
        };
        for (int p = 0; p < 4; ++p)
            for (const QString &text : expected[p])
                QVERIFY2(pages[p].contains(text), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(pages[p])));
        // B's footer follows its last row, so the first of its two pages must not show a sum yet.
        QVERIFY(!pages[1].contains("Soma") && !pages[0].contains("Total geral"));
        // The group header takes 8 of the 259 mm, leaving 251 mm: 50 rows of 5 mm on B's first
        // page and the other 10 on its second. The blank before the b keeps the match to whole
        // detail lines.
        QCOMPARE(pages[1].count(" b 10,00"), 50);
        QCOMPARE(pages[2].count(" b 10,00"), 10);
    }

    // A wrapping text makes its line as tall as its lines; the rule beside it grows along; the next row
    // prints below.
    void detailGrowsWithWrappedText()
    {
        // The last word, "termo", occurs once, so its position shows where the wrapped text ends.
        ListDataSource rows({{{"NOME", "Primeira"}, {"TEXTO", QString("palavra ").repeated(12) + "termo"}},
                             {{"NOME", "Segunda"}, {"TEXTO", "curto"}}});
        Report r;
        r.page.margins = QMarginsF(10, 10, 10, 10);
        r.setDataSource(&rows);
        r.detail.height = 5;
        r.detail.add<FieldItem>(QRectF(0, 0, 18, 5), "NOME");
        auto &texto = r.detail.add<FieldItem>(QRectF(20, 0, 30, 5), "TEXTO");
        texto.style.wordWrap = true;
        // Wrapping breaks the text into lines, and stretch lets the item, and with it the band,
        // become taller than the 5 mm given.
        texto.stretch = true;
        r.detail.add<LineItem>(QRectF(60, 0, 0, 5), Qt::Vertical).growWithBand = true;
        const Document doc = r.render();
        const QString pdf = savePdf(doc, "report_crescimento");

        const QList<double> first = korva::test::wordTops(pdf, "Primeira");
        const QList<double> second = korva::test::wordTops(pdf, "Segunda");
        const QList<double> end = korva::test::wordTops(pdf, "termo");
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QCOMPARE(end.size(), 1);
        // The second row starts where the first ends, so the distance between their first words is
        // the height the first row grew to. The tops are in points: 72 of them make 25.4 mm.
        const double grownMm = (second[0] - first[0]) * 25.4 / 72;
        QVERIFY2(grownMm > 15, qPrintable(QString::number(grownMm))); // at least four lines of 10 pt
        // The last line must lie within the first row, not run over into the second.
        QVERIFY(end[0] > first[0] && end[0] < second[0]);

        const QImage page = paintAt10PerMm(doc, 0);
        const int ruleX = (10 + 60) * 10;
        // 8 mm below the top of the row is past the 5 mm the rule was given, so ink here shows
        // that the rule grew.
        QVERIFY(darkest(page, ruleX - 2, ruleX + 2, (10 + 8) * 10) < 128);                   // first row, grown part
        // Measured from the top of the second row, 3 mm is still inside it and the 7 mm of the
        // next check is past its end: a one-line row keeps its 5 mm even after a tall one.
        QVERIFY(darkest(page, ruleX - 2, ruleX + 2, qRound((10 + grownMm + 3) * 10)) < 128); // second row
        QCOMPARE(darkest(page, ruleX - 2, ruleX + 2, qRound((10 + grownMm + 7) * 10)), 255); // below it
    }

    // Lines broken at layout are measured at 1200 dpi; a screen's hinted font may space them wider, and the
    // last line must still show whole (it was cut in half in the preview).
    void wrappedLinesWholeOnScreen_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("page width") << 1.53;
        QTest::newRow("75%") << 0.75;
    }
    void wrappedLinesWholeOnScreen()
    {
        QFETCH(double, zoom);
        Report r;
        r.page.margins = QMarginsF(10, 10, 10, 10);
        r.summary.height = 5.3;
        // The column has room for one word a line, which gives three lines. A text of nothing but
        // H has letters of one height, so whole lines come out equally tall.
        auto &texto = r.summary.add<TextItem>(QRectF(0, 1, 10.8, 3.3), "HHHHH HHHHH HHHHH");
        texto.style.font.setPointSizeF(5);
        texto.style.wordWrap = true;
        texto.stretch = true;
        const Document doc = r.render();
        // the screen: 96 dpi and the zoom as a painter scale, as the viewer paints
        const QSizeF mm = doc.pageSize();
        QImage image(qCeil(mm.width() / 25.4 * 96 * zoom), qCeil(mm.height() / 25.4 * 96 * zoom), QImage::Format_RGB32);
        // 3780 pixels per metre are 96 dpi (96 / 0.0254 = 3779.5). The resolution stays the same
        // at each zoom, which the painter's scale adds below.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        doc.paintPage(0, painter);
        painter.end();
        // the heights of the runs of inked rows under the text
        const int x0 = qFloor(10 / 25.4 * 96 * zoom), x1 = qCeil(21 / 25.4 * 96 * zoom);
        // Each run of consecutive rows with ink is one line of text and its number is the height
        // in pixels: blank, ink, ink, blank, ink would give 2 and 1.
        QList<int> runs;
        bool inRun = false;
        for (int y = 0; y < qCeil(40 / 25.4 * 96 * zoom); ++y) {
            // The threshold leaves out the faint rows that antialiasing puts at the edges of
            // letters.
            const bool ink = darkest(image, x0, x1, y) < 160;
            if (ink && !inRun)
                runs << 0;
            if (ink)
                ++runs.last();
            inRun = ink;
        }
        // Fewer than three runs would mean a line lost, or two lines without a white row between
        // them.
        QCOMPARE(runs.size(), 3);
        // One row of difference is allowed, since lines may fall differently on the pixel grid; a
        // last line cut in half falls well short of that.
        QVERIFY2(runs[2] >= runs[0] - 1, qPrintable(QStringLiteral("%1 rows against %2").arg(runs[2]).arg(runs[0])));
    }

    void hiddenItemsAndBands_data()
    {
        // hidden names items for findItem() and absent lists texts that neither page may show. A
        // text such as "12,500 100,00" spans two columns, which simplified() leaves one blank
        // apart.
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QStringList>("firstPage");
        QTest::addColumn<QStringList>("secondPage");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("cancelledMark"); // on the second page
        QTest::newRow("all shown, second cancelled")
            << QStringList() << true << "C" << QStringList{"Peso Frete", "12,500 100,00", "Sub Total: 100,00"}
            << QStringList{"7,000 50,00"} << QStringList() << true;
        // The label and the field are separate items, so hiding a column takes both names.
        QTest::newRow("weight column hidden")
            << QStringList{"L_Peso", "D_Peso"} << true << "C" << QStringList{"Frete", "100,00", "Sub Total"}
            << QStringList{"50,00"} << QStringList{"Peso", "12,500", "7,000"} << true;
        QTest::newRow("footer hidden, none cancelled") << QStringList() << false << "A" << QStringList{"Peso", "12,500"}
                                                       << QStringList{"7,000"} << QStringList{"Sub Total"} << false;
    }
    // The "Cancelado" watermark (rotated, large, silver) prints on an invoice's pages only when it is cancelled.
    void hiddenItemsAndBands()
    {
        QFETCH(QStringList, hidden);
        QFETCH(bool, footer);
        QFETCH(QString, situacao);
        QFETCH(QStringList, firstPage);
        QFETCH(QStringList, secondPage);
        QFETCH(QStringList, absent);
        QFETCH(bool, cancelledMark);
        // The first invoice is never cancelled, so each row also checks that a page without the
        // mark can come before one with it.
        ListDataSource rows({{{"FATURA", 1}, {"SITUACAO", "A"}, {"PESO", 12.5}, {"FRETE", 100.0}},
                             {{"FATURA", 2}, {"SITUACAO", situacao}, {"PESO", 7.0}, {"FRETE", 50.0}}});
        Report r;
        r.setDataSource(&rows);
        r.pageHeader.height = 150;
        auto &watermark = r.pageHeader.add<TextItem>(QRectF(29.6, 0, 145.8, 145.8), "Cancelado");
        watermark.name = "Cancelado";
        watermark.style.font.setPointSize(90);
        watermark.style.font.setBold(true);
        watermark.style.color = QColor(0xc0, 0xc0, 0xc0);
        watermark.style.alignment = Qt::AlignCenter;
        watermark.style.angle = 45;
        // Runs before the page header prints, with the row current at that point. It assigns
        // visible either way, so the state left by one page doesn't carry over to the next.
        r.pageHeader.beforePrint = [&watermark](const RenderContext &c) {
            watermark.visible = c.value("SITUACAO") == "C";
        };
        r.pageHeader.add<TextItem>(QRectF(0, 145, 20, 5), "Peso").name = "L_Peso";
        r.pageHeader.add<TextItem>(QRectF(30, 145, 20, 5), "Frete");
        r.detail.height = 5;
        r.detail.add<FieldItem>(QRectF(0, 0, 20, 5), "PESO", "#,0.000;-#,0.000").name = "D_Peso";
        r.detail.add<FieldItem>(QRectF(30, 0, 20, 5), "FRETE", "#,0.00;-#,0.00");
        Group &g = r.addGroup("FATURA");
        // Each invoice starts a page, which gives the two pages expected and lets the header see a
        // single invoice's SITUACAO.
        g.newPage = true;
        g.footer.height = 5;
        g.footer.visible = footer;
        g.footer.add<TextItem>(QRectF(0, 0, 25, 5), "Sub Total:");
        g.footer.add<SumItem>(QRectF(30, 0, 20, 5), "FRETE", "#,0.00;-#,0.00", &g);
        // The names are looked up once all items exist. The result is used without a check, so a
        // name in the hidden column must belong to an item above.
        for (const QString &name : hidden)
            r.findItem(name)->visible = false;

        // The tag becomes part of the file name, blanks turned into underscores and commas
        // dropped, so the data rows don't overwrite each other's PDF.
        const QString pdf =
            savePdf(r.render(), "report_ocultos_" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
        const QStringList pages = simplified(pdfPages(pdf));
        QCOMPARE(pages.size(), 2);
        for (const QString &text : firstPage)
            QVERIFY2(pages[0].contains(text), qPrintable(pages[0]));
        for (const QString &text : secondPage)
            QVERIFY2(pages[1].contains(text), qPrintable(pages[1]));
        for (const QString &text : absent)
            QVERIFY2(!pages.join(' ').contains(text), qPrintable(text));
        // At 45 degrees the mark's letters come out on separate lines, so the word is looked for
        // in the text without blanks.
        const QStringList letters = korva::test::pdfPagesWithoutBlanks(pdf);
        QVERIFY(!letters[0].contains("Cancelado"));
        QCOMPARE(letters[1].contains("Cancelado"), cancelledMark);
    }

    void paperOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("points");
        // A4 is 210 x 297 mm, that is 595.276 x 841.89 points, rounded here as pdfPageSizePoints()
        // rounds them.
        QTest::newRow("portrait") << int(QPageLayout::Portrait) << QSize(595, 842);
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << QSize(842, 595);
    }
    void paperOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, points);
        Report r;
        r.page.orientation = QPageLayout::Orientation(orientation);
        // Read after the orientation is set, because the width depends on it: the text must reach
        // the right edge of the page as turned.
        const QRectF area = r.page.printableRect();
        r.summary.height = 10;
        // Right-aligned at the printable area's right edge: inside the paper whichever way it turns.
        auto &right = r.summary.add<TextItem>(QRectF(area.width() - 40, 0, 40, 5), "Margem direita");
        right.style.alignment = Qt::AlignRight;
        const QString pdf = savePdf(r.render(), QStringLiteral("report_%1").arg(QTest::currentDataTag()));
        QCOMPARE(korva::test::pdfPageSizePoints(pdf), points);
        // value(0) gives an empty text when there are no pages, so the check fails instead of
        // reading past the list.
        QVERIFY(pdfPages(pdf).value(0).contains("Margem direita"));
    }

    void printerDevice_data()
    {
        // A from of 0 leaves the printer's range unset and prints the whole document.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("pageNumbers");
        QTest::newRow("all pages") << int(QPageLayout::Portrait) << 0 << 0
                                   << QStringList{"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"};
        // A partial print keeps the numbers of the whole document: its first page still says 2 de
        // 3.
        QTest::newRow("pages 2 to 3") << int(QPageLayout::Portrait) << 2 << 3
                                      << QStringList{"Página 2 de 3", "Página 3 de 3"};
        // 34 lines a page across: 210 - 20 - 18 = 172 mm.
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << 0 << 0
                                   << QStringList{"Página 1 de 4", "Página 2 de 4", "Página 3 de 4", "Página 4 de 4"};
    }
    // The printer path prints into a QPrinter writing a PDF, as a real printer would be driven.
    void printerDevice()
    {
        QFETCH(int, orientation);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, pageNumbers);
        ListDataSource rows(linhas(120));
        Report r;
        listing(r, rows);
        r.page.orientation = QPageLayout::Orientation(orientation);
        const QString path =
            QDir(korva::test::reportDir())
                .filePath(QStringLiteral("report_impressora_%1.pdf").arg(QTest::currentDataTag()).replace(' ', '_'));
        // A file left by an earlier run could otherwise pass the checks if nothing were printed.
        QFile::remove(path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        print(r.render(), printer);
        const QStringList pages = simplified(pdfPages(path));
        QCOMPARE(pages.size(), pageNumbers.size());
        for (int p = 0; p < pages.size(); ++p)
            QVERIFY2(pages[p].endsWith(pageNumbers[p]), qPrintable(pages[p]));
        const QSize points = korva::test::pdfPageSizePoints(path);
        QCOMPARE(points.width() > points.height(), orientation == QPageLayout::Landscape);
    }

    void printDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    // The dialog runs through the modal runner and offers the document's page range.
    void printDialog()
    {
        QFETCH(bool, accept);
        // 60 rows make 51 + 9, two pages: the range 1 to 2 the dialog must offer.
        ListDataSource rows(linhas(60));
        Report r;
        listing(r, rows);
        const QString path = QDir(korva::test::reportDir()).filePath("report_dialogo.pdf");
        QFile::remove(path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        korva::test::ModalDriver driver;
        int min = 0, max = 0;
        // Queued before printWithDialog(), which doesn't return until the dialog is closed; the
        // script has to do that. The limits are copied out to be compared once the dialog is over.
        driver.expect("PrintDialog", [&](QWidget *w) {
            auto *dialog = static_cast<QPrintDialog *>(w);
            min = dialog->minPage();
            max = dialog->maxPage();
            // every printer's name whole in the printer list ("Print to File (PDF)" was cut)
            auto *printers = dialog->findChild<QComboBox *>("printers");
            QVERIFY(printers);
            for (int i = 0; i < printers->count(); ++i) {
                const int text = printers->fontMetrics().horizontalAdvance(printers->itemText(i));
                // The list must be more than 20 pixels wider than the name, as the box needs room
                // for more than its text.
                QVERIFY2(printers->width() > text + 20, qPrintable(printers->itemText(i)));
            }
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(printWithDialog(r.render(), printer), accept);
        // No script left over means that the dialog really appeared.
        QCOMPARE(driver.pendingScripts(), 0);
        QCOMPARE(min, 1);
        QCOMPARE(max, 2);
        // After a cancel there is no file: pdftotext prints nothing, the split gives one empty
        // page, pdfPages() drops it and 0 remain.
        QCOMPARE(simplified(pdfPages(path)).size(), accept ? 2 : 0);
    }

    // A query's open result, read without moving its cursor; dates and numbers printed with their masks.
    void queryDataSource()
    {
        // Declared before the query that finds it by name, so it is destroyed after that query.
        korva::db::Database db;
        db.setDatabaseName("Data_Base");
        db.setParams({"SERVER NAME=:memory:", "USER NAME=bia"});
        db.connection()->exec("create table korva_fis.cte_fatura (id number primary key, numero varchar2(9), "
                              "vencimento date, valor number)");
        db.connection()->exec("insert into korva_fis.cte_fatura values (1, '000001/25', "
                              "to_date('10/04/2025','DD/MM/YYYY'), 1234.5)");
        // With two decimals 99.999 prints as 100,00, and the sum 1234.5 + 99.999 = 1334.499 as
        // 1.334,50.
        db.connection()->exec("insert into korva_fis.cte_fatura values (2, '000002/25', "
                              "to_date('11/04/2025','DD/MM/YYYY'), 99.999)");
        korva::db::Query q;
        q.setDatabaseName("Data_Base");
        q.setSqlText("select id, numero, vencimento, valor from korva_fis.cte_fatura order by id");
        q.open();
        // Puts the cursor on the second record. The report must still print from the first and
        // leave the cursor where it was, which the recNo() check after printing confirms.
        q.next();
        QueryDataSource source(q);
        Report r;
        r.setDataSource(&source);
        r.detail.height = 5;
        // The three fields are spelled in different cases, none of which has to match the query's
        // column names.
        r.detail.add<FieldItem>(QRectF(0, 0, 30, 5), "Numero");
        r.detail.add<FieldItem>(QRectF(40, 0, 30, 5), "VENCIMENTO", "dd/mm/yyyy");
        r.detail.add<FieldItem>(QRectF(80, 0, 30, 5), "valor", "#,0.00;-#,0.00");
        r.summary.height = 5;
        r.summary.add<SumItem>(QRectF(80, 0, 30, 5), "VALOR", "#,0.00;-#,0.00");
        const QString page = simplified(pdfPages(savePdf(r.render(), "report_consulta"))).value(0);
        QVERIFY2(page.contains("000001/25 10/04/2025 1.234,50 000002/25 11/04/2025 100,00 1.334,50"), qPrintable(page));
        QCOMPARE(q.recNo(), 2);

        // A field the query doesn't have is refused at render(), not when the item is added.
        r.detail.add<FieldItem>(QRectF(120, 0, 30, 5), "NAO_EXISTE");
        QVERIFY_THROWS_EXCEPTION(korva::Error, r.render());
    }

    void picturesRichTextAndTime()
    {
        Report r;
        r.page.margins = QMarginsF(10, 10, 10, 10);
        // A fixed print time makes the text of the DateTimeItem predictable.
        r.printTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        r.summary.height = 40;
        // The picture is square and the box twice as wide as high: this item stretches it to fill
        // the box, while the next keeps its shape.
        r.summary.add<ImageItem>(QRectF(0, 0, 20, 10), red);
        r.summary.add<ImageItem>(QRectF(30, 0, 20, 10), red).keepAspectRatio = true;
        auto &box = r.summary.add<ShapeItem>(QRectF(60, 0, 10, 10));
        box.fill = Qt::blue;
        r.summary.add<RichTextItem>(QRectF(0, 15, 100, 10), "<b>Observação</b> <i>importante</i>");
        r.summary.add<DateTimeItem>(QRectF(0, 30, 60, 5), "dd/mm/yyyy h:nn");
        const Document doc = r.render();
        const QString text = simplified(pdfPages(savePdf(doc, "report_figuras"))).value(0);
        QVERIFY2(text.contains("Observação importante"), qPrintable(text));
        QVERIFY2(text.contains("05/03/2024 9:07"), qPrintable(text));

        const QImage page = paintAt10PerMm(doc, 0);
        // Takes positions in millimetres from the paper's corner, so the checks add the 10 mm
        // margin; y = 15 is halfway down the items, which are 10 mm high.
        const auto at = [&page](double xMm, double yMm) {
            return QColor(page.pixel(qRound(xMm * 10), qRound(yMm * 10)));
        };
        // A picture left square and centred would end at 15 mm, so red at 18 mm shows that it was
        // stretched.
        QCOMPARE(at(10 + 18, 15), QColor(Qt::red));   // stretched over 20 mm
        // The kept square covers 35 to 45 mm of a box from 30 to 50 mm: 32 is blank and 40 is red.
        QCOMPARE(at(10 + 32, 15), QColor(Qt::white)); // square kept: 10 mm wide, centred in 20
        QCOMPARE(at(10 + 40, 15), QColor(Qt::red));
        QCOMPARE(at(10 + 65, 15), QColor(Qt::blue));
    }
};

// The viewer and the print dialog are widgets, so the tests need a full QApplication.
QTEST_MAIN(TstReport)
#include "tst_report.moc"
