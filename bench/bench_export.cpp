// The window's spreadsheet export of a 100 000 x 10 query against a bare libxlsxwriter loop writing the
// same cells (same mode, formats and sheet) from plain arrays prepared beforehand.
#include "bench/bigtable.h"
#include "module/framework/QuerySheet.h"
#include "platform/db/query.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <string>
#include <vector>

using namespace korva::db;

namespace {

// Times two ways of producing the same sheet: a direct loop over prepared cells and
// writeQuerySheet on the live query. Both draw on the one query that bigQuery opens, and
// plainCells turns its rows into a flat array for the direct loop. main calls plainCells before
// the benchmarks, which also opens the query, so neither timing includes loading the data. Both
// write to the same path in the temporary folder, one after the other, and main removes the file
// at the end.
constexpr int kRows = bench::kBigRows;
// Has to equal the number of columns in the select of bigQuery, because cells are addressed as r *
// kColumns + c: row 2, column 3 is element 23.
constexpr int kColumns = 10;

Query &bigQuery()
{
    static Query *q = [] {
        auto *query = new Query;
        query->setDatabase(&bench::bigDatabase());
        query->setSqlText(QStringLiteral("SELECT id, a, b, c, d, s1, s2, s3, s4, s5 FROM korva.big ORDER BY id"));
        query->open();
        return query;
    }();
    return *q;
}

QString target()
{
    return QDir::temp().filePath(QStringLiteral("korva-bench-export.xlsx"));
}

struct PlainCell
{
    // Empty is the default, so a cell that is NULL in the query needs no assignment.
    enum Kind { Empty, Number, Date, DateTime, Text } kind = Empty;
    double number = 0;
    std::string text;
};

// The query's cells as the bare loop gets them: already typed, texts already UTF-8 and NUL-terminated.
const std::vector<PlainCell> &plainCells()
{
    static const std::vector<PlainCell> cells = [] {
        Query &q = bigQuery();
        std::vector<PlainCell> all(size_t(kRows) * kColumns);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const Query::StoredCell s = q.storedCell(r, c);
                PlainCell &p = all[size_t(r) * kColumns + size_t(c)];
                if (s.kind == Query::StoredCell::Text) {
                    p.kind = PlainCell::Text;
                    // Copies the bytes by their length; the std::string then supplies the
                    // terminating NUL that the C interface expects.
                    p.text.assign(s.bytes, size_t(s.size));
                } else if (s.kind != Query::StoredCell::Null) {
                    // Integers are widened because the sheet is written with doubles.
                    p.number = s.kind == Query::StoredCell::Int ? double(s.integer) : s.number;
                    // The stored value alone cannot tell a date from a number, so the field's
                    // class decides. Among date fields a whole number is taken as a date: 45000.0
                    // becomes Date and 45000.5 becomes DateTime. A moment at exactly midnight
                    // therefore gets the date format too.
                    p.kind = q.field(c).fieldClass() != FieldClass::DateTime ? PlainCell::Number
                             : p.number == std::floor(p.number)              ? PlainCell::Date
                                                                             : PlainCell::DateTime;
                }
            }
        return all;
    }();
    return cells;
}

void BM_BareLibxlsxwriter(benchmark::State &state)
{
    const std::vector<PlainCell> &cells = plainCells();
    Query &q = bigQuery();
    std::vector<std::string> titles;
    for (int c = 0; c < kColumns; ++c)
        titles.push_back(q.field(c).displayLabel().toStdString());
    const QByteArray path = QFile::encodeName(target());
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode the library keeps only the current row in memory, so rows must be written
        // in ascending order: titles first, then the data from top to bottom.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Relatório");
        // Formats belong to their workbook and are freed with it, so they are created again for
        // each book.
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_format *dateTime = workbook_add_format(book);
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm");
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), titles[size_t(c)].c_str(), bold);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const PlainCell &p = cells[size_t(r) * kColumns + size_t(c)];
                switch (p.kind) {
                case PlainCell::Number:
                    // Row 0 holds the titles, so query row 0 goes to sheet row 1.
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), p.number, nullptr);
                    break;
                case PlainCell::Date:
                case PlainCell::DateTime:
                    // A date is written as a plain number; the format is what makes it show as a
                    // date.
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), p.number,
                                           p.kind == PlainCell::Date ? date : dateTime);
                    break;
                case PlainCell::Text:
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), p.text.c_str(), nullptr);
                    break;
                case PlainCell::Empty:
                    break;
                }
            }
        for (int c = 0; c < kColumns; ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 20, nullptr);
        // The close assembles and packs the file and frees the workbook, so it belongs inside the
        // measured time.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
    }
    state.counters["cells"] = double(kRows) * kColumns;
}
// One export per measurement, repeated five times, so that the spread between runs is reported as
// well.
BENCHMARK(BM_BareLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_WriteQuerySheet(benchmark::State &state)
{
    Query &q = bigQuery();
    const QString path = target();
    for (auto _ : state)
        korva::framework::writeQuerySheet(q, path);
    state.counters["cells"] = double(kRows) * kColumns;
}
BENCHMARK(BM_WriteQuerySheet)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    plainCells(); // the data of both, prepared before either is measured
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(target());
    return 0;
}
