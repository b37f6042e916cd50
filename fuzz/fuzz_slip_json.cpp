// libFuzzer target: a slip described as JSON, read, encoded (bar code and digitable line) and drawn.
// Refusals (korva::Error) are expected; crashes and sanitizer reports are not.
#include "platform/slipkit/bankrules.h"
#include "platform/errors.h"
#include "platform/slipkit/slippdfwriter.h"
#include "platform/slipkit/tituloproperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_slip_json";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + "/fuzz_slip-XXXXXX");

    try {
        const korva::slipkit::TgbTitulo titulo =
            korva::slipkit::parseTituloJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), "input");
        korva::slipkit::encodeSlip(titulo);
        korva::slipkit::SlipPdfWriter pdf(dir.filePath("slip.pdf"));
        pdf.addSlip(titulo);
        pdf.finish();
    } catch (const korva::Error &) {
    }
    return 0;
}
