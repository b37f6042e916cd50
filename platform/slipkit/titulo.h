// The slip object: everything a bank slip prints or encodes, filled by the caller, then encoded and rendered.
#pragma once

#include "platform/slipkit/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace korva::slipkit {

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TSimNao { aSim, aNao };
enum TFichaRegistro { tSim, tNao };
enum TTipoOcorrencia { toRemessaRegistrar, toRemessaBaixar, toRemessaAlterarVencimento };
enum TEmissaoBoleto { ebClienteEmite, ebBancoEmite };
enum TEspecieDocumento {
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edNotaPromissoria,
    edRecibo,
    edFatura,
    edOutros
};

// The abbreviation printed in the "Espécie doc." box.
QString especieDocumentoSigla(TEspecieDocumento especie);

// The bank code as three digits; assigning "", "0" or "000" clears it.
class TgbCodigoBanco
{
public:
    TgbCodigoBanco &operator=(const QString &code);
    operator QString() const { return m_code; }
    const QString &value() const { return m_code; }
    bool isEmpty() const { return m_code == QLatin1String("000"); }

private:
    QString m_code = QStringLiteral("000");
};

struct TgbBanco
{
    TgbCodigoBanco Codigo;
};

struct TgbEndereco
{
    QString Rua;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString Estado; // 2 characters
    QString CEP;    // 8 characters
};

struct TgbContaBancaria
{
    TgbBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    QString BoletoResponsabilidade;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    // Sicoob's contracted modality; the only value the module never sets.
    QString Modalidade = QStringLiteral("01");
};

struct TgbPessoa
{
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString RazaoSocial;
    QString EnderecoCedente;
    TgbEndereco Endereco;
    TgbContaBancaria ContaBancaria;
};

struct TgbCedente : TgbPessoa
{
    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;
};

class TgbTitulo
{
public:
    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    QString Parcela;
    QString DataJuliana;
    TAceiteDocumento AceiteDocumento = adNao;
    TSimNao ImprimeComprovanteEntrega = aNao;
    TFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    QDateTime DataProcessamento;
    QDateTime DataDocumento;
    QDateTime DataVencimento; // null: a slip without due date (factor 0000)
    QDateTime DataDesconto;
    QDateTime DataAbatimento;
    Currency ValorDocumento;
    Currency ValorDesconto;
    Currency ValorAbatimento;
    Currency ValorMoraJuros;
    Currency DescontoAbatimento;
    QStringList Instrucoes;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    int GeraObsevacaoPadraoVariaveis = 0;
    TgbCedente Cedente;
    TgbPessoa Sacado;
    TgbPessoa SacadoAvalista;
    // Pix of a hybrid slip: the payload a bank returned (checked, printed as is), else a dynamic code around
    // the location URL a bank returned, else a static code of the account's key. All empty: no QR.
    QString PixEmv;
    QString PixUrl;
    QString PixChave;
    QString PixTxid;

    // Renders the slip into the process's scratch folder and returns the file's full path (also written to
    // `caminho`). The file name is built from `prefixo`, `origem`, the bank and the nosso número.
    // `instrucoes` receives the instruction lines as laid out in the slip's instruction box.
    // Throws SlipError when the slip cannot be encoded or the file cannot be written.
    QString GerarPDF(const QString &prefixo, const QString &origem, QString &caminho, QStringList &instrucoes) const;
};

} // namespace korva::slipkit
