// The slip through the bank-slip component: the account settings and the document the run hands it, its
// stop messages, and the slip page it prints.
#include "module/slips/U_ComponenteCobranca.h"
#include "module/slips/U_EmissaoComponente.h"

#include "platform/db/connection.h"
#include "platform/errors.h"
#include "platform/slipkit/bankrules.h"
#include "tests/platform/system/pdffiles.h"
#include "tests/platform/system/recordingprogram.h"
#include "tests/support/erpfixture.h"

#include <QTemporaryDir>
#include "platform/system/folders.h"

#include <QtTest>

#include <optional>

using namespace korva;
using boleto::cobranca::ContaCorrente;

// Issues slips through EmiteBoletoComponente() and checks what reached the component and the
// printer. init() refills the members with one valid title, a test changes the few values it is
// about, and emite() wraps them as column readers and makes the call. An observer set in
// initTestCase() copies the component's account into impresso as printing starts, and a recording
// program takes the printed file, whose pages are read back as text. Cases that must not print
// compare the recorder's count before and after.
class TstEmissaoComponente : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    QTemporaryDir tmp;
    test::RecordingProgram printer;

    // One title of Bradesco and what the run read for it; init() puts them back.
    QVariantMap linha, agencia, parametros;
    std::optional<QVariantMap> financeiro;
    std::optional<boleto::ObservacaoBanco> observacao;
    boleto::Configuracao cfg;
    QString nossoNumero;
    QVariant bancoDaObservacao; // the bank the observation was asked for
    QStringList mensagens;
    std::optional<ContaCorrente> impresso; // the component as it started printing

    db::Connection &c() { return *fixture->connection; }
    int boletosGuardados()
    {
        return c().exec("SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER_BOLETO").rows[0][0].toInt();
    }
    // The map is captured by value, so the returned reader keeps what the map held at this call.
    // An unknown column reads as an invalid value, like a null.
    static boleto::Linha coluna(const QVariantMap &m)
    {
        return [m](const QString &nome) { return m.value(nome); };
    }
    // Issues one slip from the member data and passes on the result of EmiteBoletoComponente().
    // Messages go to mensagens, the bank asked for its observation to bancoDaObservacao, and the
    // account to impresso through the observer.
    bool emite()
    {
        boleto::Auxiliares aux;
        aux.parametros = coluna(parametros);
        // Left unset when there is no parameter row, which is a case stopsWithAMessage() needs.
        if (financeiro)
            aux.parametrosFinanceiro = coluna(*financeiro);
        aux.agencia = coluna(agencia);
        aux.observacao = [this](const QVariant &banco, const QVariant &) {
            bancoDaObservacao = banco;
            return observacao;
        };
        const boleto::Linha R = coluna(linha);
        // Taken before the call, since the print may be recorded while it still runs.
        const qsizetype antes = printer.invocations().size();
        // accountSettings() expects the 3 back as MargemSuperior of the printed slip.
        const bool emitido = boleto::EmiteBoletoComponente(
            {R, nossoNumero, cfg, aux, 3, [this](const QString &m) { mensagens << m; }});
        // a slip sent to the printer is recorded before the next case counts the prints
        if (emitido)
            QTest::qWaitFor([&] { return printer.invocations().size() > antes; }, 60000);
        return emitido;
    }
    // Valid only after a slip has started printing; before that impresso is empty and must not be
    // dereferenced.
    const boleto::cobranca::Documento &documento() const { return impresso->DocumentosCobranca[0]; }
    // The last printed file's pages, once the print program has recorded it.
    QStringList paginasImpressas(qsizetype antes)
    {
        // antes is the count from before the issue. emite() has done the waiting, so here anything
        // but exactly one new print gives an empty list, and the callers' page count of 1 fails.
        if (printer.invocations().size() != antes + 1)
            return {};
        return test::pageTexts(printer.invocations().last().value(0));
    }

private slots:
    void initTestCase()
    {
        // The expected texts use a decimal comma, as in 0,33% and 12,50.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("KORVA_PRINT_PROGRAM", QFile::encodeName(printer.path()));
        // The named file is not created here, so a settings file of the machine does not sway the
        // results.
        qputenv("KORVA_SETTINGS", QFile::encodeName(tmp.filePath("nenhum.ini")));
        fixture = std::make_unique<test::ModuleDatabase>();
        // The first row of bankReceiptLayout() expects this HTML back; bank 33 in its second row
        // is given none here.
        c().exec("UPDATE KORVA_FIN.BANCO SET HTML_BOLETO_COBREBEMX = '<html>recibo 237</html>' WHERE CODIGO_BANCO = 237");
        // The account is copied when printing starts, so the tests can inspect it after emite()
        // has returned.
        boleto::cobranca::DefineObservador([this](const ContaCorrente &conta) { impresso = conta; });
    }
    void cleanupTestCase()
    {
        // The observer holds a pointer to this object, so it is removed before the object goes
        // away.
        boleto::cobranca::DefineObservador({});
        fixture.reset();
    }
    void init()
    {
        // Several values differ on purpose from what the slip must carry: carteira 06 against 09
        // for printing, blanks around the cedente code, a slash in the document number. The map is
        // rebuilt before each data row, so a test may alter it freely.
        linha = {{"CODIGO_BANCO", 237},
                 {"CARTEIRA", "06"},
                 {"CARTEIRA_IMPRESSAO", "09"},
                 {"CONTA_CORRENTE_DEFAULT", "12345"},
                 {"DIGITO_CONTA_CORRENTE_DEFAULT", "6"},
                 {"CODIGO_CEDENTE_FORMATADO", " 4512377 "},
                 {"SEQ_CONTA_CORRENTE_DEFAULT", 5},
                 {"EMAIL_FINANCEIRO", "financeiro@serraazul.example"},
                 {"NOME_EMPRESA", "Transportes Serra Azul Ltda"},
                 {"NUMERO_DOCUMENTO", "NF 12/3"},
                 {"NOME_CLIENTE", "Maria das Dores Pereira"},
                 {"TIPO_INSCRICAO", "F"},
                 {"CNPJ_CLIENTE", "12345678909"},
                 {"ENDERECO", "Rua das Palmeiras, 100"},
                 {"BAIRRO", "Centro"},
                 {"CIDADE", "Campinas"},
                 {"UF", "SP"},
                 {"CEP", "13010-000"},
                 {"DATA_VENCIMENTO", QDateTime(QDate(2027, 3, 15), QTime(0, 0))},
                 {"VALOR", 1234.56},
                 {"MORA_DIARIA", 0.33},
                 {"MULTA", 2.0},
                 {"DESCONTO_ABATIMENTO", 12.5},
                 {"SEQUENCIAL_TITULO_RECEBER", 1}};
        agencia = {{"CODIGO_AGENCIA_DEFAULT", "2271"}, {"DIGITO_AGENCIA_DEFAULT", "0"}};
        // Off by default, so the 12.5 of DESCONTO_ABATIMENTO stays out of the discount until a
        // test switches it on.
        parametros = {{"DESCONTO_ABATIMENTO_BOLETO", 0}};
        financeiro = QVariantMap{{"CAMINHO_IMAGENS_COBREBEMX", "C:\\CobreBemX\\Imagens"}};
        // Cleared, like the members below, so that an empty impresso or message list speaks for
        // the case at hand and not for an earlier one.
        observacao.reset();
        cfg = {"METODO_A", "METODO_A", "METODO_A"};
        nossoNumero = "12345";
        bancoDaObservacao = QVariant();
        mensagens.clear();
        impresso.reset();
    }

    void createsOnlyItsOwnClass_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<bool>("registrada");
        QTest::newRow("as registered") << "CobreBemX.ContaCorrente" << true;
        QTest::newRow("other letter case") << "cobrebemx.CONTACORRENTE" << true;
        QTest::newRow("another class") << "CobreBemX.Boleto" << false;
    }
    void createsOnlyItsOwnClass()
    {
        QFETCH(QString, progId);
        QFETCH(bool, registrada);
        // Both outcomes are tied to the row: creating the class needs registrada true, and the
        // error needs it false.
        try {
            QVERIFY(boleto::cobranca::CriaComponente(progId) != nullptr);
            QVERIFY(registrada);
        } catch (const Error &e) {
            QVERIFY(!registrada);
            QCOMPARE(e.message(), "Classe não registrada: " + progId);
        }
    }

    void accountSettings()
    {
        qputenv("KORVA_MAIL_USER", "cobranca");
        qputenv("KORVA_MAIL_PASSWORD", "segredo");
        qputenv("KORVA_SLIPS_COMPONENT_LOGO_URL", "https://erp.example/logo.gif");
        const bool emitido = emite();
        // Unset before the first check, because a failed check leaves the function at once and the
        // variables would reach the later tests.
        qunsetenv("KORVA_MAIL_USER");
        qunsetenv("KORVA_MAIL_PASSWORD");
        qunsetenv("KORVA_SLIPS_COMPONENT_LOGO_URL");
        QVERIFY(emitido && impresso);
        const ContaCorrente &conta = *impresso;
        QCOMPARE(conta.CodigoBanco, "237");
        // Taken from CARTEIRA_IMPRESSAO, not from CARTEIRA, which holds 06.
        QCOMPARE(conta.Carteira, "09");
        // Number and check digit are joined by a hyphen: 2271 and 0 here, 12345 and 6 below.
        QCOMPARE(conta.CodigoAgencia, "2271-0");
        QCOMPARE(conta.NumeroContaCorrente, "12345-6");
        // The blanks around 4512377 are trimmed away.
        QCOMPARE(conta.CodigoCedente, "4512377");
        // The three texts are joined, not added; together they must read 124.
        QCOMPARE(conta.InicioNossoNumero + conta.ProximoNossoNumero + conta.FimNossoNumero, "124");
        const auto &email = conta.PadroesBoleto.PadroesBoletoEmail;
        QCOMPARE(email.SMTP.Servidor, "127.0.0.1");
        QCOMPARE(email.SMTP.Porta, 25);
        QCOMPARE(email.SMTP.Usuario, "cobranca");
        QCOMPARE(email.SMTP.Senha, "segredo");
        QCOMPARE(email.URLImagensCodigoBarras, QString());
        QCOMPARE(email.URLLogotipo, "https://erp.example/logo.gif");
        QCOMPARE(email.PadroesEmail.Assunto, "Boleto de Cobrança");
        QCOMPARE(email.PadroesEmail.EmailFrom.Endereco, "financeiro@serraazul.example");
        QCOMPARE(email.PadroesEmail.EmailFrom.Nome, "Transportes Serra Azul Ltda");
        QCOMPARE(conta.PadroesBoleto.PadroesBoletoImpresso.MargemSuperior, 3);
        QCOMPARE(conta.DocumentosCobranca.Count(), 1);
    }

    void imageFolderEndsInOneBackslash_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("without") << "C:\\CobreBemX\\Imagens";
        QTest::newRow("with") << "C:\\CobreBemX\\Imagens\\";
    }
    void imageFolderEndsInOneBackslash()
    {
        QFETCH(QString, caminho);
        financeiro = QVariantMap{{"CAMINHO_IMAGENS_COBREBEMX", caminho}};
        QVERIFY(emite());
        const auto &impressao = impresso->PadroesBoleto.PadroesBoletoImpresso;
        // Both rows end here: a backslash is appended when missing and not doubled when present,
        // and the logo's file name follows it directly.
        QCOMPARE(impressao.CaminhoImagensCodigoBarras, "C:\\CobreBemX\\Imagens\\");
        QCOMPARE(impressao.ArquivoLogotipo, "C:\\CobreBemX\\Imagens\\BannerCBX.gif");
    }

    void bankReceiptLayout_data()
    {
        QTest::addColumn<QVariantMap>("banco");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("html");
        QTest::newRow("own receipt") << QVariantMap{} << "PadraoReciboPersonalizado" << "<html>recibo 237</html>";
        QTest::newRow("none") << QVariantMap{{"CODIGO_BANCO", 33}, {"CARTEIRA_IMPRESSAO", "101"},
                                             {"CODIGO_CEDENTE_FORMATADO", "1234567"}}
                              << "CarnetReciboTopo" << QString();
    }
    void bankReceiptLayout()
    {
        QFETCH(QVariantMap, banco);
        QFETCH(QString, layout);
        QFETCH(QString, html);
        // Overwrites the columns named in the row and keeps the rest; bank 33 brings its own
        // carteira and cedente code, while the empty map leaves bank 237 as it is.
        linha.insert(banco);
        QVERIFY(emite());
        QCOMPARE(impresso->PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto, layout);
        QCOMPARE(impresso->PadroesBoleto.PadroesBoletoImpresso.HTMLReciboPersonalizado, html);
    }

    void stopsWithAMessage_data()
    {
        QTest::addColumn<bool>("semParametros");
        QTest::addColumn<QVariant>("caminho");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("mensagem");
        // The trailing blank is part of the message, which is compared whole.
        const QString imagens = "É necessário informar o caminho das imagens nos Parâmetros Financeiro! ";
        QTest::newRow("no financial parameters") << true << QVariant() << "12345" << imagens;
        QTest::newRow("no image path") << false << QVariant() << "12345" << imagens;
        // The number is quoted in the brackets as given, so an empty one leaves ().
        QTest::newRow("blank nosso número") << false << QVariant("C:\\CBX") << ""
                                            << "Nosso Número em branco ou Inválido ()";
        QTest::newRow("zero") << false << QVariant("C:\\CBX") << "0" << "Nosso Número em branco ou Inválido (0)";
        // Four zeros are refused just like a single one, and the message keeps all four.
        QTest::newRow("zeros") << false << QVariant("C:\\CBX") << "0000" << "Nosso Número em branco ou Inválido (0000)";
    }
    void stopsWithAMessage()
    {
        QFETCH(bool, semParametros);
        QFETCH(QVariant, caminho);
        QFETCH(QString, numero);
        QFETCH(QString, mensagem);
        // No parameter row at all and a row with a null path are different inputs that end in the
        // same message.
        financeiro = semParametros ? std::nullopt : std::optional(QVariantMap{{"CAMINHO_IMAGENS_COBREBEMX", caminho}});
        nossoNumero = numero;
        QTest::qWait(200); // a print of an earlier case may still be on its way to the recorder
        const qsizetype impressos = printer.invocations().size();
        QVERIFY(!emite());
        QCOMPARE(mensagens, QStringList{mensagem});
        // The stop comes before printing, so the observer has not run.
        QVERIFY(!impresso);
        // A print sent by mistake would be recorded late, so the count is read after another wait.
        QTest::qWait(200);
        QCOMPARE(printer.invocations().size(), impressos);
    }

    void refusesWhatCannotBeIssued_data()
    {
        QTest::addColumn<int>("banco");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("erro");
        QTest::newRow("nosso número not a number") << 237 << "12A45" << "'12A45' não é um número válido";
        QTest::newRow("bank without a layout") << 999 << "12345" << "banco 999";
        // Twelve digits do not fit bank 237's layout, and the error names the field.
        QTest::newRow("longer than the layout") << 237 << "123456789012" << "NossoNumero";
    }
    void refusesWhatCannotBeIssued()
    {
        QFETCH(int, banco);
        QFETCH(QString, numero);
        QFETCH(QString, erro);
        linha["CODIGO_BANCO"] = banco;
        nossoNumero = numero;
        QTest::qWait(200); // a print of an earlier case may still be on its way to the recorder
        const qsizetype impressos = printer.invocations().size();
        // Unlike the message cases, these leave emite() by an exception. QFAIL covers the case
        // where none is thrown.
        try {
            emite();
            QFAIL("issued");
        } catch (const Error &e) {
            // A part of the text is enough, as some rows give just the telling words.
            QVERIFY2(e.message().contains(erro), qPrintable(e.message()));
        }
        QVERIFY(mensagens.isEmpty());
        QTest::qWait(200);
        QCOMPARE(printer.invocations().size(), impressos);
    }

    // Under METODO_C the daily interest is a percentage and reaches the slip as one.
    void interestAndFine_data()
    {
        QTest::addColumn<QString>("mora");
        QTest::addColumn<QString>("multa");
        QTest::addColumn<QList<double>>("esperado"); // % interest, interest, % fine, fine
        QTest::addColumn<QStringList>("linhas");
        // METODO_A means a percentage for the fine but an amount for the interest, as the next row
        // shows, so the two settings cannot share one reading.
        QTest::newRow("percentages") << "METODO_C" << "METODO_A" << QList<double>{0.33, 0, 2, 0}
                                     << QStringList{"juros de 0,33% ao dia", "multa de 2,00%"};
        QTest::newRow("amounts") << "METODO_A" << "METODO_B" << QList<double>{0, 0.33, 0, 2}
                                 << QStringList{"juros de R$ 0,33 ao dia", "multa de R$ 2,00"};
    }
    void interestAndFine()
    {
        QFETCH(QString, mora);
        QFETCH(QString, multa);
        QFETCH(QList<double>, esperado);
        QFETCH(QStringList, linhas);
        cfg.calculoMora = mora;
        cfg.calculoMulta = multa;
        const qsizetype impressos = printer.invocations().size();
        QVERIFY(emite());
        const auto &d = documento();
        // Each value goes to one field of its pair and the other must be 0: in the first row 0.33
        // and 2 land in the percentages, in the second in the amounts.
        QCOMPARE((QList<double>{d.PercentualJurosDiaAtraso, d.ValorJurosDiaAtraso, d.PercentualMultaAtraso,
                                d.valorMultaAtraso}),
                 esperado);
        const QStringList paginas = paginasImpressas(impressos);
        QCOMPARE(paginas.size(), 1);
        for (const QString &l : linhas)
            QVERIFY2(paginas[0].contains(l), qPrintable(l));
    }

    void instructionTextAndDiscount_data()
    {
        QTest::addColumn<QVariant>("texto"); // null: the bank has no observation
        QTest::addColumn<QVariant>("correspondente");
        QTest::addColumn<int>("descontoNoBoleto");
        QTest::addColumn<int>("bancoPedido");
        QTest::addColumn<QString>("instrucoes");
        QTest::addColumn<double>("desconto");
        QTest::newRow("no observation") << QVariant() << QVariant() << 1 << 237 << QString() << 12.5;
        // The placeholder becomes 12,50, and the amount is then not given again as a discount,
        // hence 0.
        QTest::newRow("abatement in the text") << QVariant("Abater <valor abatimento>.") << QVariant() << 1 << 237
                                               << "Abater 12,50." << 0.0;
        // With BANCO_CORRESPONDENTE 1 the observation is asked for bank 1 instead of 237.
        QTest::newRow("correspondent bank's text") << QVariant("Não receber após 30 dias.") << QVariant(1) << 1 << 1
                                                   << "Não receber após 30 dias." << 12.5;
        // The switch at 0 holds back the 12.5 in the title's row.
        QTest::newRow("discount not on slips") << QVariant() << QVariant() << 0 << 237 << QString() << 0.0;
    }
    void instructionTextAndDiscount()
    {
        QFETCH(QVariant, texto);
        QFETCH(QVariant, correspondente);
        QFETCH(int, descontoNoBoleto);
        QFETCH(int, bancoPedido);
        QFETCH(QString, instrucoes);
        QFETCH(double, desconto);
        // A null text leaves observacao empty: no observation at all, rather than one without
        // text.
        if (!texto.isNull())
            observacao = boleto::ObservacaoBanco{texto, 0};
        linha["BANCO_CORRESPONDENTE"] = correspondente;
        parametros["DESCONTO_ABATIMENTO_BOLETO"] = descontoNoBoleto;
        QVERIFY(emite());
        QCOMPARE(bancoDaObservacao.toInt(), bancoPedido);
        QCOMPARE(documento().PadroesBoleto.InstrucoesCaixa, instrucoes);
        QCOMPARE(documento().ValorDesconto, desconto);
    }

    // One page per document: the payer and the digitable line of the title, printed without a preview and
    // nothing stored.
    void printsTheSlip_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("documentoImpresso");
        QTest::newRow("person") << "F" << "CPF: 123.456.789-09";
        QTest::newRow("company") << "J" << "CNPJ: 12.345.678/0001-95";
    }
    void printsTheSlip()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, documentoImpresso);
        linha["TIPO_INSCRICAO"] = tipo;
        if (tipo == "J")
            linha["CNPJ_CLIENTE"] = "12345678000195";
        // Both counts come before the issue; the checks further down compare against them.
        const int guardados = boletosGuardados();
        const qsizetype impressos = printer.invocations().size();
        QVERIFY(emite());

        const auto &d = documento();
        // TIPO_INSCRICAO picks the field: F fills the CPF and leaves the CNPJ empty, J the other
        // way round.
        QCOMPARE(d.CPFSacado.isEmpty(), tipo != "F");
        QCOMPARE(d.CNPJSacado.isEmpty(), tipo == "F");
        // The slash of NF 12/3 is replaced by a hyphen.
        QCOMPARE(d.NumeroDocumento, "NF 12-3");
        QCOMPARE(d.DataVencimento, "15/03/2027");
        QCOMPARE(d.DataDocumento, QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(d.NossoNumero, "12345");
        QVERIFY(d.CalculaDacNossoNumero);
        QCOMPARE(d.ControleProcessamentoDocumento.Imprime, 0);
        QCOMPARE(d.EnderecosEmailSacado.Count(), 1);
        QCOMPARE(d.EnderecosEmailSacado[0].Nome, "Maria das Dores Pereira");

        // The expected line is computed by slipkit from the title's raw values, so a wrong branch,
        // account or carteira handed to the component shows up as a different line.
        slipkit::TgbTitulo t;
        t.Cedente.ContaBancaria.Banco.Codigo = "237";
        // Branch and account go in without their check digits, unlike the joined forms in
        // accountSettings().
        t.Cedente.ContaBancaria.CodigoAgencia = "2271";
        t.Cedente.ContaBancaria.NumeroConta = "12345";
        t.Carteira = "09";
        t.NossoNumero = "12345";
        t.DataVencimento = QDateTime(QDate(2027, 3, 15), QTime(0, 0));
        t.ValorDocumento = 1234.56;
        const QString linhaDigitavel = slipkit::encodeSlip(t).linhaDigitavel;

        const QStringList paginas = paginasImpressas(impressos);
        QCOMPARE(paginas.size(), 1);
        // a folder of its own in the process's scratch folder inside TMPDIR
        const QString pasta = QFileInfo(QFileInfo(printer.invocations().last().value(0)).absolutePath()).absolutePath();
        QCOMPARE(pasta, korva::sys::tempFolder());
        QVERIFY2(pasta.startsWith(tmp.path() + "/korva-"), qPrintable(pasta));
        for (const QString &texto : {QString("Maria das Dores Pereira"), documentoImpresso, linhaDigitavel})
            QVERIFY2(paginas[0].contains(texto), qPrintable(texto + " | " + paginas[0]));
        QCOMPARE(boletosGuardados(), guardados);
    }
};

QTEST_MAIN(TstEmissaoComponente)
#include "tst_U_EmissaoComponente.moc"
