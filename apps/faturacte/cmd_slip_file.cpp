// faturacte slip-file: writes a title's stored slip (the newest) back to a PDF file, as the windows load it.
#include "command.h"
#include "modulesession.h"

#include "module/slips/U_BoletoArmazenado.h"
#include "platform/errors.h"
#include "platform/system/outputfile.h"

#include <QTextStream>

namespace faturacte {
namespace {

// Fetches the newest stored slip of a title and writes its PDF bytes to the file named by the
// user. The arguments are checked first, then a session is opened for the lookup. A title without
// a slip and a failed write each give a message on stderr and a result of 1, while wrong arguments
// throw a UsageError.
const char *const kUsage = "usage: faturacte slip-file --db DB --title N --out FILE.pdf";

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString titulo = takeOption(args, QStringLiteral("--title"));
    const QString saida = takeOption(args, QStringLiteral("--out"));
    rejectUnknownOptions(args);
    if (file.isEmpty() || titulo.isEmpty() || saida.isEmpty() || !args.isEmpty())
        throw UsageError(kUsage);
    bool ok = false;
    // The text must be a number as a whole, so "12a" is refused rather than read as 12.
    const qlonglong seq = titulo.toLongLong(&ok);
    if (!ok || seq <= 0)
        throw UsageError(QStringLiteral("--title must be a positive whole number: %1").arg(titulo).toStdString());

    Sessao sessao(file, QStringLiteral("KORVA"));
    const std::optional<boleto::BoletoArmazenado> armazenado = boleto::UltimoBoleto(double(seq));
    // An empty optional means the title has no stored slip; the value may be dereferenced only
    // after this check.
    if (!armazenado) {
        QTextStream(stderr) << "faturacte slip-file: title " << seq << " has no stored slip\n";
        return 1;
    }
    try {
        korva::sys::writeFile(saida, armazenado->pdf);
    } catch (const korva::Error &e) {
        QTextStream(stderr) << "faturacte slip-file: " << e.message() << '\n';
        return 1;
    }
    // Shows the name the slip was stored under, which need not be that of the output file.
    QTextStream(stdout) << saida << " (" << armazenado->pdf.size() << " bytes, stored as \"" << armazenado->nome
                        << "\")\n";
    return 0;
}

const Registration registration({QStringLiteral("slip-file"),
                                  QStringLiteral("slip-file --db DB --title N --out FILE.pdf   a stored slip back as a file"),
                                  run});

} // namespace
} // namespace faturacte
