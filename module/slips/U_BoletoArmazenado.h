// The newest slip stored for a title (KORVA_FIN.TITULO_RECEBER_BOLETO): its file name and its PDF bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace boleto {

struct BoletoArmazenado
{
    QString nome;  // as stored, trimmed; may be empty
    QByteArray pdf;
};

// Nothing when the title has no stored slip. A failing query is passed on.
std::optional<BoletoArmazenado> UltimoBoleto(double sequencialTitulo);

} // namespace boleto
