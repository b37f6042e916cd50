// The screen device: a viewer of a rendered report, one page at a time, with zoom, page navigation and a
// status text. The page scrolls inside the viewer; a dead space of the background colour surrounds it.
#pragma once

#include "platform/report/document.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>

namespace korva::report {

class Viewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percentage };
    Q_ENUM(Zoom)

    explicit Viewer(QWidget *parent = nullptr);

    // Shows the document's first page.
    void setDocument(const Document &document);
    const Document &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    // 1-based; 0 without pages.
    int currentPage() const { return m_page; }

    // Out-of-range numbers go to the first or last page.
    void gotoPage(int page);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }

    Zoom zoomMode() const { return m_zoom; }
    void setZoomMode(Zoom zoom);
    // 100 = the paper's real size on the screen; switches to Zoom::Percentage.
    int zoomPercentage() const { return m_percentage; }
    void setZoomPercentage(int percent);
    // Screen pixels per millimetre of paper in effect.
    double scale() const;

    // Pixels of background around the page (30 by default).
    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    // The paper's colour (the palette's base colour by default); the background is the palette's dark colour.
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor &color);

    // Scrolling inside the page.
    bool atTop() const;
    bool atBottom() const;
    void scrollToTop();
    void scrollToBottom();

    // "%1" the page, "%2" the number of pages; "Página %1 de %2" by default. Empty without pages.
    void setStatusFormat(const QString &format);
    // For a page whose numbering restarts with its group: "%1" the page and "%2" the pages as the page
    // prints them, "%3" and "%4" the page within the whole document and the document's pages;
    // "Página %1 de %2 (%3 de %4 no total)" by default.
    void setRunStatusFormat(const QString &format);
    QString statusText() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    QSize pageSizePixels() const;
    void relayout();
    void refreshStatus();
    const QImage &pageImage();

    Document m_document;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percentage = 100;
    int m_deadSpace = 30;
    QColor m_pageColor;
    QString m_statusFormat;
    QString m_runStatusFormat;
    QString m_status;
    QImage m_cache; // the current page at the current scale
    int m_cachePage = 0;
};

} // namespace korva::report
