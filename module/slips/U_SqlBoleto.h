// The statements of the slip run: the title query (one row per title to print, with everything its slip
// needs) and the auxiliary reads of the slip fields.
#pragma once

#include <QStringList>

namespace boleto::sql {

// Q_Impressao_Boleto_Laser. Parameters OPCAO_VALOR and DATA_BASE; the blocks "CRITERIO-00" (titles of
// IN-list key 10) and "CRITERIO-01" (notes of key 9) close the inner WHERE clause.
QStringList TitulosBoleto();

QStringList Parametros();            // :codigo_empresa
QStringList ParametrosFinanceiro();  // :CODIGO_EMPRESA
QStringList DadosCedente();          // :EMPRESA
QStringList ObservacaoBanco();       // :BANCO, :SEQUENCIAL_CONTA_CORRENTE
QStringList AgenciaBoleto();         // :SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE

// Generation: the nosso-número block, the stored slip and the title's digitable line.
QStringList GeraNossoNumero();       // :p_sequencial_titulo_receber
QStringList InsereBoleto();
QStringList AtualizaLinhaDigitavel(); // :LINHA_DIGITAVEL, :SEQUENCIAL_TITULO_RECEBER
QStringList TravaTitulo();            // :SEQUENCIAL_TITULO_RECEBER; the title's row locked to the end of the unit
QStringList UltimoBoletoId();         // :SEQUENCIAL_TITULO_RECEBER
QStringList UltimosBoletosEstagiados(); // newest stored slip of each title of IN-list key 10
QStringList DadosBoletoTitulo();      // nosso número and digitable line; :SEQUENCIAL_TITULO_RECEBER
QStringList HtmlBoletoComponente();   // :CODIGO_BANCO

} // namespace boleto::sql
