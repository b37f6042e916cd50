// A PDF content stream built from millimetres measured from the top-left corner of an A4 page.
#pragma once

#include "platform/slipkit/standardfonts.h"

#include <QByteArray>
#include <QByteArrayView>

#include <string>

namespace korva::slipkit {

class PdfContent
{
public:
    static constexpr double kPageWidthPt = 595, kPageHeightPt = 842; // A4 as whole points
    // Resource names of the two fonts, used by every stream of a document.
    static const char *fontResource(StandardFont font);

    void setLineWidth(double mm);
    // Dashes of `on` and `off` millimetres; setDash(0, 0) draws solid lines again.
    void setDash(double on, double off);
    void line(double x1, double y1, double x2, double y2);
    void fillRect(double x, double y, double w, double h);
    // Text in WinAnsi with its baseline at `baseline`, starting at `x`.
    void text(StandardFont font, double points, double x, double baseline, const QByteArray &winAnsi);
    // Draws the form XObject named `name` in the page's resources.
    void drawForm(const QByteArray &name);

    QByteArrayView data();
    bool isEmpty() const { return m_data.empty(); }
    void clear();

private:
    void number(double v);
    void point(double xMm, double yMm);
    void endText();

    std::string m_data; // appends inline: a page is some thousands of them
    bool m_inText = false;
    bool m_capsSet = false;
    int m_font = -1;
    double m_fontSize = 0;
};

} // namespace korva::slipkit
