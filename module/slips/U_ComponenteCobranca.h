// Our own bank-slip component for accounts set to use the outside one: the same objects and property
// names as the automation object "CobreBemX.ContaCorrente", printing through the slip kit. There is no such
// component on this platform, so the slip run creates this one where it would create that.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace boleto::cobranca {

// A collection of the component: Add() appends an item and hands it back to be filled.
// Items keep their address while the collection grows.
template <typename T>
class Colecao
{
public:
    void Clear() { m_itens.clear(); }
    T &Add() { return m_itens.emplace_back(); }
    int Count() const { return int(m_itens.size()); }
    const T &operator[](int i) const { return m_itens.at(std::size_t(i)); }
    auto begin() const { return m_itens.begin(); }
    auto end() const { return m_itens.end(); }

private:
    std::deque<T> m_itens;
};

struct EnderecoEmail
{
    QString Nome;
    QString Endereco;
};

struct PadroesDocumento
{
    QString Demonstrativo;
    QString InstrucoesCaixa; // one or more lines, printed in the slip's instruction box
};

// What the component does with a document when asked. The stand-in only prints: its
// ImprimeBoletosSemPreview prints every document whatever these say, and nothing here sends e-mail or
// writes a remittance file.
struct ControleProcessamento
{
    int Imprime = 0;
    int EnviaEmail = 0;
    int GravaRemessa = 0;
};

// One slip. Dates are texts "dd/mm/yyyy" (an empty due date: a slip without one).
struct Documento
{
    QString NumeroDocumento;
    QString NomeSacado;
    QString CPFSacado;
    QString CNPJSacado; // when set, the payer is a company
    QString EnderecoSacado;
    QString BairroSacado;
    QString CidadeSacado;
    QString EstadoSacado;
    QString CepSacado;
    QString DataDocumento;
    QString DataVencimento;
    QString DataProcessamento;
    double ValorDocumento = 0;
    double PercentualJurosDiaAtraso = 0;
    double ValorJurosDiaAtraso = 0;
    double PercentualMultaAtraso = 0;
    double valorMultaAtraso = 0;
    double ValorDesconto = 0;
    int ValorOutrosAcrescimos = 0;
    PadroesDocumento PadroesBoleto;
    Colecao<EnderecoEmail> EnderecosEmailSacado;
    ControleProcessamento ControleProcessamentoDocumento;
    QString NossoNumero; // the bare number, without check digit
    // Asks the component to compute the nosso número's check digit. The kit always computes it from the
    // bare number, so for the stand-in the flag only records that the number fits the bank's width: a
    // longer one (flag left false) is refused by the kit when printing.
    bool CalculaDacNossoNumero = false;
};

struct Smtp
{
    QString Servidor;
    int Porta = 25;
    QString Usuario;
    QString Senha; // held for the interface only: the stand-in sends no e-mail and never shows it
};

struct Remetente
{
    QString Endereco;
    QString Nome;
};

struct PadroesEmailConta
{
    QString Assunto;
    int FormaEnvio = 0;
    Remetente EmailFrom;
};

struct BoletoEmail
{
    Smtp SMTP;
    QString URLImagensCodigoBarras;
    QString URLLogotipo;
    PadroesEmailConta PadroesEmail;
};

// The printed slip. The kit draws its own bar code and one page layout (receipt above, ficha below), so
// the image folder, logo file, top margin and a custom HTML receipt are kept but do not change the page.
struct BoletoImpresso
{
    QString LayoutBoleto = QStringLiteral("CarnetReciboTopo"); // or "PadraoReciboPersonalizado"
    QString HTMLReciboPersonalizado;
    QString CaminhoImagensCodigoBarras;
    QString ArquivoLogotipo;
    int MargemSuperior = 0;
};

struct PadroesConta
{
    BoletoEmail PadroesBoletoEmail;
    BoletoImpresso PadroesBoletoImpresso;
};

// The root object: the beneficiary's account and its documents.
class ContaCorrente
{
public:
    // The real component knows its bank and wallet from its licence file; the stand-in is told them.
    QString CodigoBanco; // "237", "1", ...
    QString Carteira;

    QString CodigoAgencia;       // "NNNN" or "NNNN-D"
    QString NumeroContaCorrente; // "NNNNN-D"
    QString CodigoCedente;
    QString InicioNossoNumero;
    QString FimNossoNumero;
    QString ProximoNossoNumero;
    PadroesConta PadroesBoleto;
    Colecao<Documento> DocumentosCobranca;

    // How many digits of nosso número the bank's layout in the kit takes (the widest form it accepts).
    // Throws korva::slipkit::SlipError for a bank the kit has no layout for.
    QString MascaraNossoNumero() const;

    // Renders every document, one page each, into one PDF in the user's temporary folder and hands it to the
    // printer. Errors of the kit (korva::slipkit::SlipError) and of the component's own fields (korva::Error)
    // are passed on; nothing is printed then. Without documents nothing happens.
    void ImprimeBoletosSemPreview();
};

// Creates the component registered under `progId` (letter case ignored); throws korva::Error
// "Classe não registrada: <progId>" for any other.
std::unique_ptr<ContaCorrente> CriaComponente(const QString &progId);

// Called with the component each time it starts printing; for tests. An empty function removes it.
void DefineObservador(std::function<void(const ContaCorrente &)> observador);

} // namespace boleto::cobranca
