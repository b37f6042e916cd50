// The listings' banded base: header with logo and title, footer with system name, print time and page number.
#include "module/framework/C_Relatorio_Default5.h"

#include "module/dbroutines/U_Consultas.h"

#include <QCoreApplication>

using korva::report::DateTimeItem;
using korva::report::ImageItem;
using korva::report::LineItem;
using korva::report::PageNumberItem;
using korva::report::TextItem;

namespace {

// Lays out the header and footer that listings share, on A4 portrait, and can turn them to
// landscape. The constructor places the items at fixed positions, or at ones derived from
// bandWidth, and notes which depend on the page width. turnLandscape then shifts or widens just
// those by the width gained. The logo is not read while the report is built: the beforePrint hook
// calls loadLogo, which tries once per report object.
QString trDefault(const char *text)
{
    return QCoreApplication::translate("TF_Relatorio_Default5", text);
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    page.margins = QMarginsF(10, 10, 10, 10);
    title = trDefault(QT_TRANSLATE_NOOP("TF_Relatorio_Default5", "Visualização"));
    const double width = bandWidth();

    pageHeader.height = px(56);
    QRImage1 = &pageHeader.add<ImageItem>(QRectF(0, 0, px(145), px(47)));
    QRImage1->name = QStringLiteral("QRImage1");
    QRLabel1 = &pageHeader.add<TextItem>(QRectF(0, px(12), width, px(24)),
                                         trDefault(QT_TRANSLATE_NOOP("TF_Relatorio_Default5", "Título do Relatório")));
    QRLabel1->name = QStringLiteral("QRLabel1");
    QRLabel1->style.font.setPointSize(14);
    QRLabel1->style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    QRShape1 = &pageHeader.add<LineItem>(QRectF(0, px(52), width, 0), Qt::Horizontal);
    QRShape1->name = QStringLiteral("QRShape1");
    addBandWide(QRLabel1);
    addBandWide(QRShape1);

    pageFooter.height = px(33);
    QRShape2 = &pageFooter.add<LineItem>(QRectF(0, px(2), width, 0), Qt::Horizontal);
    QRShape2->name = QStringLiteral("QRShape2");
    addBandWide(QRShape2);
    const double top = px(10), height = px(17);
    // The leading blank is the system's own.
    QRLabel2 =
        &pageFooter.add<TextItem>(QRectF(0, top, px(260), height), QStringLiteral(" KORVA - Sistemas Corporativos"));
    QRLabel2->name = QStringLiteral("QRLabel2");
    QRLabel3 = &pageFooter.add<TextItem>(QRectF(px(372), top, px(62), height),
                                         trDefault(QT_TRANSLATE_NOOP("TF_Relatorio_Default5", "Emissão:")));
    QRLabel3->name = QStringLiteral("QRLabel3");
    QRSysData1 =
        &pageFooter.add<DateTimeItem>(QRectF(px(436), top, px(150), height), QStringLiteral("dd/mm/yyyy hh:nn"));
    QRSysData1->name = QStringLiteral("QRSysData1");
    QRLabel4 = &pageFooter.add<TextItem>(QRectF(px(600), top, px(56), height),
                                         trDefault(QT_TRANSLATE_NOOP("TF_Relatorio_Default5", "Página:")));
    QRLabel4->name = QStringLiteral("QRLabel4");
    // The width is what remains of the band after this start, so the right-aligned number ends at
    // the right edge.
    QRSysData2 = &pageFooter.add<PageNumberItem>(QRectF(px(656), top, width - px(656), height), QStringLiteral("%1"));
    QRSysData2->name = QStringLiteral("QRSysData2");
    QRSysData2->style.alignment = Qt::AlignRight | Qt::AlignTop;
    for (TextItem *item :
         {QRLabel2, QRLabel3, static_cast<TextItem *>(QRSysData1), QRLabel4, static_cast<TextItem *>(QRSysData2)})
        item->style.font.setPointSize(10);
    // Items that keep their distance to the right edge when the page turns; QRLabel2 is left out
    // because it stays at the left.
    m_footerRight = {QRLabel3, QRSysData1, QRLabel4, QRSysData2};

    // The hook captures this, so it is tied to this object. Assigning another beforePrint replaces
    // it, and the logo load with it.
    beforePrint = [this](korva::report::Report &) { loadLogo(); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

double TF_Relatorio_Default5::bandWidth() const
{
    return page.printableRect().width();
}

// The width must be measured before the orientation changes. If it grows from 190 to 277, the gain
// is 87: footer items move right by 87 and band-wide ones become 87 wider. Items placed later need
// a fresh bandWidth(). A second call changes nothing.
void TF_Relatorio_Default5::turnLandscape()
{
    if (page.orientation == QPageLayout::Landscape)
        return;
    const double before = bandWidth();
    page.orientation = QPageLayout::Landscape;
    const double gain = bandWidth() - before;
    for (korva::report::Item *item : m_footerRight)
        item->rect.translate(gain, 0);
    for (korva::report::Item *item : m_bandWide)
        item->rect.setWidth(item->rect.width() + gain);
}

void TF_Relatorio_Default5::loadLogo()
{
    if (!QRImage1->visible || logoCarregado)
        return;
    // Set before the load, so an empty result is not asked for again at the next print. A hidden
    // picture returns earlier without setting it, and can still load once made visible.
    logoCarregado = true;
    // No logo (or none readable) leaves the picture empty: LogotipoEmpresa swallows its own failures.
    QRImage1->image = LogotipoEmpresa();
}
