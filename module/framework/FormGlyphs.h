// Glyphs and pictures of the framework's windows, drawn in code so the module ships no image files:
// tool-strip button glyphs and the error box's background and icon.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>

class QPainter;

namespace korva::framework {

// The tool strip's navy, the main colour of every glyph.
inline const QColor kGlyphNavy(0x1f, 0x2f, 0x6b);

// An icon of `size` logical pixels drawn by `paint` (antialiased, at twice the resolution so it stays sharp
// on dense screens).
QIcon drawnGlyph(const QSize &size, const std::function<void(QPainter &)> &paint);

// Tool-strip glyphs, 24 x 24 logical pixels (the disabled state comes from QIcon).
QIcon glyphSair();
QIcon glyphImprime();
QIcon glyphOK();
QIcon glyphCancela();
// A magnifier over a line of text: the lookup's word search.
QIcon glyphPesquisa();
// A sheet with a magnifier: the details of the selected item.
QIcon glyphDetalhes();
// A bar chart.
QIcon glyphGrafico();

// The error box: its background (size given by the form) and its 48 x 49 icon.
QPixmap errorBackground(const QSize &size);
QPixmap errorIcon();

} // namespace korva::framework
