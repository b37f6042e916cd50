// The report engine against hand-written drawing: 500 invoices of 10 lines (an invoice a page: letterhead,
// invoice header with column captions, lines with rules, footer with sums, page footer with "page n of m")
// rendered to a PDF by the engine, and the same texts and lines drawn straight onto a QPdfWriter.
#include "platform/db/field.h"
#include "platform/report/datasource.h"
#include "platform/report/format.h"
#include "platform/report/pdfdevice.h"
#include "module/invoicing/U_FaturaImpressaoRelatorio.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

using namespace korva::report;

// With LinesPerInvoice this makes 5000 rows and 500 pages.
constexpr int Invoices = 500;
// drawDirect does not check for a full page, so an invoice has to fit on one. The other bands take
// 133.1 mm of the 284.3 mm between the margins, which leaves room for 28 lines of 5.3 mm.
constexpr int LinesPerInvoice = 10;
const QString Money = QStringLiteral("#,0.00;-#,0.00");
const QString Weight = QStringLiteral("#,0.000;-#,0.000");

// One cell of the layout, shared by both renderers: a fixed text, a field of the row, or a sum over the invoice.
enum class Source { Text, Field, Sum };
// Positions and sizes are millimetres from the top left corner of the band. The page margin is not
// included.
struct Cell
{
    Source source;
    double x, y, w, h;
    QString text; // the text, or the field
    // Used for fields and sums; fixed texts leave it empty.
    QString mask;
    int font; // index into fonts()
    // Applies to cells made without an alignment, such as those of the text and field helpers in
    // layout().
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};
// Millimetres within the band. The engine takes a rule with equal y values as horizontal and any
// other as vertical, so slanting rules cannot be shared by both renderers.
struct Rule
{
    double x1, y1, x2, y2;
};
// The height is also the step by which drawDirect moves down the page, so it has to cover the
// cells and rules of the band.
struct BandLayout
{
    double height;
    std::vector<Cell> cells;
    std::vector<Rule> rules;
};

// Filled on the first call and not at program start, because a QFont needs the application object
// to exist.
const std::vector<QFont> &fonts()
{
    static const std::vector<QFont> f = [] {
        QFont label(QStringLiteral("Arial"), 9);
        label.setBold(true);
        label.setItalic(true);
        QFont caption(QStringLiteral("Arial"), 6);
        caption.setBold(true);
        QFont title(QStringLiteral("Arial"), 10);
        title.setBold(true);
        return std::vector<QFont>{
            QFont(QStringLiteral("Arial"), 9), label, QFont(QStringLiteral("Arial"), 5), caption, title,
            QFont(QStringLiteral("Arial"), 7)};
    }();
    return f;
}
// Positions in the vector of fonts(): the two have to be changed together and keep the same order.
enum FontIndex { Value9, Label9, Value5, Caption6, Title10, Footer7 };

// One definition for two bands: the caption goes into the invoice header and the field into the
// line, both at the same x and width, so they stay aligned.
struct Column
{
    const char *caption;
    const char *field;
    double x, w;
    // A reference, so it must be bound to a string that lives as long as the table, like NoMask,
    // Weight and Money. A temporary would be gone after the initialisation.
    const QString &mask;
    Qt::Alignment align;
};
// Gives columns without a mask something lasting to refer to.
const QString NoMask;
// The alignments here have no vertical part and replace the centred default of Cell, so QPainter
// puts these texts at the top of their cells.
const std::vector<Column> &columns()
{
    static const std::vector<Column> c = {
        {"Emissão", "DATA_EMISSAO_CTE", 0.8, 10.1, NoMask, Qt::AlignLeft},
        {"Serie", "SERIE", 10.8, 5.0, NoMask, Qt::AlignHCenter},
        {"CTe", "NUMERO_DOCUMENTO", 16.1, 7.4, NoMask, Qt::AlignHCenter},
        {"Finalidade", "TIPO_CTE", 24.1, 13.8, NoMask, Qt::AlignLeft},
        {"NF Embarque", "NOTA_EMBARCADA", 38.9, 10.8, NoMask, Qt::AlignRight},
        {"Origem", "ORIGEM_VIAGEM", 50.8, 24.6, NoMask, Qt::AlignLeft},
        {"Destino", "DESTINO_VIAGEM", 76.5, 24.6, NoMask, Qt::AlignLeft},
        {"Produto", "PRODUTO_PREDOMINANTE", 102.4, 16.7, NoMask, Qt::AlignLeft},
        {"Peso Origem", "PESO", 120.1, 12.4, Weight, Qt::AlignRight},
        {"Peso Destino", "PESO_CHEGADA", 133.6, 13.0, Weight, Qt::AlignRight},
        {"ICMS", "ICMS_VALOR", 147.4, 7.4, Money, Qt::AlignRight},
        {"Tarifa", "TAXA", 155.6, 7.1, Money, Qt::AlignRight},
        {"Quebra", "QUEBRA", 163.5, 9.3, Money, Qt::AlignRight},
        {"Seguro", "SEGURO", 173.0, 10.1, Money, Qt::AlignRight},
        {"Valor Frete", "TOTAL_BRUTO", 184.2, 10.8, Money, Qt::AlignRight},
    };
    return c;
}

struct Layout
{
    BandLayout pageHeader, invoiceHeader, line, invoiceFooter, pageFooter;
};

// Built once and read by both renderers, so a change here reaches the engine and the direct
// drawing alike.
const Layout &layout()
{
    static const Layout l = [] {
        Layout l;
        // Takes UTF-8 because the captions have accents. The height is 4 mm throughout.
        const auto text = [](double x, double y, double w, const char *t, int font) {
            return Cell{Source::Text, x, y, w, 4, QString::fromUtf8(t), {}, font};
        };
        // The string is the name of a field in the rows, plain ASCII; the value is looked up when
        // the band is drawn.
        const auto field = [](double x, double y, double w, const char *f, int font, const QString &mask = {}) {
            return Cell{Source::Field, x, y, w, 4, QString::fromLatin1(f), mask, font};
        };
        l.pageHeader = {29.4,
                        {text(63, 2.1, 120, "TALVENOR TRANSPORTES E LOGÍSTICA LTDA", Title10),
                         text(63, 6.3, 16, "Endereço:", Label9), text(80, 6.3, 100, "Rua das Acácias, 1234", Value9),
                         text(63, 10.3, 16, "Cidade:", Label9), text(80, 10.3, 60, "São Paulo/SP", Value9),
                         text(140.5, 10.3, 12, "CNPJ:", Label9), text(153, 10.3, 40, "12.345.678/0001-95", Value9),
                         text(63, 14.3, 12, "Fone:", Label9), text(76, 14.3, 30, "(11) 5555-0101", Value9),
                         text(146.1, 14.3, 8, "IE:", Label9), text(155, 14.3, 35, "123.456.789.110", Value9),
                         text(178.1, 23.8, 17, "FATURA", Title10)},
                        {{60.3, 1.6, 195.8, 1.6}, {60.3, 23.0, 195.8, 23.0}, {60.3, 29.4, 195.8, 29.4}}};
        // Fields in this band are read from the first row of the invoice. They are the same in all
        // its rows.
        l.invoiceHeader = {43.1,
                           {text(1, 0.8, 28, "Número Fatura:", Label9), field(30, 0.8, 40, "NUMERO_FATURA", Value9),
                            text(72, 0.8, 25, "Data Emissão:", Label9),
                            field(98, 0.8, 30, "DATA_EMISSAO", Value9, QStringLiteral("dd/mm/yyyy")),
                            text(1, 7.7, 16, "Cliente:", Label9), field(18, 7.7, 170, "TOMADOR", Value9),
                            text(1, 12.4, 16, "Endereço:", Label9), field(18, 12.4, 170, "ENDERECO_TOMADOR", Value9),
                            text(1, 18.0, 16, "Cidade:", Label9), field(18, 18.0, 80, "CIDADE_TOMADOR", Value9)},
                           {{0, 4.8, 195.8, 4.8}, {0, 29.1, 195.8, 29.1}, {0, 38.9, 195.8, 38.9}}};
        // The captions start at 39.2, just under the rule at 38.9, and end at 42.8, inside the
        // band's 43.1.
        for (const Column &c : columns())
            l.invoiceHeader.cells.push_back(
                Cell{Source::Text, c.x, 39.2, c.w, 3.6, QString::fromUtf8(c.caption), {}, Caption6, c.align});
        l.line.height = 5.3;
        for (const Column &c : columns())
            l.line.cells.push_back(
                Cell{Source::Field, c.x, 0.5, c.w, 4.3, QString::fromLatin1(c.field), c.mask, Value5, c.align});
        // As tall as the band itself, so that the side borders of successive lines join without a
        // gap.
        l.line.rules = {{0, 0, 0, 5.3}, {195.8, 0, 195.8, 5.3}};
        const auto sum = [](double x, double y, double w, const char *f, int font) {
            return Cell{
                Source::Sum, x, y, w, 4, QString::fromLatin1(f), Money, font, Qt::AlignRight | Qt::AlignVCenter};
        };
        // The three sums of the first row have the x and width of the columns Quebra, Seguro and
        // Valor Frete, so they stand under them. Moving one of those columns means moving its sum
        // here too.
        l.invoiceFooter = {56.6,
                           {text(111.9, 0.6, 20, "Sub Total:", Label9), sum(163.5, 0.6, 9.3, "QUEBRA", Value5),
                            sum(173.0, 0.6, 10.1, "SEGURO", Value5), sum(184.2, 0.6, 10.8, "TOTAL_BRUTO", Value5),
                            text(1, 23, 60, "Favor depositar na conta:", Label9),
                            text(98.7, 24, 40, "Total Frete (+)", Value9), sum(150, 24, 45, "TOTAL_BRUTO", Value9),
                            text(98.7, 29, 40, "Total Seguro (-)", Value9), sum(150, 29, 45, "SEGURO", Value9),
                            text(98.7, 34, 40, "Total Quebras (-)", Value9), sum(150, 34, 45, "QUEBRA", Value9),
                            text(98.7, 39, 40, "Total Liquido:", Label9), sum(150, 39, 45, "TOTAL_LIQUIDO", Value9),
                            text(1.3, 51, 63, "Responsavel - Faturamento", Value9),
                            text(81.5, 51, 63, "Cliente", Value9), text(158.5, 51, 36, "Data", Value9)},
                           {{0, 5.3, 195.8, 5.3},
                            {0, 22.0, 195.8, 22.0},
                            {97.6, 22.0, 97.6, 43.4},
                            {98.7, 38.5, 195, 38.5},
                            {1.3, 50.3, 64.3, 50.3},
                            {81.5, 50.3, 144.5, 50.3},
                            {158.5, 50.3, 194.7, 50.3}}};
        // The printing time is a fixed text, so the output does not change from run to run. The
        // page number is absent because it is no cell: buildReport and drawDirect add it
        // themselves, at the same place.
        l.pageFooter = {4.0,
                        {text(0, 0.3, 40, "TALVENOR Software", Footer7), text(67.5, 0.3, 40, "USUARIO", Footer7),
                         text(122.8, 0.3, 16, "Impresso em:", Footer7),
                         text(139.4, 0.3, 25, "05/03/2024 9:07", Footer7)},
                        {{0, 0, 195.8, 0}}};
        return l;
    }();
    return l;
}

// One row for each line, with the invoice's own fields repeated in all ten. Rows of an invoice
// stand together, which both the grouping by ID_CTE_FATURA and the running row number of
// drawDirect rely on.
QList<QVariantMap> invoiceRows()
{
    QList<QVariantMap> rows;
    const QDateTime issued(QDate(2024, 3, 5), QTime(0, 0));
    for (int i = 0; i < Invoices; ++i) {
        for (int j = 0; j < LinesPerInvoice; ++j) {
            // For i = 2 and j = 3 this is 1000 + 14.62 + 41.1 = 1055.72. TOTAL_LIQUIDO takes off
            // 15.7, the sum of QUEBRA 12.5 and SEGURO 3.2, leaving 1040.02.
            const double value = 1000 + i * 7.31 + j * 13.7;
            rows << QVariantMap{{"ID_CTE_FATURA", i},
                                {"NUMERO_FATURA", QStringLiteral("%1/24").arg(i + 1, 6, 10, QLatin1Char('0'))},
                                {"DATA_EMISSAO", issued},
                                {"TOMADOR", QStringLiteral("Cliente Exemplo %1 Comércio de Grãos Ltda").arg(i)},
                                {"ENDERECO_TOMADOR", QStringLiteral("Avenida Brasil, %1 - Sala 12").arg(100 + i)},
                                {"CIDADE_TOMADOR", QStringLiteral("Campinas")},
                                {"DATA_EMISSAO_CTE", issued.addDays(-j)},
                                {"SERIE", 1},
                                {"NUMERO_DOCUMENTO", 10000 + i * LinesPerInvoice + j},
                                {"TIPO_CTE", QStringLiteral("Normal")},
                                {"NOTA_EMBARCADA", QStringLiteral("%1").arg(55000 + j)},
                                {"ORIGEM_VIAGEM", QStringLiteral("Rondonópolis/MT")},
                                {"DESTINO_VIAGEM", QStringLiteral("Santos/SP")},
                                {"PRODUTO_PREDOMINANTE", QStringLiteral("Soja em grãos")},
                                {"PESO", 32150.0 + j},
                                {"PESO_CHEGADA", 32100.0 + j},
                                {"ICMS_VALOR", value * 0.12},
                                {"TAXA", 45.67},
                                {"QUEBRA", 12.5},
                                {"SEGURO", 3.2},
                                {"TOTAL_BRUTO", value},
                                {"TOTAL_LIQUIDO", value - 15.7}};
        }
    }
    return rows;
}

// ---- the engine

void addBand(Band &band, const BandLayout &l, const Group *group)
{
    // Turns a shared band layout into items of the engine. The group matters for sum cells alone,
    // so bands without them pass null.
    band.height = l.height;
    for (const Cell &c : l.cells) {
        // Points at the item just added to the band, whichever kind it is, so that font and
        // alignment can be set once after the switch.
        TextItem *item = nullptr;
        const QRectF rect(c.x, c.y, c.w, c.h);
        switch (c.source) {
        case Source::Text:
            item = &band.add<TextItem>(rect, c.text);
            break;
        case Source::Field:
            item = &band.add<FieldItem>(rect, c.text, c.mask);
            break;
        case Source::Sum:
            // The group tells the item which rows to add up: those of the current invoice.
            item = &band.add<SumItem>(rect, c.text, c.mask, group);
            break;
        }
        item->style.font = fonts()[size_t(c.font)];
        item->style.alignment = c.align;
    }
    for (const Rule &r : l.rules) {
        const bool horizontal = r.y1 == r.y2;
        // The two end points make a rectangle without height or without width, so the direction is
        // passed as well.
        band.add<LineItem>(QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)),
                           horizontal ? Qt::Horizontal : Qt::Vertical);
    }
}

void buildReport(Report &r, const DataSource &rows)
{
    r.title = QStringLiteral("Faturas");
    // The report gets a pointer to the rows, so they have to outlive its rendering.
    r.setDataSource(&rows);
    const Layout &l = layout();
    addBand(r.pageHeader, l.pageHeader, nullptr);
    // A new value in this field ends one invoice and begins the next.
    Group &g = r.addGroup(QStringLiteral("ID_CTE_FATURA"));
    // Gives an invoice a page, matching the newPage() calls of drawDirect.
    g.newPage = true;
    addBand(g.header, l.invoiceHeader, nullptr);
    addBand(g.footer, l.invoiceFooter, &g);
    addBand(r.detail, l.line, nullptr);
    addBand(r.pageFooter, l.pageFooter, nullptr);
    // The same rectangle, font and alignment as the page number in drawDirect; %1 is the page and
    // %2 the number of pages.
    auto &pages = r.pageFooter.add<PageNumberItem>(QRectF(150, 0.3, 43.9, 4), QStringLiteral("Página %1 de %2"));
    pages.style.font = fonts()[Footer7];
    pages.style.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

// ---- straight onto the writer

class Direct
{
public:
    // Keeps a reference to the painter, which must live longer than this object. The scale turns
    // millimetres into device dots.
    Direct(QPainter &p, double dotsPerMm) : m_p(p), m_s(dotsPerMm) {}

    // Draws one band with its top edge at `top`, in millimetres from the edge of the paper. Fields
    // are read from `row`; sums come ready-made from the caller, so this method adds nothing up.
    void band(const BandLayout &l, double top, const DataSource &rows, int row, const QHash<QString, double> &sums)
    {
        for (const Cell &c : l.cells) {
            QString text;
            switch (c.source) {
            case Source::Text:
                text = c.text;
                break;
            case Source::Field:
                text = formatValue(rows.value(row, c.text), c.mask);
                break;
            case Source::Sum:
                // A field missing from the hash gives 0, so the caller has to add up each field
                // that a sum cell names.
                text = korva::db::formatFloat(sums.value(c.text), c.mask);
                break;
            }
            font(c.font);
            m_p.drawText(rect(c.x + 6.35, top + c.y, c.w, c.h), int(c.align), text);
        }
        // The left margin of 6.35 mm is added here, as for the cells above. At 1200 dpi a rule
        // starting at x = 0 begins at dot 300.
        for (const Rule &r : l.rules)
            m_p.drawLine(QPointF((r.x1 + 6.35) * m_s, (top + r.y1) * m_s),
                         QPointF((r.x2 + 6.35) * m_s, (top + r.y2) * m_s));
    }
    // Sets the font on the painter when it differs from the last one, since neighbouring cells
    // often share it. Font changes must go through here, or the remembered index no longer fits
    // the painter.
    void font(int index)
    {
        if (index != m_font)
            m_p.setFont(fonts()[size_t(index)]);
        m_font = index;
    }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(x * m_s, y * m_s, w * m_s, h * m_s); }

private:
    QPainter &m_p;
    double m_s;
    // No valid index, so the first call sets a font in any case.
    int m_font = -1;
};

void drawDirect(QPdfWriter &writer, const DataSource &rows)
{
    // Set before the painter starts, and repeated in the scale below: 1200 / 25.4 is about 47.24
    // dots a millimetre.
    writer.setResolution(1200);
    // No margins on the writer, so the origin is the corner of the paper and the 6.35 mm added by
    // hand are the whole margin. With it the layout ends at 202.15 mm of the 210 mm width.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QStringLiteral("Faturas"));
    QPainter p(&writer);
    // A pen of 0.2 mm, about 9.4 dots.
    p.setPen(QPen(Qt::black, 0.2 * 1200 / 25.4, Qt::SolidLine, Qt::SquareCap));
    Direct d(p, 1200 / 25.4);
    const Layout &l = layout();
    // Has to contain the field of each sum cell in the layout.
    const QStringList summed = {"QUEBRA", "SEGURO", "TOTAL_BRUTO", "TOTAL_LIQUIDO"};
    // Runs on through all invoices, from 0 to 4999, and is not set back for a new one.
    int row = 0;
    for (int i = 0; i < Invoices; ++i) {
        // The writer starts with a page of its own, so a new one is due just between invoices;
        // otherwise the file would open with a blank page.
        if (i > 0)
            writer.newPage();
        // Empty again for each invoice, so its footer shows its own totals. The header bands have
        // no sum cells and can take it empty.
        QHash<QString, double> sums;
        double y = 6.35;
        d.band(l.pageHeader, y, rows, row, sums);
        y += l.pageHeader.height;
        d.band(l.invoiceHeader, y, rows, row, sums);
        y += l.invoiceHeader.height;
        // Moves both counters on: j counts the lines of this invoice, while row goes on over the
        // whole source.
        for (int j = 0; j < LinesPerInvoice; ++j, ++row) {
            for (const QString &f : summed)
                sums[f] += rows.value(row, f).toDouble();
            d.band(l.line, y, rows, row, sums);
            y += l.line.height;
        }
        // After the loop row is already at the next invoice, or past the end after the last one,
        // so the footers use the row before it.
        d.band(l.invoiceFooter, y, rows, row - 1, sums);
        // Fixed to the bottom of the page at 297 - 6.35 - 4 = 286.65 mm, however far down the
        // invoice footer ends.
        const double footerTop = 297 - 6.35 - l.pageFooter.height;
        d.band(l.pageFooter, footerTop, rows, row - 1, sums);
        // Through Direct and not on the painter, to keep its remembered font right for the next
        // page.
        d.font(Footer7);
        // The total can be written at once because an invoice is exactly one page here.
        p.drawText(d.rect(150 + 6.35, footerTop + 0.3, 43.9, 4), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1 de %2").arg(i + 1).arg(Invoices));
    }
}

// With KORVA_BUILD_DIR set, the PDFs go to its reports/ folder, so that both can be compared by eye.
void keepForLooking(const QByteArray &pdf, const char *name)
{
    // The benchmarks call this inside their timed loops, so with the variable set the times
    // include writing the file.
    const QString build = qEnvironmentVariable("KORVA_BUILD_DIR");
    if (build.isEmpty())
        return;
    QDir(build).mkpath(QStringLiteral("reports"));
    QFile file(QDir(build).filePath(QStringLiteral("reports/") + QLatin1String(name)));
    // A file that cannot be opened is passed over; the benchmark itself does not depend on it.
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

void BM_ReportEngineToPdf(benchmark::State &state)
{
    // Made once outside the loop, so generating the data is not timed.
    const ListDataSource rows(invoiceRows());
    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        // A new report for each pass: building its items counts into the time, as do rendering and
        // writing the PDF.
        Report r;
        buildReport(r, rows);
        const Document doc = r.render();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writePdf(doc, out);
        bytes = out.size();
        pages = doc.pageCount();
        keepForLooking(out.data(), "bench_report_engine.pdf");
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReportEngineToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StraightOntoPdfWriter(benchmark::State &state)
{
    const ListDataSource rows(invoiceRows());
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            // In a block of its own, so that painter and writer are both finished before the
            // buffer's size is read; until then the PDF is not complete.
            QPdfWriter writer(&out);
            drawDirect(writer, rows);
        }
        bytes = out.size();
        keepForLooking(out.data(), "bench_report_direct.pdf");
    }
    // Known without asking, as drawDirect makes one page an invoice.
    state.counters["pages"] = Invoices;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_StraightOntoPdfWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The module's own invoice layout (the print form's and faturacte print-invoices') over the same rows.
void BM_InvoicePrintToPdf(benchmark::State &state)
{
    const ListDataSource rows(invoiceRows());
    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        // Made anew in each pass like the report of BM_ReportEngineToPdf, with an empty image, and
        // then pointed at the same rows.
        const auto r = fatura::RelatorioFatura({}, {QImage(), QStringLiteral("USUARIO")});
        r->setDataSource(&rows);
        const Document doc = r->render();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writePdf(doc, out);
        bytes = out.size();
        pages = doc.pageCount();
        keepForLooking(out.data(), "bench_report_invoices.pdf");
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_InvoicePrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The engine's own share: pagination and layout without a device.
void BM_ReportEngineLayoutOnly(benchmark::State &state)
{
    const ListDataSource rows(invoiceRows());
    for (auto _ : state) {
        Report r;
        buildReport(r, rows);
        // Renders without writePdf. The time by which BM_ReportEngineToPdf exceeds this one is
        // therefore mostly the cost of writing the PDF.
        benchmark::DoNotOptimize(r.render().pageCount());
    }
}
BENCHMARK(BM_ReportEngineLayoutOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // With offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmarks use fonts and painters, for which a core application would not be enough.
    QApplication app(argc, argv);
    // Fixes the default locale before any benchmark runs, so that output formatted with it does
    // not depend on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
