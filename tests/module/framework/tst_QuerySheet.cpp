// A query's rows as a spreadsheet, read back from the file: the typed sheet (cells by field class, widths
// fitted to the content) and the second road's sheet (cells by conversion of their text, widening rules).
#include "module/framework/QuerySheet.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "tests/support/testfiles.h"
#include "tests/support/xlsxsheet.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva;
using test::XlsxSheet;

namespace {

// A cell in one short string: "-" empty, "b:text" bold text, "t:text" text, "n:number" (12 significant
// digits), "d:number|format" a number with a number format.
QString describe(const XlsxSheet &sheet, int row, int column)
{
    // Presence is tested first, so that a cell absent from the sheet is told apart from one
    // holding an empty text.
    if (!sheet.isPresent(row, column))
        return QStringLiteral("-");
    const test::SheetCell c = sheet.cell(row, column);
    if (c.isText())
        return (c.bold ? QStringLiteral("b:") : QStringLiteral("t:")) + c.value;
    // Any other cell type gives a string that matches no expected value, and the failure message
    // then names the type.
    if (!c.isNumber())
        return QStringLiteral("?") + c.type;
    // Twelve digits are just enough to print 123456789012 without an exponent, and they cut the
    // endless fraction of 14:30 to 45366.6041667.
    const QString n = QString::number(c.value.toDouble(), 'g', 12);
    return c.numberFormat.isEmpty() ? QStringLiteral("n:") + n : QStringLiteral("d:") + n + u'|' + c.numberFormat;
}

// Callers may ask for more columns than the query has; the surplus ones should come back as "-".
QStringList describeRow(const XlsxSheet &sheet, int row, int columns)
{
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << describe(sheet, row, c);
    return cells;
}

} // namespace

// Two ways of writing a query to a spreadsheet are tested by reading the file back.
// writeQuerySheet() goes by the field classes, reports progress and can be stopped;
// writeConvertedQuerySheet() goes by the text of each value and so depends on the default locale.
// init() builds the same five items for each run, and itens() supplies a query on them that is
// still closed.
class TstQuerySheet : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> database;
    // Shared by all tests of the object and removed with it. Files stay between tests, so each
    // test uses names of its own.
    QTemporaryDir dir;

    // The query finds its connection by database name, which must equal the one given in init().
    // It is returned unopened so that a test can add field definitions first or leave the opening
    // to the export.
    std::unique_ptr<db::Query> itens(const QString &sql = QStringLiteral("select * from korva_fis.item order by id"))
    {
        auto q = std::make_unique<db::Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSqlText(sql);
        return q;
    }

private slots:
    // Each item carries its own edge cases: characters that need escaping in XML, a date with and
    // without time, nulls, a twelve-digit number, and dates around the start of the sheet's
    // calendar. The width and row counts expected below depend on these very rows.
    void init()
    {
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setParams({"SERVER NAME=:memory:"});
        db::Connection *c = database->connection();
        c->exec("create table korva_fis.item (id number primary key, valor number, qtd number, quando date, "
                "nome varchar2(40), obs varchar2(300))");
        // A hundred characters, well past the 60 at which a column stops growing.
        const QString longo(100, QLatin1Char('x'));
        c->exec("insert into korva_fis.item values (1, 10.5, 3, to_date('15/03/2024', 'DD/MM/YYYY'), "
                "'Arroz & feijão <1kg>', null)");
        c->exec("insert into korva_fis.item values (2, -0.25, null, to_date('15/03/2024 14:30', 'DD/MM/YYYY HH24:MI'), "
                "'Ação', :longo)",
                {longo});
        c->exec("insert into korva_fis.item values (3, null, 7, null, null, 'linha')");
        c->exec("insert into korva_fis.item values (4, 123456789012, 0, to_date('10/01/1900', 'DD/MM/YYYY'), 'x', "
                "null)");
        c->exec("insert into korva_fis.item values (5, 2, 1, to_date('01/06/1890', 'DD/MM/YYYY'), 'y', null)");
    }

    void cleanup() { database.reset(); }

    // Row 0 holds the titles. The query is ordered by id, so sheet row n is the item with id n.
    void typedSheet_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("titles: display names, bold")
            << 0 << QStringList{"b:Código", "b:VALOR", "b:QTD", "b:QUANDO", "b:NOME", "b:OBS"};
        QTest::newRow("date without time")
            << 1 << QStringList{"n:1", "n:10.5", "n:3", "d:45366|dd/mm/yyyy", "t:Arroz & feijão <1kg>", "-"};
        QTest::newRow("date with time, null integer")
            << 2 << QStringList{"n:2",    "n:-0.25",
                                "-",      "d:45366.6041667|dd/mm/yyyy hh:mm",
                                "t:Ação", "t:" + QString(100, QLatin1Char('x'))};
        QTest::newRow("nulls are empty cells") << 3 << QStringList{"n:3", "-", "n:7", "-", "-", "t:linha"};
        // The sheet's calendar counts a 29 February 1900: days before March are one less than the ERP's.
        QTest::newRow("January 1900") << 4
                                      << QStringList{"n:4", "n:123456789012", "n:0", "d:10|dd/mm/yyyy", "t:x", "-"};
        // The sheet's day numbers begin in 1900, so a date of 1890 has none and is written as text
        // instead of a negative number.
        QTest::newRow("before 1900: as its text") << 5 << QStringList{"n:5", "n:2", "n:1", "t:01/06/1890", "t:y", "-"};
    }

    void typedSheet()
    {
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        auto q = itens();
        // Must precede open(), which builds the fields. QTD becomes an integer field this way, and
        // its null in item 2 must still give an empty cell instead of 0.
        q->addFieldDef("QTD", db::FieldClass::Integer);
        q->open();
        // Fields are there to be looked up once the query is open. This label replaces the
        // column's title; the others show their field names.
        q->fieldByName("ID").setDisplayLabel("Código");
        const QString path = dir.filePath("tipada.xlsx");
        QVERIFY(framework::writeQuerySheet(*q, path));
        const XlsxSheet sheet(path);
        QVERIFY2(sheet.error().isEmpty(), qPrintable(sheet.error()));
        QCOMPARE(sheet.sheetName(), QStringLiteral("Relatório"));
        QCOMPARE(sheet.rowCount(), 6);
        // Seven columns are read although the query has six. The extra "-" proves that nothing was
        // written to the right of the data.
        QCOMPARE(describeRow(sheet, row, 7), cells + QStringList{"-"});
    }

    // The query is opened without the integer definition here, as the widths do not depend on it.
    // The columns cover each case: ID and QTD are ruled by their bold titles, VALOR by the limit
    // for numbers (12 digits count as 11), QUANDO by the 16 characters of date and time, NOME by
    // its longest name of 20, and OBS by the maximum.
    void typedSheetFitsColumns()
    {
        auto q = itens();
        q->open();
        const QString path = dir.filePath("larguras.xlsx");
        QVERIFY(framework::writeQuerySheet(*q, path));
        const XlsxSheet sheet(path);
        // longest content + 2, at most 60 characters: a bold title counts one more, a number at most the 11
        // characters of the general format
        const QList<double> expected = {2 + 1 + 2, 11 + 2, 3 + 1 + 2, 16 + 2, 20 + 2, 60};
        for (int c = 0; c < expected.size(); ++c)
            QCOMPARE(sheet.columnWidth(c), XlsxSheet::storedWidth(expected[c]));
    }

    void typedSheetLeavesTheCursorAndReplacesTheFile()
    {
        const QString path = dir.filePath("substituida.xlsx");
        QVERIFY(test::writeFile(path, "antigo"));
        auto q = itens();
        q->open();
        // The export has to walk through all rows, so a cursor on record 3 shows whether it is put
        // back afterwards.
        q->setRecNo(3);
        QVERIFY(framework::writeQuerySheet(*q, path));
        QCOMPARE(q->recNo(), 3);
        QVERIFY(XlsxSheet(path).error().isEmpty());
    }

    // Ids 4 and 5 pass the condition; with the title row that makes three.
    void typedSheetOpensAClosedQuery()
    {
        auto q = itens(QStringLiteral("select id from korva_fis.item where id > 3"));
        const QString path = dir.filePath("aberta.xlsx");
        QVERIFY(framework::writeQuerySheet(*q, path));
        QCOMPARE(XlsxSheet(path).rowCount(), 3);
    }

    // A stop by the callback returns false, while a file that cannot be written throws. In both
    // cases the disk stays as it was: the old content is kept, and a missing folder is not
    // created.
    void stoppedOrFailedExportKeepsTheFile()
    {
        const QString path = dir.filePath("mantida.xlsx");
        QVERIFY(test::writeFile(path, "antigo"));
        auto q = itens();
        QList<QPair<int, int>> calls;
        QVERIFY(!framework::writeQuerySheet(*q, path, [&calls](int done, int total) {
            calls << qMakePair(done, total);
            return false;
        }));
        // The callback is asked before the first row, with the total already known, and its
        // refusal is final: there is no second call.
        QCOMPARE(calls, (QList<QPair<int, int>>{{0, 5}}));
        QCOMPARE(test::readFile(path), QByteArray("antigo"));
        QVERIFY_THROWS_EXCEPTION(korva::Error, framework::writeQuerySheet(*q, dir.filePath("falta/x.xlsx")));
        QVERIFY(!QFile::exists(dir.filePath("falta")));
    }

    // Both start at -1, so a callback that is never called cannot pass. The last call has to
    // report 5 of 5, not stop at the row before.
    void progressReachesTheTotal()
    {
        auto q = itens();
        int last = -1, total = -1;
        QVERIFY(framework::writeQuerySheet(*q, dir.filePath("progresso.xlsx"), [&](int done, int all) {
            last = done;
            total = all;
            return true;
        }));
        QCOMPARE(last, 5);
        QCOMPARE(total, 5);
    }

    // Texts of a string column, each read by the second road; the session is Brazilian (decimal comma).
    void convertedSheetTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("decimal comma") << "12,5"
                                       << "n:12.5";
        QTest::newRow("negative") << "-3"
                                  << "n:-3";
        // Digits count as a number even with leading zeros, so a code such as 00123 loses them on
        // this road.
        QTest::newRow("leading zeros become a number") << "00123"
                                                       << "n:123";
        QTest::newRow("group separator is text") << "1.234,5"
                                                 << "t:1.234,5";
        QTest::newRow("decimal point is text") << "12.5"
                                               << "t:12.5";
        QTest::newRow("date") << "15/03/2024"
                              << "d:45366|dd/mm/yyyy";
        QTest::newRow("date and time") << "15/03/2024 14:30:00"
                                       << "d:45366.6041667|dd/mm/yyyy hh:mm:ss";
        // The text has no seconds, yet the cell gets the same format as the row above, with
        // seconds.
        QTest::newRow("date and minutes") << "15/03/2024 14:30"
                                          << "d:45366.6041667|dd/mm/yyyy hh:mm:ss";
        // The shape is that of a date, but February has no 31st day, so the text is kept as it is.
        QTest::newRow("not a date") << "31/02/2024"
                                    << "t:31/02/2024";
        QTest::newRow("text") << "Arroz"
                              << "t:Arroz";
    }

    void convertedSheetTypes()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        // Remembers the current default. It is put back right after the export and before the
        // comparisons, since a failing one returns from the function at once.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        database->connection()->exec("update korva_fis.item set nome = :t where id = 1", {text});
        auto q = itens(QStringLiteral("select nome, valor, quando from korva_fis.item where id = 1"));
        const QString path = dir.filePath("convertida.xlsx");
        // A limit of 0 means no limit: all three columns are written.
        // convertedSheetWidensColumns() passes 2 and gets two.
        framework::writeConvertedQuerySheet(*q, path, 0);
        QLocale::setDefault(before);
        const XlsxSheet sheet(path);
        QVERIFY2(sheet.error().isEmpty(), qPrintable(sheet.error()));
        QCOMPARE(sheet.sheetName(), QStringLiteral("Relatório"));
        // The titles come back as "t:", so unlike the typed sheet this road does not write them
        // bold.
        QCOMPARE(describeRow(sheet, 0, 3), (QStringList{"t:NOME", "t:VALOR", "t:QUANDO"}));
        // a float field's text ("10,5") and a date field's ("15/03/2024") read back as what they were
        QCOMPARE(describeRow(sheet, 1, 3), (QStringList{cell, "n:10.5", "d:45366|dd/mm/yyyy"}));
    }

    // A text longer than the current width sets it to its length plus 5: 10 gives 15, 14 still
    // fits, 16 gives 21. The second column has 25 from its title of 22 characters, so the 20
    // characters below it change nothing. The nullptr in the last pair becomes a database null.
    void convertedSheetWidensColumns()
    {
        db::Connection *c = database->connection();
        c->exec("create table korva_fis.largura (curto varchar2(40), descricao_longa_demais varchar2(40), n number)");
        // CURTO: 8.43 -> 10 chars: 15 -> 14 chars: stays -> 16 chars: 21. The long title: 22 + 3 = 25.
        for (const auto &[curto, longo] :
             {std::pair{"aaaaaaaaaa", "b"}, {"cccccccccccccc", "dddddddddddddddddddd"}, {"eeeeeeeeeeeeeeee", nullptr}})
            c->exec("insert into korva_fis.largura values (:a, :b, 1)", {curto, longo ? QVariant(longo) : QVariant()});
        auto q = itens(QStringLiteral("select * from korva_fis.largura"));
        const QString path = dir.filePath("alargada.xlsx");
        framework::writeConvertedQuerySheet(*q, path, 2);
        const XlsxSheet sheet(path);
        QCOMPARE(sheet.columnWidth(0), XlsxSheet::storedWidth(21));
        QCOMPARE(sheet.columnWidth(1), XlsxSheet::storedWidth(25));
        QVERIFY(!sheet.isPresent(0, 2)); // only the first two columns
        QVERIFY(!sheet.isPresent(1, 2));
        // One title row and three records; the record with the null still has its row.
        QCOMPARE(sheet.rowCount(), 4);
        QVERIFY(!sheet.isPresent(3, 1)); // a null stays empty
    }
};

QTEST_MAIN(TstQuerySheet)
#include "tst_QuerySheet.moc"
