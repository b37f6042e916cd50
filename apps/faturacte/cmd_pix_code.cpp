// faturacte pix-code: the Pix BR Code ("copia e cola") a slip described as JSON prints beside its instructions.
#include "command.h"

#include "platform/slipkit/pixcode.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/titulo.h"
#include "platform/slipkit/tituloproperties.h"

#include <QTextStream>

namespace {

// Reads a slip from a JSON file, builds its Pix payload and prints that as a single line on
// stdout. Wrong arguments end in a UsageError, and a slip without Pix data in a SlipError naming
// the file.
int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString json = faturacte::takeOption(args, QStringLiteral("--json"));
    faturacte::rejectUnknownOptions(args);
    // Nothing but the option is accepted, so a stray word is refused rather than ignored.
    if (json.isEmpty() || !args.isEmpty())
        throw faturacte::UsageError("usage: faturacte pix-code --json FILE");
    const QString payload = korva::slipkit::pix::payload(korva::slipkit::readTituloJson(json));
    // An empty payload is how a slip without Pix data shows up here; it is raised as an error so
    // that a script never gets a blank line as its code.
    if (payload.isEmpty())
        throw korva::slipkit::SlipError(
            QStringLiteral("%1: the slip has no Pix data (Pix.Chave, Pix.Url or Pix.Emv)").arg(json));
    QTextStream(stdout) << payload << '\n';
    return 0;
}

const faturacte::Registration registration({QStringLiteral("pix-code"),
                                            QStringLiteral("pix-code --json FILE   the Pix BR Code of a slip (from "
                                                           "Pix.Chave, Pix.Url or Pix.Emv)"),
                                            run});

} // namespace
