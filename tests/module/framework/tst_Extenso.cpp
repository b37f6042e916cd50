// Amount in words: worked amounts, rounding to cents, every connector rule, currency words.
#include "module/framework/Extenso.h"

#include <QtTest>

// Checks the wording of amounts in Portuguese. words() runs once per row of words_data() on a new
// TExtenso, so the rows are independent; currencyAndValue() instead keeps one object and changes
// its value and currency in turn, to show that the text follows both.
class tst_Extenso : public QObject
{
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void currencyAndValue();
};

void tst_Extenso::words_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // The words pass through fromUtf8 because the literals hold accented letters such as those in
    // "milhão" and "três". Whole amounts given as integers are converted to double by the
    // parameter.
    auto row = [](const char *name, double v, const char *words) {
        QTest::newRow(name) << v << QString::fromUtf8(words);
    };
    // Worked results.
    row("0,01", 0.01, "um centavo");
    // With no whole part the currency word and the connector are dropped: there is no "zero reais
    // e" in front.
    row("0,50", 0.50, "cinquenta centavos");
    row("1,00", 1.00, "um real");
    row("1,50", 1.50, "um real e cinquenta centavos");
    row("15,00", 15.00, "quinze reais");
    row("21,00", 21.00, "vinte e um reais");
    // Exactly one hundred is "cem"; with anything after it the word becomes "cento", as in the
    // next row.
    row("100,00", 100.00, "cem reais");
    row("101,00", 101.00, "cento e um reais");
    row("1 000,00", 1000.00, "um mil reais");
    row("1 200,00", 1200.00, "um mil e duzentos reais");
    row("1 234,56", 1234.56, "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos");
    // The currency takes "de" when the amount ends on a millions or billions group. 2 500 000 ends
    // on thousands, so the next row has plain "reais".
    row("1 000 000,00", 1000000.00, "um milhão de reais");
    row("2 500 000,00", 2500000.00, "dois milhões e quinhentos mil reais");
    row("1 234 567,00", 1234567.00, "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais");
    row("1 200 000 000,00", 1200000000.00, "um bilhão e duzentos milhões de reais");
    // Rounding to cents; the unit word follows the rounded amount.
    row("1,999", 1.999, "dois reais");
    // 0.999 rounds to 100 cents, which carry into one real. The singular must be chosen after that
    // carry, and no cents part remains.
    row("0,999", 0.999, "um real");
    row("1,994", 1.994, "um real e noventa e nove centavos");
    row("0,001", 0.001, "");
    row("0,004", 0.004, "");
    row("0,005 rounds up", 0.005, "um centavo");
    // Rounded to cents this is 1 000 000 000 000.00, the same amount as the "one trillion" row, so
    // the limit has to be tested after rounding and the result is empty.
    row("999 999 999 999,996 carries to a trillion", 999999999999.996, "");
    // Limits and sign.
    row("zero", 0.0, "");
    // The first amount too large to be worded. The "largest" row, one cent below it, still gets
    // its full text.
    row("one trillion", 1e12, "");
    row("negative worded as absolute", -1234.56,
        "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos");
    // Group words: teens, tens with units, hundreds.
    row("teens", 19.19, "dezenove reais e dezenove centavos");
    row("ten after hundred", 110, "cento e dez reais");
    row("eleven after hundred", 911, "novecentos e onze reais");
    row("one cent after thousand", 1000.01, "um mil reais e um centavo");
    // Millions after billions: odd hundreds, lower groups present, otherwise " e ".
    row("billions, odd-hundred millions", 1150000000, "um bilhão, cento e cinquenta milhões de reais");
    // When thousands follow, the millions are joined by a comma and the " e " moves to the last
    // group.
    row("billions, millions, thousands", 2003004000, "dois bilhões, três milhões e quatro mil reais");
    row("billions alone", 3000000000.0, "três bilhões de reais");
    row("one billion", 1000000000.0, "um bilhão de reais");
    // Thousands after a higher group.
    row("thousands and units both", 1002003, "um milhão, dois mil e três reais");
    // The last group, 110, is a hundred with a remainder and takes a comma. The 300 of the next
    // row is a round hundred and takes " e ".
    row("odd-hundred thousands", 1110000, "um milhão, cento e dez mil reais");
    row("round-hundred thousands", 1300000, "um milhão e trezentos mil reais");
    row("only units after millions", 1000005, "um milhão e cinco reais");
    row("billions then units", 2000000021, "dois bilhões e vinte e um reais");
    // Units after thousands.
    row("small thousands and units", 21021, "vinte e um mil e vinte e um reais");
    // The same rule one group lower: 101 gives a comma, 500 in the next row gives " e ", and 21 in
    // the row above, being under a hundred, also gives " e ".
    row("odd-hundred units", 2101, "dois mil, cento e um reais");
    row("round-hundred units", 5500, "cinco mil e quinhentos reais");
    row("largest", 999999999999.99,
        "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove "
        "mil, novecentos e noventa e nove reais e noventa e nove centavos");
}

void tst_Extenso::words()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    TExtenso e;
    QCOMPARE(e.GetExtenso(amount), expected);
}

// The currency list is ordered as singular, plural, cent singular, cent plural. Value and currency
// can be set in either order, since Text() is checked after a change of each.
void tst_Extenso::currencyAndValue()
{
    TExtenso e;
    e.setValue(1.01);
    QCOMPARE(e.Text(), QStringLiteral("um real e um centavo"));
    // A shorter list replaces only the first lines.
    e.setCurrency({QStringLiteral("dólar"), QStringLiteral("dólares")});
    // Two words were given, so the cent words keep their defaults: 1.01 now mixes "dólar" with
    // "centavo".
    QCOMPARE(e.Text(), QStringLiteral("um dólar e um centavo"));
    e.setValue(2.02);
    QCOMPARE(e.Text(), QStringLiteral("dois dólares e dois centavos"));
    e.setCurrency({QStringLiteral("euro"), QStringLiteral("euros"), QStringLiteral("cêntimo"),
                   QStringLiteral("cêntimos"), QStringLiteral("ignored")});
    // The fifth word is dropped and the list stays at four.
    QCOMPARE(e.Currency().size(), 4);
    QCOMPARE(e.Text(), QStringLiteral("dois euros e dois cêntimos"));
    // The static form takes the four words directly and needs no object. An amount of 1 picks the
    // singular "u" and has no cents to word.
    QCOMPARE(TExtenso::GetExtensoFmt(1, QStringLiteral("u"), QStringLiteral("us"), QStringLiteral("f"),
                                     QStringLiteral("fs")),
             QStringLiteral("um u"));
}

// No widget is involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_Extenso)
#include "tst_Extenso.moc"
