// The slip commands of the faturacte tool, run as a user runs them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds what one run of the tool leaves behind. The order of the members matters, because
// faturacte() fills them by position in a braced list.
struct Result
{
    int exitCode = -1;
    QString out, err;
};

// Starts the built binary with the given arguments and waits up to 60 seconds. A crash comes back
// as -1, which no row expects, so it can't be taken for a refusal with exit code 1 or a usage
// error with 2.
Result faturacte(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("KORVA_BUILD_DIR") + QStringLiteral("/bin/faturacte"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A complete slip for bank 237 that the tables change by text replacement. The replacements look
// for exact pieces such as "Carteira": "09", with its comma. If the spacing or a value here
// changes, a replacement finds nothing and the row tests the unchanged slip.
const char *const kBradesco = R"({
  "Cedente.ContaBancaria.Banco.Codigo": "237", "Cedente.ContaBancaria.CodigoAgencia": "0352",
  "Cedente.ContaBancaria.NumeroConta": "0087654", "Carteira": "09", "NossoNumero": "12345",
  "ValorDocumento": "250.00", "DataVencimento": "2025-06-15", "Sacado.Nome": "Cliente Teste"})";

} // namespace

class TestSlipCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slipCode_data();
    void slipCode();
    void slipPdf();
    void pixCode_data();
    void pixCode();
    void slipWithPixQr();
    void linhaDigitavel_data();
    void linhaDigitavel();

private:
    // Shared by the tests for their input and output files, and deleted with its contents when the
    // test object goes. Files are told apart by name alone, so rows of one test overwrite the same
    // file.
    QTemporaryDir m_dir;
    QString writeJson(const QString &name, const QByteArray &json);
};

// Qt Test runs this first and skips the other tests if it fails, so a build directory that is
// unset or wrong shows up once, here, and not as a failure in each row.
void TestSlipCli::initTestCase()
{
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("KORVA_BUILD_DIR") + QStringLiteral("/bin/faturacte")));
}

// Returns the full path of the file written. The local QFile closes on return, which flushes the
// bytes to disk before the caller starts the tool that reads them. Opening for writing truncates,
// so a short row leaves no tail of a longer one.
QString TestSlipCli::writeJson(const QString &name, const QByteArray &json)
{
    QFile f(m_dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(json);
    return f.fileName();
}

void TestSlipCli::slipCode_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // stdout for success, a part of stderr otherwise
    // Three lines in this order: bar code, digitable line, printed number with its check digit.
    // The input number 12345 is padded to 11 digits, giving 09/00000012345-8.
    const QString bradesco = QStringLiteral("23791111300000250000352090000001234500876540\n"
                                            "23790.35203 90000.001231 45008.765401 1 11130000025000\n"
                                            "09/00000012345-8\n");
    QTest::newRow("bradesco") << QByteArray(kBradesco) << 0 << bradesco;
    // Each row builds a new QByteArray because replace() edits in place; the base text stays as it
    // is for the next row.
    QTest::newRow("bank without layout") << QByteArray(kBradesco).replace("\"237\"", "\"604\"") << 1 << "banco 604";
    QTest::newRow("missing field") << QByteArray(kBradesco).replace("\"Carteira\": \"09\",", "") << 1
                                   << "Carteira não informado";
    QTest::newRow("bad amount") << QByteArray(kBradesco).replace("250.00", "250,00") << 1
                                << "ValorDocumento: invalid amount";
    // The quotes are replaced too, so the amount arrives as a JSON number and not as text. The
    // message shows it in the form 1e+300.
    QTest::newRow("amount beyond range") << QByteArray(kBradesco).replace("\"250.00\"", "1e300") << 1
                                         << "ValorDocumento: 1e+300 is out of range";
    // -0.001 would round to 0.00 in cents. The row demands that the sign is judged before such
    // rounding hides it.
    QTest::newRow("negative below a cent") << QByteArray(kBradesco).replace("250.00", "-0.001") << 1
                                           << "o valor do documento é negativo";
    QTest::newRow("fractional integer")
        << QByteArray(kBradesco).replace("\"Sacado.Nome\"", "\"CobrancaRegistrada\": 1.5, \"Sacado.Nome\"") << 1
        << "CobrancaRegistrada: expected an integer";
    QTest::newRow("hour 25") << QByteArray(kBradesco).replace("2025-06-15", "2025-06-15T25:00:00") << 1
                             << "DataVencimento: \"2025-06-15T25:00:00\" is not a date";
    // A valid time after the date is accepted and leaves the codes unchanged, hence the same
    // expected text as the plain date.
    QTest::newRow("date and time") << QByteArray(kBradesco).replace("2025-06-15", "2025-06-15T10:00:00") << 0
                                   << bradesco;
    QTest::newRow("bad date") << QByteArray(kBradesco).replace("2025-06-15", "15/06/2025") << 1 << "DataVencimento";
    QTest::newRow("unknown property") << QByteArray(kBradesco).replace("Sacado.Nome", "Sacado.Apelido") << 1
                                      << "unknown slip property \"Sacado.Apelido\"";
    QTest::newRow("not json") << QByteArray("{ nope") << 1 << "invalid JSON";
    // The text now holds ValorDocumento as 1.00 and again as 250.00. Neither value may win
    // silently; the slip is refused.
    QTest::newRow("a property twice")
        << QByteArray(kBradesco).replace("\"Carteira\"", "\"ValorDocumento\": \"1.00\", \"Carteira\"") << 1
        << "property \"ValorDocumento\" is given twice";
}

void TestSlipCli::slipCode()
{
    QFETCH(QByteArray, json);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const Result r =
        faturacte({QStringLiteral("slip-code"), QStringLiteral("--json"), writeJson(QStringLiteral("s.json"), json)});
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 0) {
        QCOMPARE(r.out, expected);
    } else {
        // A refused slip must print nothing to stdout, so a script reading it can't pick up a
        // partial code.
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(expected), qPrintable(r.err));
    }
}

void TestSlipCli::slipPdf()
{
    const QString out = m_dir.filePath(QStringLiteral("slip.pdf"));
    const Result r = faturacte({QStringLiteral("slip-pdf"), QStringLiteral("--json"),
                                writeJson(QStringLiteral("p.json"), kBradesco), QStringLiteral("--out"), out});
    QCOMPARE(r.exitCode, 0);
    QFile pdf(out);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Checks the file signature only. What the page shows is read back in slipWithPixQr().
    QVERIFY(pdf.read(5) == "%PDF-");
    // Without --out the command line is incomplete, which gives exit code 2; refused slip data
    // gives 1.
    QCOMPARE(faturacte({QStringLiteral("slip-pdf"), QStringLiteral("--json"), QStringLiteral("x.json")}).exitCode, 2);
}

// The Pix code from the slip's keys, and the slip that prints it: its QR reads as that code while its bar code
// still reads as the slip's own.
void TestSlipCli::pixCode_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // stdout for success, a part of stderr otherwise
    // An unfinished JSON object: it ends after a comma, and each row adds the last property with
    // the closing brace.
    const QByteArray fulano = R"({"Cedente.Nome": "Fulano de Tal", "Cedente.Endereco.Cidade": "BRASILIA", )";
    // Fields are written as id, two-digit length, value. Field 26 has length 58: 4 + 14 for
    // br.gov.bcb.pix and 4 + 36 for the key. The last four characters are the CRC.
    QTest::newRow("static") << fulano + R"("Pix.Chave": "123e4567-e12b-12d1-a456-426655440000"})" << 0
                            << "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
                               "5913Fulano de Tal6008BRASILIA62070503***63041D3D\n";
    QTest::newRow("dynamic") << fulano + R"("Pix.Url": "https://pix.example.com/8b3da2f39a4140d1a91abd93113bd441"})" << 0
                             << "00020101021226700014br.gov.bcb.pix2548pix.example.com/8b3da2f39a4140d1a91abd93113bd441520"
                                "4000053039865802BR5913Fulano de Tal6008BRASILIA62070503***630464E4\n";
    // The same text as the static row with the last CRC character changed from D to E, so the
    // checksum is the one thing wrong with it.
    QTest::newRow("returned, bad CRC")
        << fulano + R"("Pix.Emv": "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***63041D3E"})"
        << 1 << "CRC 1D3E errado";
    QTest::newRow("no Pix data") << QByteArray(kBradesco) << 1 << "no Pix data";
    QTest::newRow("bad txid") << fulano + R"("Pix.Chave": "k@example.com", "Pix.Txid": "a b"})" << 1 << "txid";
}

void TestSlipCli::pixCode()
{
    QFETCH(QByteArray, json);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const Result r =
        faturacte({QStringLiteral("pix-code"), QStringLiteral("--json"), writeJson(QStringLiteral("x.json"), json)});
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 0)
        QCOMPARE(r.out, expected);
    else
        QVERIFY2(r.err.contains(expected) && r.out.isEmpty(), qPrintable(r.err));
}

void TestSlipCli::slipWithPixQr()
{
    QByteArray json(kBradesco);
    json.replace("\"Sacado.Nome\"", "\"Cedente.Nome\": \"Transportadora Serra Azul Ltda\", \"Cedente.Endereco.Cidade\": "
                                    "\"Campinas\", \"Pix.Chave\": \"18939969000198\", \"Pix.Txid\": \"FATURA6\", "
                                    "\"DataProcessamento\": \"2025-06-01\", \"Sacado.Nome\"");
    const QString file = writeJson(QStringLiteral("pix.json"), json);
    // Both commands read the same file, so the QR on the page can be compared with the code that
    // pix-code prints for it.
    const Result code = faturacte({QStringLiteral("pix-code"), QStringLiteral("--json"), file});
    QCOMPARE(code.exitCode, 0);
    const QString pdf = m_dir.filePath(QStringLiteral("pix.pdf"));
    QCOMPARE(faturacte({QStringLiteral("slip-pdf"), QStringLiteral("--json"), file, QStringLiteral("--out"), pdf}).exitCode,
             0);
    QProcess render;
    // With -singlefile the renderer adds no page number to the name, so the output is pix.png, the
    // file read next.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                              QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf,
                                              m_dir.filePath(QStringLiteral("pix"))});
    QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), m_dir.filePath(QStringLiteral("pix.png"))});
    QVERIFY(zbar.waitForFinished(60000));
    const QString read = QString::fromUtf8(zbar.readAllStandardOutput());
    // The newline is trimmed from the tool's output and put back after it, so a QR that merely
    // begins with the code doesn't match.
    QVERIFY2(read.contains(QStringLiteral("QR-Code:") + code.out.trimmed() + QLatin1Char('\n')), qPrintable(read));
    QVERIFY2(read.contains(QStringLiteral("I2/5:23791111300000250000352090000001234500876540")), qPrintable(read));
}

void TestSlipCli::linhaDigitavel_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    const QString line = QStringLiteral("23790.35203 90000.001231 45008.765401 1 11130000025000");
    // The due date comes from factor 1113: 113 days after 2025-02-22, whose factor is 1000, is
    // 2025-06-15. The last ten digits, 0000025000, are the amount in cents.
    const QString ok = QStringLiteral("bank: 237 (Bradesco)\ndue date: 15/06/2025\namount: 250,00\n"
                                      "digitable line: %1\nbar code: 23791111300000250000352090000001234500876540\n")
                           .arg(line);
    // The due date factor repeats every 9000 days, so its date depends on the day of reading.
    // --today pins that day and keeps the row stable.
    QTest::newRow("line as one argument")
        << QStringList{QStringLiteral("--today"), QStringLiteral("2025-06-01"), line} << 0 << ok;
    // Splitting at the blanks gives five arguments, as when a user pastes the line without quotes.
    // The tool has to join them.
    QTest::newRow("line as typed, in parts")
        << (QStringList{QStringLiteral("--today"), QStringLiteral("2025-06-01")} + line.split(' ')) << 0 << ok;
    QTest::newRow("bar code") << QStringList{QStringLiteral("--today"), QStringLiteral("2025-06-01"),
                                             QStringLiteral("23791111300000250000352090000001234500876540")}
                              << 0 << ok;
    // The third field now reads 4500877540 before its check digit. Its modulo 10 sum is 30, which
    // calls for 0, while the line has 1 at digit 32.
    QTest::newRow("wrong digit in field 3")
        << QStringList{QStringLiteral("23790.35203 90000.001231 45008.775401 1 11130000025000")} << 1
        << "field 3 does not match its check digit: digit 32 is 1";
    // The amount lies in the fifth field, which has no check digit of its own, so the error points
    // at the general digit.
    QTest::newRow("wrong amount digit") << QStringList{QStringLiteral(
                                               "23790.35203 90000.001231 45008.765401 1 11130000026000")}
                                        << 1 << "general check digit (digit 33)";
    QTest::newRow("too short") << QStringList{QStringLiteral("23790.35203")} << 1 << "10 digits";
    QTest::newRow("no code") << QStringList{} << 2 << "usage";
}

void TestSlipCli::linhaDigitavel()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const Result r = faturacte(QStringList{QStringLiteral("linha-digitavel")} + args);
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 0)
        QCOMPARE(r.out, expected);
    else
        QVERIFY2(r.err.contains(expected), qPrintable(r.err));
}

// The guiless main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSlipCli)
#include "tst_slipcli.moc"
