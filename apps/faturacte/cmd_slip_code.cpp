// faturacte slip-code: the bar code, digitable line and printed nosso número of a slip described as JSON.
#include "command.h"

#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/tituloproperties.h"

#include <QTextStream>

namespace {

// Reads a slip from a JSON file, encodes it and prints three lines: bar code, digitable line and
// printed nosso número. Their order is fixed and they carry no labels, so a script has to tell
// them apart by position.
int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString json = faturacte::takeOption(args, QStringLiteral("--json"));
    faturacte::rejectUnknownOptions(args);
    // Both a missing file name and leftover arguments end here, before anything is read.
    if (json.isEmpty() || !args.isEmpty())
        throw faturacte::UsageError("usage: faturacte slip-code --json FILE");
    const korva::slipkit::SlipCode code = korva::slipkit::encodeSlip(korva::slipkit::readTituloJson(json));
    QTextStream(stdout) << code.barcode << '\n'
                        << code.linhaDigitavel << '\n'
                        << code.fields.nossoNumeroImpresso << '\n';
    return 0;
}

const faturacte::Registration registration({QStringLiteral("slip-code"),
                                            QStringLiteral("slip-code --json FILE   bar code, digitable line and "
                                                           "printed nosso número of a slip"),
                                            run});

} // namespace
