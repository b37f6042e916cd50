// Glyphs of the lookup and filter dialogs (search, add and remove a criterion), drawn in code in the tool
// strip's navy, 24 x 24 logical pixels.
#pragma once

#include <QIcon>

namespace korva::framework {

QIcon glyphPesquisar();
QIcon glyphInsereCriterio();
QIcon glyphExcluiCriterio();

} // namespace korva::framework
