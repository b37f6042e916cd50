// The slip of a title through the bank-slip component: account settings, one document, printed at once.
#include "module/slips/U_EmissaoComponente.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/dbroutines/U_Utilitarios.h"
#include "module/slips/U_ComponenteCobranca.h"
#include "module/slips/U_SqlBoleto.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDate>

namespace boleto {

namespace {

// Null, empty and blanks-only values count alike, so a BANCO_CORRESPONDENTE of " " is treated as
// no correspondent bank.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A text the component reads as a number; anything else is a conversion error.
double numero(const QString &texto)
{
    // Surrounding blanks are dropped and the conversion follows the C locale: " 12 " gives 12,
    // while "1,5" and an empty text raise the error. A caller that may hold a blank text has to
    // test for it first.
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw korva::Error(QStringLiteral("'%1' não é um número válido").arg(texto));
    return n;
}

// The bank's own receipt for the component; empty when it has none.
QString reciboPersonalizado(const QVariant &banco)
{
    auto q = ConsultaTemporaria(sql::HtmlBoletoComponente());
    q->paramByName(QStringLiteral("CODIGO_BANCO")).setValue(banco);
    q->open();
    // A missing row and an empty column both end as an empty text, which makes the caller take the
    // standard layout.
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("HTML_BOLETO_COBREBEMX")).asString();
}

} // namespace

// Fills the component step by step and prints only at the very end. Both refusals come before the
// printing and return false after e.erro; geraTitulo turns that false into an abort, so the
// title's unit rolls the drawn number back.
bool EmiteBoletoComponente(const EmissaoComponente &e)
{
    const Linha &R = e.R;
    const auto s = [&R](const char *coluna) { return R(QLatin1String(coluna)).toString(); };
    const auto n = [&R](const char *coluna) { return R(QLatin1String(coluna)).toDouble(); };

    std::unique_ptr<cobranca::ContaCorrente> conta = cobranca::CriaComponente(QStringLiteral("CobreBemX.ContaCorrente"));
    conta->CodigoBanco = s("CODIGO_BANCO");
    // CARTEIRA_IMPRESSAO replaces CARTEIRA when it is not null; an empty but non-null value
    // replaces it too.
    conta->Carteira = R(QStringLiteral("CARTEIRA_IMPRESSAO")).isNull() ? s("CARTEIRA") : s("CARTEIRA_IMPRESSAO");

    // Account
    const QVariant imagens = e.aux.parametrosFinanceiro
                                 ? (*e.aux.parametrosFinanceiro)(QStringLiteral("CAMINHO_IMAGENS_COBREBEMX"))
                                 : QVariant();
    // Null stands for two cases here: the company has no financial parameters row, or the row has
    // no image path.
    if (imagens.isNull()) {
        e.erro(QCoreApplication::translate("TF_eDocImpressaoBoleto",
                                           "É necessário informar o caminho das imagens nos Parâmetros Financeiro! "));
        return false;
    }
    // The agency comes from the accessor that processaTitulo sets for each title, not from the
    // title row R.
    const auto ag = [&e](const char *coluna) { return e.aux.agencia(QLatin1String(coluna)).toString(); };
    conta->CodigoAgencia = ag("CODIGO_AGENCIA_DEFAULT");
    // Agency "1234" with digit "5" becomes "1234-5"; with a blank digit it stays "1234", without a
    // dangling hyphen.
    if (!ag("DIGITO_AGENCIA_DEFAULT").trimmed().isEmpty())
        conta->CodigoAgencia = conta->CodigoAgencia + QLatin1Char('-') + ag("DIGITO_AGENCIA_DEFAULT");
    conta->NumeroContaCorrente = s("CONTA_CORRENTE_DEFAULT") + QLatin1Char('-') + s("DIGITO_CONTA_CORRENTE_DEFAULT");
    conta->CodigoCedente = s("CODIGO_CEDENTE_FORMATADO").trimmed();
    // These three are fixed values. The number of this slip is given to the document itself
    // further down, from e.nossoNumero.
    conta->InicioNossoNumero = QStringLiteral("1");
    conta->FimNossoNumero = QStringLiteral("4");
    conta->ProximoNossoNumero = QStringLiteral("2");

    cobranca::BoletoEmail &email = conta->PadroesBoleto.PadroesBoletoEmail;
    email.SMTP.Servidor = QStringLiteral("127.0.0.1");
    email.SMTP.Porta = 25;
    // The mail account of the settings, as the mail sender reads it.
    email.SMTP.Usuario = korva::settings::value("KORVA_MAIL_USER", QStringLiteral("mail/user"));
    email.SMTP.Senha = korva::settings::value("KORVA_MAIL_PASSWORD", QStringLiteral("mail/password"));
    email.URLImagensCodigoBarras = korva::settings::value("KORVA_SLIPS_COMPONENT_BARCODE_IMAGES_URL",
                                                          QStringLiteral("slips/component_barcode_images_url"));
    email.URLLogotipo =
        korva::settings::value("KORVA_SLIPS_COMPONENT_LOGO_URL", QStringLiteral("slips/component_logo_url"));
    email.PadroesEmail.Assunto = QStringLiteral("Boleto de Cobrança");
    email.PadroesEmail.EmailFrom.Endereco = s("EMAIL_FINANCEIRO");
    email.PadroesEmail.EmailFrom.Nome = s("NOME_EMPRESA");
    email.PadroesEmail.FormaEnvio = 0;

    cobranca::BoletoImpresso &impresso = conta->PadroesBoleto.PadroesBoletoImpresso;
    QString caminho = imagens.toString();
    // The logo name is appended directly to the path, so the separator must be there: "C:\img" and
    // "C:\img\" both lead to "C:\img\BannerCBX.gif".
    if (!caminho.endsWith(QLatin1Char('\\')))
        caminho += QLatin1Char('\\');
    impresso.CaminhoImagensCodigoBarras = caminho;
    impresso.ArquivoLogotipo = caminho + QStringLiteral("BannerCBX.gif");
    impresso.MargemSuperior = 3;

    // Document
    conta->DocumentosCobranca.Clear();
    const QString html = reciboPersonalizado(R(QStringLiteral("CODIGO_BANCO")));
    // Layout and receipt text go together: the personalised layout is chosen only when there is a
    // text to put in it.
    if (!html.isEmpty()) {
        impresso.LayoutBoleto = QStringLiteral("PadraoReciboPersonalizado");
        impresso.HTMLReciboPersonalizado = html;
    } else {
        impresso.LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    }
    cobranca::Documento &D = conta->DocumentosCobranca.Add();
    D.NumeroDocumento = NomeArquivoSeguro(s("NUMERO_DOCUMENTO"));
    D.NomeSacado = s("NOME_CLIENTE");
    // The same column CNPJ_CLIENTE holds either kind of registration. Only "F" sends it to the CPF
    // field; another value, or null, sends it to the CNPJ field.
    if (s("TIPO_INSCRICAO") != QLatin1String("F"))
        D.CNPJSacado = s("CNPJ_CLIENTE");
    else
        D.CPFSacado = s("CNPJ_CLIENTE");
    D.EnderecoSacado = s("ENDERECO");
    D.BairroSacado = s("BAIRRO");
    D.CidadeSacado = s("CIDADE");
    D.EstadoSacado = s("UF");
    D.CepSacado = s("CEP");
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    D.DataDocumento = hoje;
    const QVariant vencimento = R(QStringLiteral("DATA_VENCIMENTO"));
    if (!vencimento.isNull())
        D.DataVencimento = vencimento.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    D.DataProcessamento = hoje;
    D.ValorDocumento = n("VALOR");
    // MORA_DIARIA is one column with two meanings: METODO_C makes it a percentage per day, another
    // setting an amount per day. Only the matching field is filled.
    if (e.cfg.calculoMora == QLatin1String("METODO_C"))
        D.PercentualJurosDiaAtraso = n("MORA_DIARIA");
    else
        D.ValorJurosDiaAtraso = n("MORA_DIARIA");
    // MULTA follows the same pattern with its own setting: a percentage for METODO_A, otherwise an
    // amount.
    if (e.cfg.calculoMulta == QLatin1String("METODO_A"))
        D.PercentualMultaAtraso = n("MULTA");
    else
        D.valorMultaAtraso = n("MULTA");

    // The instruction text comes first: whether it shows the abatement decides the discount.
    const QVariant correspondente = R(QStringLiteral("BANCO_CORRESPONDENTE"));
    // The correspondent bank's text takes precedence over the title's own bank, while the account
    // passed is the title's default account in both cases.
    const std::optional<ObservacaoBanco> obs =
        e.aux.observacao(vazio(correspondente) ? R(QStringLiteral("CODIGO_BANCO")) : correspondente,
                         R(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")));
    Observacao instrucao;
    if (obs && !obs->texto.isNull())
        instrucao = SubstituiVariaveis(obs->texto.toString(), R, n("SEQUENCIAL_TITULO_RECEBER"), obs->geraPadrao, 0);
    // The abatement must not appear twice. With the parameter at 1 and an abatement of 10, the
    // discount is 10 if the instruction text does not show it and 0 if it does. A null parameter
    // reads as 0 and gives no discount.
    D.ValorDesconto = e.aux.parametros(QStringLiteral("DESCONTO_ABATIMENTO_BOLETO")).toDouble() == 1 &&
                              !instrucao.valorAbatimento
                          ? n("DESCONTO_ABATIMENTO")
                          : 0.0;
    D.ValorOutrosAcrescimos = 0;
    D.PadroesBoleto.Demonstrativo = QString();
    D.PadroesBoleto.InstrucoesCaixa = instrucao.texto;

    cobranca::EnderecoEmail &endereco = D.EnderecosEmailSacado.Add();
    endereco.Nome = D.NomeSacado;
    endereco.Endereco = QString();
    D.ControleProcessamentoDocumento.Imprime = 0;
    D.ControleProcessamentoDocumento.EnviaEmail = 0;
    D.ControleProcessamentoDocumento.GravaRemessa = 0;

    D.NossoNumero = e.nossoNumero;
    // The length of the number is compared with the mask read as a number: a mask of "10" admits
    // up to ten characters. The empty test stands first, so the mask is not converted when there
    // is no number.
    if (!D.NossoNumero.isEmpty() && D.NossoNumero.size() <= numero(conta->MascaraNossoNumero()))
        D.CalculaDacNossoNumero = true;
    // The blank test must precede the conversion, because numero raises on an empty text. "000"
    // converts to 0 and is refused with the message; a text that is no number raises the
    // conversion error instead.
    if (D.NossoNumero.trimmed().isEmpty() || numero(D.NossoNumero) == 0) {
        e.erro(QCoreApplication::translate("TF_eDocImpressaoBoleto", "Nosso Número em branco ou Inválido (") + D.NossoNumero +
               QLatin1Char(')'));
        return false;
    }

    conta->ImprimeBoletosSemPreview();
    return true;
}

} // namespace boleto
