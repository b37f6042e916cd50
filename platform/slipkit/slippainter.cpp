// Draws one slip (optional delivery strip, payer's receipt, ficha de compensação) on an A4 page.
// Positions are millimetres from the page's top-left corner. Rules and captions go to the fixed layer,
// everything that comes from the slip to the values layer.
#include "platform/slipkit/slippainter.h"

#include "platform/slipkit/itfbarcode.h"
#include "platform/slipkit/pdfcontent.h"

namespace korva::slipkit {

namespace {

constexpr double kLeft = 10, kRight = 200, kWidth = kRight - kLeft;
constexpr double kColumn = 150;      // the ficha's right column (due date, amounts)
constexpr double kFichaBottom = 287; // bottom edge of the ficha de compensação
constexpr double kFichaHeight = 135;
// 137 mm: the lines start 1.5 mm inside the left edge and may run to 1.5 mm before the right
// column.
constexpr double kInstrucoesWidth = kColumn - kLeft - 3;
constexpr int kInstrucoesLines = 10;
// The Pix QR sits at the right of the instruction box, its copy-and-paste text along the box's foot.
constexpr double kPixSide = 22, kPixRight = kColumn - 1.5, kPixTextTop = 31.5;
// 112 mm: text from 11.5 to 123.5, which leaves 3 mm before the QR's left edge at 126.5.
constexpr double kPixInstrucoesWidth = kPixRight - kPixSide - kLeft - 4.5;
// The sixth baseline lies at 25.5 mm, above the copy-and-paste text that starts at 31.5 mm; a
// seventh would come within 2.1 mm of it.
constexpr int kPixInstrucoesLines = 6;
constexpr double kBarcodeWidth = 103, kBarcodeHeight = 13, kQuietZone = 5;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kThinRule = 0.2, kThickRule = 0.5;

QString date(const QDateTime &dt)
{
    return dt.isNull() ? QString() : dt.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// "12.345.678/0001-95" or "123.456.789-09"; other texts as given.
QString cpfCnpj(const QString &number, TTipoInscricao tipo)
{
    QString d;
    for (const QChar c : number)
        if (c.isDigit())
            d += c;
    // Drops zeros that pad the number beyond its type's length: a person's "00012345678909" loses
    // three and prints as 123.456.789-09. The loop stops at 11 or 14 digits, so a zero that
    // belongs to the number stays.
    while (d.size() > 11 && d.startsWith(QLatin1Char('0')) && d.size() > (tipo == tiPessoaFisica ? 11 : 14))
        d.remove(0, 1);
    if (tipo == tiPessoaFisica && d.size() == 11)
        return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9);
    // Fourteen digits get the company format whatever the type says; eleven digits without the
    // person type fall through and print as given.
    if (d.size() == 14)
        return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12);
    return number.trimmed();
}

QString personLine(const TgbPessoa &p)
{
    const QString doc = cpfCnpj(p.NumeroCPFCGC, p.TipoInscricao);
    if (doc.isEmpty())
        return p.Nome;
    return p.Nome + QStringLiteral(" - ") +
           (p.TipoInscricao == tiPessoaFisica ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + doc;
}

QString addressLine(const TgbEndereco &e)
{
    QString s = e.Rua;
    if (!e.Complemento.trimmed().isEmpty())
        s += QStringLiteral(" ") + e.Complemento.trimmed();
    if (!e.Bairro.trimmed().isEmpty())
        s += QStringLiteral(" - ") + e.Bairro.trimmed();
    return s.trimmed();
}

QString cityLine(const TgbEndereco &e)
{
    QString cep = e.CEP.trimmed();
    // Eight characters are taken as a bare code: "01310100" becomes 01310-100. One that already
    // has its hyphen has nine and passes unchanged.
    if (cep.size() == 8)
        cep = cep.left(5) + QLatin1Char('-') + cep.mid(5);
    QString s = cep.isEmpty() ? QString() : QStringLiteral("CEP: ") + cep;
    if (!e.Cidade.trimmed().isEmpty())
        s += (s.isEmpty() ? QString() : QStringLiteral(" - ")) + e.Cidade.trimmed();
    if (!e.Estado.trimmed().isEmpty())
        s += QStringLiteral("/") + e.Estado.trimmed();
    return s;
}

QString amountOrBlank(const Currency &c)
{
    return c.cents() > 0 ? c.formatBrl() : QString();
}

bool flagSet(const QString &s)
{
    const QString v = s.trimmed().toUpper();
    return v == QLatin1String("1") || v == QLatin1String("S") || v == QLatin1String("SIM") ||
           v == QLatin1String("TRUE");
}

} // namespace

QStringList SlipPainter::layoutInstrucoes(const QStringList &instrucoes, bool pix) const
{
    QStringList lines;
    // textWidth is compared in points while the box is laid out in millimetres. Wrapping measures
    // with kValue, the font receipt and ficha draw these lines in; changing one without the other
    // breaks the fit.
    const double width = (pix ? kPixInstrucoesWidth : kInstrucoesWidth) * kPointsPerMm;
    const int maxLines = pix ? kPixInstrucoesLines : kInstrucoesLines;
    for (const QString &entry : instrucoes) {
        // A blank entry stays as an empty line, so spacing between paragraphs survives, and it
        // counts towards the line limit.
        if (entry.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        QString current;
        for (const QString &word : entry.simplified().split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // A word starts a new line when adding it would pass the width. The first word of a
            // line is accepted unmeasured, so one wider than the box gets a line to itself,
            // unbroken.
            if (!current.isEmpty() && textWidth(kValue.face, kValue.points, toWinAnsi(candidate)) > width) {
                lines << current;
                current = word;
            } else {
                current = candidate;
            }
        }
        lines << current;
    }
    // The surplus is cut without an error; SlipPdfWriter::addSlip returns the resulting lines,
    // from which its caller can tell what was printed.
    if (lines.size() > maxLines)
        lines.resize(maxLines);
    return lines;
}

void SlipPainter::text(double x, double baseline, const QString &s, const Font &font, bool rightAligned)
{
    const QByteArray winAnsi = toWinAnsi(s);
    // PDF text is placed by its left end, so right alignment moves x back by the measured width,
    // converted from points to millimetres.
    if (rightAligned)
        x -= textWidth(font.face, font.points, winAnsi) / kPointsPerMm;
    m_values->text(font.face, font.points, x, baseline, winAnsi);
}

void SlipPainter::caption(double x, double baseline, const char *utf8, const Font &font, bool rightAligned)
{
    // With no fixed layer the captions and rules turn into no-ops, so the same drawing code serves
    // both the first page of a layout and the later ones, which add just their values.
    if (!m_fixed)
        return;
    const QByteArray winAnsi = toWinAnsi(QString::fromUtf8(utf8));
    if (rightAligned)
        x -= textWidth(font.face, font.points, winAnsi) / kPointsPerMm;
    m_fixed->text(font.face, font.points, x, baseline, winAnsi);
}

void SlipPainter::hline(double x1, double x2, double y)
{
    if (m_fixed)
        m_fixed->line(x1, y, x2, y);
}

void SlipPainter::vline(double x, double y1, double y2)
{
    if (m_fixed)
        m_fixed->line(x, y1, x, y2);
}

// A labelled cell: left and bottom rules, the caption small at the top, the value below it.
void SlipPainter::box(double x, double y, double w, double h, const char *label, const QString &value, bool right)
{
    // Cells share their edges: the top one is the bottom rule of whatever lies above, and the left
    // one is skipped at the margin. The form therefore has no outer side rules.
    if (x > kLeft)
        vline(x, y, y + h);
    hline(x, x + w, y + h);
    caption(x + 1, y + 2.2, label, kLabel);
    if (!value.isEmpty())
        text(right ? x + w - 1.2 : x + 1, y + h - 1.6, value, kValue, right);
}

void SlipPainter::header(double y, const SlipCode &code, const QString &rightText, bool rightIsLine)
{
    text(kLeft + 1, y + 7, code.bancoNome, kBankName);
    vline(kLeft + 45, y + 2, y + 10);
    text(kLeft + 47.5, y + 7.6, code.bancoImpresso, kBankCode);
    vline(kLeft + 66, y + 2, y + 10);
    // The right-hand text goes to the values layer because it differs between slips that share a
    // form, as with the receipt's choice between its title and the digit line.
    text(kRight, y + 7.4, rightText, rightIsLine ? kLine : kValueBold, true);
    if (m_fixed) {
        m_fixed->setLineWidth(kThickRule);
        hline(kLeft, kRight, y + 10);
        // The line width holds for whatever is drawn next, so it goes back to thin here; otherwise
        // the cells below would get thick rules.
        m_fixed->setLineWidth(kThinRule);
    }
}

void SlipPainter::cutLine(double y, const char *caption)
{
    if (m_fixed) {
        m_fixed->setDash(4 * kThinRule, 2 * kThinRule); // Qt's dash line: 4 on, 2 off, in line widths
        hline(kLeft, kRight, y);
        m_fixed->setDash(0, 0);
    }
    // The parameter hides the method of the same name, hence this->.
    this->caption(kRight, y - 1, caption, kLabel, true);
}

void SlipPainter::deliveryStrip(double y, const TgbTitulo &t, const SlipCode &code)
{
    text(kLeft + 1, y + 4, code.bancoNome + QStringLiteral("  ") + code.bancoImpresso, kValueBold);
    caption(kRight, y + 4, "Comprovante de Entrega", kValueBold, true);
    hline(kLeft, kRight, y + 5.5);
    // r is the top of the current row and grows by each row's height. The strip takes 5.5 + 8 + 8
    // + 10 = 31.5 mm plus the line of reasons, within the 40 mm paint sets aside for it.
    double r = y + 5.5;
    box(kLeft, r, 95, 8, "Beneficiário", t.Cedente.Nome);
    box(105, r, 45, 8, "Nosso Número", code.fields.nossoNumeroImpresso);
    box(150, r, 50, 8, "Vencimento", date(t.DataVencimento), true);
    r += 8;
    box(kLeft, r, 95, 8, "Pagador", t.Sacado.Nome);
    box(105, r, 45, 8, "Nº do Documento", t.NumeroDocumento);
    box(150, r, 50, 8, "Valor do Documento", t.ValorDocumento.formatBrl(), true);
    r += 8;
    box(kLeft, r, 95, 10, "Recebi(emos) o bloqueto com as características acima.", QString());
    // Passed as a value, so this blank is written on each page with a strip and is not part of the
    // shared form.
    box(105, r, 30, 10, "Data", QStringLiteral("____/____/______"));
    box(135, r, 65, 10, "Assinatura", QString());
    r += 10;
    caption(kLeft + 1, r + 3,
            "Motivos de não entrega:  ( ) Mudou-se  ( ) Recusado  ( ) Desconhecido  "
            "( ) Ausente  ( ) Não procurado  ( ) Endereço insuficiente  "
            "( ) Não existe o nº indicado  ( ) Falecido  ( ) Outros",
            kLabel);
}

void SlipPainter::receipt(double y, const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes)
{
    // The flag changes the header's text and font but no rule or caption, which is why layoutKey
    // can ignore it.
    const bool showLine = flagSet(t.Cedente.LinhaDigitavelRecibPagador);
    header(y, code, showLine ? code.linhaDigitavel : QStringLiteral("Recibo do Pagador"), showLine);
    double r = y + 10;
    box(kLeft, r, 110, 8, "Beneficiário", t.Cedente.Nome);
    box(120, r, 40, 8, "CPF/CNPJ", cpfCnpj(t.Cedente.NumeroCPFCGC, t.Cedente.TipoInscricao));
    box(160, r, 40, 8, "Vencimento", date(t.DataVencimento), true);
    r += 8;
    box(kLeft, r, 50, 8, "Agência/Código do Beneficiário", code.fields.agenciaCodigo);
    box(60, r, 50, 8, "Nosso Número", code.fields.nossoNumeroImpresso);
    box(110, r, 50, 8, "Nº do Documento", t.NumeroDocumento);
    box(160, r, 40, 8, "Valor do Documento", t.ValorDocumento.formatBrl(), true);
    r += 8;
    // The slip can carry its reduction in three fields; the receipt and the ficha both print their
    // sum in a single cell, so the two calculations must stay alike.
    const Currency desconto(t.ValorDesconto.toDouble() + t.ValorAbatimento.toDouble() +
                            t.DescontoAbatimento.toDouble());
    box(kLeft, r, 38, 8, "(-) Desconto/Abatimento", amountOrBlank(desconto), true);
    box(48, r, 38, 8, "(-) Outras Deduções", QString(), true);
    box(86, r, 38, 8, "(+) Mora/Multa", QString(), true);
    box(124, r, 38, 8, "(+) Outros Acréscimos", QString(), true);
    box(162, r, 38, 8, "(=) Valor Cobrado", QString(), true);
    r += 8;
    // box places a single value at its foot, so a cell with several lines is drawn empty and its
    // text is set line by line.
    box(kLeft, r, kWidth, 12, "Pagador", QString());
    text(kLeft + 1, r + 5.6, personLine(t.Sacado), kValue);
    text(kLeft + 1, r + 9.4, addressLine(t.Sacado.Endereco) + QStringLiteral("  ") + cityLine(t.Sacado.Endereco),
         kValue);
    r += 12;
    caption(kRight, r + 3, "Autenticação Mecânica", kLabel, true);
    caption(kLeft + 1, r + 3, "Demonstrativo", kLabel);
    // The receipt shows the first six lines at most, set closer than on the ficha, which draws the
    // whole list.
    for (int i = 0; i < instrucoes.size() && i < 6; ++i)
        text(kLeft + 1.5, r + 7 + i * 3.6, instrucoes.at(i), kValue);
}

void SlipPainter::ficha(double y, const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes)
{
    header(y, code, code.linhaDigitavel, true);
    double r = y + 10;
    const double colW = kRight - kColumn;
    box(kLeft, r, kColumn - kLeft, 9, "Local de Pagamento", t.LocalPagamento);
    box(kColumn, r, colW, 9, "Vencimento", date(t.DataVencimento), true);
    r += 9;
    // Beneficiary: name and document, then the address when the slip carries it.
    box(kLeft, r, kColumn - kLeft, 12, "Beneficiário", QString());
    text(kLeft + 1, r + 5.6, personLine(t.Cedente), kValue);
    // A ready-made address line takes precedence over the one put together from the address
    // fields. The outer trim removes the two-space separator when both halves are empty.
    const QString endereco =
        t.Cedente.EnderecoCedente.trimmed().isEmpty()
            ? (addressLine(t.Cedente.Endereco) + QStringLiteral("  ") + cityLine(t.Cedente.Endereco)).trimmed()
            : t.Cedente.EnderecoCedente.trimmed();
    text(kLeft + 1, r + 9.6, endereco, kValue);
    box(kColumn, r, colW, 12, "Agência/Código do Beneficiário", code.fields.agenciaCodigo, true);
    r += 12;
    box(kLeft, r, 28, 8, "Data do Documento", date(t.DataDocumento));
    box(38, r, 34, 8, "Nº do Documento", t.NumeroDocumento);
    box(72, r, 20, 8, "Espécie Doc.", especieDocumentoSigla(t.EspecieDocumento));
    box(92, r, 14, 8, "Aceite", QLatin1String(t.AceiteDocumento == adSim ? "S" : "N"));
    box(106, r, kColumn - 106, 8, "Data Processamento", date(t.DataProcessamento));
    box(kColumn, r, colW, 8, "Nosso Número", code.fields.nossoNumeroImpresso, true);
    r += 8;
    box(kLeft, r, 28, 8, "Uso do Banco", t.Cedente.ContaBancaria.UsoBanco);
    box(38, r, 20, 8, "Carteira", code.fields.carteira);
    box(58, r, 14, 8, "Espécie", QStringLiteral("R$"));
    box(72, r, 34, 8, "Quantidade", QString());
    box(106, r, kColumn - 106, 8, "(x) Valor", QString());
    box(kColumn, r, colW, 8, "(=) Valor do Documento", t.ValorDocumento.formatBrl(), true);
    r += 8;
    // Equals the five 9 mm cells stacked in the right column, so both sides end on the same rule;
    // change them together.
    const double instrH = 45;
    box(kLeft, r, kColumn - kLeft, instrH, "Instruções (Texto de responsabilidade do beneficiário)", QString());
    // There is no limit here: the list must come from layoutInstrucoes, called with pix set when
    // code.pix is not empty, or the lines run into the QR or out of the box.
    for (int i = 0; i < instrucoes.size(); ++i)
        text(kLeft + 1.5, r + 6 + i * 3.9, instrucoes.at(i), kValue);
    if (!code.pix.isEmpty())
        pixQr(r, code.pix);
    const Currency desconto(t.ValorDesconto.toDouble() + t.ValorAbatimento.toDouble() +
                            t.DescontoAbatimento.toDouble());
    static const char *const rightBoxes[] = {"(-) Desconto/Abatimento", "(-) Outras Deduções", "(+) Mora/Multa",
                                             "(+) Outros Acréscimos", "(=) Valor Cobrado"};
    for (int i = 0; i < 5; ++i)
        box(kColumn, r + i * 9, colW, 9, rightBoxes[i], i == 0 ? amountOrBlank(desconto) : QString(), true);
    r += instrH;
    box(kLeft, r, kWidth, 17, "Pagador", QString());
    text(kLeft + 1, r + 5.6, personLine(t.Sacado), kValue);
    text(kLeft + 1, r + 9.3, addressLine(t.Sacado.Endereco), kValue);
    text(kLeft + 1, r + 13, cityLine(t.Sacado.Endereco), kValue);
    static constexpr char kAvalista[] = "Sacador/Avalista: ";
    // The caption belongs to the form and appears even without a guarantor; the name goes to the
    // values layer, directly after the caption's measured width.
    caption(kLeft + 1, r + 16.2, kAvalista, kSmall);
    if (!t.SacadoAvalista.Nome.trimmed().isEmpty()) {
        static const double captionWidth =
            textWidth(kSmall.face, kSmall.points, toWinAnsi(QString::fromUtf8(kAvalista))) / kPointsPerMm;
        text(kLeft + 1 + captionWidth, r + 16.2, personLine(t.SacadoAvalista), kSmall);
    }
    caption(kRight - 1, r + 16.2, "Código de Baixa", kLabel, true);
    r += 17;
    caption(kRight, r + 2.6, "Autenticação Mecânica - Ficha de Compensação", kLabel, true);
    // FEBRABAN: bar-code centre 12 mm above the ficha's bottom edge, quiet zone of 5 mm on its left.
    barcode(kLeft + kQuietZone, kFichaBottom - 12 - kBarcodeHeight / 2, code.barcode);
}

void SlipPainter::barcode(double x, double y, const QString &digits)
{
    const ItfBars bars = itfBars(digits);
    // The bars are stretched to a fixed 103 mm whatever their own total width. Their y and height
    // are fractions of the bar height, so they are scaled by kBarcodeHeight instead.
    const double sx = kBarcodeWidth / bars.width;
    for (const QRectF &b : bars.bars)
        m_values->fillRect(x + b.x() * sx, y + b.y() * kBarcodeHeight, b.width() * sx, b.height() * kBarcodeHeight);
}

void SlipPainter::pixQr(double boxTop, const QString &payload)
{
    const double left = kPixRight - kPixSide;
    text(left + kPixSide / 2 - 9, boxTop + 5.6, QStringLiteral("Pague com Pix"), kValueBold);
    const QrModules qr = qrModules(payload);
    // Millimetres per module: the symbol fills the 22 mm square whatever its module count, so a
    // longer payload, which needs more modules, gets smaller ones. It spans 7 to 29 mm below the
    // box's top.
    const double scale = kPixSide / qr.side, top = boxTop + 7;
    for (const QRectF &m : qr.modules)
        m_values->fillRect(left + m.x() * scale, top + m.y() * scale, m.width() * scale, m.height() * scale);
    // The copy-and-paste text along the foot of the box, cut where the line is full (it has no spaces).
    const double width = (kPixRight - kLeft - 3) * kPointsPerMm;
    double baseline = boxTop + kPixTextTop;
    QString line;
    for (const QChar c : payload) {
        // Measured with the next character included, so a line is written out before it would pass
        // 135.5 mm, and that character opens the following one.
        if (textWidth(kTiny.face, kTiny.points, toWinAnsi(line + c)) > width) {
            text(kLeft + 1.5, baseline, line, kTiny);
            // At 2.3 mm a line, six baselines fit: the sixth is at 31.5 + 5 × 2.3 = 43 mm in the
            // 45 mm box.
            baseline += 2.3;
            line.clear();
        }
        line += c;
    }
    // The loop writes a line when the next character overflows it, so the last one is still
    // pending here.
    text(kLeft + 1.5, baseline, line, kTiny);
}

int SlipPainter::layoutKey(const TgbTitulo &t)
{
    // The strip adds rules and captions and moves the receipt down, so it needs a form of its own.
    // Whatever else makes the fixed layer depend on the slip must enter this key, or pages would
    // reuse a form that does not match their values.
    return t.ImprimeComprovanteEntrega == aSim ? 1 : 0;
}

void SlipPainter::paint(const TgbTitulo &t, const SlipCode &code, const QStringList &instrucoes, PdfContent *fixed,
                        PdfContent &values)
{
    // The drawing methods reach both layers through these members, so they work just while paint
    // runs; the caller keeps ownership of the two contents.
    m_fixed = fixed;
    m_values = &values;
    if (m_fixed)
        m_fixed->setLineWidth(kThinRule);
    // The ficha starts at 287 - 135 = 152 mm with or without a strip, measured from its bottom
    // edge. Just the receipt moves: its top is 8 mm, or 8 + 40 + 4 = 52 mm below a strip.
    const double fichaTop = kFichaBottom - kFichaHeight;
    double top = 8;
    if (layoutKey(t) == 1) {
        deliveryStrip(top, t, code);
        top += 40;
        cutLine(top, "Corte na linha pontilhada");
        top += 4;
    }
    receipt(top, t, code, instrucoes);
    cutLine(fichaTop - 5, "Corte na linha pontilhada");
    ficha(fichaTop, t, code, instrucoes);
    m_fixed = nullptr;
    m_values = nullptr;
}

} // namespace korva::slipkit
