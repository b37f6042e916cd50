// faturacte slip-pdf: renders a slip described as JSON into a PDF file.
#include "command.h"

#include "platform/slipkit/slippdfwriter.h"
#include "platform/slipkit/tituloproperties.h"

#include <QTextStream>

namespace {

// Renders one slip from a JSON file into a PDF and prints the path of the result. The writer is
// used in a fixed order: create it for the output path, add the slip, then finish.
int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString json = faturacte::takeOption(args, QStringLiteral("--json"));
    const QString out = faturacte::takeOption(args, QStringLiteral("--out"));
    faturacte::rejectUnknownOptions(args);
    if (json.isEmpty() || out.isEmpty() || !args.isEmpty())
        throw faturacte::UsageError("usage: faturacte slip-pdf --json FILE --out PDF");
    // Read before the writer is created, so a slip that cannot be read stops the command before
    // the output path is handed over.
    const korva::slipkit::TgbTitulo titulo = korva::slipkit::readTituloJson(json);
    korva::slipkit::SlipPdfWriter writer(out);
    writer.addSlip(titulo);
    writer.finish();
    // Printed only after finish has returned without throwing.
    QTextStream(stdout) << out << '\n';
    return 0;
}

const faturacte::Registration registration({QStringLiteral("slip-pdf"),
                                            QStringLiteral("slip-pdf --json FILE --out PDF   render a slip as PDF"),
                                            run});

} // namespace
