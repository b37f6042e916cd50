// The slip fields from a title row: the rules that depend on the bank, the correspondent bank and the billing
// method, checked on rows given directly (no database).
#include "module/slips/U_PreencheBoleto.h"

#include "platform/errors.h"

#include <QtTest>

using namespace korva::slipkit;

namespace {

// A Bradesco title as the title query returns it; each case changes what it tests.
QVariantMap linhaBase()
{
    // Numeric columns are doubles and dates are QDateTime values. IMPRIME_SACADOR_AVALISTA is left
    // out on purpose of the cases: the callback then returns null for it, and the two avalista
    // cases set it to 1 themselves.
    return {{"SEQUENCIAL_TITULO_RECEBER", 10.0},
            {"CODIGO_BANCO", 237.0},
            {"LOCAL_PAGAMENTO", "PAGÁVEL EM QUALQUER BANCO"},
            {"CIDADE", "Campinas"},
            {"DATA_VENCIMENTO", QDateTime(QDate(2026, 12, 20), QTime())},
            {"DATA_EMISSAO", QDateTime(QDate(2026, 12, 1), QTime())},
            {"NOME_CEDENTE", "Serra Azul"},
            {"CODIGO_CEDENTE", "98231"},
            {"DIGITO_CEDENTE", "5"},
            {"CODIGO_EMPRESA_BANCO", "450237"},
            {"CONTA_CORRENTE_DEFAULT", "0098231"},
            {"DIGITO_CONTA_CORRENTE_DEFAULT", "5"},
            {"CARTEIRA", "09"},
            {"CARTEIRA_IMPRESSAO", "09"},
            {"TIPO_COBRANCA_CARTEIRA", 0.0},
            {"COBRANCA_REGISTRADA", 1.0},
            {"NUMERO_TITULO", "000014/26"},
            {"VALOR", 1000.0},
            {"VALOR_DESCONTO", 10.0},
            {"DATA_DESCONTO", QDateTime(QDate(2026, 12, 10), QTime())},
            {"MORA_DIARIA", 0.033},
            {"MULTA", 2.0},
            {"ESPECIE_BOLETO", "DM"},
            {"EMPRESA_LOCAL", 1.0},
            {"NOTA_SAIDA", 5501.0},
            {"CODIGO_CLIENTE_REPRESENTANTE", "122/7"},
            {"NOME_CLIENTE", "Cliente Ltda"},
            {"TIPO_INSCRICAO", "J"},
            {"CNPJ_CLIENTE", "31190680000187"},
            {"ENDERECO", "Rua XV 199"},
            {"CEP", "38489181"},
            {"BAIRRO", "Centro"},
            {"UF", "MG"},
            {"DESCONTO_ABATIMENTO", 5.0},
            {"SACADOR_AVALISTA_CNPJ", "12.345.678/0001-90"}};
}

// One test case: a title row, the configuration and the bank's observation text. Each instance
// starts from its own copy of the base row, so changes in one case do not reach the next.
struct Caso
{
    QVariantMap R = linhaBase();
    boleto::Configuracao cfg;
    QVariant observacao; // null: the bank has none
};

// Runs PreencheBoleto on a case with all its lookups replaced by small callbacks, and returns the
// filled title. The function's own result is handed out through p when the caller passes a
// pointer.
TgbTitulo preenche(const Caso &c, boleto::Preenchimento *p = nullptr)
{
    boleto::Auxiliares aux;
    const QVariantMap cedente{{"CEDENTE", "Transportadora Serra Azul"}, {"CGC", "12.345.678/0001-90"}};
    // Each callback answers by column name and gives a null QVariant for names it does not know,
    // the way an empty column would look.
    aux.dadosCedente = [cedente](const QString &col) { return cedente.value(col); };
    // This is the only parameter with a value; the others read as null.
    aux.parametros = [](const QString &col) { return col == "DESCONTO_ABATIMENTO_BOLETO" ? QVariant(1) : QVariant(); };
    aux.agencia = [](const QString &col) { return col == "CODIGO_AGENCIA_DEFAULT" ? QVariant("2271") : QVariant(); };
    const QVariant obs = c.observacao;
    // The lookup itself succeeds in every case. "No observation" here means a record whose text is
    // null, not an empty optional.
    aux.observacao = [obs](const QVariant &, const QVariant &) {
        return std::optional<boleto::ObservacaoBanco>(boleto::ObservacaoBanco{obs, 0});
    };
    TgbTitulo b;
    const QVariantMap R = c.R;
    const boleto::Preenchimento r =
        boleto::PreencheBoleto(b, [R](const QString &col) { return R.value(col); }, "237001", 0, c.cfg, aux);
    if (p)
        *p = r;
    return b;
}

} // namespace

class TstPreencheBoleto : public QObject
{
    Q_OBJECT
private slots:
    void bankRules_data()
    {
        QTest::addColumn<QVariantMap>("mudancas");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        // The wallet and the bank code are compared as one text, since for some banks both change:
        // 741 prints as wallet 19 of bank 237.
        QTest::newRow("741 without printed wallet: 19, bank 237")
            << QVariantMap{{"CODIGO_BANCO", 741.0}, {"CARTEIRA_IMPRESSAO", QVariant()}} << "carteira/banco" << "19/237";
        QTest::newRow("107 prints as 237") << QVariantMap{{"CODIGO_BANCO", 107.0}} << "carteira/banco" << "09/237";
        // For 399 the registration decides: CSB when registered, CNR when not. The next case keeps
        // the printed wallet 09 in the row and still expects CNR.
        QTest::newRow("399 registered, no printed wallet")
            << QVariantMap{{"CODIGO_BANCO", 399.0}, {"CARTEIRA_IMPRESSAO", QVariant()}} << "carteira/banco" << "CSB/399";
        QTest::newRow("399 not registered, printed wallet")
            << QVariantMap{{"CODIGO_BANCO", 399.0}, {"COBRANCA_REGISTRADA", 0.0}} << "carteira/banco" << "CNR/399";
        QTest::newRow("453 without printed wallet")
            << QVariantMap{{"CODIGO_BANCO", 453.0}, {"CARTEIRA_IMPRESSAO", QVariant()}} << "carteira/banco" << "CS-46/453";
        // Bank 33 has two widths: six digits are filled to seven (0123456) and eight digits to
        // nine (012345678).
        QTest::newRow("33, cedente of 6 digits") << QVariantMap{{"CODIGO_BANCO", 33.0}, {"CODIGO_CEDENTE", "123456"}}
                                                 << "cedente" << "0123456";
        QTest::newRow("33, cedente of 8 digits") << QVariantMap{{"CODIGO_BANCO", 33.0}, {"CODIGO_CEDENTE", "12345678"}}
                                                 << "cedente" << "012345678";
        // The base code 98231 is filled with zeros to nine digits; the check digit 5 is not part
        // of it.
        QTest::newRow("other banks: 9 digits") << QVariantMap{} << "cedente" << "000098231";
        // A code of exactly seven characters sets Cedente7posicoes to 1 for bank 104.
        QTest::newRow("104 with 7 characters") << QVariantMap{{"CODIGO_BANCO", 104.0}, {"CODIGO_CEDENTE", "5172030"}}
                                               << "cedente7" << "1";
        // Without a payment place the text depends on the bank: a fixed sentence for 341, the
        // row's city for the base bank.
        QTest::newRow("no payment place, Itaú")
            << QVariantMap{{"CODIGO_BANCO", 341.0}, {"LOCAL_PAGAMENTO", QVariant()}} << "local"
            << "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ";
        QTest::newRow("no payment place, other bank") << QVariantMap{{"LOCAL_PAGAMENTO", QVariant()}} << "local"
                                                      << "Campinas";
        // A person's number is passed on as text with its leading zero and 11 characters. A
        // company's 14 digits are filled to 15 with a zero in front.
        QTest::newRow("person keeps the CPF text") << QVariantMap{{"TIPO_INSCRICAO", "F"}, {"CNPJ_CLIENTE", "01234567890"}}
                                                   << "sacado" << "01234567890";
        QTest::newRow("company gets 15 digits") << QVariantMap{} << "sacado" << "031190680000187";
        // "n/a" holds no digit at all and becomes 15 zeros, while the next case strips the
        // punctuation and keeps its 14 digits without filling to 15.
        QTest::newRow("avalista without digits")
            << QVariantMap{{"IMPRIME_SACADOR_AVALISTA", 1.0}, {"SACADOR_AVALISTA_CNPJ", "n/a"}} << "avalista"
            << "000000000000000";
        QTest::newRow("avalista at least 14 digits")
            << QVariantMap{{"IMPRIME_SACADOR_AVALISTA", 1.0}} << "avalista" << "12345678000190";
        // The slash in 000014/26 becomes a hyphen.
        QTest::newRow("document number safe for a file name") << QVariantMap{} << "documento" << "000014-26";
    }
    // Applies the changes to the base row, fills the title and compares the one field that the
    // case names.
    void bankRules()
    {
        QFETCH(QVariantMap, mudancas);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        Caso c;
        // A change to an invalid QVariant stores a null under the key, which stands for an empty
        // database column.
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            c.R[it.key()] = it.value();
        const TgbTitulo b = preenche(c);
        // All candidate fields are collected under short keys so that one test body serves every
        // rule. A key that is not in this map would compare as an empty string.
        const QMap<QString, QString> valores{
            {"carteira/banco", b.Carteira + "/" + b.Cedente.ContaBancaria.Banco.Codigo.value()},
            {"cedente", b.Cedente.CodigoCedente},
            {"cedente7", QString::number(b.Cedente.Cedente7posicoes)},
            {"local", b.LocalPagamento},
            {"sacado", b.Sacado.NumeroCPFCGC},
            {"avalista", b.SacadoAvalista.NumeroCPFCGC},
            {"documento", b.NumeroDocumento}};
        QCOMPARE(valores.value(campo), esperado);
    }

    // Letters in the cedente code raise korva::Error instead of being filled up with zeros like a
    // number.
    void aCedenteCodeThatIsNotANumberStops()
    {
        Caso c;
        c.R["CODIGO_CEDENTE"] = "ABC";
        QVERIFY_THROWS_EXCEPTION(korva::Error, preenche(c));
    }

    // The protest line of billing method B turns at 300.00.
    void methodBProtestLine_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("linha");
        // 300.00 itself still belongs to the 20 days; one cent more gives 05 days.
        QTest::newRow("300.00") << 300.00 << "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO";
        QTest::newRow("300.01") << 300.01 << "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO";
    }
    void methodBProtestLine()
    {
        QFETCH(double, valor);
        QFETCH(QString, linha);
        Caso c;
        c.cfg.metodoFaturamento = "METODO_B";
        c.R["VALOR"] = valor;
        const TgbTitulo b = preenche(c);
        // The layout is fixed at eight lines, and the blank ones hold two spaces rather than being
        // empty. The CNPJ comes from the cedente lookup, the last line from the customer code and
        // invoice number of the row; 5501.0 is printed without decimals.
        QCOMPARE(b.Instrucoes, (QStringList{"  ", linha, "  ", "C.N.P.J./CEDENTE - 12.345.678/0001-90", "  ", "  ", "  ",
                                            "(122/7) (NF: 5501)"}));
    }

    // Discount or abatement by billing method; the interest as an amount or a percentage of the value.
    void amountsByMethod_data()
    {
        // "metodo" goes to metodoFaturamento and "mora" to calculoMora. They are separate
        // settings, so the interest rule can change without the billing method.
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("mora");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("abatimento");
        QTest::addColumn<bool>("dataAbatimento");
        QTest::addColumn<double>("juros");
        // The row's VALOR_DESCONTO of 10 stays a discount, and the interest of 0.033 is passed on
        // as an amount.
        QTest::newRow("plain") << "" << "" << 10.0 << 0.0 << false << 0.033;
        // The same 10 moves to the abatement. The interest is read as a percentage of the value:
        // 1000 * 0.033 / 100 = 0.33.
        QTest::newRow("C, percentage interest") << "METODO_C" << "METODO_C" << 0.0 << 10.0 << false << 0.33;
        // Method E also turns the 10 into an abatement but, unlike C, gives it a date.
        QTest::newRow("E") << "METODO_E" << "" << 0.0 << 10.0 << true << 0.033;
    }
    void amountsByMethod()
    {
        QFETCH(QString, metodo);
        QFETCH(QString, mora);
        QFETCH(double, desconto);
        QFETCH(double, abatimento);
        QFETCH(bool, dataAbatimento);
        QFETCH(double, juros);
        Caso c;
        c.cfg.metodoFaturamento = metodo;
        c.cfg.calculoMora = mora;
        // This text has no placeholder, which is why DescontoAbatimento is expected to keep the
        // row's 5.0 for every method.
        c.observacao = "Texto.";
        const TgbTitulo b = preenche(c);
        QCOMPARE(b.ValorDesconto.toDouble(), desconto);
        QCOMPARE(b.ValorAbatimento.toDouble(), abatimento);
        QCOMPARE(b.DataAbatimento.isValid(), dataAbatimento);
        // The row always carries DATA_DESCONTO, yet the date is set on the title only when an
        // amount remains as discount.
        QCOMPARE(b.DataDesconto.isValid(), desconto > 0);
        QCOMPARE(b.ValorMoraJuros.toDouble(), juros);
        QCOMPARE(b.DescontoAbatimento.toDouble(), 5.0);
    }

    // Method E without an observation: the invoice kind and the fixed lines, none for bank 1; a replaced
    // "<valor abatimento>" keeps the separate abatement at 0.
    void methodEFixedLines_data()
    {
        QTest::addColumn<double>("banco");
        QTest::addColumn<double>("multa");
        QTest::addColumn<QStringList>("linhas");
        // The days and the lines differ by bank: 237 has 03 days and the line about payment
        // orders, 453 has 05 days and leaves that line out.
        QTest::newRow("237") << 237.0 << 2.0
                             << QStringList{"Apos o vencimento cobrar 2%", "***Ordem de pagamento nao quita o boleto***",
                                            "Sujeito a protesto apos 03 dias do vencimento"};
        QTest::newRow("1") << 1.0 << 2.0 << QStringList{};
        QTest::newRow("453") << 453.0 << 2.0
                             << QStringList{"Apos o vencimento cobrar 2%", "Sujeito a protesto apos 05 dias do vencimento"};
        // A whole fine prints without decimals (2%), a fraction with the comma of the session's
        // locale (2,5%).
        QTest::newRow("453, a fine with a fraction in a Portuguese session")
            << 453.0 << 2.5 << QStringList{"Apos o vencimento cobrar 2,5%", "Sujeito a protesto apos 05 dias do vencimento"};
    }
    void methodEFixedLines()
    {
        QFETCH(double, banco);
        QFETCH(double, multa);
        QFETCH(QStringList, linhas);
        // A default-constructed QLocale copies the current default, which is put back after the
        // call.
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Caso c;
        c.cfg.metodoFaturamento = "METODO_E";
        c.R["CODIGO_BANCO"] = banco;
        c.R["MULTA"] = multa;
        const TgbTitulo b = preenche(c);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the Brazilian locale to later tests.
        QLocale::setDefault(antes);
        // The row says DM, but method E makes it an invoice.
        QCOMPARE(b.EspecieDocumento, edFatura);
        QCOMPARE(b.Instrucoes, linhas);
    }
    // An observation with the abatement placeholder puts the amount into the text. The separate
    // DescontoAbatimento is then 0 instead of the row's 5.0, so the amount appears only once.
    void observationWithAbatement()
    {
        Caso c;
        c.observacao = "Conceder <valor abatimento>.";
        boleto::Preenchimento p;
        const TgbTitulo b = preenche(c, &p);
        QVERIFY(p.observacao && p.valorAbatimento);
        QCOMPARE(b.DescontoAbatimento.toDouble(), 0.0);
        QCOMPARE(b.Instrucoes.first(), QStringLiteral("  "));
        // The filled text is the second line, after a line of two blanks, and is the same text
        // that the call returns in T.
        QCOMPARE(b.Instrucoes.at(1), p.T);
        // Without a billing method the document kind follows the row's DM.
        QCOMPARE(b.EspecieDocumento, edDuplicataMercantil);
    }
};

QTEST_GUILESS_MAIN(TstPreencheBoleto)
#include "tst_U_PreencheBoleto.moc"
