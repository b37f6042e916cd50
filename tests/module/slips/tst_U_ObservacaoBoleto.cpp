// The slip's instruction text: placeholders filled from the title in their fixed order, and the eight
// stored lines cut from the text.
#include "module/slips/U_ObservacaoBoleto.h"

#include "platform/db/connection.h"
#include "tests/support/erpfixture.h"

#include <QtTest>

using namespace korva;

// Checks the two steps that produce a slip's instructions: SubstituiVariaveis fills placeholders
// in a text, and LinhasInstrucao cuts a text into eight lines. The first takes some values from a
// column callback fed by the data row and others from the database through the title's key, so the
// setup links one title to a known order and invoice. The second needs no database, only a text
// and a fallback list. Both are table driven, and the setup's Brazilian locale decides how the
// expected numbers look.
class TstObservacaoBoleto : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::ModuleDatabase> fixture;
    double titulo = 0;

private slots:
    void initTestCase()
    {
        // The expected texts use a decimal comma and a grouping dot, such as 1.234,50, so the
        // default locale is fixed before any case runs.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        fixture = std::make_unique<test::ModuleDatabase>();
        db::Connection &c = *fixture->connection;
        titulo = c.exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER").rows[0][0].toDouble();
        // Links the title already has are removed, so that the order and invoice inserted below
        // are the only ones it can lead to.
        c.exec("DELETE FROM KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1", {titulo});
        // The representative here is 7 while the title gets 42 further down. The expected "ag. 42"
        // therefore shows that the agent comes from the title and not from the order.
        c.exec("INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_REPRESENTANTE) VALUES (9901, 4711, 7)");
        c.exec("INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (9901, 123456, 9901)");
        c.exec("INSERT INTO KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER (ID_RELACIONAMENTO, SEQUENCIAL_TITULO_RECEBER, "
               "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) VALUES (9901, ?1, 9901, 9901)",
               {titulo});
        c.exec("UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_REPRESENTANTE = 42 WHERE SEQUENCIAL_TITULO_RECEBER = ?1",
               {titulo});
    }
    void cleanupTestCase() { fixture.reset(); }

    void placeholders_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("gera");
        QTest::addColumn<QVariantMap>("linha");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("abatimento");
        QTest::addColumn<bool>("protesto");
        // Values for the column callback. DATA_DESCONTO is a date and time while DATA_PROTESTO is
        // plain text, so both forms of a date are covered.
        const QVariantMap base{{"DESCONTO_ABATIMENTO", 1234.5}, {"VALOR_MULTA", 20.0},  {"DIAS_PROTESTO", 5},
                               {"MULTA", 2.0},                  {"MORA_DIARIA", 1.5},   {"PERCENTUAL_MORA_DIARIA", 0.033},
                               {"VALOR_DESCONTO", 10.0},        {"DESCONTO", 1.25},     {"DATA_DESCONTO", QDateTime(QDate(2027, 1, 5), QTime())},
                               {"DATA_PROTESTO", "15/01/2027"}};
        QTest::newRow("no placeholders") << "Não receber após o vencimento." << 0 << base
                                         << "Não receber após o vencimento." << false << false;
        // Both values are written with two decimals, so 0.033 becomes 0,03.
        QTest::newRow("mora with comma decimals") << "Mora <valor mora diaria> (<percentual mora diaria>%)" << 0 << base
                                                  << "Mora 1,50 (0,03%)" << false << false;
        // The %1 stands for the customer code, which the test body reads from the title.
        QTest::newRow("note, order, customer and agent")
            << "NF <numero nota> ped. <numero pedido> cli. <codigo cliente> ag. <codigo agente>" << 0 << base
            << QString("NF 123456 ped. 4711 cli. %1 ag. 42") << false << false;
        QTest::newRow("abatement plain, grouped") << "Abater <valor abatimento>." << 0 << base << "Abater 1.234,50."
                                                  << true << false;
        QVariantMap zero = base;
        // Zero amounts separate the two modes: plain text still prints 0,00, while the generated
        // sentence disappears.
        zero["DESCONTO_ABATIMENTO"] = 0;
        zero["DIAS_PROTESTO"] = 0;
        QTest::newRow("abatement zero, plain") << "<valor abatimento>" << 0 << zero << "0,00" << true << false;
        // With gera at 1 the placeholder becomes a whole sentence with its own leading blank, so
        // "X" is followed directly by " Conceder".
        QTest::newRow("abatement sentence") << "X<valor abatimento>" << 1 << base
                                            << "X Conceder Abatimento de R$1.234,50 sobre o Valor do Título" << true
                                            << false;
        // Nothing is inserted for a zero amount, but the flag is still true: it reports that the
        // placeholder was found, not that text was written.
        QTest::newRow("abatement sentence, zero") << "X<valor abatimento>" << 1 << zero << "X" << true << false;
        QTest::newRow("protest sentence") << "<dias protesto>." << 1 << base
                                          << "Sujeito a Protesto após 5 dias do Vencimento." << false << true;
        QTest::newRow("protest sentence, zero days") << "<dias protesto>" << 1 << zero << "" << false << true;
        QTest::newRow("protest plain") << "Protestar em <dias protesto> dias" << 0 << base << "Protestar em 5 dias"
                                       << false << true;
        // The first two spellings both give VALOR_MULTA (20,00) and the last two both give MULTA
        // (2,00).
        QTest::newRow("both fine placeholders and the fine") << "<valor_multa>|<valor multa>|<multa>|<percentual multa>"
                                                             << 0 << base << "20,00|20,00|2,00|2,00" << false << false;
        QTest::newRow("discount") << "<valor desconto> <percentual desconto> até <data desconto>" << 0 << base
                                  << "10,00 1,25 até 05/01/2027" << false << false;
        QTest::newRow("protest date as text") << "Protesto <data protesto>" << 0 << base << "Protesto 15/01/2027"
                                              << false << false;
        QVariantMap semData = base;
        semData["DATA_PROTESTO"] = "";
        // 31 February does not exist, so its placeholder stays in the text, whereas an empty date
        // replaces its placeholder with nothing.
        semData["DATA_DESCONTO"] = "31/02/2027";
        QTest::newRow("empty date empties, bad date stays") << "[<data protesto>][<data desconto>]" << 0 << semData
                                                            << "[][<data desconto>]" << false << false;
        // 42 and 2,00 stand side by side and give 422,00.
        QTest::newRow("a value is not scanned again") << "<codigo agente><multa>" << 0 << base << "422,00" << false
                                                      << false;
    }
    void placeholders()
    {
        QFETCH(QString, texto);
        QFETCH(int, gera);
        QFETCH(QVariantMap, linha);
        QFETCH(QString, expected);
        QFETCH(bool, abatimento);
        QFETCH(bool, protesto);
        const QString cliente = fixture->connection
                                    ->exec("SELECT CODIGO_CLIENTE FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                           "SEQUENCIAL_TITULO_RECEBER = ?1",
                                           {titulo})
                                    .rows[0][0]
                                    .toString();
        // A column missing from the row yields a null QVariant from the callback.
        const boleto::Observacao o = boleto::SubstituiVariaveis(
            texto, [&](const QString &c) { return linha.value(c); }, titulo, gera, 0);
        // arg is applied only when there is a %1, because QString::arg prints a warning when it
        // finds no marker.
        QCOMPARE(o.texto, expected.contains("%1") ? expected.arg(cliente) : expected);
        QCOMPARE(o.valorAbatimento, abatimento);
        QCOMPARE(o.diasProtesto, protesto);
    }

    void instructionLines_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QStringList>("expected");
        // Eight null strings, which compare equal to empty ones. The result has eight entries
        // however many are filled.
        const QStringList vazias(8);
        // A sentence counts only when a dot closes it, so this text yields nothing.
        QTest::newRow("no dot: eight empty lines") << "Receber até o vencimento" << QStringList{} << vazias;
        QStringList duas = vazias;
        duas[0] = "Não receber após 30 dias.";
        duas[1] = "Multa de 2,00.";
        // The line break is dropped and the blanks between sentences are trimmed. The comma in
        // 2,00 does not split, and "resto" is lost because no dot follows it.
        QTest::newRow("two sentences, line breaks removed") << "Não receber após\r\n 30 dias.  Multa de 2,00. resto"
                                                            << QStringList{} << duas;
        QStringList longa = vazias;
        longa[0] = QString(70, 'a');
        // Of the 90 letters 70 are kept; the other 20 are not carried over to the second line.
        QTest::newRow("cut at 70") << QString(90, 'a') + "." << QStringList{} << longa;
        QStringList daLista = vazias;
        daLista[0] = "  ";
        daLista[1] = QString(70, 'b');
        // A text of blanks counts as none, so the list is used instead. Its entries are not
        // trimmed, as "  " stays, but they are cut from 75 to 70 characters.
        QTest::newRow("blank text: the slip's list") << "  " << QStringList{"  ", QString(75, 'b')} << daLista;
        QStringList nove;
        for (int i = 1; i <= 9; ++i)
            nove << QString("Linha %1.").arg(i);
        // Nine sentences go in and the ninth is dropped.
        QTest::newRow("only eight") << nove.join(' ') << QStringList{} << nove.mid(0, 8);
    }
    void instructionLines()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, lista);
        QFETCH(QStringList, expected);
        QCOMPARE(boleto::LinhasInstrucao(texto, lista), expected);
    }
};

QTEST_MAIN(TstObservacaoBoleto)
#include "tst_U_ObservacaoBoleto.moc"
