// Small PDFs for merge tests: pages labelled with a text, and the text of each page read back.
#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStringList>

namespace korva::test {

inline QString makePdf(const QString &path, const QStringList &labels)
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

// The text of each page, in order, blanks collapsed (pdftotext).
inline QStringList pageTexts(const QString &pdf)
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

} // namespace korva::test
