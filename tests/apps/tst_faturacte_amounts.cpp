// One amount for one invoice: what `invoice show` states, the printed "Total Liquido:" and its words, and the
// title's amount are the figure the test adds up itself from the invoice's CT-e rows (each CT-e once, its loss
// deducted only when the invoice says so). On a SQLite file, and with KORVA_TEST_ENGINE=postgresql on the server.
#include "tests/platform/report/reportfiles.h"
#include "tests/support/demodatabases.h"
#include "tests/support/testfiles.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class TstFaturacteAmounts : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    QTemporaryDir dir;
    // Declared after dir because members are initialised in declaration order and this one takes
    // dir.path().
    korva::test::DemoDatabases databases{dir.path()};
    QString db;
    const QLocale br{QLocale::Portuguese, QLocale::Brazil};

    using Run = korva::test::ToolRun;
    Run run(const QStringList &args) { return korva::test::runTool(tool, args); }
    // The rows of a query as cells (header line dropped).
    QList<QStringList> rows(const QString &sql)
    {
        // A failed query ends the whole run through qFatal; returned as an empty list, it would
        // look like a query without rows.
        const Run r = run({"sql", "--db", db, sql});
        if (r.code != 0)
            qFatal("%s", qPrintable(r.err));
        QList<QStringList> out;
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // Starts at 1 to pass over the header. Splitting on tabs keeps empty cells, so the column
        // positions hold.
        for (int i = 1; i < lines.size(); ++i)
            out << lines[i].split('\t');
        return out;
    }
    // Brazilian format with two decimals: 1234.5 becomes "1.234,50". Amounts are compared as such
    // texts, so separators count too.
    QString money(double v) const { return br.toString(v, 'f', 2); }

    // devido is the amount due after any loss, frete the freight before it, and ctes the number of
    // distinct CT-e.
    struct Esperado
    {
        double devido = 0, frete = 0;
        int ctes = 0;
    };
    // From the stored rows alone: each live CT-e once, whatever its trip orders.
    Esperado esperado(int id)
    {
        Esperado e;
        // The chained value(0) calls give an empty string when the invoice has no row, which reads
        // as "no deduction" instead of going out of range.
        const bool desconta = rows(QString("SELECT NVL(DESCONTA_QUEBRA_PESO, 0) FROM KORVA_FIS.CTE_FATURA WHERE "
                                           "ID_CTE_FATURA = %1")
                                       .arg(id))
                                  .value(0)
                                  .value(0) == "1";
        // The join to CTE_VIAGEM_PEDIDO repeats a CT-e once per trip order, so one with two orders
        // comes back twice; this set lets only its first row count.
        QSet<QString> vistos;
        const auto ctes =
            rows(QString("SELECT C.ID_CTE, NVL(C.VALOR_PRESTACAO_SERV_RECEBER, 0), NVL(C.VALOR_QUEBRA_PESO, 0)"
                         " FROM KORVA_FIS.CTE_FATURA_ITEM I JOIN KORVA_FIS.CTE C ON C.ID_CTE = I.ID_CTE"
                         " LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO V ON V.ID_CTE = C.ID_CTE"
                         " WHERE I.ID_CTE_FATURA = %1 AND NVL(C.SITUACAO, 'X') <> 'C'")
                     .arg(id));
        for (const QStringList &c : ctes) {
            if (vistos.contains(c[0]))
                continue;
            vistos.insert(c[0]);
            // The absolute value makes a loss reduce the amount whichever sign it is stored with:
            // freight 1000 and loss -50 give 950 due when the invoice deducts, while frete stays
            // 1000.
            const double frete = c[1].toDouble(), quebra = std::fabs(c[2].toDouble());
            e.frete += frete;
            e.devido += frete - (desconta ? quebra : 0);
        }
        e.ctes = int(vistos.size());
        // Rounded to cents once, after the sum, so errors of binary fractions do not build up per
        // row.
        e.devido = std::round(e.devido * 100) / 100;
        return e;
    }

private slots:
    // QtTest runs this once before the data rows, which therefore share one demo database; db has
    // to be set before rows() can query it.
    void initTestCase()
    {
        db = databases.create("demo.db");
        const Run r = run({"init-db", "--demo", "--base-date", "2026-03-10", db});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void oneAmountEverywhere_data()
    {
        // Either an invoice number or a query that yields one; the test tells them apart by the
        // leading "SELECT".
        QTest::addColumn<QString>("escolha");
        // 6 and 9 have a CT-e with two trip orders, 5 insurance and a loss it does not deduct
        QTest::newRow("closed invoice 5") << "5";
        QTest::newRow("closed invoice 6") << "6";
        QTest::newRow("closed invoice 9") << "9";
        // The EXISTS clause demands a CT-e with a non-zero loss; without one, deducting and not
        // deducting would give the same total.
        QTest::newRow("a closed invoice that deducts its weight loss")
            << "SELECT MIN(F.ID_CTE_FATURA) FROM KORVA_FIS.CTE_FATURA F WHERE F.SITUACAO = 'F' AND "
               "F.DESCONTA_QUEBRA_PESO = 1"
               " AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE_FATURA_ITEM I JOIN KORVA_FIS.CTE C ON C.ID_CTE = I.ID_CTE"
               " WHERE I.ID_CTE_FATURA = F.ID_CTE_FATURA AND NVL(C.VALOR_QUEBRA_PESO, 0) <> 0)";
        QTest::newRow("an open invoice with CT-e")
            << "SELECT MIN(F.ID_CTE_FATURA) FROM KORVA_FIS.CTE_FATURA F WHERE F.SITUACAO = 'A' AND "
               "F.SEQUENCIAL_CONTA_CORRENTE"
               " IS NOT NULL AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE_FATURA_ITEM I WHERE I.ID_CTE_FATURA = "
               "F.ID_CTE_FATURA)";
    }
    void oneAmountEverywhere()
    {
        QFETCH(QString, escolha);
        const int id = escolha.startsWith("SELECT") ? rows(escolha).value(0).value(0).toInt() : escolha.toInt();
        // A query that finds no invoice does not convert to a positive number, so it fails here
        // instead of testing nothing.
        QVERIFY2(id > 0, "the demo has such an invoice");
        const Esperado e = esperado(id);
        // Keeps the comparisons below from agreeing merely because both sides are zero.
        QVERIFY(e.devido > 0);

        // The left join keeps an invoice that has no title and gives it -1, an amount that can
        // never equal the positive devido, so a closed invoice without its title fails.
        const QStringList fatura =
            rows(QString("SELECT F.SITUACAO, NVL(T.VALOR, -1), F.CODIGO_EMPRESA FROM KORVA_FIS.CTE_FATURA F"
                         " LEFT JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER ="
                         " F.SEQUENCIAL_TITULO_CONVERTIDO WHERE F.ID_CTE_FATURA = %1")
                     .arg(id))
                .value(0);
        // Only invoices in state F are held to a title amount; the open one goes straight to the
        // tool's output.
        if (fatura.value(0) == "F")
            QCOMPARE(money(fatura.value(1).toDouble()), money(e.devido));

        const Run show = run({"invoice", "--db", db, "show", QString::number(id)});
        QVERIFY2(show.code == 0, qPrintable(show.err));
        const QRegularExpressionMatch total = QRegularExpression("(\\d+) CT-e, total ([\\d.,]+)").match(show.out);
        QVERIFY2(total.hasMatch(), qPrintable(show.out));
        QCOMPARE(total.captured(1).toInt(), e.ctes);
        QCOMPARE(total.captured(2), money(e.devido));

        const QString pdf = dir.filePath(QString("fatura_%1.pdf").arg(id));
        const Run print = run({"print-invoices", "--db", db, "--ids", QString::number(id), "--out", pdf});
        QVERIFY2(print.code == 0, qPrintable(print.err));
        const QString texto = korva::test::pdfPages(pdf).join('\n');
        // Gives the first number after a label, or an empty string when the label is absent, which
        // then fails the comparison. The label is escaped because "Total Frete (+)" contains
        // regular expression operators.
        const auto valorApos = [&texto](const QString &rotulo) {
            return QRegularExpression(QRegularExpression::escape(rotulo) + "\\s+(-?[\\d.,]+)").match(texto).captured(1);
        };
        QCOMPARE(valorApos("Total Liquido:"), money(e.devido));
        QCOMPARE(valorApos("Total Frete (+)"), money(e.frete));
        // Drops the thousands separators but keeps the decimal comma: "1.234,50" is passed as
        // "1234,50".
        const Run palavras = run({"extenso", money(e.devido).remove('.')});
        QVERIFY2(palavras.code == 0, qPrintable(palavras.err));
        // Line breaks in the PDF can split the words anywhere, so both sides are compared without
        // whitespace. The parentheses make the whole phrase match, not just a part of a longer
        // amount.
        QString semBrancos = texto;
        semBrancos.remove(QRegularExpression("\\s"));
        QVERIFY2(semBrancos.contains("(" + palavras.out.trimmed().remove(QRegularExpression("\\s")) + ")"),
                 qPrintable(palavras.out + "\n" + texto));
    }
};

QTEST_MAIN(TstFaturacteAmounts)
#include "tst_faturacte_amounts.moc"
