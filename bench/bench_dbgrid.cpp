// The data grid over 100 000 rows: opening the model, painting a screenful of cells, the footer sum,
// and moving the cursor with the grid following.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace korva;

// Fills an in-memory table with invoices and times the grid and its model over it. One Data object
// holds the database and a single query, which all the benchmarks share; models, grids and data
// sources are built on that query inside each benchmark. BM_OpenAndShow reopens the query in every
// pass, while the others open it before their loop and measure what follows. main selects the
// offscreen platform before creating the QApplication, since the choice is read at that moment and
// widgets would otherwise need a display.
constexpr int Rows = 100000;

struct Data
{
    // Declared before the query, so it is destroyed after it.
    db::Database database;
    db::Query query;
    Data()
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        // An in-memory SQLite database lasts only as long as its connection, so this one stays
        // open for the whole run.
        database.setParams({QStringLiteral("SERVER NAME=:memory:")});
        database.open();
        db::Connection *c = database.connection();
        c->exec(QStringLiteral("create table fatura (id number(10), numero varchar2(20), valor number(15,2), "
                               "situacao varchar2(1))"));
        database.startTransaction();
        // Row 7, for example, becomes number "000007/24" with the value 8.75.
        for (int i = 0; i < Rows; ++i)
            c->exec(QStringLiteral("insert into fatura values (:1, :2, :3, :4)"),
                    {i, QStringLiteral("%1/24").arg(i, 6, 10, QLatin1Char('0')), i * 1.25, QStringLiteral("A")});
        database.commit();
        // sel is a constant, not a table column; it gives the grid a field for its check box.
        // Ordering by id puts id 0 in the first row.
        query.setSql({QStringLiteral("select 0 sel, id, numero, valor, situacao from fatura order by id")});
        query.setCachedUpdates(true);
    }
};

Data &data()
{
    // Filled on the first call, which the benchmarks make before their loops, so loading the rows
    // is not timed.
    static Data d;
    return d;
}

QList<ui::GridColumn> columns()
{
    // The order matters to the benchmarks below, which address SEL as column 0 and VALOR as column
    // 3.
    return {{.fieldName = QStringLiteral("SEL"), .checkBox = true},
            {.caption = QStringLiteral("ID"), .fieldName = QStringLiteral("ID"), .summary = ui::SummaryKind::Count},
            {.caption = QStringLiteral("Fatura"), .fieldName = QStringLiteral("NUMERO")},
            {.caption = QStringLiteral("Valor"),
             .fieldName = QStringLiteral("VALOR"),
             .displayFormat = QStringLiteral("##,###,##0.00"),
             .summary = ui::SummaryKind::Sum},
            {.caption = QStringLiteral("Situação"), .fieldName = QStringLiteral("SITUACAO")}};
}

void BM_OpenAndShow(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        d.query.close();
        d.query.open();
        // Declared before the grid, so the grid that points to it is destroyed first.
        ui::DataSource ds(&d.query);
        ui::DBGrid grid;
        grid.setColumns(columns());
        grid.setDataSource(&ds);
        grid.resize(800, 600);
        // grab paints the widget into a pixmap, which forces layout and drawing without showing a
        // window.
        benchmark::DoNotOptimize(grid.grab());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond);

void BM_ScreenfulOfCells(benchmark::State &state)
{
    Data &d = data();
    d.query.open();
    ui::DataSetModel model;
    model.setColumns(columns());
    model.setQuery(&d.query);
    int start = 0;
    for (auto _ : state) {
        for (int r = start; r < start + 30; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data());
        // The start moves by 997 rows and wraps at 99970. The largest start is 99969, whose last
        // row is 99998, still inside the table.
        start = (start + 997) % (Rows - 30);
    }
    state.SetItemsProcessed(state.iterations() * 30 * model.columnCount());
}
BENCHMARK(BM_ScreenfulOfCells);

void BM_FooterSumAfterPost(benchmark::State &state)
{
    Data &d = data();
    d.query.open();
    ui::DataSetModel model;
    model.setColumns(columns());
    model.setQuery(&d.query);
    for (auto _ : state) {
        // The edit goes to SEL and the sum is over VALOR, so the value asked for stays the same
        // from pass to pass.
        model.setChecked(d.query.currentRow(), 0, true);
        benchmark::DoNotOptimize(model.summaryText(3));
    }
}
BENCHMARK(BM_FooterSumAfterPost)->Unit(benchmark::kMillisecond);

void BM_CursorFollowedByGrid(benchmark::State &state)
{
    Data &d = data();
    d.query.open();
    ui::DataSource ds(&d.query);
    ui::DBGrid grid;
    grid.setColumns(columns());
    grid.setDataSource(&ds);
    grid.resize(800, 600);
    int row = 1;
    for (auto _ : state) {
        d.query.setRecNo(row);
        // Record numbers run from 1 to Rows. From 1 the cursor jumps to 7920; from 99000 the step
        // gives 106919, which the next line brings back to 6919.
        row = row % Rows + 7919;
        row = row > Rows ? row - Rows : row;
    }
}
BENCHMARK(BM_CursorFollowedByGrid);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
