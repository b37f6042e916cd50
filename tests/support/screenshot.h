// Screenshots of windows for people to look at: PNGs under $KORVA_BUILD_DIR/screenshots/.
#pragma once

#include <QString>

class QWidget;

namespace korva::test {

// Folder of the screenshots (created if missing): $KORVA_BUILD_DIR/screenshots, or ./screenshots.
QString screenshotDir();

// Shows the window if needed, lets it lay out, and saves it as <dir>/<name>_<pt|es|en>.png with the
// suffix of the active language. A top-level window gets a drawn title bar with its caption, since
// offscreen windows have no frame. Returns the file's path, empty if it could not be written.
QString saveScreenshot(QWidget *window, const QString &name);

} // namespace korva::test
