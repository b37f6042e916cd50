// Glyphs of the notification composer, drawn in code like the framework's.
#pragma once

#include <QIcon>

namespace korva::notify {

QIcon glyphEnviar();          // tool strip, 24 x 24: an envelope with a flying arrow
QIcon glyphAdicionaEmail();   // 16 x 16: an envelope with a plus
QIcon glyphAnexar();          // 16 x 16: a paper clip
QIcon glyphRemoverAnexo();    // 16 x 16: a paper clip with a minus

} // namespace korva::notify
