// Draws one slip (optional delivery strip, payer's receipt, ficha de compensação) on an A4 page, in two
// layers: the fixed form (rules and captions), the same on every page of a layout, and the slip's own values.
#pragma once

#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/standardfonts.h"
#include "platform/slipkit/titulo.h"

#include <QStringList>

namespace korva::slipkit {

class PdfContent;

class SlipPainter
{
public:
    // The instruction lines as they fit the instruction box (entries word-wrapped, extra lines dropped); beside
    // a Pix QR the box leaves them less room.
    QStringList layoutInstrucoes(const QStringList &instrucoes, bool pix = false) const;
    // Pages whose slips have the same key share one fixed layer.
    static int layoutKey(const TgbTitulo &t);
    // Draws the page: the fixed layer into `fixed` (skipped when null, i.e. already drawn for this layout) and
    // the slip's values into `values`. `instrucoes` from layoutInstrucoes.
    void paint(const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes, PdfContent *fixed,
               PdfContent &values);

private:
    struct Font
    {
        StandardFont face;
        double points;
    };

    void text(double x, double baseline, const QString &s, const Font &font, bool rightAligned = false);
    void caption(double x, double baseline, const char *utf8, const Font &font, bool rightAligned = false);
    void hline(double x1, double x2, double y);
    void vline(double x, double y1, double y2);
    void box(double x, double y, double w, double h, const char *label, const QString &value, bool right = false);
    void header(double y, const SlipCode &code, const QString &rightText, bool rightIsLine);
    void cutLine(double y, const char *caption);
    void deliveryStrip(double y, const TgbTitulo &t, const SlipCode &code);
    void receipt(double y, const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes);
    void ficha(double y, const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes);
    void barcode(double x, double y, const QString &digits);
    void pixQr(double boxTop, const QString &payload);

    static constexpr Font kLabel{StandardFont::Helvetica, 5.5}, kValue{StandardFont::Helvetica, 8},
        kValueBold{StandardFont::HelveticaBold, 8}, kBankName{StandardFont::HelveticaBold, 12},
        kBankCode{StandardFont::HelveticaBold, 14}, kLine{StandardFont::HelveticaBold, 10.5},
        kSmall{StandardFont::Helvetica, 6.5}, kTiny{StandardFont::Helvetica, 5};

    PdfContent *m_fixed = nullptr;
    PdfContent *m_values = nullptr;
};

} // namespace korva::slipkit
