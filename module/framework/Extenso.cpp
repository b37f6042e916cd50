// Amount in words: the integer part in groups of three digits (billions, millions, thousands, units) plus
// the cents, each group worded on its own and joined with the connectors Portuguese uses.
#include "module/framework/Extenso.h"

#include <array>
#include <cmath>

namespace {

using Table = std::array<const char *, 10>;

// Index 0 is empty in each of these tables, so a zero digit adds no word. Here 10 is absent from
// the teens and comes from tens[1].
const Table units{"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const Table tens{"", "dez", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const Table hundreds{"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                     "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
const Table teens{"", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};

// One three-digit group. The number is kept beside its words because the connector in front of a
// group depends on its value.
struct Group
{
    int value = 0;
    QString words;
};

// digits: three characters "htu".
Group wordGroup(QStringView digits, const QString &singular, const QString &plural)
{
    // A zero group returns empty words without its scale name, and GetExtensoFmt tests those empty
    // words to decide on connectors. "115" gives "cento" and "quinze", joined as "cento e quinze".
    const int h = digits[0].digitValue(), t = digits[1].digitValue(), u = digits[2].digitValue();
    Group g;
    g.value = h * 100 + t * 10 + u;
    if (g.value == 0)
        return g;
    // "cem" stands for exactly 100; 101 to 199 take "cento" from the table.
    const QString hundred = QString::fromUtf8(g.value == 100 ? "cem" : hundreds[h]);
    QString ten, unit;
    if (t == 1 && u != 0) {
        ten = QString::fromUtf8(teens[u]);
    } else {
        ten = QString::fromUtf8(tens[t]);
        unit = QString::fromUtf8(units[u]);
    }
    QStringList parts;
    for (const QString &p : {hundred, ten, unit})
        if (!p.isEmpty())
            parts << p;
    g.words = parts.join(QLatin1String(" e ")) + (g.value == 1 ? singular : plural);
    return g;
}

// True for 234, false for 45 and 200. A group for which this is false is joined with "e", the
// others with a comma.
bool hasOddHundreds(int v)
{
    return v >= 100 && v % 100 != 0;
}

} // namespace

TExtenso::TExtenso(QObject *parent)
    : QObject(parent), m_currency{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                                  QStringLiteral("centavos")}
{}

void TExtenso::setCurrency(const QStringList &currency)
{
    // Assigning by index keeps the list at the four entries set by the constructor, which
    // GetExtenso reads by position.
    for (int i = 0; i < 4 && i < currency.size(); ++i)
        m_currency[i] = currency[i];
    m_text = GetExtenso(m_value);
}

void TExtenso::setValue(double value)
{
    // Skipping an unchanged value also fits the initial state: zero has no words, and the text
    // starts empty.
    if (value == m_value)
        return;
    m_value = value;
    m_text = GetExtenso(m_value);
}

QString TExtenso::GetExtenso(double AValue) const
{
    return GetExtensoFmt(AValue, m_currency[0], m_currency[1], m_currency[2], m_currency[3]);
}

QString TExtenso::GetExtensoFmt(double AValue, const QString &AUnit, const QString &AUnits, const QString &AFrac,
                                const QString &AFracs)
{
    // A signed amount cannot be split into digit groups; callers word absolute values anyway.
    const double amount = std::fabs(AValue);
    // Checked before formatting, since infinity and NaN have no digits to split.
    if (!std::isfinite(amount) || amount == 0 || amount >= 1e12)
        return {};
    const QString fixed = QString::number(amount, 'f', 2);
    // Rounding to cents may carry into a thirteenth digit (999 999 999 999,999), which has no words either.
    if (fixed.size() > 15)
        return {};
    // Pads to twelve integer digits, the point and two cents, so each group has a fixed position:
    // 1234.56 becomes "000000001234.56", with groups 000, 000, 001 and 234 and the cents at
    // position 13.
    const QString digits = (QString(12, QLatin1Char('0')) + fixed).right(15);

    const Group billions =
        wordGroup(QStringView(digits).mid(0, 3), QStringLiteral(" bilhão"), QStringLiteral(" bilhões"));
    const Group millions =
        wordGroup(QStringView(digits).mid(3, 3), QStringLiteral(" milhão"), QStringLiteral(" milhões"));
    const Group thousands = wordGroup(QStringView(digits).mid(6, 3), QStringLiteral(" mil"), QStringLiteral(" mil"));
    const Group ones = wordGroup(QStringView(digits).mid(9, 3), QString(), QString());
    // The leading zero makes the two cents digits a full group: "56" is worded from "056".
    const Group cents =
        wordGroup(QString(QLatin1Char('0') + digits.mid(13, 2)), QLatin1Char(' ') + AFrac, QLatin1Char(' ') + AFracs);

    const QString comma = QStringLiteral(", "), and_ = QStringLiteral(" e ");
    QString r = billions.words;
    // 1 200 000 000 takes "e" here: "um bilhão e duzentos milhões de reais". Anything after the
    // millions turns it into a comma.
    if (!r.isEmpty() && !millions.words.isEmpty()) {
        if (hasOddHundreds(millions.value) || !thousands.words.isEmpty() || !ones.words.isEmpty())
            r += comma;
        else
            r += and_;
    }
    r += millions.words;
    if (!r.isEmpty()) {
        // Round millions take "de" before the currency, as in "um milhão de reais". When the
        // thousands are empty but the units are not, nothing is added here, because the units step
        // below adds the connector.
        if (thousands.words.isEmpty() && ones.words.isEmpty())
            r += QStringLiteral(" de");
        else if (thousands.value * ones.value != 0)
            r += comma;
        else if (!thousands.words.isEmpty())
            r += hasOddHundreds(thousands.value) ? comma : and_;
    }
    r += thousands.words;
    if (!r.isEmpty() && !ones.words.isEmpty())
        r += hasOddHundreds(ones.value) ? comma : and_;
    r += ones.words;
    // The unit word agrees with the reais as worded: 1,999 is worded "dois", so it takes the plural.
    const qint64 reais = digits.left(12).toLongLong();
    // With no whole reais the unit word is left out, so 0.50 reads "cinquenta centavos".
    if (reais >= 2)
        r += QLatin1Char(' ') + AUnits;
    else if (reais == 1)
        r += QLatin1Char(' ') + AUnit;
    if (!r.isEmpty() && !cents.words.isEmpty())
        r += and_;
    r += cents.words;
    return r;
}
