// A banded report: its paper, its bands and groups, and the rows it prints. render() lays the bands out
// into pages (a Document) that the devices print: the PDF file (pdfdevice.h), the printer
// (printerdevice.h) and the screen (viewer.h).
//
//     Report r;
//     r.title = "Faturas";
//     ListDataSource rows(...);
//     r.setDataSource(&rows);
//     r.pageHeader.height = 10;
//     r.pageHeader.add<TextItem>(QRectF(0, 0, 100, 6), "Faturas").style.font.setBold(true);
//     Group &g = r.addGroup("ID_CTE_FATURA");
//     g.newPage = true;
//     g.footer.height = 6;
//     g.footer.add<SumItem>(QRectF(150, 0, 40, 5), "TOTAL", "#,0.00;-#,0.00", &g);
//     r.detail.height = 5;
//     r.detail.add<FieldItem>(QRectF(0, 0, 30, 5), "NUMERO");
//     r.pageFooter.height = 5;
//     r.pageFooter.add<PageNumberItem>(QRectF(150, 0, 40, 5), "Página %1 de %2");
//     writePdf(r.render(), "faturas.pdf");
//
// Bands print in this order: page header at the top of every page; for each row, the footers of the groups
// that end (innermost first), the headers of the groups that begin (outermost first), the detail; after the
// last row the remaining group footers and the summary; the page footer at the bottom of every page. A band
// that does not fit below the last one goes to the next page; bands are never split.
#pragma once

#include "platform/report/band.h"
#include "platform/report/document.h"
#include "platform/report/graphicitems.h"
#include "platform/report/pagesetup.h"
#include "platform/report/rendercontext.h"
#include "platform/report/textitems.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

namespace korva::report {

class DataSource;

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup page;
    // The document's title (PDF properties, print job name).
    QString title;

    Band pageHeader;
    Band detail;
    Band summary;
    Band pageFooter;

    // Groups nest in the order added: the first is the outermost.
    Group &addGroup(const QString &field);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }

    // The rows (not owned). Without a data source the report prints its page bands and summary once.
    void setDataSource(const DataSource *data) { m_data = data; }
    const DataSource *dataSource() const { return m_data; }

    // Runs at the start of every render, before any band (the place to set pictures and captions).
    std::function<void(Report &)> beforePrint;
    // The time date-time items print; when invalid, the time of each render.
    QDateTime printTime;

    // The item of that name in any band, or null.
    Item *findItem(const QString &name) const;

    // Lays out every band for every row into pages. Throws what the data source or an event throws.
    Document render();

private:
    std::vector<std::unique_ptr<Group>> m_groups;
    const DataSource *m_data = nullptr;
};

} // namespace korva::report
