// TF_Listagem5: the automatic listing. Columns (caption, field, width in screen pixels, alignment) become a
// row of bold captions on a silver strip under the page header and one text per field in the detail band;
// a column that does not fit on portrait turns the page to landscape once, and a column that does not fit
// even then is left out. The same builder serves the windows (a grid as it is on screen) and the command
// line (the fields of a query).
#pragma once

#include "module/framework/C_Relatorio_Default5.h"

#include <QList>
#include <QString>

#include <memory>

namespace korva::db {
class Query;
}
namespace korva::report {
class DataSource;
class ShapeItem;
} // namespace korva::report
namespace korva::ui {
class DBGrid;
}

namespace korva::framework {

struct ListingColumn
{
    QString caption{};
    QString field{};
    int width = 64; // screen pixels (96 dpi)
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format{}; // display mask ("#,##0.00", "dd/mm/yyyy"); empty prints the value's own text
};

// The kinds of grid a listing is made from; they differ in which columns print and which field classes are
// right-aligned (a data grid: numbers; the table views: numbers, texts and dates).
enum class ListingGrid { DataGrid, TableView, BandedTableView };

// One column per field of the query (opened if it is not), in field order, blobs left out: captions are the
// display names, each column as wide as its longest printed value (at most 60 characters) or its caption,
// numbers right-aligned.
QList<ListingColumn> queryListingColumns(korva::db::Query &query);

} // namespace korva::framework

class TF_Listagem5 : public TF_Relatorio_Default5
{
public:
    TF_Listagem5();
    ~TF_Listagem5();

    // The strip the column captions print on, at the bottom of the page header.
    korva::report::ShapeItem *QRBand_Titulos = nullptr;
    // The frame line on the footer's top edge.
    korva::report::LineItem *QRFrame_Rodape = nullptr;

    // Builds the columns over `data` (not owned; null prints the bands without rows). Returns the captions of
    // the columns left out for want of room.
    QStringList build(const QList<korva::framework::ListingColumn> &columns, const korva::report::DataSource *data);

    // The listing of a grid's columns over its dataset, as the grid shows them; nothing without a dataset.
    void CriaRelatorio(korva::ui::DBGrid *grid,
                       korva::framework::ListingGrid kind = korva::framework::ListingGrid::DataGrid);

    static constexpr int ColumnHeaderTop = 66;    // px: the header band's own height
    static constexpr int ColumnHeaderHeight = 20; // px
    static constexpr int DetailHeight = 17;       // px
    static constexpr int ColumnGap = 10;          // px between two columns

private:
    std::unique_ptr<korva::report::DataSource> m_query;  // a grid's query, under m_rows
    std::unique_ptr<korva::report::DataSource> m_rows;
};

// The listing the browse form's print command is showing (null otherwise).
extern TF_Listagem5 *F_Listagem5;
