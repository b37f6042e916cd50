// faturacte linha-digitavel: checks a digitable line or bar code as a person typed it.
#include "command.h"

#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/currency.h"
#include "platform/slipkit/febraban.h"
#include "platform/slipkit/slipkiterror.h"

#include <QDate>
#include <QTextStream>

#include <cstdio>

namespace {

// Checks one typed code against a reference date and prints the bank, due date, amount and both
// forms of the code. The run function takes its options off a copy of the arguments, hands what is
// left to the slip kit's checkCode, and stops with 1 and a message on stderr if the check fails.
// Bank names come from a lookup whose SlipError is turned into a fallback text, so a bank the kit
// has no rules for does not stop the output.
QString bankName(const QString &code)
{
    try {
        return QString::fromUtf8(korva::slipkit::bankRule(code).name);
    } catch (const korva::slipkit::SlipError &) {
        return QStringLiteral("bank without a layout in this kit"); // still a valid slip of some bank
    }
}

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    // The date the due-date factor is read against; today unless given (scripts that replay old slips).
    const QString todayText = faturacte::takeOption(args, QStringLiteral("--today"));
    faturacte::rejectUnknownOptions(args);
    if (args.isEmpty())
        throw faturacte::UsageError("usage: faturacte linha-digitavel [--today YYYY-MM-DD] CODE");
    // A text that is not an ISO date gives an invalid QDate, which the next check turns into a
    // usage error.
    const QDate today = todayText.isEmpty() ? QDate::currentDate() : QDate::fromString(todayText, Qt::ISODate);
    if (!today.isValid())
        throw faturacte::UsageError("--today needs a date as YYYY-MM-DD");
    // A line typed in groups without quotes arrives as several arguments, so they are joined with
    // spaces into one code.
    const auto r = korva::slipkit::febraban::checkCode(args.join(QLatin1Char(' ')), today);
    if (!r.ok) {
        std::fprintf(stderr, "faturacte linha-digitavel: %s\n", qPrintable(r.error));
        return 1;
    }
    korva::slipkit::Currency amount;
    // The check returns whole cents: 12345 becomes 123.45 here.
    amount = double(r.cents) / 100.0;
    QTextStream out(stdout);
    out << "bank: " << r.bank << " (" << bankName(r.bank) << ")\n";
    // Factor 0 means no due date. A factor that gives no valid date is still printed as a number,
    // so the user can see what was read.
    out << "due date: "
        << (r.factor == 0         ? QStringLiteral("none")
            : r.dueDate.isValid() ? r.dueDate.toString(QStringLiteral("dd/MM/yyyy"))
                                  : QStringLiteral("unknown (factor %1)").arg(r.factor))
        << '\n';
    out << "amount: " << (r.cents == 0 ? QStringLiteral("open (filled in by the payer)") : amount.formatBrl()) << '\n';
    out << "digitable line: " << r.line << '\n';
    out << "bar code: " << r.barcode << '\n';
    return 0;
}

const faturacte::Registration registration({QStringLiteral("linha-digitavel"),
                                            QStringLiteral("linha-digitavel [--today DATE] CODE   check a typed "
                                                           "digitable line or bar code"),
                                            run});

} // namespace
