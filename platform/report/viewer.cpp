// The report viewer: the current page is painted once into an image at the zoom's scale, then scrolled.
#include "platform/report/viewer.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace korva::report {

namespace {

// Scroll step in pixels (the page box's arrow keys and Page Up/Down move by it).
constexpr int kLineStep = 20;
// The image's resolution as far as fonts are concerned; the zoom is a painter scale on top of it.
constexpr double kImageDpi = 96;

} // namespace

// Shows one page at a time. Changes of zoom, margin or size go through relayout(), which sets the
// scroll ranges and asks for a repaint; paintEvent() then draws the image from pageImage(), which
// is rebuilt when its page or pixel size no longer matches. Scrolling just moves that image.
Viewer::Viewer(QWidget *parent) : QAbstractScrollArea(parent), m_statusFormat(QStringLiteral("Página %1 de %2")),
      m_runStatusFormat(QStringLiteral("Página %1 de %2 (%3 de %4 no total)"))
{
    setObjectName(QStringLiteral("Viewer"));
    // The page-width zoom is taken from the width left beside a vertical bar, which therefore never comes and
    // goes with the zoom.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Read from the palette once; a later palette change leaves the paper colour as it is.
    m_pageColor = palette().color(QPalette::Base);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setSingleStep(kLineStep);
}

void Viewer::setDocument(const Document &document)
{
    m_document = document;
    // Pages count from 1 here and from 0 in the document; 0 means there is no page to show.
    m_page = pageCount() > 0 ? 1 : 0;
    // The new document may have the same page number and size, which pageImage() would take for a
    // valid image.
    m_cache = QImage();
    relayout();
    scrollToTop();
    emit pageChanged(m_page);
    refreshStatus();
}

void Viewer::gotoPage(int page)
{
    // std::clamp needs an upper bound no smaller than the lower one, so an empty document leaves
    // first.
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    if (page == m_page)
        return;
    // The image needs no reset, since pageImage() compares the page it was painted for.
    m_page = page;
    scrollToTop();
    viewport()->update();
    emit pageChanged(m_page);
    refreshStatus();
}

void Viewer::setZoomMode(Zoom zoom)
{
    // The percentage is kept, so going back to Zoom::Percentage restores the last one set.
    m_zoom = zoom;
    relayout();
}

void Viewer::setZoomPercentage(int percent)
{
    m_percentage = std::max(1, percent);
    m_zoom = Zoom::Percentage;
    relayout();
}

// Pixels per millimetre of paper. With a viewport 1090 pixels wide, a dead space of 20 and paper
// 210 mm wide, the page-width zoom gives (1090 - 40) / 210 = 5.
double Viewer::scale() const
{
    const QSizeF paper = m_document.pageSize();
    const double room = 2.0 * m_deadSpace;
    const double byWidth = (viewport()->width() - room) / paper.width();
    double s;
    switch (m_zoom) {
    case Zoom::PageWidth:
        s = byWidth;
        break;
    case Zoom::WholePage:
        s = std::min(byWidth, (viewport()->height() - room) / paper.height());
        break;
    default:
        // At 96 dpi and 150 percent this is 96 / 25.4 * 1.5, about 5.67.
        s = logicalDpiX() / 25.4 * m_percentage / 100.0;
        break;
    }
    // A viewport smaller than its margins would give a negative scale; the floor keeps it
    // positive.
    return std::max(s, 0.05);
}

void Viewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    relayout();
}

void Viewer::setPageColor(const QColor &color)
{
    m_pageColor = color;
    // The colour is part of the image, but the cache check looks at size and page alone.
    m_cache = QImage();
    viewport()->update();
}

bool Viewer::atTop() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

// A page that fits has the scroll range 0 to 0, so atTop() and atBottom() are both true.
bool Viewer::atBottom() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void Viewer::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void Viewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void Viewer::setStatusFormat(const QString &format)
{
    m_statusFormat = format;
    refreshStatus();
}

void Viewer::setRunStatusFormat(const QString &format)
{
    m_runStatusFormat = format;
    refreshStatus();
}

QString Viewer::statusText() const
{
    if (m_page == 0)
        return {};
    // The page's own number, as printed on it, and where it lies in the whole when its group restarts it.
    const int runCount = m_document.runPageCount(m_page - 1);
    // With the default format, page 7 of 12 that is second in a run of 3 reads "Página 2 de 3 (7
    // de 12 no total)".
    if (runCount > 0 && runCount != pageCount())
        return QString(m_runStatusFormat)
            .replace(QLatin1String("%1"), QString::number(m_document.runPageNumber(m_page - 1)))
            .replace(QLatin1String("%2"), QString::number(runCount))
            .replace(QLatin1String("%3"), QString::number(m_page))
            .replace(QLatin1String("%4"), QString::number(pageCount()));
    return QString(m_statusFormat)
        .replace(QLatin1String("%1"), QString::number(m_page))
        .replace(QLatin1String("%2"), QString::number(pageCount()));
}

void Viewer::refreshStatus()
{
    const QString text = statusText();
    // Listeners hear of a text once, however many setters lead here.
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(m_status);
}

QSize Viewer::pageSizePixels() const
{
    const QSizeF paper = m_document.pageSize();
    const double s = scale();
    return QSize(qRound(paper.width() * s), qRound(paper.height() * s));
}

void Viewer::relayout()
{
    const QSize page = pageSizePixels();
    const QSize content(page.width() + 2 * m_deadSpace, page.height() + 2 * m_deadSpace);
    const QSize view = viewport()->size();
    // A content height of 1040 in a view of 600 scrolls from 0 to 440. setRange() also pulls the
    // current value into the new range, so zooming out cannot leave the view beyond the page.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

const QImage &Viewer::pageImage()
{
    const QSize page = pageSizePixels();
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels, so it stays sharp on scaled screens.
    const QSize pixels = page * ratio;
    if (m_cache.size() == pixels && m_cachePage == m_page)
        return m_cache;
    m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(kImageDpi / 0.0254);
    m_cache.setDotsPerMeterX(dotsPerMeter);
    m_cache.setDotsPerMeterY(dotsPerMeter);
    m_cache.fill(m_pageColor);
    m_cachePage = m_page;
    QPainter painter(&m_cache);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The image passes for 96 dpi, about 3.78 pixels per millimetre, and the painter scale
    // supplies the rest: a scale of 7.56 at ratio 1 gives a zoom of 2.
    const double zoom = scale() * ratio / (kImageDpi / 25.4);
    painter.scale(zoom, zoom);
    m_document.paintPage(m_page - 1, painter);
    return m_cache;
}

void Viewer::paintEvent(QPaintEvent *)
{
    if (m_page == 0)
        return;
    QPainter painter(viewport());
    const QSize page = pageSizePixels();
    const int contentWidth = page.width() + 2 * m_deadSpace;
    // A page that fits with its margins is centred; a wider one starts at the dead space and moves
    // left with the scroll bar.
    const int x = contentWidth <= viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                      : m_deadSpace - horizontalScrollBar()->value();
    const int y = m_deadSpace - verticalScrollBar()->value();
    const QRect target(QPoint(x, y), page);
    // Drawing into a target in logical pixels brings the device-pixel image back to the page's
    // size.
    painter.drawImage(target, pageImage());
    painter.setPen(palette().color(QPalette::Shadow));
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's size, so this
    // frame lies just outside the page on all four sides.
    painter.drawRect(target.adjusted(-1, -1, 0, 0));
}

void Viewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitted zooms depend on the viewport's size, so the ranges are worked out again.
    relayout();
}

void Viewer::scrollContentsBy(int, int)
{
    // paintEvent() reads the scroll bars itself, so a repaint is enough.
    viewport()->update();
}

void Viewer::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

} // namespace korva::report
