// Bar code, digitable line and bank rules of the slip kit, checked against worked examples computed
// independently from the banks' manuals.
#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/checkdigits.h"
#include "platform/slipkit/febraban.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/tituloproperties.h"

#include <QJsonObject>
#include <QtTest>

using namespace korva::slipkit;

namespace {

using Props = QList<QPair<QString, QString>>;

// Sets the pairs in list order, so a later pair overrides an earlier one with the same path. The
// tables rely on this when they append a changed amount or number to a common base.
TgbTitulo slip(const Props &props)
{
    TgbTitulo t;
    for (const auto &[path, value] : props)
        setTituloProperty(t, path, value);
    return t;
}

// Property paths as setTituloProperty() takes them, in the same dotted form as the JSON keys of
// the command line tool.
const QString kBank = QStringLiteral("Cedente.ContaBancaria.Banco.Codigo");
const QString kAgencia = QStringLiteral("Cedente.ContaBancaria.CodigoAgencia");
const QString kDigAgencia = QStringLiteral("Cedente.ContaBancaria.DigitoAgencia");
const QString kConta = QStringLiteral("Cedente.ContaBancaria.NumeroConta");
const QString kDigConta = QStringLiteral("Cedente.ContaBancaria.DigitoConta");
const QString kCedente = QStringLiteral("Cedente.CodigoCedente");
const QString kConvenio = QStringLiteral("Cedente.CodigoConvenio");

// Takes a copy, so the caller's string keeps its punctuation. Only blanks and periods go; another
// stray character stays and can still be noticed.
QString digitsOnly(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('.'));
    return s;
}

} // namespace

// Lets a Props value travel through the test table, for addColumn and QFETCH. It has to stand at
// global scope, and the alias is needed because the comma in the full type would split the macro's
// argument.
Q_DECLARE_METATYPE(Props)

class TestSlipCode : public QObject
{
    Q_OBJECT
private slots:
    void workedExamples_data();
    void workedExamples();
    void dueDateFactor_data();
    void dueDateFactor();
    void dueDateFromFactor_data();
    void dueDateFromFactor();
    void generalDigitNeverZero();
    void specialCheckDigits_data();
    void specialCheckDigits();
    void refusals_data();
    void refusals();
    void lineBarcodeRoundTrip();
    void everySingleDigitChangeIsRejected();
    void checkerNamesTheWrongDigit();
    void currencyRoundsOnAssignment();
    void bankCodeKeepsThreeDigits();
};

// One row or more for each bank layout. A bar code has 44 digits: bank and currency (4), general
// check digit, due date factor (4), amount in cents (10) and 25 digits laid out by the bank.
void TestSlipCode::workedExamples_data()
{
    QTest::addColumn<Props>("props");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("line");        // empty when the example gives none
    QTest::addColumn<QString>("nossoNumero"); // printed form; empty when the example gives none

    // The bank's 25 digits are six zeros, the agreement 2468013, the number 0000004321 and the
    // carteira 17. The printed form joins agreement and number with no check digit.
    QTest::newRow("001 convenio 7")
        << Props{{kBank, "001"},     {kConvenio, "2468013"},        {"NossoNumero", "0000004321"},
                 {"Carteira", "17"}, {"ValorDocumento", "1500.00"}, {"DataVencimento", "2025-03-10"}}
        << "00199101600001500000000002468013000000432117"
        << "00190.00009 02468.013004 00004.321170 9 10160000150000"
        << "24680130000004321";
    // With a six-digit agreement the bank's part changes to 654321, 00077, agency 3456, account
    // 00098765 and carteira 18, and the printed number gets a check digit.
    QTest::newRow("001 convenio 6") << Props{{kBank, "001"},
                                             {kConvenio, "654321"},
                                             {"NossoNumero", "00077"},
                                             {kAgencia, "3456"},
                                             {kConta, "00098765"},
                                             {"Carteira", "18"},
                                             {"ValorDocumento", "99.90"},
                                             {"DataVencimento", "2024-06-30"}}
                                    << "00191976300000099906543210007734560009876518"
                                    << "00196.54326 10007.734568 00098.765183 1 97630000009990"
                                    << "65432100077-0";
    // Agency 0352, carteira 09, number 00000012345, account 0087654 and a closing 0 make up the 25
    // digits.
    QTest::newRow("237") << Props{{kBank, "237"},
                                  {kAgencia, "0352"},
                                  {"Carteira", "09"},
                                  {"NossoNumero", "00000012345"},
                                  {kConta, "0087654"},
                                  {"ValorDocumento", "250.00"},
                                  {"DataVencimento", "2025-06-15"}}
                         << "23791111300000250000352090000001234500876540"
                         << "23790.35203 90000.001231 45008.765401 1 11130000025000"
                         << "09/00000012345-8";
    // Shared by the two carteiras below, so that the difference in their check digits comes from
    // the carteira alone.
    const Props itau{{kBank, "341"},
                     {kAgencia, "0742"},
                     {kConta, "23456"},
                     {kDigConta, "0"},
                     {"NossoNumero", "00054321"},
                     {"ValorDocumento", "87.65"},
                     {"DataVencimento", "2025-07-01"}};
    // For carteira 109 the digit covers agency, account, carteira and number. The modulo 10 sum of
    // 0742 23456 109 00054321 is 58, which gives 2.
    QTest::newRow("341 carteira 109") << (itau + Props{{"Carteira", "109"}})
                                      << "34195112900000087651090005432120742234560000"
                                      << "34191.09008 05432.120748 22345.600005 5 11290000008765"
                                      << "109/00054321-2";
    // For carteira 126 agency and account stay out of the sum. 126 00054321 adds up to 22, which
    // gives 8 where carteira 109 has 2.
    QTest::newRow("341 carteira 126") << (itau + Props{{"Carteira", "126"}})
                                      << "34192112900000087651260005432180742234560000" << QString()
                                      << "126/00054321-8";
    QTest::newRow("033") << Props{{kBank, "033"},      {kCedente, "7654321"},         {"NossoNumero", "000000098765"},
                                  {"Carteira", "101"}, {"ValorDocumento", "1234.56"}, {"DataVencimento", "2025-05-20"}}
                         << "03398108700001234569765432100000009876540101"
                         << "03399.76540 32100.000002 98765.401017 8 10870000123456"
                         << "000000098765-4";
    const Props caixa{{kBank, "104"},
                      {"NossoNumero", "14000000000012345"},
                      {"ValorDocumento", "300.00"},
                      {"DataVencimento", "2025-03-31"}};
    // The number is cut up in the bar code: 654321 and its digit 9, then 000, 1, 000, 4, 000012345
    // and a check digit. The 1 and 4 are the first two digits of the number, moved between its
    // parts.
    QTest::newRow("104 beneficiary 6") << (caixa + Props{{kCedente, "654321"}})
                                       << "10497103700000300006543219000100040000123453"
                                       << "10496.54328 19000.100040 00001.234533 7 10370000030000"
                                       << "14000000000012345-0";
    // A seven-digit beneficiary fills the place that the six-digit one shares with its check
    // digit; the rest of the layout stays the same.
    QTest::newRow("104 beneficiary 7") << (caixa + Props{{kCedente, "1234567"}})
                                       << "10495103700000300001234567000100040000123450" << QString()
                                       << "14000000000012345-0";
    // The 25 digits are carteira 1, agency 3333, 01, client 0123456, number 0000042, its digit 1
    // and parcela 001. The 01 isn't given here; it matches the default of Modalidade checked in
    // bankCodeKeepsThreeDigits().
    QTest::newRow("756")
        << Props{{kBank, "756"},    {kAgencia, "3333"}, {kCedente, "0123456"},       {"NossoNumero", "0000042"},
                 {"Carteira", "1"}, {"Parcela", "001"}, {"ValorDocumento", "75.00"}, {"DataVencimento", "2025-08-08"}}
        << "75698116700000075001333301012345600000421001"
        << "75691.33338 01012.345607 00004.210019 8 11670000007500"
        << "0000042-1";
    // The number 25200042 is printed as 25/200042, but enters the bar code unbroken with its digit
    // 2, followed by agency, posto and beneficiary.
    QTest::newRow("748")
        << Props{{kBank, "748"},      {kAgencia, "0718"},           {"Cedente.ContaBancaria.PostoAgencia", "12"},
                 {kCedente, "34567"}, {"NossoNumero", "25200042"},  {"CobrancaRegistrada", "1"},
                 {"Carteira", "1"},   {"ValorDocumento", "640.00"}, {"DataVencimento", "2025-09-01"}}
        << "74891119100000640001125200042207181234567100"
        << "74891.12529 00042.207183 12345.671007 1 11910000064000"
        << "25/200042-2";
    // Two pairs of check digits are involved: 47 belongs to the printed number, while the bar code
    // ends in 86, the pair for its own layout.
    QTest::newRow("041") << Props{{kBank, "041"},
                                  {kAgencia, "0100"},
                                  {kCedente, "1234567"},
                                  {"NossoNumero", "00001234"},
                                  {"ValorDocumento", "45.00"},
                                  {"DataVencimento", "2025-04-10"}}
                         << "04196104700000045002101001234567000012344086"
                         << "04192.10109 01234.567004 00123.440869 6 10470000004500"
                         << "00001234-47";
    // The bar code also holds the due date as day of the year and last digit of the year:
    // 2015-03-02 is day 61, so 0615. The issue date is given as 2015 too, since a due date is
    // judged against the day of issue.
    QTest::newRow("399 CNR") << Props{{kBank, "399"},
                                      {"Carteira", "CNR"},
                                      {kCedente, "7654321"},
                                      {"NossoNumero", "0000000009876"},
                                      {"ValorDocumento", "120.00"},
                                      {"DataVencimento", "2015-03-02"},
                                      {"DataProcessamento", "2015-02-20"}}
                             << "39993635500000120007654321000000000987606152"
                             << "39997.65435 21000.000006 09876.061525 3 63550000012000"
                             << "0000000009876044";
    QTest::newRow("399 CSB") << Props{{kBank, "399"},
                                      {"Carteira", "CSB"},
                                      {kAgencia, "0500"},
                                      {kConta, "1234567"},
                                      {"NossoNumero", "0000012345"},
                                      {"ValorDocumento", "120.00"},
                                      {"DataVencimento", "2015-03-02"},
                                      {"DataProcessamento", "2015-02-20"}}
                             << "39995635500000120000000012345505001234567001" << QString() << "0000012345-5";
    // Agency and account go in with their digits, as 01234 and 004567891, between a leading 7 and
    // the number with its check digit.
    QTest::newRow("422") << Props{{kBank, "422"},
                                  {kAgencia, "0123"},
                                  {kDigAgencia, "4"},
                                  {kConta, "00456789"},
                                  {kDigConta, "1"},
                                  {"NossoNumero", "12345678"},
                                  {"ValorDocumento", "999.99"},
                                  {"DataVencimento", "2025-10-10"}}
                         << "42297123000000999997012340045678911234567892"
                         << "42297.01232 40045.678915 12345.678929 7 12300000099999"
                         << "12345678-9";
    // The eight-digit number is padded to ten, both in the bar code and in print, where it follows
    // agency and carteira.
    QTest::newRow("707") << Props{{kBank, "707"},
                                  {kAgencia, "0001"},
                                  {"Carteira", "121"},
                                  {kConvenio, "7654321"},
                                  {"NossoNumero", "12345678"},
                                  {"ValorDocumento", "500.00"},
                                  {"DataVencimento", "2025-11-11"}}
                         << "70791126200000500000001121765432100123456785"
                         << "70790.00118 21765.432105 01234.567855 1 12620000050000"
                         << "0001/121/0012345678-5";
    QTest::newRow("745") << Props{{kBank, "745"},
                                  {"Carteira", "400"},
                                  {kCedente, "987654321"},
                                  {"NossoNumero", "00000001234"},
                                  {"ValorDocumento", "50.00"},
                                  {"DataVencimento", "2025-12-01"}}
                         << "74592128200000050003400987654321000000012343"
                         << "74593.40092 87654.321006 00000.123430 2 12820000005000"
                         << "00000001234-3";
    // The printed form is the account with its digit, 07654321, followed by the nine-digit number,
    // without a check digit.
    QTest::newRow("085") << Props{{kBank, "085"},
                                  {kConvenio, "123456"},
                                  {kConta, "0765432"},
                                  {kDigConta, "1"},
                                  {"NossoNumero", "000000123"},
                                  {"Carteira", "01"},
                                  {"ValorDocumento", "33.33"},
                                  {"DataVencimento", "2025-02-28"}}
                         << "08591100600000033331234560765432100000012301"
                         << "08591.23457 60765.432103 00000.123018 1 10060000003333"
                         << "07654321000000123";
}

void TestSlipCode::workedExamples()
{
    QFETCH(Props, props);
    QFETCH(QString, barcode);
    QFETCH(QString, line);
    QFETCH(QString, nossoNumero);
    const SlipCode code = encodeSlip(slip(props));
    QCOMPARE(code.barcode, barcode);
    // Rows without a line in their example skip this comparison, but their line is still turned
    // back into the bar code below.
    if (!line.isEmpty())
        QCOMPARE(code.linhaDigitavel, line);
    QCOMPARE(code.fields.nossoNumeroImpresso, nossoNumero);
    // The line carries exactly the bar code's digits.
    QCOMPARE(febraban::barcodeFromLineDigits(digitsOnly(code.linhaDigitavel)), barcode);
}

// The factor is 1000 plus the days since 2000-07-03 and runs to 9999, so 9000 days make one cycle.
// 2025-02-22 starts again at 1000; 2025-12-01 is 282 days later and gives 1282. Factor 0 stands
// for no due date.
void TestSlipCode::dueDateFactor_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("factor");
    QTest::newRow("no due date") << QDate() << 0;
    QTest::newRow("first 1000") << QDate(2000, 7, 3) << 1000;
    QTest::newRow("first 1001") << QDate(2000, 7, 4) << 1001;
    QTest::newRow("2002") << QDate(2002, 5, 1) << 1667;
    QTest::newRow("2010") << QDate(2010, 11, 17) << 4789;
    QTest::newRow("2024") << QDate(2024, 6, 30) << 9763;
    QTest::newRow("last 9999") << QDate(2025, 2, 21) << 9999;
    QTest::newRow("rollover 1000") << QDate(2025, 2, 22) << 1000;
    QTest::newRow("rollover 1001") << QDate(2025, 2, 23) << 1001;
    QTest::newRow("2025-03-10") << QDate(2025, 3, 10) << 1016;
    QTest::newRow("2025-12-01") << QDate(2025, 12, 1) << 1282;
    // One whole cycle after the first rollover, to show that the count wraps again and not just
    // once.
    QTest::newRow("second cycle 9999") << QDate(2025, 2, 21).addDays(9000) << 9999;
    QTest::newRow("second rollover") << QDate(2025, 2, 22).addDays(9000) << 1000;
}

void TestSlipCode::dueDateFactor()
{
    QFETCH(QDate, date);
    QFETCH(int, factor);
    QCOMPARE(febraban::dueDateFactor(date), factor);
    // The day before the first factor has to throw, since 999 would be read back as no due date.
    QVERIFY_THROWS_EXCEPTION(SlipError, febraban::dueDateFactor(QDate(2000, 7, 2)));
}

// A factor fits one date in each 9000-day cycle, and today decides which one is meant. 1001 is
// 2000-07-04 for a reader in 2001 and 2025-02-23 for one in 2025.
void TestSlipCode::dueDateFromFactor_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("due");
    QTest::newRow("1001 read in 2025") << 1001 << QDate(2025, 6, 1) << QDate(2025, 2, 23);
    QTest::newRow("1001 read in 2001") << 1001 << QDate(2001, 1, 1) << QDate(2000, 7, 4);
    // A few days after the rollover, 9999 has to mean the slip that has just fallen due, not one
    // 9000 days ahead.
    QTest::newRow("9999 shortly after rollover") << 9999 << QDate(2025, 3, 1) << QDate(2025, 2, 21);
    QTest::newRow("9763 overdue") << 9763 << QDate(2025, 8, 1) << QDate(2024, 6, 30);
    // Read before the rollover, 1282 could be 2001-04-11 or 2025-12-01. The coming date wins over
    // one more than twenty years past.
    QTest::newRow("1282 before today") << 1282 << QDate(2025, 1, 15) << QDate(2025, 12, 1);
    QTest::newRow("no due date") << 0 << QDate(2025, 1, 1) << QDate();
    // Factors below 1000 are outside the cycle and give a null date, as 0 does.
    QTest::newRow("below 1000") << 999 << QDate(2025, 1, 1) << QDate();
}

void TestSlipCode::dueDateFromFactor()
{
    QFETCH(int, factor);
    QFETCH(QDate, today);
    QFETCH(QDate, due);
    QCOMPARE(febraban::dueDateFromFactor(factor, today), due);
}

void TestSlipCode::generalDigitNeverZero()
{
    // Remainders 0 and 1 (results 11 and 10) must give 1; search a bar code for each.
    QString bc = QStringLiteral("23790111300000250000352090000001234500876540");
    // Marks whether remainder 0 and remainder 1 have each turned up; the loop stops as soon as
    // both have.
    bool seen[2] = {false, false};
    for (int n = 0; n < 10000 && !(seen[0] && seen[1]); ++n) {
        // Varies the last four of the 44 digits, padded with zeros so that the length and the
        // other positions stay the same.
        bc.replace(40, 4, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
        // The general digit sits at index 4 and takes no part in its own sum, so it is cut out
        // first. The QString around the expression makes it a plain string whether or not + yields
        // a string builder.
        const int r = checkdigit::mod11Remainder(QString(bc.left(4) + bc.mid(5)));
        if (r <= 1) {
            seen[r] = true;
            QCOMPARE(febraban::generalDigit(bc), 1);
        } else {
            // The usual rule for remainders 2 to 10, giving digits 9 to 1: remainder 5, for
            // example, gives 6.
            QCOMPARE(febraban::generalDigit(bc), 11 - r);
        }
    }
    // Without this the test could pass without having met either special remainder.
    QVERIFY(seen[0] && seen[1]);
}

// Numbers picked so that the check digit sum lands on the remainders where the banks' rules
// differ. Each base holds what the bank's layout needs, and the row adds the number.
void TestSlipCode::specialCheckDigits_data()
{
    QTest::addColumn<Props>("props");
    QTest::addColumn<QString>("nossoNumero");
    const Props due{{"ValorDocumento", "10.00"}, {"DataVencimento", "2025-06-01"}};
    const Props bradesco = due + Props{{kBank, "237"}, {kAgencia, "1"}, {kConta, "1"}, {"Carteira", "19"}};
    // With weights 2 to 7 from the right, 19 00000000001 adds up to 67, remainder 1, where 11 - 1
    // = 10 is no single digit and P is printed. The next row adds up to 69, remainder 3, and gives
    // the ordinary 8.
    QTest::newRow("237 remainder 1 is P") << (bradesco + Props{{"NossoNumero", "00000000001"}}) << "19/00000000001-P";
    QTest::newRow("237 manual 8") << (bradesco + Props{{"NossoNumero", "00000000002"}}) << "19/00000000002-8";
    const Props bb =
        due + Props{{kBank, "001"}, {kConvenio, "654321"}, {kAgencia, "1"}, {kConta, "1"}, {"Carteira", "18"}};
    // With weights 9 down to 2 from the right, 65432100007 adds up to 197. The remainder is 10 and
    // is printed as X.
    QTest::newRow("001 remainder 10 is X") << (bb + Props{{"NossoNumero", "00007"}}) << "65432100007-X";
    const Props santander = due + Props{{kBank, "033"}, {kCedente, "1"}, {"Carteira", "101"}};
    // The sum for 5 is 5 x 2 = 10, and 11 - 10 = 1. In the next rows 6 gives 12, remainder 1, and
    // 14 gives 8 + 3 = 11, remainder 0; both print 0.
    QTest::newRow("033 remainder 10 is 1") << (santander + Props{{"NossoNumero", "5"}}) << "000000000005-1";
    QTest::newRow("033 remainder 1 is 0") << (santander + Props{{"NossoNumero", "6"}}) << "000000000006-0";
    QTest::newRow("033 remainder 0 is 0") << (santander + Props{{"NossoNumero", "14"}}) << "000000000014-0";
    const Props safra =
        due + Props{{kBank, "422"}, {kAgencia, "1"}, {kDigAgencia, "0"}, {kConta, "1"}, {kDigConta, "0"}};
    // The same number 14 and the same sum of 11 as for bank 033, but here remainder 0 becomes 1.
    // The two rules must not be merged.
    QTest::newRow("422 remainder 0 is 1") << (safra + Props{{"NossoNumero", "14"}}) << "00000014-1";
    QTest::newRow("422 remainder 1 is 0") << (safra + Props{{"NossoNumero", "6"}}) << "00000006-0";
    QTest::newRow("422 manual r10") << (safra + Props{{"NossoNumero", "94550200"}}) << "94550200-1";
    QTest::newRow("422 manual 5") << (safra + Props{{"NossoNumero", "93199999"}}) << "93199999-5";
    const Props banrisul = due + Props{{kBank, "041"}, {kAgencia, "1"}, {kCedente, "1"}};
    QTest::newRow("041 manual 22") << (banrisul + Props{{"NossoNumero", "00009274"}}) << "00009274-22";
    // The first digit of 16 is 6 by modulo 10. The modulo 11 sum with it is 34, remainder 1, which
    // has no valid second digit, so the first goes up to 7. The sum is then 36, remainder 3, and
    // the second digit is 8.
    QTest::newRow("041 remainder 1 retries") << (banrisul + Props{{"NossoNumero", "00000016"}}) << "00000016-78";
    const Props sicoob = due + Props{{kBank, "756"}, {kAgencia, "3333"}, {kCedente, "0123456"}, {"Carteira", "1"}};
    // Agency and client already contribute 141 to the sum. Number 1 adds 3, and 144 leaves
    // remainder 1; number 8 adds 24, and 165 leaves 0. Both print 0.
    QTest::newRow("756 remainder 1 is 0") << (sicoob + Props{{"NossoNumero", "1"}}) << "0000001-0";
    QTest::newRow("756 remainder 0 is 0") << (sicoob + Props{{"NossoNumero", "8"}}) << "0000008-0";
    // The client code 12345 with its digit 6 given apart must count as 123456, so number 42 gets
    // the same digit 1 as in the worked example. The appended code overrides the one in the base.
    QTest::newRow("756 digit apart") << (sicoob + Props{{kCedente, "12345"},
                                                        {"Cedente.DigitoCodigoCedente", "6"},
                                                        {"NossoNumero", "42"}})
                                     << "0000042-1";
    const Props sicredi =
        due +
        Props{{kBank, "748"}, {kAgencia, "0718"}, {"Cedente.ContaBancaria.PostoAgencia", "12"}, {kCedente, "34567"}};
    // The sum is 287, remainder 1, so 11 minus it is 10. The next number brings the sum to 297,
    // remainder 0 and result 11. Neither fits in one digit, and both become 0.
    QTest::newRow("748 result 10 is 0") << (sicredi + Props{{"NossoNumero", "25200004"}}) << "25/200004-0";
    QTest::newRow("748 result 11 is 0") << (sicredi + Props{{"NossoNumero", "25200009"}}) << "25/200009-0";
    const Props caixa = due + Props{{kBank, "104"}, {kCedente, "654321"}};
    QTest::newRow("104 manual 7") << (caixa + Props{{"NossoNumero", "14000000000000019"}}) << "14000000000000019-7";
    // 19 is padded to 15 digits and prefixed with 14, which makes it the full number of the row
    // above, with the same digit 7. For an unregistered slip the prefix is 24, and the digit
    // changes with it.
    QTest::newRow("104 short number gets type and issuer")
        << (caixa + Props{{"NossoNumero", "19"}}) << "14000000000000019-7";
    QTest::newRow("104 unregistered") << (caixa + Props{{"NossoNumero", "19"}, {"CobrancaRegistrada", "0"}})
                                      << "24000000000000019-5";
    const Props itau = due + Props{{kBank, "341"}, {kAgencia, "0742"}, {kConta, "23456"}, {"Carteira", "109"}};
    // The modulo 10 sum is exactly 50, so the digit would be 10 - 0 = 10 and is written as 0.
    QTest::newRow("341 M10 result 10 is 0") << (itau + Props{{"NossoNumero", "8"}}) << "109/00000008-0";
    QTest::newRow("341 manual") << (itau + Props{{kAgencia, "0057"}, {kConta, "72192"}, {"NossoNumero", "98712345"}})
                                << "109/98712345-8";
    // Number 6 padded to 13 digits is followed by its first digit and 4. Cutting the expected text
    // at 15 characters leaves the last check digit out of the comparison, as it isn't what this
    // row is about.
    QTest::newRow("399 CNR first digit 10 is 0")
        << (due + Props{{kBank, "399"}, {"Carteira", "CNR"}, {kCedente, "7654321"}, {"NossoNumero", "6"}})
        << QStringLiteral("0000000000006040").left(15);
}

void TestSlipCode::specialCheckDigits()
{
    QFETCH(Props, props);
    QFETCH(QString, nossoNumero);
    const QString printed = encodeSlip(slip(props)).fields.nossoNumeroImpresso;
    // Compares only as many characters as the row expects, which is what allows a row to give just
    // the start of the printed number.
    QCOMPARE(printed.left(nossoNumero.size()), nossoNumero);
}

void TestSlipCode::refusals_data()
{
    QTest::addColumn<Props>("props");
    QTest::addColumn<QString>("message"); // a part of the error text
    // Includes a number, unlike the base of the same name in specialCheckDigits_data(), so a row
    // fails for the reason it names and not for a missing number.
    const Props due{{"ValorDocumento", "10.00"}, {"DataVencimento", "2025-06-01"}, {"NossoNumero", "1"}};
    // Codes without a layout here. The message has to contain the bank's code, so the user sees
    // which one was refused.
    for (const char *bank : {"224", "246", "453", "604", "643", "999"})
        QTest::addRow("bank %s", bank) << (due + Props{{kBank, bank}})
                                       << QStringLiteral("banco %1").arg(QLatin1String(bank));
    // An unset bank code reads as 000, so it needs its own refusal and must not be taken for a
    // bank numbered 000.
    QTest::newRow("no bank") << due << "não tem banco";
    // 1012345 is too long for the six-digit layout and lies below 1100000, the limit that the
    // message names.
    QTest::newRow("104 code between layouts") << (due + Props{{kBank, "104"}, {kCedente, "1012345"}}) << "1100000";
    QTest::newRow("104 SICOB") << (due + Props{{kBank, "104"}, {kCedente, "654321"}, {"Carteira", "SICOB"}})
                               << "descontinuado";
    QTest::newRow("104 SINCO number")
        << (due + Props{{kBank, "104"}, {kCedente, "654321"}, {"NossoNumero", "900000000000000001"}}) << "SINCO";
    // 10000000.00 is 1000000000 cents, which still fits the ten amount digits of the bar code. The
    // limit is the bank's own, not one of space.
    QTest::newRow("104 above cap") << (due +
                                       Props{{kBank, "104"}, {kCedente, "654321"}, {"ValorDocumento", "10000000.00"}})
                                   << "maior do que o banco 104 aceita";
    // The worked example for the same agency and account has digit 0. A given digit is checked,
    // not just copied into the bar code.
    QTest::newRow("341 wrong account digit")
        << (due + Props{{kBank, "341"}, {kAgencia, "0742"}, {kConta, "23456"}, {kDigConta, "7"}, {"Carteira", "109"}})
        << "dígito da conta";
    QTest::newRow("399 without layout") << (due + Props{{kBank, "399"}, {"Carteira", "00"}}) << "CNR";
    // A six-digit number doesn't fit the five places that follow a six-digit agreement. The slip
    // counts as registered because that is the default of CobrancaRegistrada.
    QTest::newRow("001 free number registered") << (due + Props{{kBank, "001"},
                                                                {kConvenio, "654321"},
                                                                {"NossoNumero", "123456"},
                                                                {kAgencia, "1"},
                                                                {kConta, "1"},
                                                                {"Carteira", "18"}})
                                                << "sem registro";
    // Twelve digits for eleven places: the number is refused and not cut, since a cut number would
    // belong to another slip.
    QTest::newRow("237 number too long")
        << (due +
            Props{{kBank, "237"}, {kAgencia, "1"}, {kConta, "1"}, {"Carteira", "9"}, {"NossoNumero", "123456789012"}})
        << "mais de 11 dígitos";
    QTest::newRow("237 letters") << (due + Props{{kBank, "237"}, {kAgencia, "1A"}, {kConta, "1"}, {"Carteira", "9"}})
                                 << "CodigoAgencia";
    // One day before the factor begins; the message names the first date that can be used.
    QTest::newRow("due before 2000")
        << (due +
            Props{{kBank, "237"}, {kAgencia, "1"}, {kConta, "1"}, {"Carteira", "9"}, {"DataVencimento", "2000-07-02"}})
        << "03/07/2000";
    // the factor repeats every 9000 days: a date a reader would take for another one is refused
    const Props bradesco{{kBank, "237"}, {kAgencia, "1"}, {kConta, "1"}, {"Carteira", "9"}, {"DataProcessamento", "2026-12-18"}};
    // 2050-06-15 has factor 1244, the same as 2025-10-24, which is the date a reader would take
    // near the given day of issue. That day is fixed in the base so the result doesn't change with
    // the calendar.
    QTest::newRow("due in 2050") << (due + bradesco + Props{{"DataVencimento", "2050-06-15"}})
                                 << "15/06/2050 está fora do período";
    QTest::newRow("due 9999-12-31") << (due + bradesco + Props{{"DataVencimento", "9999-12-31"}})
                                    << "31/12/9999 está fora do período";
    // The date has a factor of its own, 1000, and passes in dueDateFactor_data(). It is refused
    // here because, seen from the end of 2026, 1000 means 2025-02-22.
    QTest::newRow("due too long ago for the day of issue")
        << (due + bradesco + Props{{"DataVencimento", "2000-07-03"}}) << "03/07/2000 está fora do período";
}

void TestSlipCode::refusals()
{
    QFETCH(Props, props);
    QFETCH(QString, message);
    try {
        encodeSlip(slip(props));
        // Reached only if encodeSlip() didn't throw. Only SlipError is caught here, so another
        // kind of exception is not accepted as a refusal.
        QFAIL("the slip was encoded");
    } catch (const SlipError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestSlipCode::lineBarcodeRoundTrip()
{
    const QString bc = QStringLiteral("23791111300000250000352090000001234500876540");
    const QString line = febraban::digitableLine(bc);
    // checkCode() takes either form and tells them apart by itself; both directions must end in
    // the same pair of codes.
    const auto fromLine = febraban::checkCode(line, QDate(2025, 6, 1));
    QVERIFY2(fromLine.ok, qPrintable(fromLine.error));
    QCOMPARE(fromLine.barcode, bc);
    QCOMPARE(fromLine.bank, QStringLiteral("237"));
    QCOMPARE(fromLine.dueDate, QDate(2025, 6, 15));
    // The amount is read back in cents: 0000025000 is 250.00.
    QCOMPARE(fromLine.cents, 25000);
    const auto fromBarcode = febraban::checkCode(bc, QDate(2025, 6, 1));
    QVERIFY(fromBarcode.ok);
    QCOMPARE(fromBarcode.line, line);
    // Typed without punctuation, or with two blanks between parts, reads the same.
    QVERIFY(febraban::checkCode(digitsOnly(line), QDate(2025, 6, 1)).ok);
    QVERIFY(febraban::checkCode(QString(line).replace(QLatin1Char(' '), QStringLiteral("  ")), QDate(2025, 6, 1)).ok);
}

void TestSlipCode::everySingleDigitChangeIsRejected()
{
    // Every position of both forms, every other digit: a slip with one wrong digit must never pass. Field 5 of the
    // line has no digit of its own; the general digit guards it.
    const QString bc = QStringLiteral("10497103700000300006543219000100040000123453");
    const QString lineDigits = digitsOnly(febraban::digitableLine(bc));
    // 44 digits in one form and 47 in the other, with nine wrong values for each position, make
    // 819 cases.
    for (const QString &original : {bc, lineDigits}) {
        for (int i = 0; i < original.size(); ++i) {
            for (char d = '0'; d <= '9'; ++d) {
                if (original.at(i) == QLatin1Char(d))
                    continue;
                QString typed = original;
                typed[i] = QLatin1Char(d);
                const auto r = febraban::checkCode(typed, QDate(2025, 3, 1));
                QVERIFY2(!r.ok, qPrintable(QStringLiteral("%1 digits, digit %2 changed to %3: passed")
                                               .arg(original.size())
                                               .arg(i + 1)
                                               .arg(d)));
                // Positions count from 1, so 0 would mean that no digit is named. The position may
                // be that of a check digit and not of the changed digit itself.
                QVERIFY(r.wrongDigit > 0);
            }
        }
    }
}

void TestSlipCode::checkerNamesTheWrongDigit()
{
    const QString line = QStringLiteral("23790.35203 90000.001231 45008.765401 1 11130000025000");
    QString typo = line;
    // Index 13 is digit 12 because the string also holds a period and a blank before it.
    typo[13] = QLatin1Char('1'); // second field, its 2nd digit (line digit 12)
    auto r = febraban::checkCode(typo, QDate(2025, 6, 1));
    QVERIFY(!r.ok);
    // The checker can tell which field is wrong but not which digit in it, so it names the field's
    // check digit: the first field has 10 digits and the second 11, which puts it at 21.
    QCOMPARE(r.wrongDigit, 21);
    QVERIFY2(r.error.contains(QStringLiteral("field 2")), qPrintable(r.error));
    typo = line;
    typo[line.size() - 1] = QLatin1Char('1'); // amount digit: only the general digit catches it
    r = febraban::checkCode(typo, QDate(2025, 6, 1));
    QCOMPARE(r.wrongDigit, 33);
    // A character that is no digit is reported as such, before the short length comes into play.
    r = febraban::checkCode(QStringLiteral("2379x"), QDate(2025, 6, 1));
    QVERIFY(r.error.contains(QStringLiteral("'x'")));
    r = febraban::checkCode(QStringLiteral("1234"), QDate(2025, 6, 1));
    QVERIFY(r.error.contains(QStringLiteral("4 digits")));
}

void TestSlipCode::currencyRoundsOnAssignment()
{
    TgbTitulo t;
    // The amount is kept in units of a ten-thousandth. 10.00005 is 100000.5 units and rounds up to
    // 100001; 0.00004 is 0.4 units and becomes 0.
    t.ValorDocumento = 10.00005;
    QCOMPARE(t.ValorDocumento.units(), 100001);
    t.ValorDocumento = 0.00004;
    QCOMPARE(t.ValorDocumento.units(), 0);
    // A half cent goes up: 123456.5 becomes 123457, where rounding to the even neighbour would
    // give 123456.
    QCOMPARE(Currency::fromText(QStringLiteral("1234.565")).cents(), 123457);
    QCOMPARE(Currency::fromText(QStringLiteral("1234567.8")).formatBrl(), QStringLiteral("1.234.567,80"));
    // Input uses a decimal point and no grouping. The text that formatBrl() writes is therefore
    // not accepted back by fromText().
    QVERIFY_THROWS_EXCEPTION(SlipError, Currency::fromText(QStringLiteral("1.234,56")));
}

void TestSlipCode::bankCodeKeepsThreeDigits()
{
    TgbTitulo t;
    // An unset code reads as 000, and a short one is padded to three digits, so 1 and 001 mean the
    // same bank.
    QCOMPARE(t.Cedente.ContaBancaria.Banco.Codigo.value(), QStringLiteral("000"));
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("1");
    QCOMPARE(t.Cedente.ContaBancaria.Banco.Codigo.value(), QStringLiteral("001"));
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("000");
    // Assigning 000 counts as having no bank, though the value has three characters.
    QVERIFY(t.Cedente.ContaBancaria.Banco.Codigo.isEmpty());
    // Defaults that slips depend on when a property isn't given. Several rows above leave out
    // CobrancaRegistrada and Modalidade, so a change here would also alter their expected codes.
    QCOMPARE(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    QCOMPARE(t.EspecieDocumento, edRecibo);
    QCOMPARE(t.CobrancaRegistrada, 1);
    QCOMPARE(t.TipoIdentificadorBoleto, 4);
    QCOMPARE(t.Cedente.ContaBancaria.Modalidade, QStringLiteral("01"));
}

QTEST_GUILESS_MAIN(TestSlipCode)
#include "tst_slipcode.moc"
