// Window screenshots for tests.
#include "tests/support/screenshot.h"

#include "platform/ui/languagedispatcher.h"
#include "tests/support/serverdatabase.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace korva::test {

namespace {

// Offscreen windows have no frame, yet their caption is part of what a reviewer must see (it changes
// with the language), so windows get a plain title bar drawn above their contents.
QImage withTitleBar(const QPixmap &content, const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + 10;
    QImage image(content.width(), content.height() + bar, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x4d, 0x6e));
    QPainter painter(&image);
    painter.drawPixmap(0, bar, content);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect text(8, 0, image.width() - 16, bar);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(title, Qt::ElideRight, text.width()));
    return image;
}

} // namespace

QString screenshotDir()
{
    const QString build = qEnvironmentVariable("KORVA_BUILD_DIR", QStringLiteral("."));
    // a test's PostgreSQL run (ctest runs it beside the SQLite one) keeps its pictures apart
    const QString dir = QDir(build).filePath(runsOnServer() ? QStringLiteral("screenshots/pg") : QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

QString saveScreenshot(QWidget *window, const QString &name)
{
    if (!window->isVisible())
        window->show();
    QCoreApplication::processEvents();
    const QString language = ui::LanguageDispatcher::languageCode(ui::LanguageDispatcher::instance().activeLanguage());
    const QString path = QDir(screenshotDir()).filePath(QStringLiteral("%1_%2.png").arg(name, language));
    const QPixmap content = window->grab();
    const QImage image = window->isWindow() ? withTitleBar(content, window->windowTitle()) : content.toImage();
    return image.save(path) ? path : QString();
}

} // namespace korva::test
