// The stand-in bank-slip component: account settings and documents turned into kit slips, one PDF printed.
#include "module/slips/U_ComponenteCobranca.h"

#include "module/dbroutines/U_Utilitarios.h"
#include "platform/errors.h"
#include "platform/system/folders.h"
#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/slipkiterror.h"
#include "platform/slipkit/slippdfwriter.h"
#include "platform/slipkit/titulo.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

#include <tuple>
#include <utility>
#include <vector>

namespace boleto::cobranca {

using namespace korva::slipkit;

namespace {

std::function<void(const ContaCorrente &)> &observador()
{
    static std::function<void(const ContaCorrente &)> o;
    return o;
}

// The widest nosso número each layout of the kit takes, as given (before its check digit).
int larguraNossoNumero(const QString &banco, const QString &carteira)
{
    struct Largura
    {
        const char *banco;
        int digitos;
    };
    // Banco do Brasil and Caixa: the 17-digit forms (convênio of 7 or 8 digits / the full SIGCB number);
    // the shorter forms fit inside them.
    static const Largura larguras[] = {{"001", 17}, {"033", 12}, {"041", 8}, {"085", 9},  {"104", 17},
                                       {"237", 11}, {"341", 8},  {"422", 8}, {"707", 8},  {"745", 11},
                                       {"748", 8},  {"756", 7}};
    // HSBC: 13 digits in the CNR layout, 10 in CSB.
    if (banco == QLatin1String("399"))
        return carteira.trimmed().compare(QLatin1String("CSB"), Qt::CaseInsensitive) == 0 ? 10 : 13;
    for (const Largura &l : larguras)
        if (banco == QLatin1String(l.banco))
            return l.digitos;
    throw SlipError(QStringLiteral("bank %1 has no nosso número width in the component").arg(banco));
}

// "NNNN-D": the number and the digit after the last "-" (none: no digit).
std::pair<QString, QString> numeroDigito(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype traco = t.lastIndexOf(QLatin1Char('-'));
    if (traco < 0)
        return {t, QString()};
    return {t.left(traco).trimmed(), t.mid(traco + 1).trimmed()};
}

QDateTime data(const QString &texto, const char *propriedade)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw korva::Error(
            QStringLiteral("%1: '%2' não é uma data dd/mm/aaaa").arg(QLatin1String(propriedade), texto));
    return QDateTime(d, QTime(0, 0));
}

QString soDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d.append(c);
    return d;
}

QString percentual(double p)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(p, 'f', 2) + QLatin1Char('%');
}

QString reais(double v)
{
    return QStringLiteral("R$ ") + Currency(v).formatBrl();
}

// The instruction lines: the cashier's text, then interest and fine as sentences.
QStringList instrucoes(const Documento &d)
{
    QStringList linhas;
    for (QString linha : d.PadroesBoleto.InstrucoesCaixa.split(QLatin1Char('\n'))) {
        linha.remove(QLatin1Char('\r'));
        if (!linha.trimmed().isEmpty())
            linhas << linha.trimmed();
    }
    if (d.PercentualJurosDiaAtraso > 0)
        linhas << QStringLiteral("Após o vencimento cobrar juros de %1 ao dia").arg(percentual(d.PercentualJurosDiaAtraso));
    if (d.ValorJurosDiaAtraso > 0)
        linhas << QStringLiteral("Após o vencimento cobrar juros de %1 ao dia").arg(reais(d.ValorJurosDiaAtraso));
    if (d.PercentualMultaAtraso > 0)
        linhas << QStringLiteral("Após o vencimento cobrar multa de %1").arg(percentual(d.PercentualMultaAtraso));
    if (d.valorMultaAtraso > 0)
        linhas << QStringLiteral("Após o vencimento cobrar multa de %1").arg(reais(d.valorMultaAtraso));
    return linhas;
}

TgbTitulo titulo(const ContaCorrente &c, const Documento &d)
{
    TgbTitulo t;
    TgbCedente &ced = t.Cedente;
    TgbContaBancaria &conta = ced.ContaBancaria;
    conta.Banco.Codigo = c.CodigoBanco;
    std::tie(conta.CodigoAgencia, conta.DigitoAgencia) = numeroDigito(c.CodigoAgencia);
    std::tie(conta.NumeroConta, conta.DigitoConta) = numeroDigito(c.NumeroContaCorrente);
    // The component has one beneficiary code; the layouts that read a convênio take it from the same field.
    ced.CodigoCedente = c.CodigoCedente.trimmed();
    ced.CodigoConvenio = ced.CodigoCedente;
    // The real component prints the beneficiary of its licence; here it is the sender the account e-mails as,
    // which the slip run fills with the company's name.
    ced.Nome = c.PadroesBoleto.PadroesBoletoEmail.PadroesEmail.EmailFrom.Nome;
    t.Carteira = c.Carteira.trimmed();

    t.NossoNumero = d.NossoNumero.trimmed();
    t.NumeroDocumento = d.NumeroDocumento;
    t.DataDocumento = data(d.DataDocumento, "DataDocumento");
    t.DataVencimento = data(d.DataVencimento, "DataVencimento");
    t.DataProcessamento = data(d.DataProcessamento, "DataProcessamento");
    t.ValorDocumento = d.ValorDocumento;
    t.ValorDesconto = d.ValorDesconto;
    t.ValorMoraJuros = d.ValorJurosDiaAtraso + d.ValorDocumento * d.PercentualJurosDiaAtraso / 100;
    t.Instrucoes = instrucoes(d);

    TgbPessoa &sacado = t.Sacado;
    sacado.Nome = d.NomeSacado;
    const bool empresa = !d.CNPJSacado.trimmed().isEmpty();
    sacado.TipoInscricao = empresa ? tiPessoaJuridica : tiPessoaFisica;
    sacado.NumeroCPFCGC = soDigitos(empresa ? d.CNPJSacado : d.CPFSacado);
    sacado.Endereco.Rua = d.EnderecoSacado;
    sacado.Endereco.Bairro = d.BairroSacado;
    sacado.Endereco.Cidade = d.CidadeSacado;
    sacado.Endereco.Estado = d.EstadoSacado.left(2);
    sacado.Endereco.CEP = soDigitos(d.CepSacado).left(8);
    return t;
}

} // namespace

QString ContaCorrente::MascaraNossoNumero() const
{
    TgbCodigoBanco banco;
    banco = CodigoBanco;
    bankRule(banco.value()); // a bank without a layout is refused here, by name
    return QString::number(larguraNossoNumero(banco.value(), Carteira));
}

void ContaCorrente::ImprimeBoletosSemPreview()
{
    if (observador())
        observador()(*this);
    const QString layout = PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto;
    if (layout != QLatin1String("CarnetReciboTopo") && layout != QLatin1String("PadraoReciboPersonalizado"))
        throw korva::Error(QStringLiteral("LayoutBoleto desconhecido: '%1'").arg(layout));
    if (DocumentosCobranca.Count() == 0)
        return;
    // Every slip is built and encoded before the file is opened: a refused one leaves no file behind.
    std::vector<TgbTitulo> titulos;
    for (const Documento &d : DocumentosCobranca) {
        titulos.push_back(titulo(*this, d));
        encodeSlip(titulos.back());
    }

    static const QRegularExpression inseguro(QStringLiteral("[^A-Za-z0-9_-]"));
    QString nome = QStringLiteral("Componente_%1_%2")
                       .arg(titulos.front().Cedente.ContaBancaria.Banco.Codigo.value(), titulos.front().NossoNumero);
    nome.replace(inseguro, QStringLiteral("-"));
    const QString caminho = QDir(korva::sys::newScratchFolder()).filePath(nome + QStringLiteral(".pdf"));
    {
        SlipPdfWriter pdf(caminho);
        for (const TgbTitulo &t : titulos)
            pdf.addSlip(t);
        pdf.finish();
    }
    if (!ImprimeArquivo(caminho))
        throw korva::Error(QStringLiteral("Não foi possível imprimir %1").arg(caminho));
}

std::unique_ptr<ContaCorrente> CriaComponente(const QString &progId)
{
    if (progId.compare(QLatin1String("CobreBemX.ContaCorrente"), Qt::CaseInsensitive) != 0)
        throw korva::Error(QStringLiteral("Classe não registrada: ") + progId);
    return std::make_unique<ContaCorrente>();
}

void DefineObservador(std::function<void(const ContaCorrente &)> o)
{
    observador() = std::move(o);
}

} // namespace boleto::cobranca
