// faturacte extenso: the amount in words, as printed on the invoice.
#include "command.h"

#include "module/framework/Extenso.h"

#include <QRegularExpression>
#include <QTextStream>

#include <stdexcept>

namespace {

// Reads one amount from the command line, has TExtenso put it in words and prints them.
// parseAmount refuses malformed text as a usage error before the conversion starts. The currency
// words, if given, are set before the value, and the text is read last.
double parseAmount(const QString &text)
{
    // One decimal separator, "," or "."; no grouping, so 1.234 can only mean one thing.
    static const QRegularExpression amount(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    if (!amount.match(text).hasMatch())
        throw faturacte::UsageError(QStringLiteral("invalid amount '%1'").arg(text).toStdString());
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    return normalised.toDouble();
}

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString currency = faturacte::takeOption(args, QStringLiteral("--currency"));
    faturacte::rejectUnknownOptions(args);
    if (args.size() != 1)
        throw faturacte::UsageError("expected one amount");
    TExtenso extenso;
    if (!currency.isEmpty()) {
        const QStringList words = currency.split(QLatin1Char(','));
        // Singular and plural are needed for both unit and fraction; "real,reais" has two words
        // and is refused.
        if (words.size() != 4)
            throw faturacte::UsageError("--currency needs four words: unit,units,fraction,fractions");
        extenso.setCurrency(words);
    }
    extenso.setValue(parseAmount(args.first()));
    // The amount was well formed but has no wording, so this is a runtime error and not a usage
    // error.
    if (extenso.Text().isEmpty())
        throw std::runtime_error(
            QStringLiteral("%1 cannot be put in words (it rounds to 0,00 or is one trillion or more)")
                .arg(args.first())
                .toStdString());
    QTextStream(stdout) << extenso.Text() << '\n';
    return 0;
}

const faturacte::Registration registration{
    {QStringLiteral("extenso"),
     QStringLiteral("extenso VALUE [--currency real,reais,centavo,centavos]   amount in Portuguese words"), run}};

} // namespace
