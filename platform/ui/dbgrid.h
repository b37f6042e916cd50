// The data grid: a table view over a data source whose current row is the dataset's cursor (clicking a
// row moves the cursor, moving the cursor selects the row), with the columns, check boxes posted at
// once, per-cell colours, a footer of summaries, centred headers and a title-click signal.
#pragma once

#include "platform/ui/datasetmodel.h"
#include "platform/ui/datasource.h"

#include <QPointer>
#include <QTableView>

namespace korva::ui {

class GridFooter;

class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    DataSetModel *dataModel() const { return m_model; }
    // The dataset shown (null while the source is disabled or has none).
    db::Query *dataSet() const { return m_model->query(); }

    // Columns in display order; widths and visibility are applied to the view.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_model->columns(); }

    void setCellColorHook(CellColorHook hook) { m_model->setCellColorHook(std::move(hook)); }
    void setCentredHeaders(bool on) { m_model->setCentredHeaders(on); }
    // A read-only grid refuses every edit, check boxes included.
    void setReadOnly(bool on) { m_model->setReadOnly(on); }
    bool isReadOnly() const { return m_model->isReadOnly(); }

    // Shown in an empty grid: how to fill it.
    void setEmptyText(const QString &text)
    {
        m_emptyText = text;
        viewport()->update();
    }

    // The footer shows while some column has a summary.
    GridFooter *footer() const { return m_footer; }
    bool footerVisible() const;

signals:
    // A column title was clicked (the caller sorts, usually on the server).
    void titleClicked(int column, const QString &fieldName);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Enter moves to the next visible column, from the last back to the first of the same row: the grid
    // keeps the key, so a form's "Enter moves on" never takes the focus out of it.
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    void relink();
    void followCursor();
    void applyColumnLayout();
    int autoWidth(int column) const;
    void spreadSpareWidth();

    QPointer<DataSource> m_source;
    DataSetModel *m_model;
    GridFooter *m_footer;
    bool m_syncing = false;
    bool m_autoSized = false;
    QString m_emptyText;
    QList<int> m_baseWidths;  // the columns' own widths, before the stretch columns take the spare
};

} // namespace korva::ui
