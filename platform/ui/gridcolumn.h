// One column of a data grid: which field it shows and how (caption, width, display format, alignment),
// whether it may be edited, whether it is a check box, and what its footer sums up.
#pragma once

#include <functional>

#include <QString>
#include <Qt>

namespace korva::ui {

enum class SummaryKind { None, Count, Sum };

struct GridColumn
{
    QString caption{};
    QString fieldName{};
    int width = 0;                // pixels; 0 sizes the column to its caption and contents
    QString displayFormat{};      // "##,###,##0.00", "dd/mm/yyyy"; empty takes the field's own
    Qt::Alignment alignment = {}; // empty: numbers right, check boxes centred, the rest left
    bool readOnly = false;
    bool visible = true;
    // Takes the width the grid has left over (a name column), instead of the last column taking it.
    bool stretch = false;
    // A check box stands for the field: checkedValue when ticked, uncheckedValue otherwise. A click
    // edits the record, sets the value and posts it at once.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    // Footer: the number of rows, or the sum of the column's values in summaryFormat.
    SummaryKind summary = SummaryKind::None;
    QString summaryFormat{};
    // Rows that repeat one record (a CT-e with two trip orders) count once: the first row of each value of
    // this field is counted or summed, the others are not.
    QString summaryDistinctField{};
    // Shows the formatted stored text in other words (a state's name in the session's language); colours,
    // sorting and the filter keep working on the stored value.
    std::function<QString(const QString &)> displayText{};
};

} // namespace korva::ui
