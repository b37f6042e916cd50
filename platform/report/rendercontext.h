// What an item or a band event sees while its band prints: the current row, running sums, the print time.
// The paginator provides it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::report {

class DataSource;
class Group;

class RenderContext
{
public:
    virtual ~RenderContext();

    // The row the band prints: the detail's own row; a group header's first row and a group footer's last;
    // the summary's last row; a page header the row whose band opened the page; a page footer the last row
    // printed on its page. -1 when the report has no rows.
    virtual int row() const = 0;
    // A field of that row (null without a row or a data source).
    virtual QVariant value(const QString &field) const = 0;

    // The sum of a numeric field over the rows printed so far since `group` last began (over the whole report
    // when null). A detail band's sums include its own row; a group header's do not.
    virtual double sum(const QString &field, const Group *group = nullptr) const = 0;
    // The sum of a field over every row of the current instance of `group` (known before its rows print: a
    // group header can show its group's total).
    virtual double groupTotal(const QString &field, const Group &group) const = 0;
    // First and last row of the current instance of `group` (-1 for a group of another report).
    virtual int groupFirstRow(const Group &group) const = 0;
    virtual int groupLastRow(const Group &group) const = 0;

    virtual const DataSource *data() const = 0;
    // One time for the whole report: what a date-time item prints.
    virtual QDateTime printTime() const = 0;
};

} // namespace korva::report
