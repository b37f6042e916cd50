// The automatic listing: captions and fields laid out left to right from column definitions, with the
// landscape turn and the columns left out that do not fit.
#include "module/framework/C_Listagem5.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/format.h"
#include "platform/report/pagesetup.h"
#include "platform/ui/dbgrid.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>

using korva::framework::ListingColumn;
using korva::framework::ListingGrid;
using korva::report::FieldItem;
using korva::report::LineItem;
using korva::report::ShapeItem;
using korva::report::TextItem;

TF_Listagem5 *F_Listagem5 = nullptr;

namespace {

// A column is 1 px in from the band's left edge when it is the first.
constexpr double kFirstLeft = 1;
constexpr int kCellPadding = 6;
constexpr int kMaxChars = 60;
constexpr int kMinWidth = 30;

// The rows of a query with some fields' texts put in the words the grid shows them in.
class ShownDataSource : public korva::report::DataSource
{
public:
    ShownDataSource(const korva::report::DataSource &base, QHash<QString, std::function<QString(const QString &)>> shown)
        : m_base(base), m_shown(std::move(shown))
    {
    }
    int rowCount() const override { return m_base.rowCount(); }
    QVariant value(int row, const QString &field) const override
    {
        const QVariant v = m_base.value(row, field);
        const auto words = m_shown.constFind(field.toUpper());
        return words == m_shown.constEnd() || v.isNull() ? v : QVariant(words.value()(v.toString()));
    }

private:
    const korva::report::DataSource &m_base;
    QHash<QString, std::function<QString(const QString &)>> m_shown;
};

bool rightAligned(ListingGrid kind, korva::db::FieldClass cls)
{
    using korva::db::FieldClass;
    if (cls == FieldClass::Float || cls == FieldClass::Integer)
        return true;
    return kind != ListingGrid::DataGrid && (cls == FieldClass::String || cls == FieldClass::DateTime);
}

// Text widths in screen pixels: the report's font measured on a 96 dpi image.
class ScreenMeasure
{
public:
    explicit ScreenMeasure(const QFont &font) : m_image(1, 1, QImage::Format_Mono), m_bold(font)
    {
        constexpr int dotsPerMeter = 3780; // 96 dpi
        m_image.setDotsPerMeterX(dotsPerMeter);
        m_image.setDotsPerMeterY(dotsPerMeter);
        m_bold.setBold(true);
        m_plain = std::make_unique<QFontMetricsF>(font, &m_image);
        m_caption = std::make_unique<QFontMetricsF>(m_bold, &m_image);
    }
    double caption(const QString &text) const { return m_caption->horizontalAdvance(text); }
    double text(const QString &text) const { return m_plain->horizontalAdvance(text); }

private:
    QImage m_image;
    QFont m_bold;
    std::unique_ptr<QFontMetricsF> m_plain, m_caption;
};

// The longest text (in characters) any row shows for the field.
QString longestValue(korva::db::Query &query, const korva::db::Field &field)
{
    QString longest;
    for (int row = 0; row < query.recordCount(); ++row) {
        QString text = korva::report::formatValue(query.cellValue(row, field.index()), field.displayFormat);
        if (text.size() > longest.size())
            longest = std::move(text);
    }
    return longest;
}

} // namespace

namespace korva::framework {

QList<ListingColumn> queryListingColumns(db::Query &query)
{
    if (!query.active())
        query.open();
    const ScreenMeasure measure(report::PageSetup().font);
    QList<ListingColumn> columns;
    for (int i = 0; i < query.fieldCount(); ++i) {
        db::Field &field = query.field(i);
        if (field.fieldClass() == db::FieldClass::Blob)
            continue; // bytes have no text to list
        const double content = measure.text(longestValue(query, field).left(kMaxChars));
        const double width = std::max(measure.caption(field.displayLabel()), content);
        columns.append({field.displayLabel(), field.fieldName(),
                        std::max(kMinWidth, int(std::ceil(width)) + kCellPadding),
                        rightAligned(ListingGrid::DataGrid, field.fieldClass()) ? Qt::AlignRight : Qt::AlignLeft,
                        field.displayFormat});
    }
    return columns;
}

} // namespace korva::framework

TF_Listagem5::TF_Listagem5()
{
    pageHeader.height = px(ColumnHeaderTop + ColumnHeaderHeight);
    QRLabel1->rect.moveTop(px(40));
    QRImage1->rect.setHeight(px(61));
    QRShape1->visible = false;
    QRBand_Titulos = &pageHeader.add<ShapeItem>(QRectF(0, px(ColumnHeaderTop), bandWidth(), px(ColumnHeaderHeight)));
    QRBand_Titulos->name = QStringLiteral("QRBand_Titulos");
    QRBand_Titulos->fill = QColor(0xC0, 0xC0, 0xC0); // silver
    QRBand_Titulos->penWidth = 0;
    addBandWide(QRBand_Titulos);

    QRShape2->visible = false;
    QRFrame_Rodape = &pageFooter.add<LineItem>(QRectF(0, 0, bandWidth(), 0), Qt::Horizontal);
    QRFrame_Rodape->name = QStringLiteral("QRFrame_Rodape");
    addBandWide(QRFrame_Rodape);
    for (korva::report::Item *item :
         {QRLabel2, QRLabel3, static_cast<TextItem *>(QRSysData1), QRLabel4, static_cast<TextItem *>(QRSysData2)})
        item->rect.moveTop(px(4));

    detail.height = px(DetailHeight);
}

TF_Listagem5::~TF_Listagem5() = default;

QStringList TF_Listagem5::build(const QList<ListingColumn> &columns, const korva::report::DataSource *data)
{
    setDataSource(data);
    QStringList leftOut;
    double rightmost = -1; // px; none yet
    for (const ListingColumn &column : columns) {
        const double left = rightmost < 0 ? kFirstLeft : rightmost + ColumnGap;
        const double right = left + column.width;
        // Compared in pixels: the band's width is a whole number of millimetres, the columns whole pixels.
        const auto fits = [&] { return right <= bandWidth() * 96.0 / 25.4 + 1e-6; };
        if (!fits() && page.orientation == QPageLayout::Portrait)
            turnLandscape();
        if (!fits()) {
            leftOut << column.caption;
            continue;
        }
        const Qt::Alignment alignment = (column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        TextItem &caption = pageHeader.add<TextItem>(
            QRectF(px(left), px(ColumnHeaderTop + 2), px(column.width), px(ColumnHeaderHeight - 4)), column.caption);
        caption.name = QStringLiteral("Titulo_") + column.field;
        caption.style.font.setBold(true);
        caption.style.alignment = alignment;
        FieldItem &value =
            detail.add<FieldItem>(QRectF(px(left), 0, px(column.width), px(DetailHeight)), column.field, column.format);
        value.name = QStringLiteral("Campo_") + column.field;
        value.style.alignment = alignment;
        rightmost = right;
    }
    return leftOut;
}

void TF_Listagem5::CriaRelatorio(korva::ui::DBGrid *grid, ListingGrid kind)
{
    korva::db::Query *query = grid ? grid->dataSet() : nullptr;
    if (!query)
        return;
    QList<ListingColumn> columns;
    const QList<korva::ui::GridColumn> gridColumns = grid->columns();
    for (int i = 0; i < gridColumns.size(); ++i) {
        const korva::ui::GridColumn &c = gridColumns.at(i);
        // A tick has no text on paper; a hidden column over a field another column shows would print it twice.
        const auto shownElsewhere = [&] {
            for (const korva::ui::GridColumn &o : gridColumns)
                if (o.visible && o.fieldName == c.fieldName)
                    return true;
            return false;
        };
        if ((!c.visible && (kind == ListingGrid::BandedTableView || shownElsewhere())) || c.checkBox)
            continue;
        const korva::db::Field *field = query->findField(c.fieldName);
        // As on screen; a column the grid does not show keeps its designed width.
        int width = c.visible && !grid->isColumnHidden(i) ? grid->columnWidth(i) : c.width;
        if (width <= 0)
            width = c.width > 0 ? c.width : 64;
        const bool right = field && rightAligned(kind, field->fieldClass());
        columns.append({c.caption, c.fieldName, width, right ? Qt::AlignRight : Qt::AlignLeft,
                        !c.displayFormat.isEmpty() ? c.displayFormat
                        : field                    ? field->displayFormat
                                                   : QString()});
    }
    m_query = std::make_unique<korva::report::QueryDataSource>(*query);
    // A column that shows its stored text in other words (a state in the session's language) prints those words.
    QHash<QString, std::function<QString(const QString &)>> shown;
    for (const korva::ui::GridColumn &c : gridColumns)
        if (c.displayText)
            shown.insert(c.fieldName.toUpper(), c.displayText);
    m_rows = std::make_unique<ShownDataSource>(*m_query, std::move(shown));
    build(columns, m_rows.get());
}
