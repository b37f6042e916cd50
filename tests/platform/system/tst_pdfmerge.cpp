// PDF merge: every page of every input, in the order given; unreadable input named in the error.
#include "platform/system/pdfmerge.h"

#include "platform/errors.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A PDF whose pages carry the given labels as their text.
QString makePdf(const QString &path, const QStringList &labels)
{
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0)
            w.newPage();
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 24));
        p.drawText(QRect(0, 0, w.width(), w.height() / 2), Qt::AlignCenter, labels[i]);
    }
    p.end();
    return path;
}

// The text of each page, in order.
QStringList pageTexts(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished();
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &t : pages)
        t = t.simplified();
    return pages;
}

} // namespace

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
    f.close();
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    try {
        korva::sys::mergePdf({a, bad}, out);
        QFAIL("merge of a non-PDF succeeded");
    } catch (const korva::Error &e) {
        QVERIFY2(e.message().contains(bad), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(korva::Error, korva::sys::mergePdf({}, out));
}

QTEST_MAIN(tst_pdfmerge)
#include "tst_pdfmerge.moc"
