// faturacte merge-pdf: joins PDF files page by page, in the order given.
#include "command.h"

#include "platform/system/pdfmerge.h"

#include <QTextStream>

namespace {

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    faturacte::rejectUnknownOptions(args);
    if (args.size() < 2)
        throw faturacte::UsageError("expected OUT and at least one IN");
    const QString out = args.takeFirst();
    korva::sys::mergePdf(args, out);
    QTextStream(stdout) << out << '\n';
    return 0;
}

const faturacte::Registration registration{
    {QStringLiteral("merge-pdf"), QStringLiteral("merge-pdf OUT IN...   joins PDF files in the order given"), run}};

} // namespace
