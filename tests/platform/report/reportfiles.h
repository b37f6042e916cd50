// Report output for people and tests: PDFs under $KORVA_BUILD_DIR/reports/ (reports/pg for a run on the
// server) with a PNG of the first page, and what poppler reads back from them.
#pragma once

#include "platform/report/document.h"
#include "platform/report/pdfdevice.h"
#include "tests/support/serverdatabase.h"

#include <QDir>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

namespace korva::test {

// A test's PostgreSQL run (KORVA_TEST_ENGINE) writes under reports/pg: ctest runs it beside the SQLite one,
// and both would write and read back the same files.
inline QString reportDir()
{
    const QString dir = QDir(qEnvironmentVariable("KORVA_BUILD_DIR", QStringLiteral("."))).filePath(runsOnServer() ? "reports/pg" : "reports");
    QDir().mkpath(dir);
    return dir;
}

inline QString toolOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes <reports>/<name>.png: the first page of a PDF at 60 dpi.
inline void saveFirstPagePng(const QString &pdf, const QString &name)
{
    toolOutput("pdftoppm",
               {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, QDir(reportDir()).filePath(name)});
}

// Writes <reports>/<name>.pdf and <name>.png (first page, 60 dpi); returns the PDF's path.
inline QString savePdf(const report::Document &document, const QString &name)
{
    const QString pdf = QDir(reportDir()).filePath(name + ".pdf");
    report::writePdf(document, pdf);
    saveFirstPagePng(pdf, name);
    return pdf;
}

// Words of the PDF's pages with their boxes in points (pdftotext -bbox), page by page.
struct PdfWord
{
    QString text;
    QRectF box;
};
inline QList<QList<PdfWord>> pdfWords(const QString &pdf)
{
    const QString html = toolOutput("pdftotext", {"-bbox", pdf, "-"});
    QList<QList<PdfWord>> pages;
    const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto p = page.globalMatch(html); p.hasNext();) {
        QList<PdfWord> words;
        for (auto w = word.globalMatch(p.next().captured(1)); w.hasNext();) {
            const auto m = w.next();
            words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        pages.append(words);
    }
    return pages;
}

// The text of each page (pdftotext -layout), in order.
inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages = toolOutput("pdftotext", {"-layout", pdf, "-"}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The text of each page in reading order with every blank removed (pdftotext -raw): rotated text reads as
// its letters one per line.
inline QStringList pdfPagesWithoutBlanks(const QString &pdf)
{
    QStringList pages = toolOutput("pdftotext", {"-raw", pdf, "-"}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &p : pages)
        p.remove(QRegularExpression(QStringLiteral("\\s")));
    return pages;
}

// "Page size: 595.276 x 841.89 pts (A4)" -> the two numbers, rounded.
inline QSize pdfPageSizePoints(const QString &pdf)
{
    const QString info = toolOutput("pdfinfo", {pdf});
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())) : QSize();
}

// Top of each occurrence of `word` (pdftotext -bbox), in points from the page's top, page by page.
inline QList<double> wordTops(const QString &pdf, const QString &word)
{
    const QString html = toolOutput("pdftotext", {"-bbox", pdf, "-"});
    QList<double> tops;
    const QRegularExpression re(QStringLiteral(R"re(<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>%1</word>)re")
                                    .arg(QRegularExpression::escape(word)));
    for (auto it = re.globalMatch(html); it.hasNext();)
        tops << it.next().captured(1).toDouble();
    return tops;
}

} // namespace korva::test
