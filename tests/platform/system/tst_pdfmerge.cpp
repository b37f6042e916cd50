// PDF merge: every page of every input, in the order given; unreadable input named in the error.
#include "platform/system/pdfmerge.h"

#include "platform/errors.h"
#include "tests/platform/system/pdffiles.h"

#include <QTemporaryDir>
#include <QtTest>

using korva::test::makePdf;
using korva::test::pageTexts;

// Checks mergePdf against PDFs that makePdf writes into a temporary directory, with a known text
// on each page. One case reads the merged file back through pageTexts and compares the page order,
// the other expects a korva::Error. The cases share no state, as each has a directory of its own.
class tst_pdfmerge : public QObject
{
    Q_OBJECT
private slots:
    void pagesInOrder();
    void unreadableInput();
};

void tst_pdfmerge::pagesInOrder()
{
    QTemporaryDir dir;
    const QString a = makePdf(dir.filePath(QStringLiteral("a.pdf")), {QStringLiteral("A1"), QStringLiteral("A2")});
    const QString b = makePdf(dir.filePath(QStringLiteral("b.pdf")), {QStringLiteral("B1")});
    const QString c = makePdf(dir.filePath(QStringLiteral("c c.pdf")), {QStringLiteral("C1"), QStringLiteral("C2")});
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    // Not in alphabetical order and with b given twice, so sorting the inputs or dropping repeats
    // would fail.
    korva::sys::mergePdf({b, a, c, b}, out);
    QCOMPARE(pageTexts(out), (QStringList{"B1", "A1", "A2", "C1", "C2", "B1"}));
}

void tst_pdfmerge::unreadableInput()
{
    QTemporaryDir dir;
    const QString a = makePdf(dir.filePath(QStringLiteral("a.pdf")), {QStringLiteral("A1")});
    const QString bad = dir.filePath(QStringLiteral("not-a.pdf"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing flushes the text to disk before mergePdf reads the file.
    f.close();
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    try {
        korva::sys::mergePdf({a, bad}, out);
        QFAIL("merge of a non-PDF succeeded");
    } catch (const korva::Error &e) {
        QVERIFY2(e.message().contains(bad), qPrintable(e.message()));
    }
    // An empty list of inputs is an error as well.
    QVERIFY_THROWS_EXCEPTION(korva::Error, korva::sys::mergePdf({}, out));
}

QTEST_MAIN(tst_pdfmerge)
#include "tst_pdfmerge.moc"
