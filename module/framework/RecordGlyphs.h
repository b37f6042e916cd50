// Glyphs of the record commands (new, save, change, delete, find, filter), drawn in code.
#pragma once

#include <QIcon>

namespace korva::framework {

QIcon glyphNovo();
QIcon glyphGrava();
QIcon glyphAltera();
QIcon glyphExclui();
QIcon glyphLocaliza();
QIcon glyphFiltro();
// The filter's funnel struck through: clears the filter.
QIcon glyphLimpaFiltro();

} // namespace korva::framework
