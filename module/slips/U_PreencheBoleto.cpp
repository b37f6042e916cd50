// Filling the slip object from a title row: every field in the fixed order, with the bank rules.
#include "module/slips/U_PreencheBoleto.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/dbroutines/U_Utilitarios.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/slipkit/bankrules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace boleto {

using namespace korva::slipkit;

namespace {

// A column read as a whole number and written with `largura` digits ("000000000").
QString mascara(const QVariant &v, int largura)
{
    // an empty code is read as the number 0, as the column's numeric reading gives it
    const QString texto = v.toString().trimmed();
    // Blank text starts out as accepted and skips the conversion; any other text must convert
    // completely, or the error below is thrown.
    bool ok = texto.isEmpty();
    const double n = ok ? 0.0 : texto.toDouble(&ok);
    if (!ok)
        throw korva::Error(
            QCoreApplication::translate("TF_eDocImpressaoBoleto", "'%1' não é um número válido").arg(texto));
    // The cast drops any fraction, and the width is a minimum: 12345 with width 9 gives
    // "000012345", while a longer number is not cut.
    return QStringLiteral("%1").arg(qint64(n), largura, 10, QLatin1Char('0'));
}

// A null column becomes an invalid date-time, which stands for "no date" in the slip.
QDateTime dataHora(const QVariant &v)
{
    if (v.isNull())
        return {};
    return v.toDateTime();
}

bool ehNulo(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

// Gathers the settings that PreencheBoleto consults, so they can be read once and passed to each
// call.
Configuracao Configuracao::le()
{
    Configuracao cfg;
    auto metodo =
        ConsultaTemporaria({QStringLiteral("SELECT /*PRG# 9070*/ calculo_faturamento FROM korva.config_korva")});
    metodo->open();
    // Without a configuration row the method stays empty, and none of the METODO_ comparisons in
    // PreencheBoleto match.
    cfg.metodoFaturamento = metodo->isEmpty() ? QString() : metodo->field(0).asString();
    cfg.calculoMora = LeConfiguracao(QStringLiteral("calculo_mora")).toString();
    cfg.calculoMulta = LeConfiguracao(QStringLiteral("calculo_multa")).toString();
    return cfg;
}

// Keeps only the digits 0 to 9 and pads them on the left: "00.123-4" with width 8 becomes
// "001234", then "1234", then "00001234". A number longer than the width is kept whole.
QString Digitos(const QString &texto, int largura)
{
    QString d;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d.append(c);
    // Text without a single digit gives fifteen zeros whatever the width, so the result is never
    // empty. A caller that must tell blank input apart has to test it beforehand.
    if (d.isEmpty())
        return QString(15, QLatin1Char('0'));
    // read as a number: leading zeros go, then the mask puts back as many as the width asks
    while (d.size() > 1 && d.front() == QLatin1Char('0'))
        d.remove(0, 1);
    return d.rightJustified(largura, QLatin1Char('0'));
}

// Copies the title row into the slip and then applies the rules by bank and billing method. The
// order matters: later sections override earlier ones, the closing sections fill only what is
// still blank, and the switch to the correspondent bank comes last. The returned values tell the
// caller which observation text was used and which placeholders it replaced. A korva::Error on the
// way leaves the slip partly filled.
Preenchimento PreencheBoleto(TgbTitulo &b, const Linha &R, const QString &nossoNumero, int opcaoValor,
                             const Configuracao &cfg, const Auxiliares &aux)
{
    const auto s = [&R](const char *coluna) { return R(QLatin1String(coluna)).toString(); };
    // the company's own data (Q_DadosCedente)
    const auto dc = [&aux](const char *coluna) { return aux.dadosCedente(QLatin1String(coluna)).toString(); };
    // Columns that are null or not numeric read as 0 here, so comparisons with 0 also match a
    // missing value.
    const auto n = [&R](const char *coluna) { return R(QLatin1String(coluna)).toDouble(); };
    // The title's own bank code drives most rules below. It is kept apart from the code stored in
    // the slip, which differs for 107 and 741 (both go out as 237) and may change again at the
    // end.
    const int banco = int(n("CODIGO_BANCO"));
    const QVariant bancoCorresp = R(QStringLiteral("BANCO_CORRESPONDENTE"));
    // Going through an integer gives one plain spelling of the code, so the comparisons with "320"
    // hold however the column is delivered. Empty means that there is no correspondent.
    const QString correspondente = bancoCorresp.isNull() ? QString() : QString::number(bancoCorresp.toLongLong());
    const QString &metodo = cfg.metodoFaturamento;
    TgbCedente &ced = b.Cedente;
    TgbContaBancaria &conta = ced.ContaBancaria;

    // 1-2
    b.LocalPagamento = s("LOCAL_PAGAMENTO");
    // The column is tested for null instead of for empty text: only a null one brings in the fixed
    // sentence of bank 341 or, for other banks, the city.
    if (R(QStringLiteral("LOCAL_PAGAMENTO")).isNull())
        b.LocalPagamento = banco == 341 ? QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ") : s("CIDADE");
    ced.LinhaDigitavelRecibPagador = s("LINHA_DIGITAVEL_RECIB_PAGADOR");
    b.DataVencimento = dataHora(R(QStringLiteral("DATA_VENCIMENTO")));
    b.DataJuliana = s("VENCIMENTO_JULIANO");
    b.Parcela = s("PARCELA");
    b.TipoIdentificadorBoleto = int(n("TIPO_IDENTIFICADOR_BOLETO"));
    b.CobrancaRegistrada = int(n("COBRANCA_REGISTRADA"));

    // 3-6
    conta.Banco.Codigo = (banco == 107 || banco == 741) ? QStringLiteral("237") : QString::number(banco);
    ced.Nome = s("NOME_CEDENTE").isEmpty() ? aux.dadosCedente(QStringLiteral("CEDENTE")).toString() : s("NOME_CEDENTE");
    // Replaces the name chosen just above, even with a blank; a blank name is then filled from the
    // company's data near the end.
    if (banco == 604)
        ced.Nome = s("NOME_BENEFICIARIO");
    // When the flag is off this field is not set, which allows the company's own address to be
    // filled in near the end.
    if (n("IMPRIME_ENDERECO_CEDENTE") == 1)
        ced.EnderecoCedente = s("ENDERECO_CEDENTE");
    ced.IdentificacaoEmpresa = s("IDENTIFICACAO_EMPRESA_COBRANCA");
    ced.CodigoEmpresaBanco = s("CODIGO_EMPRESA_BANCO");

    // 7-8: cedente code
    if (banco == 707) {
        // `mascara` throws when the code is not a number, which ends the whole fill.
        ced.CodigoCedente = mascara(R(QStringLiteral("CODIGO_CEDENTE_DAYCOVAL")), 9);
        ced.DigitoCodigoCedente = s("DIGITO_CEDENTE_DAYCOVAL");
        ced.CodigoConvenio = s("OPERACAO_DAYCOVAL");
    } else if (banco == 224) {
        ced.CodigoCedente = mascara(R(QStringLiteral("CODIGO_CEDENTE")), 9);
        ced.DigitoCodigoCedente = s("DIGITO_CEDENTE");
        ced.CodigoConvenio = s("OPERACAO_DAYCOVAL");
    } else {
        // Bank 33 uses a seven-digit code when the stored text has at most seven characters:
        // "123456" becomes "0123456". A longer one is padded to nine, as for the other banks.
        const bool curto = banco == 33 && s("CODIGO_CEDENTE").size() <= 7;
        ced.CodigoCedente = mascara(R(QStringLiteral("CODIGO_CEDENTE")), curto ? 7 : 9);
        ced.DigitoCodigoCedente = s("DIGITO_CEDENTE");
        ced.CodigoConvenio = s("CODIGO_EMPRESA_BANCO");
    }
    // Measured on the raw column, because the code stored above has already been padded to nine
    // digits.
    ced.Cedente7posicoes = banco == 104 && s("CODIGO_CEDENTE").size() == 7;

    // 9-12: account
    conta.NumeroConta = s("CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = s("DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = s("TIPO_CONTA");
    conta.BancoCorrespondente = correspondente;
    conta.UsoBanco = s("USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = int(n("IMPRIME_DIGITO_VERIFICADOR"));
    conta.CIP = s("CIP");
    conta.NossoNumeroRegraPadrao = int(n("NOSSO_NUMERO_REGRA_PADRAO"));
    // A null or empty responsibility counts as "B".
    conta.BoletoResponsabilidade =
        ehNulo(R(QStringLiteral("BOLETO_RESPONSABILIDADE"))) ? QStringLiteral("B") : s("BOLETO_RESPONSABILIDADE");
    b.AceiteDocumento = s("ACEITE_COBRANCA") == QLatin1String("S") ? adSim : adNao;
    // Overrides the agreement code set with the cedente code above, so it has to stay after that
    // block.
    if (banco == 246 || banco == 643)
        ced.CodigoConvenio = s("CODIGO_CONVENIO_PAGAMENTO");
    if (banco == 453) {
        // The contract data sit at fixed places in the company identification, counted from 0: two
        // characters from 4, seven from 6 and one from 13. "ABCD1234567890" gives type "12",
        // number "3456789" and digit "0". A shorter text yields shorter or empty parts.
        const QString id = s("IDENTIFICACAO_EMPRESA_COBRANCA");
        conta.TipoContrato = id.mid(4, 2);
        conta.NumeroContrato = id.mid(6, 7);
        conta.DigitoContrato = id.mid(13, 1);
    }

    // 13-14: the cedente's own data
    if (correspondente == QLatin1String("320")) {
        // With correspondent 320 the company's data are set in full here, and the closing sections
        // then leave alone whatever is no longer blank.
        ced.RazaoSocial = dc("CEDENTE");
        ced.NumeroCPFCGC = Digitos(dc("CGC"), 15);
        ced.Endereco.Rua = dc("ENDERECO");
        ced.Endereco.CEP = dc("CEP").left(8);
        ced.Endereco.Bairro = dc("BAIRRO");
        ced.Endereco.Cidade = dc("CIDADE");
        ced.Endereco.Estado = dc("UF").left(2);
    }
    // For unregistered collection with bank 399, street and complement come from the title row;
    // the street replaces one set just above.
    if (conta.Banco.Codigo.value() == QLatin1String("399") && n("COBRANCA_REGISTRADA") == 0) {
        ced.Endereco.Rua = s("ENDERECO_CEDENTE");
        ced.Endereco.Complemento = s("COMPLEMENTO_CEDENTE");
    }

    // 15-16: agency, document
    const auto ag = [&aux](const char *coluna) { return aux.agencia(QLatin1String(coluna)).toString(); };
    // Agency data come from a lookup of their own, not from the title row. The correspondent's
    // agency and account are only stored here; the last section may promote them to the slip's
    // main ones.
    conta.CodigoAgencia = ag("CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = ag("DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = ag("CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = ag("DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = ag("NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = ag("DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = ag("POSTO_AGENCIA");
    b.DataDocumento = dataHora(R(QStringLiteral("DATA_EMISSAO")));
    b.NumeroDocumento = NomeArquivoSeguro(s("NUMERO_TITULO"));
    b.DataProcessamento = QDateTime::currentDateTime();
    b.NossoNumero = nossoNumero;

    // 17: wallet
    const bool registrada = n("COBRANCA_REGISTRADA") == 1;
    // A wallet set for printing wins over the rules per bank, with two exceptions: bank 741 has
    // the fixed value "19", and bank 399 with collection type 0 takes "CSB" when registered and
    // "CNR" when not. If the column is null, the bank and the method decide, and CARTEIRA is the
    // last resort.
    if (!R(QStringLiteral("CARTEIRA_IMPRESSAO")).isNull()) {
        if (banco == 741)
            b.Carteira = QStringLiteral("19");
        else if (banco == 399 && n("TIPO_COBRANCA_CARTEIRA") == 0 && n("COBRANCA_REGISTRADA") == 1)
            b.Carteira = QStringLiteral("CSB");
        else if (banco == 399 && n("TIPO_COBRANCA_CARTEIRA") == 0 && n("COBRANCA_REGISTRADA") == 0)
            b.Carteira = QStringLiteral("CNR");
        else
            b.Carteira = s("CARTEIRA_IMPRESSAO");
    } else if (banco == 453) {
        b.Carteira = QStringLiteral("CS-46");
    } else if (banco == 422 && metodo == QLatin1String("METODO_H")) {
        b.Carteira = QStringLiteral("02");
    } else if (banco == 399) {
        b.Carteira = registrada ? QStringLiteral("CSB") : QStringLiteral("CNR");
    } else if (banco == 741) {
        b.Carteira = QStringLiteral("19");
    } else {
        b.Carteira = s("CARTEIRA");
    }

    // 18-20: amounts
    b.ValorDocumento = n("VALOR");
    // Under these three methods the title's discount is passed on as an abatement instead of a
    // discount.
    const bool abatimento = metodo == QLatin1String("METODO_C") || metodo == QLatin1String("METODO_H") ||
                            metodo == QLatin1String("METODO_E");
    // Just one of the two amounts is written, and the other is not reset, so a slip object used
    // again keeps its earlier value there. Only METODO_E also carries a date for the abatement.
    if (!abatimento) {
        b.DataDesconto = dataHora(R(QStringLiteral("DATA_DESCONTO")));
        b.ValorDesconto = n("VALOR_DESCONTO");
    } else {
        b.ValorAbatimento = n("VALOR_DESCONTO");
        if (metodo == QLatin1String("METODO_E"))
            b.DataAbatimento = dataHora(R(QStringLiteral("DATA_DESCONTO")));
    }
    // Under METODO_C the column holds a daily percentage: a title of 1000 with 0.2 gives 1000 *
    // 0.2 / 100 = 2 per day. Otherwise it already holds the daily amount.
    b.ValorMoraJuros =
        cfg.calculoMora != QLatin1String("METODO_C") ? n("MORA_DIARIA") : n("VALOR") * n("MORA_DIARIA") / 100;

    // 21: instruction text
    Preenchimento p;
    b.GeraObsevacaoPadraoVariaveis = 0;
    // The instructions are built only by appending, so lines from an earlier fill have to go
    // first.
    b.Instrucoes.clear();
    // The observation is looked up under the correspondent bank when there is one, otherwise under
    // the title's bank, together with the default account.
    const std::optional<ObservacaoBanco> obs =
        aux.observacao(correspondente.isEmpty() ? QVariant(banco) : QVariant(correspondente),
                       R(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")));
    if (obs && !obs->texto.isNull()) {
        if (correspondente != QLatin1String("320"))
            b.Instrucoes.append(QStringLiteral("  "));
        b.GeraObsevacaoPadraoVariaveis = obs->geraPadrao;
        const Observacao o =
            SubstituiVariaveis(obs->texto.toString(), R, n("SEQUENCIAL_TITULO_RECEBER"), obs->geraPadrao, opcaoValor);
        // The filled text is both returned and appended to the instructions. Without an
        // observation T stays empty, and LinhasInstrucao given such a T cuts its lines from the
        // instruction list.
        p.T = o.texto;
        // Carried over so that the abatement is not stated twice: once the text includes it,
        // DescontoAbatimento is set to 0 further down.
        p.valorAbatimento = o.valorAbatimento;
        p.diasProtesto = o.diasProtesto;
        b.Instrucoes.append(p.T);
        p.observacao = true;
    }

    // 22: kind of document
    const QString especie = s("ESPECIE_BOLETO").trimmed();
    // Any other kind leaves the field as it was. The fixed instructions below may still replace it
    // with edFatura, so this has to come first.
    if (especie == QLatin1String("DM"))
        b.EspecieDocumento = edDuplicataMercantil;
    else if (especie == QLatin1String("DMI"))
        b.EspecieDocumento = edDuplicataMercantialIndicacao;

    // 23: fixed instructions
    const QString dois = QStringLiteral("  ");
    // The protest term depends on the amount: above 300 it is 5 days, while exactly 300 still gets
    // 20.
    if (metodo == QLatin1String("METODO_B") && n("EMPRESA_LOCAL") == 1) {
        b.Instrucoes << dois
                     << (n("VALOR") > 300 ? QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO")
                                          : QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"))
                     << dois
                     << QStringLiteral("C.N.P.J./CEDENTE - ") + aux.dadosCedente(QStringLiteral("CGC")).toString()
                     << dois;
        // Two blanks stand in for the spacer and text of a missing observation, so the closing
        // line keeps its place: 5 + 2 + 1 lines without one, 2 + 5 + 1 with one, eight either way.
        // With correspondent 320 the observation has no spacer and the total is seven.
        if (!p.observacao)
            b.Instrucoes << dois << dois;
        b.Instrucoes << QStringLiteral("(") + s("CODIGO_CLIENTE_REPRESENTANTE") + QStringLiteral(") (NF: ") +
                            QString::number(n("NOTA_SAIDA"), 'g', 15) + QStringLiteral(")");
    } else if (metodo != QLatin1String("METODO_E") || p.observacao) {
        // Of the cases that reach this branch, only METODO_H with bank 107 adds anything. The
        // branches after it therefore apply just to METODO_E without an observation, where fixed
        // sentences take the place of the text.
        if (metodo == QLatin1String("METODO_H") && banco == 107) {
            b.EspecieDocumento = edFatura;
            b.Instrucoes << QStringLiteral("Após o vencimento cobrar R$") +
                                QLocale().toString(n("VALOR") * n("MULTA"), 'f', 2) +
                                QStringLiteral(" diários, referentes a mora.")
                         << QStringLiteral("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este "
                                           "boleto.");
        }
    } else if (banco == 453) {
        b.EspecieDocumento = edFatura;
        b.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + QLocale().toString(n("MULTA"), 'g', 15) +
                            QStringLiteral("%")
                     << QStringLiteral("Sujeito a protesto apos 05 dias do vencimento");
    } else if (correspondente != QLatin1String("320")) {
        // Correspondent 320 is left out of this branch and gets neither the document kind nor the
        // lines. Bank 1 gets the kind but no lines.
        b.EspecieDocumento = edFatura;
        if (banco != 1) {
            b.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + QLocale().toString(n("MULTA"), 'g', 15) +
                                QStringLiteral("%")
                         << QStringLiteral("***Ordem de pagamento nao quita o boleto***");
            if (!p.diasProtesto)
                b.Instrucoes << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento");
        }
    }

    // 24: payer
    b.Sacado.Nome = s("NOME_CLIENTE");
    // Anything but "F", a blank included, is treated as a company, with the number reduced to
    // digits and padded to 15. A person's number is copied as stored.
    if (s("TIPO_INSCRICAO") != QLatin1String("F")) {
        b.Sacado.TipoInscricao = tiPessoaJuridica;
        b.Sacado.NumeroCPFCGC = Digitos(s("CNPJ_CLIENTE"), 15);
    } else {
        b.Sacado.TipoInscricao = tiPessoaFisica;
        b.Sacado.NumeroCPFCGC = s("CNPJ_CLIENTE");
    }
    b.Sacado.Endereco.Rua = s("ENDERECO");
    b.Sacado.Endereco.CEP = s("CEP").left(8);
    b.Sacado.Endereco.Bairro = s("BAIRRO");
    b.Sacado.Endereco.Cidade = s("CIDADE");
    b.Sacado.Endereco.Estado = s("UF").left(2);

    // 25-27
    b.DescontoAbatimento =
        (aux.parametros(QStringLiteral("DESCONTO_ABATIMENTO_BOLETO")).toDouble() == 1 && !p.valorAbatimento)
            ? n("DESCONTO_ABATIMENTO")
            : 0.0;
    // The guarantor is filled when a correspondent bank is involved or when the account asks for
    // it.
    if (!correspondente.isEmpty() || n("IMPRIME_SACADOR_AVALISTA") == 1) {
        b.SacadoAvalista.Nome = s("SACADOR_AVALISTA");
        b.SacadoAvalista.NumeroCPFCGC = Digitos(s("SACADOR_AVALISTA_CNPJ"), 14);
    }
    // The financial parameters are optional; without them the delivery receipt setting keeps the
    // value the slip already had.
    if (aux.parametrosFinanceiro)
        b.ImprimeComprovanteEntrega =
            (*aux.parametrosFinanceiro)(QStringLiteral("IMPRIME_COMPROVANTE_ENTREGA")).toDouble() == 1 ? aSim : aNao;

    // A registered slip names its beneficiary in full: the company's legal name, document and address where
    // the account leaves them empty.
    if (ced.Nome.trimmed().isEmpty())
        ced.Nome = dc("CEDENTE");
    // Still blank here unless correspondent 320 has already set it, or the slip object arrived
    // with a value.
    if (ced.RazaoSocial.trimmed().isEmpty())
        ced.RazaoSocial = dc("CEDENTE");
    // compiled once: a run fills thousands of slips
    static const QRegularExpression zerosAEsquerda(QStringLiteral("^0+")), naoDigitos(QStringLiteral("\\D"));
    // The company's number is tested for blank first, because Digitos would turn a blank into
    // fifteen zeros that look like a real number.
    if (ced.NumeroCPFCGC.trimmed().isEmpty() && !dc("CGC").trimmed().isEmpty()) {
        ced.NumeroCPFCGC = Digitos(dc("CGC"), 15);
        // The padding has to come off before counting: an 11-digit number padded to 15 would
        // otherwise look longer than it is. Up to eleven remaining digits mean a person, more mean
        // a company.
        ced.TipoInscricao = QString(ced.NumeroCPFCGC).remove(zerosAEsquerda).size() <= 11
                                ? tiPessoaFisica
                                : tiPessoaJuridica;
    }
    // Applies only if neither the printed address nor a street was set above, so that parts of two
    // addresses are not mixed. The postal code loses its punctuation before the cut: "01310-100"
    // becomes "01310100".
    if (ced.EnderecoCedente.trimmed().isEmpty() && ced.Endereco.Rua.trimmed().isEmpty()) {
        ced.Endereco.Rua = dc("ENDERECO");
        ced.Endereco.CEP = dc("CEP").remove(naoDigitos).left(8);
        ced.Endereco.Bairro = dc("BAIRRO");
        ced.Endereco.Cidade = dc("CIDADE");
        ced.Endereco.Estado = dc("UF").left(2);
    }

    // A bank without a slip layout of its own issues through its correspondent, in the correspondent's layout
    // with the correspondent's agency and account; without one the kit refuses, naming the bank.
    if (!hasSlipLayout(conta.Banco.Codigo.value()) && !correspondente.isEmpty() && hasSlipLayout(correspondente)) {
        // Done last because rules above, such as the one for bank 399, compare the slip's bank
        // code and expect the title's own bank there.
        conta.Banco.Codigo = correspondente;
        // Agency and check digit move together, so a digit never ends up beside another agency's
        // number. If the correspondent's agency is blank, the pair set earlier stays.
        if (!conta.CodigoAgenciaCorrespondente.trimmed().isEmpty()) {
            conta.CodigoAgencia = conta.CodigoAgenciaCorrespondente;
            conta.DigitoAgencia = conta.DigitoAgenciaCorrespondente;
        }
        // The account is decided separately from the agency, so one may be replaced while the
        // other keeps its earlier value.
        if (!conta.NumeroContaCorrespondente.trimmed().isEmpty()) {
            conta.NumeroConta = conta.NumeroContaCorrespondente;
            conta.DigitoConta = conta.DigitoContaCorrespondente;
        }
    }
    return p;
}

} // namespace boleto
