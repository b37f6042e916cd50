// The data grid and its model over a query: the cursor and the current row follow each other, check-box
// columns post at once, display formats, footer summaries, title clicks, and a screenshot.
#include "platform/errors.h"
#include "platform/ui/cellformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/griddelegate.h"
#include "platform/ui/gridfooter.h"
#include "tests/platform/ui/datafixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screenshot.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace korva;
using namespace korva::ui;
using korva::db::DataSetState;
using korva::db::FieldClass;

namespace {

// Drives a DBGrid through a DataSource over an invoice query and checks that view, model and
// dataset stay in step. The column list built here fixes the layout, and the tests address columns
// by their place in it, from 0 for SEL to 6 for SITUACAO. GridFixture adds the rows, opens the
// query, attaches the source and shows the grid; tests then act by mouse, key or query call at one
// end and read the result at the other. Record numbers count from 1, view and model rows from 0.
QList<GridColumn> invoiceColumns()
{
    // SEL is the one column without readOnly, so it is the only one a click may change. Designated
    // initializers must follow the member order of GridColumn; keep it when adding a setting.
    GridColumn sel{.fieldName = QStringLiteral("SEL"), .checkBox = true};
    GridColumn id{.caption = QStringLiteral("ID"),
                  .fieldName = QStringLiteral("ID_CTE_FATURA"),
                  .readOnly = true,
                  .summary = SummaryKind::Count};
    GridColumn num{.caption = QStringLiteral("Fatura"), .fieldName = QStringLiteral("NUMERO_FATURA"), .readOnly = true};
    GridColumn emissao{.caption = QStringLiteral("Emissão"),
                       .fieldName = QStringLiteral("DATA_EMISSAO"),
                       .displayFormat = QStringLiteral("dd/mm/yyyy"),
                       .readOnly = true};
    GridColumn valor{.caption = QStringLiteral("Valor"),
                     .fieldName = QStringLiteral("VALOR"),
                     .displayFormat = QStringLiteral("##,###,##0.00"),
                     .readOnly = true,
                     .summary = SummaryKind::Sum,
                     .summaryFormat = QStringLiteral("###,###,###,##0.00")};
    GridColumn peso{.caption = QStringLiteral("Peso"),
                    .fieldName = QStringLiteral("PESO"),
                    .displayFormat = QStringLiteral("##,###,##0.000"),
                    .readOnly = true};
    GridColumn situacao{
        .caption = QStringLiteral("Situação"), .fieldName = QStringLiteral("SITUACAO"), .readOnly = true};
    return {sel, id, num, emissao, valor, peso, situacao};
}

// A grid over the invoice list, shown, with four invoices.
struct GridFixture
{
    // Members are destroyed in reverse: the grid first, then the source, the query and last the
    // data. Another order could leave the grid or the source pointing at a dataset that is gone.
    test::InvoiceData data;
    std::unique_ptr<db::Query> query;
    DataSource source;
    DBGrid grid;

    // Later tests rely on these values: the amounts add up to 1234.5 + 99.99 + 250000 + 0.01 =
    // 251334.50, and the only C is in row 2.
    GridFixture()
    {
        data.addInvoice(1, 1, QStringLiteral("05/03/2024"), 1234.5, 10.1234, QStringLiteral("A"));
        data.addInvoice(2, 1, QStringLiteral("06/03/2024"), 99.99, 0.5, QStringLiteral("F"));
        data.addInvoice(3, 2, QStringLiteral("07/03/2024"), 250000, 1500, QStringLiteral("C"));
        data.addInvoice(4, 3, QStringLiteral("08/03/2024"), 0.01, 0, QStringLiteral("A"));
        query = data.invoices();
        query->open();
        source.setDataSet(query.get());
        grid.setColumns(invoiceColumns());
        grid.setDataSource(&source);
        grid.resize(640, 220);
        grid.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&grid), "grid not shown");
    }

    QPoint cellCentre(int row, int column) { return grid.visualRect(grid.dataModel()->index(row, column)).center(); }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // Reads the query and not the model, so a tick counts only if it reached the dataset.
    double sel(int row) { return query->cellValue(row, query->fieldByName(QStringLiteral("SEL")).index()).toDouble(); }
};

} // namespace

class TestDBGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cursorAndCurrentRowFollowEachOther();
    void refusedPostKeepsCursorAndRow();
    void checkBoxColumnPostsAtOnce();
    void checkBoxRefusedPostLeavesRecordAsItWas();
    void readOnlyGridRefusesTicks();
    void displayFormats_data();
    void displayFormats();
    void columnFormatAppliesPerRow();
    void footerFollowsEdits();
    void footerDoesNotHideLastRow();
    void titleClickSignalsColumnAndField();
    void colourHookColoursUnselectedCells();
    void screenshot();
};

void TestDBGrid::initTestCase()
{
    // Expected texts such as 1.234,50 use Brazilian separators, so the default locale is fixed
    // here and not taken from the machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
}

void TestDBGrid::cursorAndCurrentRowFollowEachOther()
{
    GridFixture f;
    QCOMPARE(f.grid.currentIndex().row(), 0);
    // the dataset moves: the grid selects the row
    f.query->setRecNo(3);
    // setRecNo counts from 1 and the view from 0, so record 3 is row 2.
    QCOMPARE(f.grid.currentIndex().row(), 2);
    QVERIFY(f.grid.selectionModel()->isRowSelected(2, {}));
    QVERIFY(f.query->locate(QStringLiteral("ID_CTE_FATURA"), 4));
    QCOMPARE(f.grid.currentIndex().row(), 3);
    // the user clicks a row: the dataset moves
    f.clickCell(1, 2);
    QCOMPARE(f.query->recNo(), 2);
    QTest::keyClick(f.grid.viewport(), Qt::Key_Down);
    QCOMPARE(f.query->recNo(), 3);
    // a reopen keeps them together (first row)
    f.query->close();
    // Closing empties the model, and the current index must become invalid with it instead of
    // naming a vanished row.
    QVERIFY(!f.grid.currentIndex().isValid());
    QCOMPARE(f.grid.model()->rowCount(), 0);
    f.query->open();
    QCOMPARE(f.grid.model()->rowCount(), 4);
    QCOMPARE(f.grid.currentIndex().row(), 0);
    // an appended row becomes the grid's current row; cancelling it removes it
    f.query->append();
    QCOMPARE(f.grid.model()->rowCount(), 5);
    QCOMPARE(f.grid.currentIndex().row(), 4);
    f.query->cancel();
    QCOMPARE(f.grid.model()->rowCount(), 4);
    // Which record is current after a cancel is left to the query; the grid only has to agree.
    QCOMPARE(f.grid.currentIndex().row(), f.query->currentRow());
}

void TestDBGrid::refusedPostKeepsCursorAndRow()
{
    GridFixture f;
    test::MessageRecorder messages;
    // Moving off a record in Edit state posts it first, so the click below reaches this hook and
    // the exception stops the move.
    f.query->beforePost = [](db::Query &) {
        throw Error(QStringLiteral("Atenção! É necessário informar a Conta Corrente."));
    };
    f.query->edit();
    f.query->fieldByName(QStringLiteral("SITUACAO")).setAsString(QStringLiteral("X"));
    // Asks for row 2 while record 1 is unposted. After the refusal the grid must be on row 0
    // again, or it would mark one record while the query edits another.
    f.clickCell(2, 2);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Atenção! É necessário informar a Conta Corrente.")});
    QCOMPARE(f.query->recNo(), 1);
    // Still in Edit, so the typed X is kept and can be corrected.
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QCOMPARE(f.grid.currentIndex().row(), 0);
}

void TestDBGrid::checkBoxColumnPostsAtOnce()
{
    GridFixture f;
    // The cursor is on record 1, so this one click must move to record 3, tick the box and post.
    f.clickCell(2, 0);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QCOMPARE(f.query->recNo(), 3);
    QCOMPARE(f.sel(2), 1.0);
    QCOMPARE(f.sel(1), 0.0);
    // The post only puts the tick among the query's pending updates; Browse state does not mean
    // they have been applied.
    QVERIFY(f.query->updatesPending());
    QCOMPARE(f.grid.model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // the space bar toggles the current row's box too
    f.grid.setCurrentIndex(f.grid.model()->index(2, 0));
    // The key acts on the current cell, hence the move to column 0 first. The box was ticked
    // above, so space clears it.
    QTest::keyClick(f.grid.viewport(), Qt::Key_Space);
    QCOMPARE(f.sel(2), 0.0);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    // clicking next to the box only moves the cursor
    f.clickCell(3, 1);
    QCOMPARE(f.sel(3), 0.0);
    QCOMPARE(f.query->recNo(), 4);
}

void TestDBGrid::checkBoxRefusedPostLeavesRecordAsItWas()
{
    GridFixture f;
    test::MessageRecorder messages;
    f.query->beforePost = [](db::Query &) {
        throw Error(QStringLiteral("Atenção! É necessário informar a Espécie de Cobrança."));
    };
    // Unlike the edit in refusedPostKeepsCursorAndRow, which stays open, a refused tick is rolled
    // back: Browse state, SEL at 0 and nothing pending.
    f.clickCell(1, 0);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QCOMPARE(f.sel(1), 0.0);
    QVERIFY(!f.query->updatesPending());
}

void TestDBGrid::readOnlyGridRefusesTicks()
{
    GridFixture f;
    f.grid.setReadOnly(true);
    // Read-only blocks the tick, not the navigation: the cursor still goes to record 2.
    f.clickCell(1, 0);
    QCOMPARE(f.sel(1), 0.0);
    QCOMPARE(f.query->recNo(), 2);
    // a read-only column refuses the same way
    f.grid.setReadOnly(false);
    QList<GridColumn> cols = invoiceColumns();
    cols[0].readOnly = true;
    f.grid.setColumns(cols);
    f.clickCell(2, 0);
    QCOMPARE(f.sel(2), 0.0);
}

void TestDBGrid::displayFormats_data()
{
    QTest::addColumn<int>("fieldClass");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const int F = int(FieldClass::Float), D = int(FieldClass::DateTime), S = int(FieldClass::String);
    QTest::newRow("amount") << F << QVariant(1234.5) << "##,###,##0.00"
                            << "1.234,50";
    // In the pattern # is an optional digit and 0 a required one. 1234567.891 loses its third
    // decimal, gets dots between groups of three and keeps the sign in front.
    QTest::newRow("amount millions negative") << F << QVariant(-1234567.891) << "##,###,##0.00"
                                              << "-1.234.567,89";
    QTest::newRow("amount zero") << F << QVariant(0.0) << "##,###,##0.00"
                                 << "0,00";
    // 2.675 has no exact binary form and is stored slightly below that, so plain rounding of the
    // double would give 2,67. The formatter has to round the decimal value instead.
    QTest::newRow("amount rounds half up") << F << QVariant(2.675) << "##,###,##0.00"
                                           << "2,68";
    QTest::newRow("weight") << F << QVariant(10.1234) << "##,###,##0.000"
                            << "10,123";
    QTest::newRow("footer sum") << F << QVariant(1234567890.5) << "###,###,###,##0.00"
                                << "1.234.567.890,50";
    QTest::newRow("plain number has no grouping") << F << QVariant(123456.0) << ""
                                                  << "123456";
    QTest::newRow("plain decimal") << F << QVariant(0.5) << ""
                                   << "0,5";
    // A null is blank and not 0,00, so a missing amount can be told from zero.
    QTest::newRow("null number") << F << QVariant() << "##,###,##0.00"
                                 << "";
    QTest::newRow("date") << D << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))) << "dd/mm/yyyy"
                          << "05/03/2024";
    // In these patterns nn is minutes and mm is months; swapped, 03 would appear where 30 belongs.
    QTest::newRow("date and time") << D << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)))
                                   << "dd/mm/yyyy hh:nn:ss"
                                   << "05/03/2024 14:30:15";
    // Without a format, midnight counts as a date with no time; the next row, at 08:05, shows its
    // time.
    QTest::newRow("plain date at midnight") << D << QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0))) << ""
                                            << "31/12/2024";
    QTest::newRow("plain date with time") << D << QVariant(QDateTime(QDate(2024, 12, 31), QTime(8, 5))) << ""
                                          << "31/12/2024 08:05:00";
    QTest::newRow("text") << S << QVariant(QStringLiteral("Aberta")) << ""
                          << "Aberta";
}

void TestDBGrid::displayFormats()
{
    QFETCH(int, fieldClass);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(FieldClass(fieldClass), value, format), expected);
}

void TestDBGrid::columnFormatAppliesPerRow()
{
    GridFixture f;
    const auto *m = f.grid.dataModel();
    QCOMPARE(m->index(2, 4).data().toString(), QStringLiteral("250.000,00"));
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("10,123"));
    QCOMPARE(m->index(3, 3).data().toString(), QStringLiteral("08/03/2024"));
    QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("2"));
    QCOMPARE(m->index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(m->index(0, 6).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(m->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    // without a column format the field's own applies
    f.query->fieldByName(QStringLiteral("PESO")).displayFormat = QStringLiteral("##,###,##0.00");
    QList<GridColumn> cols = invoiceColumns();
    // The column's format wins while it is set. Once it is cleared, the field's two decimals show:
    // 1500 reads 1.500,00 and not 1.500,000.
    cols[5].displayFormat.clear();
    f.grid.setColumns(cols);
    // m was fetched before setColumns, so the grid must keep its model object when the columns
    // change.
    QCOMPARE(m->index(2, 5).data().toString(), QStringLiteral("1.500,00"));
}

void TestDBGrid::footerFollowsEdits()
{
    GridFixture f;
    const auto *m = f.grid.dataModel();
    QVERIFY(f.grid.footerVisible());
    QVERIFY(f.grid.footer()->isVisible());
    QCOMPARE(m->summaryText(1), QStringLiteral("4"));
    QCOMPARE(m->summaryText(4), QStringLiteral("251.334,50"));
    QCOMPARE(m->summaryText(2), QString());
    QSignalSpy changed(m, &DataSetModel::summariesChanged);
    f.query->setRecNo(2);
    f.query->edit();
    f.query->fieldByName(QStringLiteral("VALOR")).setAsFloat(100.0);
    f.query->post();
    QVERIFY(!changed.isEmpty());
    QCOMPARE(m->summaryText(4), QStringLiteral("251.334,51"));
    // The post left the cursor on record 2, so the 100.00 row goes: 251334.51 - 100 = 251234.51.
    f.query->deleteRecord();
    QCOMPARE(m->summaryText(1), QStringLiteral("3"));
    QCOMPARE(m->summaryText(4), QStringLiteral("251.234,51"));
    f.query->append();
    f.query->fieldByName(QStringLiteral("VALOR")).setAsFloat(0.49);
    // The appended row counts before it is posted: 251234.51 + 0.49 = 251235.00, and three rows
    // are four again.
    QCOMPARE(m->summaryText(1), QStringLiteral("4"));
    QCOMPARE(m->summaryText(4), QStringLiteral("251.235,00"));
    // Drops the open append together with the posted edit and the delete, so both summaries return
    // to their starting values.
    f.query->cancelUpdates();
    QCOMPARE(m->summaryText(1), QStringLiteral("4"));
    QCOMPARE(m->summaryText(4), QStringLiteral("251.334,50"));
}

void TestDBGrid::footerDoesNotHideLastRow()
{
    test::InvoiceData data;
    // Far more rows than 240 pixels can hold, so the grid has to scroll to reach the last one.
    for (int i = 1; i <= 200; ++i)
        data.addInvoice(i, 1, QStringLiteral("01/04/2024"), i, 1, QStringLiteral("A"));
    auto q = data.invoices();
    q->open();
    DataSource ds(q.get());
    DBGrid grid;
    grid.setColumns(invoiceColumns());
    grid.setDataSource(&ds);
    grid.resize(500, 240);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.model()->rowCount(), 200);
    q->last();
    QCOMPARE(grid.currentIndex().row(), 199);
    const QRect last = grid.visualRect(grid.model()->index(199, 1));
    // visualRect is relative to the viewport, so the row's bottom pixel line must be less than the
    // viewport's height.
    QVERIFY2(last.bottom() < grid.viewport()->height(), "the last row is under the footer");
    QVERIFY(grid.footer()->geometry().top() > grid.viewport()->geometry().bottom());
    QCOMPARE(grid.dataModel()->summaryText(1), QStringLiteral("200"));
}

void TestDBGrid::titleClickSignalsColumnAndField()
{
    GridFixture f;
    QSignalSpy clicks(&f.grid, &DBGrid::titleClicked);
    QHeaderView *h = f.grid.horizontalHeader();
    // Aims at the middle of section 4, away from the borders where a press would start a resize.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(4) + h->sectionSize(4) / 2, h->height() / 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 4);
    QCOMPARE(clicks.at(0).at(1).toString(), QStringLiteral("VALOR"));
    QCOMPARE(f.query->recNo(), 1); // a title click is not a row click
}

void TestDBGrid::colourHookColoursUnselectedCells()
{
    GridFixture f;
    DataSetModel *m = f.grid.dataModel();
    const int state = m->columnOfField(QStringLiteral("SITUACAO"));
    // The hook returns the background first and the text colour second. It reads SITUACAO from the
    // cell's row whichever column is asked for, which is how column 1 turns red in row 2.
    f.grid.setCellColorHook([m, state](int row, int) {
        const QString s = m->value(row, state).toString();
        return CellColors{{}, s == QLatin1String("C") ? QColor(Qt::red) : QColor(Qt::black)};
    });
    QCOMPARE(m->index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(m->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    // The hook left the background empty, and the model must then report none at all.
    QVERIFY(!m->index(1, 1).data(Qt::BackgroundRole).isValid());
}

void TestDBGrid::screenshot()
{
    test::InvoiceData data;
    const QStringList states{QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("C")};
    // i serves as day, number and index: i = 1 gives invoice 1001 on 01/03/2024, state F and
    // amount 1375.4 + 0.35 = 1375.75.
    for (int i = 1; i <= 14; ++i)
        data.addInvoice(1000 + i, 1 + i % 3, QStringLiteral("%1/03/2024").arg(i, 2, 10, QLatin1Char('0')),
                        1375.4 * i + 0.35 * i * i, 27.5 * i, states[i % 3]);
    auto q = data.invoices();
    q->open();
    DataSource ds(q.get());
    // Declared after the query and the source, so the window and its grid are destroyed before the
    // data they show.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fatura CTe"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *grid = new DBGrid(&window);
    grid->setObjectName(QStringLiteral("cxgFaturaCTe"));
    QList<GridColumn> cols = invoiceColumns();
    cols[6].width = 90;
    grid->setColumns(cols);
    grid->setDataSource(&ds);
    DataSetModel *m = grid->dataModel();
    const int state = m->columnOfField(QStringLiteral("SITUACAO"));
    grid->setCellColorHook([m, state](int row, int) {
        const QString s = m->value(row, state).toString();
        if (s == QLatin1String("F"))
            return CellColors{{}, QColor(0, 0, 128)};
        if (s == QLatin1String("C"))
            return CellColors{{}, QColor(Qt::red)};
        return CellColors{};
    });
    layout->addWidget(grid);
    window.resize(620, 330);
    grid->dataModel()->setChecked(1, 0, true);
    grid->dataModel()->setChecked(4, 0, true);
    q->setRecNo(3);
    const QString path = test::saveScreenshot(&window, QStringLiteral("DBGrid"));
    QVERIFY(!path.isEmpty());
    QImage image(path);
    // A file that cannot be read gives a null image of width 0, so this also proves the picture
    // was written.
    QVERIFY(image.width() >= 600);
}

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
