// faturacte init-db: creates the embedded ERP database with the demo data (and scale data).
#include "command.h"

#include "platform/erp/erp.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Far beyond any site's CT-e count; a typo of a few digits more would otherwise fill the disk for hours.
constexpr int kMaxScale = 5'000'000;

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool demo = faturacte::takeFlag(args, QStringLiteral("--demo"));
    const QString scaleText = faturacte::takeOption(args, QStringLiteral("--scale"));
    const bool force = faturacte::takeFlag(args, QStringLiteral("--force"));
    const QString baseText = faturacte::takeOption(args, QStringLiteral("--base-date"));
    faturacte::rejectUnknownOptions(args);
    if (args.size() != 1)
        throw faturacte::UsageError("expected one database FILE");
    if (!demo && scaleText.isEmpty())
        throw faturacte::UsageError("say --demo or --scale N");
    int scale = 0;
    if (!scaleText.isEmpty()) {
        bool ok = false;
        scale = scaleText.toInt(&ok);
        if (!ok || scale < 0)
            throw faturacte::UsageError(QStringLiteral("invalid --scale '%1'").arg(scaleText).toStdString());
        if (scale > kMaxScale)
            throw faturacte::UsageError(
                QStringLiteral("--scale %1 is too large (at most %2 CT-e)").arg(scale).arg(kMaxScale).toStdString());
    }
    korva::erp::DemoOptions options;
    if (!baseText.isEmpty()) {
        options.baseDate = QDate::fromString(baseText, Qt::ISODate);
        if (!options.baseDate.isValid())
            throw faturacte::UsageError(
                QStringLiteral("invalid --base-date '%1' (YYYY-MM-DD)").arg(baseText).toStdString());
    }
    // The role password is a deployment secret: from the environment, never from the command line.
    options.rolePassword = qEnvironmentVariable("KORVA_ROLE_PASSWORD");

    QElapsedTimer timer;
    timer.start();
    korva::erp::createDemoDatabase(args.first(), options, scale, force);
    QTextStream(stderr) << QStringLiteral("Created %1 (%2 further CT-e) in %3 s\n")
                               .arg(args.first())
                               .arg(scale)
                               .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
    return 0;
}

const faturacte::Registration registration{
    {QStringLiteral("init-db"),
     QStringLiteral("init-db --demo|--scale N [--base-date YYYY-MM-DD] [--force] FILE   create the demo ERP database"),
     run}};

} // namespace
