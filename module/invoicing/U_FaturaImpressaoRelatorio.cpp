// The printed invoice on A4 portrait, positions in millimetres inside each band.
#include "module/invoicing/U_FaturaImpressaoRelatorio.h"

#include "module/framework/Extenso.h"
#include "module/invoicing/U_FaturaValor.h"
#include "platform/db/field.h"
#include "platform/report/measure.h"
#include "platform/report/report.h"

#include <QImage>

#include <cmath>
#include <map>
#include <memory>

namespace fatura {

namespace {

using namespace korva::report;

// The part before the semicolon formats positive amounts and zero, the part after it negatives, so
// a negative sum prints with its minus sign, the thousands separator and two decimals.
const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");
const QString kData = QStringLiteral("dd/mm/yyyy");
// A4 is 210 mm wide and the side margins take 6.35 mm each, which leaves 197.3 mm, so the boxes
// end 1.5 mm before the right margin. Boxes set side by side must end here too, as 60.3 + 135.5 =
// 195.8 does.
constexpr double kLargura = 195.8; // the bands' boxes
const QColor kPrata(0xC0, 0xC0, 0xC0);
const QColor kCinzaBotao(0xF0, 0xF0, 0xF0);

// The owed amount of each invoice of the print, asked once per invoice (its header and footer both show it).
class ValoresDevidos
{
public:
    // Calling an empty std::function throws, so ValorDevido takes its place here and the lookup
    // below needs no test.
    explicit ValoresDevidos(std::function<double(double)> fonte)
        : m_fonte(fonte ? std::move(fonte) : std::function<double(double)>(ValorDevido))
    {}
    // The first request for an id calls m_fonte and stores the answer; later ones read the map.
    // The words in the header and the total in the footer therefore agree, even if the source
    // would answer differently a moment later. Entries are not dropped, so printing the same
    // Report object again shows the amounts of the first run.
    double operator()(const RenderContext &c)
    {
        // The key is compared exactly, which works for a double here because the same id is read
        // again from the row and not calculated.
        const double id = c.value(QStringLiteral("ID_CTE_FATURA")).toDouble();
        auto it = m_valores.find(id);
        if (it == m_valores.end())
            it = m_valores.emplace(id, m_fonte(id)).first;
        return it->second;
    }

private:
    std::function<double(double)> m_fonte;
    std::map<double, double> m_valores;
};
using Devidos = std::shared_ptr<ValoresDevidos>;

// The report's font, which every item's font completes.
QFont fonteRelatorio()
{
    return QFont(QStringLiteral("Arial"), 9);
}

// The family is left unset and comes from the report's font. Size, bold and italic are set even
// when false, so a change of those in the report's font does not reach these items.
QFont fonte(double pontos, bool negrito = false, bool italico = false)
{
    QFont f;
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// The width of a text in millimetres in the report's font with the given attributes.
double larguraMm(const QFont &f, const QString &texto)
{
    // resolve keeps what f sets and takes the rest, here the Arial family, from the report's font.
    // Without it the text would be measured in the application's default family and the widths
    // would not match the print.
    return textWidth(f.resolve(fonteRelatorio()), texto);
}

// Hands back the item it added to the band, so that a caller can still set its name, colour or
// angle.
TextItem &texto(Band &b, const QRectF &r, const QString &t, const QFont &f,
                Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextItem &i = b.add<TextItem>(r, t);
    i.style.font = f;
    i.style.alignment = a;
    return i;
}

// Like texto, but the content is the column `nome` of the current row, formatted with `mascara`.
// The name must match a column or alias of sqlImpressaoFatura.
FieldItem &campo(Band &b, const QRectF &r, const QString &nome, const QFont &f, const QString &mascara = {},
                 Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    FieldItem &i = b.add<FieldItem>(r, nome, mascara);
    i.style.font = f;
    i.style.alignment = a;
    return i;
}

// Later items print over earlier ones, so a box with a fill has to be added before the texts that
// stand on it.
ShapeItem &caixa(Band &b, const QRectF &r, const QColor &preenchimento = {})
{
    ShapeItem &s = b.add<ShapeItem>(r);
    s.fill = preenchimento;
    return s;
}

void regua(Band &b, double esquerda, double topo, double comprimento)
{
    b.add<LineItem>(QRectF(esquerda, topo, comprimento, 0), Qt::Horizontal);
}

// "Label:" in 9 pt bold italic, its value after it (9 pt, bold when asked) up to `fim`.
FieldItem &rotulado(Band &b, double esquerda, double topo, const QString &rotulo, const QString &nome, double fim,
                    bool valorNegrito = false, const QString &mascara = {})
{
    // The label is measured in the very font it prints in, so the value follows it closely
    // whatever the label's length.
    const QFont f = fonte(9, true, true);
    const double largura = larguraMm(f, rotulo) + 0.4;
    texto(b, QRectF(esquerda, topo, largura, 4.0), rotulo, f);
    // A label at 63.0 whose text measures 16.0 gets a box of 16.4, and its value starts at 63.0 +
    // 16.4 + 0.8 = 80.2; with `fim` at 195.0 the value has 114.8 mm.
    const double x = esquerda + largura + 0.8;
    // The floor of 1 mm keeps the width positive when the label alone already reaches `fim`.
    return campo(b, QRectF(x, topo, std::max(1.0, fim - x), 4.0), nome, fonte(9, valorNegrito), mascara);
}

// One column of the CT-e table. The captions in cabecalhoFatura and the values in linhaDetalhe are
// both laid out from it, which keeps them in line.
struct Coluna
{
    // Holds accented letters, so it is read with fromUtf8; the field name and the mask are plain
    // ASCII and go through QLatin1String.
    const char *rotulo;
    const char *campo;
    const char *mascara;
    // Horizontal part only: the captions add AlignVCenter and the values AlignTop. The caption
    // loop compares it with == and would no longer match if a vertical flag were stored here.
    Qt::Alignment alinhamento;
    double esquerda;
    double largura;
};

// Must stay in order from left to right, because the caption loop carries the end of one caption
// over to the next. A new entry needs a column of the same name in sqlImpressaoFatura and, if an
// option controls it, a branch in colunaVisivel.
const Coluna kColunas[] = {
    {"Emissão", "DATA_EMISSAO_CTE", "dd/mm/yyyy", Qt::AlignLeft, 0.8, 10.1},
    {"Serie", "SERIE", "", Qt::AlignHCenter, 10.8, 5.0},
    {"CTe", "NUMERO_DOCUMENTO", "", Qt::AlignHCenter, 16.1, 7.4},
    {"Finalidade", "TIPO_CTE", "", Qt::AlignLeft, 24.1, 13.8},
    {"NF Embarque", "NOTA_EMBARCADA", "", Qt::AlignRight, 38.9, 10.8},
    {"Origem", "ORIGEM_VIAGEM", "", Qt::AlignLeft, 50.8, 24.6},
    {"Destino", "DESTINO_VIAGEM", "", Qt::AlignLeft, 76.5, 24.6},
    {"Produto", "PRODUTO_PREDOMINANTE", "", Qt::AlignLeft, 102.4, 16.7},
    {"Peso Origem", "PESO", "#,0.000;-#,0.000", Qt::AlignRight, 120.1, 12.4},
    {"Peso Destino", "PESO_CHEGADA", "#,0.000;-#,0.000", Qt::AlignRight, 133.6, 13.0},
    {"ICMS", "ICMS_VALOR", "#,0.00;-#,0.00", Qt::AlignRight, 147.4, 7.4},
    {"Tarifa", "TAXA", "#,0.00;-#,0.00", Qt::AlignRight, 155.6, 7.1},
    {"Quebra", "QUEBRA", "#,0.00;-#,0.00", Qt::AlignRight, 163.5, 9.3},
    {"Seguro", "SEGURO", "#,0.00;-#,0.00", Qt::AlignRight, 173.0, 10.1},
    {"Valor Frete", "TOTAL_BRUTO", "#,0.00;-#,0.00", Qt::AlignRight, 184.2, 10.8},
};

// Whether the options show the column of this field.
bool colunaVisivel(const QString &campo, const OpcoesImpressao &o)
{
    // A hidden column leaves its space empty, since the positions are fixed. For the weights,
    // QUEBRA and SEGURO the statement also returns 0 when the option is off; ICMS_VALOR is hidden
    // here and nowhere else.
    if (campo == QLatin1String("PESO"))
        return o.pesoOrigem;
    if (campo == QLatin1String("PESO_CHEGADA"))
        return o.pesoDestino;
    if (campo == QLatin1String("ICMS_VALOR"))
        return o.icms;
    if (campo == QLatin1String("QUEBRA"))
        return o.quebra;
    if (campo == QLatin1String("SEGURO"))
        return o.seguro;
    return true;
}

void cabecalhoPagina(Report &r, const CabecalhoImpressao &cab)
{
    Band &b = r.pageHeader;
    // The boxes below start at 1.6 and are 27.8 high, which gives 29.4. The watermark's square of
    // 145.8 mm reaches far below the band on purpose, across the page.
    b.height = 29.4;
    // The watermark goes first: everything else prints over it.
    TextItem &marca =
        texto(b, QRectF(29.6, 0, 145.8, 145.8), QStringLiteral("Cancelado"), fonte(90, true), Qt::AlignCenter);
    marca.name = QStringLiteral("Cancelado");
    marca.style.color = kPrata;
    marca.style.angle = 45;
    // Decided again at each print of the header, because one run can mix cancelled and valid
    // invoices. Both outcomes are assigned, so the mark does not stay on for the invoice after a
    // cancelled one. The lambda refers to the item itself, which must therefore stay in the band.
    b.beforePrint = [&marca](const RenderContext &c) {
        marca.visible = c.value(QStringLiteral("SITUACAO")).toString() == QLatin1String("C");
    };

    caixa(b, QRectF(0, 1.6, 60.6, 27.8));
    ImageItem &logo = b.add<ImageItem>(QRectF(0.8, 2.65, 59.0, 25.7), cab.logotipo);
    logo.name = QStringLiteral("Logotipo");

    // Starts 0.3 mm before the logo box ends at 60.6, so that the two borders fall together
    // instead of printing as a double line.
    caixa(b, QRectF(60.3, 1.6, 135.5, 27.8));
    const double fim = 195.0;
    campo(b, QRectF(63.0, 2.1, fim - 63.0, 4.0), QStringLiteral("NOME_EMITENTE"), fonte(9, true));
    // Values that share a line are given a `fim` half a millimetre before the next label, such as
    // 140.0 before the CNPJ at 140.5.
    rotulado(b, 63.0, 6.3, QStringLiteral("Endereço:"), QStringLiteral("ENDERECO_EMITENTE"), fim);
    rotulado(b, 63.0, 10.3, QStringLiteral("Cidade:"), QStringLiteral("CIDADE_EMITENTE"), 140.0);
    rotulado(b, 140.5, 10.3, QStringLiteral("CNPJ:"), QStringLiteral("CNPJ_EMITENTE"), fim);
    rotulado(b, 63.0, 14.3, QStringLiteral("Fone:"), QStringLiteral("FONE_EMITENTE"), 104.5);
    rotulado(b, 105.0, 14.3, QStringLiteral("Fax:"), QStringLiteral("FAX_EMITENTE"), 145.6);
    rotulado(b, 146.1, 14.3, QStringLiteral("IE:"), QStringLiteral("IERG_EMITENTE"), fim);
    rotulado(b, 63.0, 18.8, QStringLiteral("e-mail:"), QStringLiteral("E_MAIL_EMITENTE"), fim);
    regua(b, 60.3, 23.0, 135.5);
    texto(b, QRectF(178.1, 23.8, 17.2, 4.6), QStringLiteral("FATURA"), fonte(10, true, true));
}

void cabecalhoFatura(Band &b, const OpcoesImpressao &opcoes, const Devidos &devidos)
{
    // The caption strip closes the band at 38.9 + 4.2 = 43.1, so the first detail row joins it
    // without a gap.
    b.height = 43.1;
    caixa(b, QRectF(0, 0, 72.2, 5.8));
    rotulado(b, 1.0, 0.9, QStringLiteral("Número Fatura:"), QStringLiteral("NUMERO_FATURA"), 71.0, true);
    caixa(b, QRectF(71.4, 0, 62.5, 5.8));
    rotulado(b, 72.4, 0.9, QStringLiteral("Data Emissão:"), QStringLiteral("DATA_EMISSAO"), 133.0, true, kData);
    caixa(b, QRectF(133.1, 0, 62.7, 5.8), Qt::black);
    const QFont rotulo = fonte(9, true, true);
    // Built by hand instead of through rotulado, which returns only the value: on the black box
    // the label has to turn white as well.
    const double largura = larguraMm(rotulo, QStringLiteral("Data Vencimento:")) + 0.4;
    texto(b, QRectF(134.1, 0.9, largura, 4.0), QStringLiteral("Data Vencimento:"), rotulo).style.color = Qt::white;
    // 134.9 is the label's left edge of 134.1 plus the usual gap of 0.8, and the width is what
    // remains up to 194.8.
    campo(b, QRectF(134.9 + largura, 0.9, 194.8 - 134.9 - largura, 4.0), QStringLiteral("DATA_VENCIMENTO"),
          fonte(9, true), kData)
        .style.color = Qt::white;

    caixa(b, QRectF(0, 4.8, kLargura, 24.3));
    rotulado(b, 1.0, 7.7, QStringLiteral("Cliente:"), QStringLiteral("TOMADOR"), 195.0);
    rotulado(b, 1.0, 12.4, QStringLiteral("Endereço:"), QStringLiteral("ENDERECO_TOMADOR"), 195.0);
    rotulado(b, 1.0, 18.0, QStringLiteral("Bairro:"), QStringLiteral("BAIRRO_TOMADOR"), 69.6);
    rotulado(b, 70.1, 18.0, QStringLiteral("CEP:"), QStringLiteral("CEP_TOMADOR"), 97.1);
    rotulado(b, 97.6, 18.0, QStringLiteral("Cidade:"), QStringLiteral("CIDADE_TOMADOR"), 171.7);
    rotulado(b, 172.2, 18.0, QStringLiteral("UF:"), QStringLiteral("UF_TOMADOR"), 195.0);
    rotulado(b, 1.0, 23.3, QStringLiteral("Fone:"), QStringLiteral("FONE_TOMADOR"), 42.6);
    rotulado(b, 43.1, 23.3, QStringLiteral("CNPJ:"), QStringLiteral("CPF_CNPJ_TOMADOR"), 83.9);
    rotulado(b, 84.4, 23.3, QStringLiteral("IE:"), QStringLiteral("IERG_TOMADOR"), 119.6);
    rotulado(b, 120.1, 23.3, QStringLiteral("e-mail:"), QStringLiteral("E_MAIL_TOMADOR"), 195.0);

    caixa(b, QRectF(0, 28.8, kLargura, 10.8), kCinzaBotao);
    texto(b, QRectF(1.0, 29.8, 16.5, 4.0), QStringLiteral("Valor por"), rotulo);
    texto(b, QRectF(1.0, 33.8, 16.5, 4.0), QStringLiteral("extenso:"), rotulo);
    // The lambda holds its own share of the cache, which keeps it alive after RelatorioFatura has
    // returned and the report is printed.
    ComputedTextItem &extenso = b.add<ComputedTextItem>(
        QRectF(18.0, 29.4, 176.2, 10.1), [devidos](const RenderContext &c) { return ValorPorExtenso((*devidos)(c)); });
    extenso.name = QStringLiteral("ValorExtenso");
    extenso.style.font = fonte(12, true);
    extenso.style.alignment = Qt::AlignCenter;
    extenso.style.wrapAnywhere = true;

    caixa(b, QRectF(0, 38.9, kLargura, 4.2));
    // The loop places captions for hidden columns too, so the positions do not depend on the
    // options.
    const QFont fonteRotulo = fonte(6, true);
    double fimAnterior = 0; // where the previous caption's text ends
    for (const Coluna &c : kColunas) {
        const QString legenda = QString::fromUtf8(c.rotulo);
        // A right-aligned caption wider than its column ("NF Embarque", "Peso Origem") takes room from the
        // space the caption before it leaves.
        const double esquerda = c.alinhamento == Qt::AlignRight
                                    ? std::min(c.esquerda, std::max(fimAnterior + 0.5, c.esquerda - 5.0))
                                    : c.esquerda;
        // A left-aligned caption ends where its text ends, the others at their column's right
        // edge. Peso Origem ends at 120.1 + 12.4 = 132.5, so Peso Destino may start at 133.0
        // instead of 133.6. The inner limit allows at most 5 mm of extra room, and the outer
        // minimum stops a caption from starting to the right of its own column.
        fimAnterior =
            c.alinhamento == Qt::AlignLeft ? c.esquerda + larguraMm(fonteRotulo, legenda) : c.esquerda + c.largura;
        // The right edge stays that of the column however far the left one moved, so right-aligned
        // captions still end above their figures.
        TextItem &t = texto(b, QRectF(esquerda, 38.9, c.esquerda + c.largura - esquerda, 4.2), legenda, fonteRotulo,
                            c.alinhamento | Qt::AlignVCenter);
        t.name = QStringLiteral("Rotulo_") + QLatin1String(c.campo);
        t.visible = colunaVisivel(QLatin1String(c.campo), opcoes);
    }
}

void linhaDetalhe(Band &b, const OpcoesImpressao &opcoes)
{
    // A row is at least 5.3 mm high: 3.3 mm of text with 1 mm above and below it.
    b.height = 5.3;
    LineItem &esquerda = b.add<LineItem>(QRectF(0, 0, 0, 5.3), Qt::Vertical);
    // The side lines must grow together with the wrapped values below, otherwise the table's
    // border would break beside a tall row.
    esquerda.growWithBand = true;
    LineItem &direita = b.add<LineItem>(QRectF(kLargura, 0, 0, 5.3), Qt::Vertical);
    direita.growWithBand = true;
    for (const Coluna &c : kColunas) {
        // Aligned to the top so that the first lines of a row stay level when one of its values
        // wraps.
        FieldItem &f = campo(b, QRectF(c.esquerda, 1.0, c.largura, 3.3), QLatin1String(c.campo), fonte(5),
                             QLatin1String(c.mascara), c.alinhamento | Qt::AlignTop);
        f.name = QLatin1String(c.campo);
        f.stretch = true;
        f.style.wordWrap = true;
        // The same test as for the caption, so heading and values disappear together.
        f.visible = colunaVisivel(f.field, opcoes);
    }
}

void rodapeFatura(Band &b, const Group &fatura, const OpcoesImpressao &opcoes, const Devidos &devidos)
{
    // The signature box closes the band: 43.1 + 13.5 = 56.6.
    b.height = 56.6;
    const QFont rotulo = fonte(9, true, true);

    caixa(b, QRectF(0, 0, kLargura, 5.3));
    texto(b, QRectF(111.9, 0.5, 20.0, 4.3), QStringLiteral("Sub Total:"), fonte(6, true, true));
    // Each sum is tied to the invoice group and so covers the rows of one invoice. It keeps the
    // group's address, which means the group has to stay where it is for as long as the report is
    // used.
    const auto subTotal = [&](const char *nome, double esquerda, double largura, bool visivel) {
        SumItem &s = b.add<SumItem>(QRectF(esquerda, 0.5, largura, 4.3), QLatin1String(nome), kMoeda, &fatura);
        s.name = QStringLiteral("SubTotal_") + QLatin1String(nome);
        s.style.font = fonte(6, true);
        s.style.alignment = Qt::AlignRight | Qt::AlignVCenter;
        s.visible = visivel;
    };
    subTotal("QUEBRA", 164.3, 9.3, opcoes.quebra);
    subTotal("SEGURO", 174.1, 9.8, opcoes.seguro);
    subTotal("TOTAL_BRUTO", 184.2, 10.8, true);

    caixa(b, QRectF(0, 5.0, kLargura, 17.2));
    texto(b, QRectF(1.0, 5.8, 20.0, 4.0), QStringLiteral("Observação:"), rotulo);
    RichTextItem &obs = b.add<RichTextItem>(QRectF(21.2, 5.8, 172.5, 14.6));
    obs.field = QStringLiteral("OBSERVACAO");
    obs.font = fonte(9);

    caixa(b, QRectF(0, 22.0, 97.9, 21.4));
    texto(b, QRectF(1.3, 23.0, 95.0, 4.0), QStringLiteral("Favor depositar na conta:"), rotulo);
    rotulado(b, 1.3, 28.5, QStringLiteral("Banco:"), QStringLiteral("NOME_BANCO"), 97.0, true);
    rotulado(b, 1.3, 33.0, QStringLiteral("Agencia:"), QStringLiteral("CODIGO_AGENCIA"), 97.0, true);
    rotulado(b, 1.3, 37.5, QStringLiteral("Conta:"), QStringLiteral("NUMERO_CONTA"), 97.0, true);

    caixa(b, QRectF(97.6, 22.0, 98.2, 21.4));
    // The height follows the font: 9 pt gives 4.05 mm and 11 pt gives 4.95 mm, a little more than
    // the letters need, as a point is about 0.35 mm.
    const auto total = [&](const QString &texto_, const char *nome, double topo, double pontos) {
        texto(b, QRectF(98.7, topo, 50.0, pontos * 0.45), texto_, fonte(pontos, true, true));
        SumItem &s = b.add<SumItem>(QRectF(145.0, topo, 50.0, pontos * 0.45), QLatin1String(nome), kMoeda, &fatura);
        s.name = QStringLiteral("Total_") + QLatin1String(nome);
        s.style.font = fonte(pontos, true);
        s.style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    };
    // These three print whatever the options are. With insurance or losses switched off the
    // statement returns 0 in those columns, so their totals show zero.
    total(QStringLiteral("Total Frete (+)"), "TOTAL_BRUTO", 23.0, 9);
    total(QStringLiteral("Total Seguro (-)"), "SEGURO", 27.3, 9);
    total(QStringLiteral("Total Quebras (-)"), "QUEBRA", 31.6, 9);
    regua(b, 97.6, 36.3, 98.2);
    // what the customer owes, as the title: the sums above are informative
    texto(b, QRectF(98.7, 37.3, 50.0, 11 * 0.45), QStringLiteral("Total Liquido:"), fonte(11, true, true));
    // Taken from the shared cache and not from the TOTAL_LIQUIDO column, so it is the very number
    // that the header spells out in words.
    ComputedTextItem &liquido =
        b.add<ComputedTextItem>(QRectF(145.0, 37.3, 50.0, 11 * 0.45), [devidos](const RenderContext &c) {
            return korva::db::formatFloat((*devidos)(c), kMoeda);
        });
    liquido.name = QStringLiteral("Total_TOTAL_LIQUIDO");
    liquido.style.font = fonte(11, true);
    liquido.style.alignment = Qt::AlignRight | Qt::AlignVCenter;

    caixa(b, QRectF(0, 43.1, kLargura, 13.5));
    // Draws the line to sign on and centres the caption half a millimetre below it, over the same
    // width.
    const auto assinatura = [&](double esquerda, double comprimento, const QString &legenda) {
        regua(b, esquerda, 50.3, comprimento);
        texto(b, QRectF(esquerda, 50.8, comprimento, 4.0), legenda, fonte(9), Qt::AlignHCenter | Qt::AlignTop);
    };
    assinatura(1.3, 63.0, QStringLiteral("Responsavel - Faturamento"));
    assinatura(81.5, 63.0, QStringLiteral("Cliente"));
    assinatura(158.5, 36.2, QStringLiteral("Data"));
}

void rodapePagina(Report &r, const CabecalhoImpressao &cab)
{
    Band &b = r.pageFooter;
    b.height = 4.0;
    const QFont f = fonte(7);
    regua(b, 0, 0, kLargura);
    texto(b, QRectF(0, 0.4, 60.0, 3.4), QStringLiteral("TALVENOR Software"), f);
    texto(b, QRectF(67.5, 0.4, 55.0, 3.4), LegendaUsuario(cab.usuarioBanco), f).name = QStringLiteral("Usuario");
    texto(b, QRectF(122.8, 0.4, 16.5, 3.4), QStringLiteral("Impresso em:"), f);
    // In this mask mm is the month, so the minutes are written nn.
    DateTimeItem &quando = b.add<DateTimeItem>(QRectF(139.4, 0.4, 25.0, 3.4), QStringLiteral("dd/mm/yyyy h:nn"));
    quando.style.font = f;
    quando.style.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The count starts again with each invoice, because the group sets resetPageNumber.
    PageNumberItem &pagina = b.add<PageNumberItem>(QRectF(164.9, 0.4, 29.0, 3.4));
    pagina.style.font = f;
    pagina.style.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace

// Builds the layout without reading a row: fields, sums and lambdas get their values when the
// report runs. The rows must arrive with each invoice's lines together, since a change of
// ID_CTE_FATURA starts a new group.
std::unique_ptr<Report> RelatorioFatura(const OpcoesImpressao &opcoes, const CabecalhoImpressao &cabecalho)
{
    auto r = std::make_unique<Report>();
    r->title = QStringLiteral("Fatura CTe");
    r->page.paper = QPageSize::A4;
    r->page.orientation = QPageLayout::Portrait;
    r->page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    // Has to be the font that larguraMm measures with, or the values would no longer start right
    // after their labels.
    r->page.font = fonteRelatorio();

    cabecalhoPagina(*r, cabecalho);
    // Each invoice is a document of its own for its customer: a new page, sums and page numbers from 1.
    Group &fatura = r->addGroup(QStringLiteral("ID_CTE_FATURA"));
    fatura.newPage = true;
    fatura.resetPageNumber = true;
    // One cache serves both bands. With one each, the source would be asked twice per invoice and
    // the words could differ from the total.
    const auto devidos = std::make_shared<ValoresDevidos>(cabecalho.valorDevido);
    cabecalhoFatura(fatura.header, opcoes, devidos);
    linhaDetalhe(r->detail, opcoes);
    // The footer gets the group itself besides its band, because the sums need to know which rows
    // they cover.
    rodapeFatura(fatura.footer, fatura, opcoes, devidos);
    rodapePagina(*r, cabecalho);
    return r;
}

// The sign is dropped, so -50.00 reads like 50.00. An amount of 1234.567 becomes 123456.7 cents,
// rounds to 123457 and is spelled as 1234.57. Singular and plural names are both passed so that
// the wording can follow the number.
QString ValorPorExtenso(double totalLiquido)
{
    // The words are of the amount in cents as printed, whatever the sum's binary tail.
    const double centavos = std::round(std::fabs(totalLiquido) * 100.0) / 100.0;
    return QLatin1Char('(') +
           TExtenso::GetExtensoFmt(centavos, QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                                   QStringLiteral("centavos")) +
           QLatin1Char(')');
}

QString LegendaUsuario(const QString &usuarioBanco)
{
    // Trimmed before the test, so a name made of blanks also prints as "-" and surrounding spaces
    // do not shift the caption.
    const QString nome = usuarioBanco.trimmed();
    return nome.isEmpty() ? QStringLiteral("-") : nome;
}

} // namespace fatura
