// The footer row of a data grid: one cell under each column with the column's summary (count, sum),
// kept in line with the columns as they are resized and scrolled.
#pragma once

#include <QWidget>

namespace korva::ui {

class DBGrid;

class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(DBGrid *grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DBGrid *m_grid;
};

} // namespace korva::ui
