// Draws one slip (optional delivery strip, payer's receipt, ficha de compensação) on an A4 page.
#pragma once

#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/titulo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

class QPainter;

namespace korva::slipkit {

class SlipPainter
{
public:
    // `dpi`: device units per inch of the painter's device.
    SlipPainter(QPainter &painter, double dpi);

    // The instruction lines as they fit the instruction box (entries word-wrapped, extra lines dropped).
    QStringList layoutInstrucoes(const QStringList &instrucoes) const;
    // Draws the page; `instrucoes` from layoutInstrucoes.
    void paint(const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes);

private:
    double u(double mm) const { return mm * m_unitsPerMm; }
    void box(double x, double y, double w, double h, const char *label, const QString &value, bool right = false);
    void text(double x, double baseline, const QString &s, const QFont &font, bool rightAligned = false);
    void hline(double x1, double x2, double y);
    void vline(double x, double y1, double y2);
    void header(double y, const SlipCode &code, const QString &rightText, bool rightIsLine);
    void cutLine(double y, const char *caption);
    void deliveryStrip(double y, const TgbTitulo &t, const SlipCode &code);
    void receipt(double y, const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes);
    void ficha(double y, const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes);
    void barcode(double x, double y, const QString &digits);

    QPainter &m_p;
    double m_unitsPerMm;
    QFont m_label, m_value, m_valueBold, m_bankName, m_bankCode, m_line, m_small;
    QFontMetricsF m_valueMetrics, m_labelMetrics;
};

} // namespace korva::slipkit
