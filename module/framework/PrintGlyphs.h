// Glyphs of the print dialogs and the report preview, drawn in code: view, export, send, and page navigation.
#pragma once

#include <QIcon>

namespace korva::framework {

// A page under a magnifier.
QIcon glyphVisualiza();
// A sheet with an arrow leaving it.
QIcon glyphExporta();
// An envelope.
QIcon glyphEnvia();

enum class PageStep { First, Prior, Next, Last };
// Navigation triangles (with a bar for the first and last page), 16 x 16.
QIcon glyphPagina(PageStep step);

} // namespace korva::framework
