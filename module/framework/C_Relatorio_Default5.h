// TF_Relatorio_Default5: the banded base of the framework's listings. A4 portrait with 10 mm margins; the page
// header carries the company logo and the title, the page footer the system's name, the print time and the
// page number. Sizes are designed in screen pixels (96 dpi) and converted to millimetres.
#pragma once

#include "platform/report/report.h"

#include <vector>

class TF_Relatorio_Default5 : public korva::report::Report
{
public:
    TF_Relatorio_Default5();
    ~TF_Relatorio_Default5();

    // Page header.
    korva::report::ImageItem *QRImage1 = nullptr; // replaced by the company logo when printed
    korva::report::TextItem *QRLabel1 = nullptr;  // the title, right-aligned to the band
    korva::report::LineItem *QRShape1 = nullptr;  // the rule under the header
    // Page footer.
    korva::report::LineItem *QRShape2 = nullptr; // the rule over the footer
    korva::report::TextItem *QRLabel2 = nullptr; // " KORVA - Sistemas Corporativos"
    korva::report::TextItem *QRLabel3 = nullptr; // "Emissão:"
    korva::report::DateTimeItem *QRSysData1 = nullptr;
    korva::report::TextItem *QRLabel4 = nullptr; // "Página:"
    korva::report::PageNumberItem *QRSysData2 = nullptr;

    // The logo has been read for this report (it is read once, on the first render).
    bool logoCarregado = false;

    // Turns the page to landscape once: the footer's print time and page number move right by the width the
    // page gains, so they stay at its right edge, and the band-wide items grow with it.
    void turnLandscape();
    // Width of the bands (the printable width), in millimetres.
    double bandWidth() const;

    // Screen pixels (96 dpi) to millimetres.
    static constexpr double px(double pixels) { return pixels * 25.4 / 96.0; }

protected:
    // Items as wide as the band: they follow the page's width.
    void addBandWide(korva::report::Item *item) { m_bandWide.push_back(item); }

private:
    void loadLogo();

    std::vector<korva::report::Item *> m_bandWide;
    std::vector<korva::report::Item *> m_footerRight;
};
