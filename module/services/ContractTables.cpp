// The data of the contract units: what each generated SOAP client registers when the module loads.
#include "module/services/ContractTables.h"

namespace korva::services::tables {

namespace {

// Namespaces the providers own. The values stand in for a deployment's own (see docs/service-contracts.md).
constexpr char dotNetDefault[] = "http://tempuri.org/";
// Both the three Ravex interface rows and the Ravex contract row use this value, so a parameter
// that names a Ravex contract would carry the same namespace as its interface. It ends without a
// slash, which is why the SOAP row writes its action as "+/%operationName%": the suffix has to
// bring the separator itself. If a slash is added here, drop the one in that row, or the action
// gets two.
constexpr char ravexService[] = "http://ravex.example/sivirafull/Service.asmx";
// Namespace of the LeitorCarnesWS interface. That row has a null SOAP action, so nothing is
// appended to this value and its trailing slash is simply part of the name. SafeTrace has no row
// in the contract table either, so the value reaches the registry through the interface alone, and
// the operation there can name no types beyond the schema types.
constexpr char safeTraceService[] = "http://ws.safetrace.example/";
// The interface row and the contract row for PamCard share this constant, and they need to stay in
// step. The parameter arg0:requestTO takes its namespace from the contract row, not from the
// interface, so changing one row alone would leave the operation and its argument in different
// namespaces. The row has no SOAP action, so this text is not extended.
constexpr char pamCardService[] = "http://webservice.pamcard.example/";

// The seven data-provider operations both ERP data servers offer.
#define KSV_DATA_PROVIDER_OPERATIONS                                                                                   \
    "AS_ApplyUpdates(ProviderName, Delta, MaxErrors, OwnerData, ErrorCount) "                                          \
    "AS_GetRecords(ProviderName, Count, Options, CommandText, Params, OwnerData, RecsOut) "                            \
    "AS_DataRequest(ProviderName, Data) AS_GetProviderNames() AS_GetParams(ProviderName, OwnerData) "                  \
    "AS_RowRequest(ProviderName, Row, RequestType, OwnerData) AS_Execute(ProviderName, CommandText, Params, "          \
    "OwnerData) "

// The Ravex operations with only simple parameters, which the plain HTTP bindings carry.
#define RAVEX_HTTP_OPERATIONS                                                                                          \
    "sgrCancelaProgramacao sgrRetornaReservasCliente Autenticar GravarLog RetornarViagemDevolucao CancelarViagem "     \
    "RetornarAnomalias RetornarNFsEntregues RetornarStatusVeiculo ConsultarPlacaDisponivel "                           \
    "CancelarViagemPlanejada"

// Short names for the style column, which keep the rows below readable. The rows with this style
// either build their action from the namespace, with a leading "+", or have none at all, as
// SafeTrace and PamCard do. They must stay constexpr, because the table that uses them is a
// constant expression.
constexpr Style doc = Style::Document;
// Besides the SOAP rows for ATM, MD-e and CEP, the Ravex GET and POST rows carry this style, so it
// does not by itself tell that an interface is called over SOAP; those two rows also have a null
// action. The three SOAP rows write their action in full, with "#" before the operation name and
// no leading "+".
constexpr Style rpc = Style::RemoteProcedure;
// Pattern for services that wrap the answer in an element named after the operation. readOperation
// puts the operation's name in place of the marker, so BuscaSMP gives BuscaSMPResult. The marker
// must be spelled exactly like this, since the replacement is a plain text search and a misspelt
// one would be registered as it stands. A row may also give a fixed name: PamCard's "return" has
// no marker and stays "return". A null pattern leaves the result element empty, as in the Ravex
// rows.
constexpr char netResult[] = "%operationName%Result";

// Rows of one unit must stay next to each other: readUnits compares a row only with the last unit,
// so the three WSIntegracaoRavex rows form one unit, while a later stray row would start a second
// unit of that name, and registering it would change nothing. Adjacent literals are joined without
// a separator, so each piece needs its trailing blank or two names fuse into one. Empty
// parentheses differ from none: BuscaListaSMP() is known to take only the leading token, whereas
// for a bare name such as BuscarCarga the rest of the parameters is unknown.
constexpr InterfaceRow interfaces[] = {
    {"ApisulLog", "Apisul", "ISMP", "Apisul trip monitoring requests (SMP: vehicles, drivers, trackers, route points)",
     dotNetDefault, true, "+ISMP/%operationName%", doc, "utf-8", netResult, nullptr, "token:int",
     "InsereSMP(smp:SMPModeloIntegracao) -> RetornoInsereSMP "
     "BuscaSMP(buscaSMPModeloIntegracao:BuscaSMPModeloIntegracao) -> RetornoBuscaSMP "
     "BuscaListaSMP() -> RetornoBuscaListaSMP "
     "CancelaSMP(cancelaSMPModeloIntegracao:CancelaSMPModeloIntegracao) -> RetornoCancelaSMP "
     "InserePontoSMP(listPontoSMP:ArrayOfSMPPontoModeloIntegracao, idSMP:long) -> RetornoInserePontoSMP "
     "FinalizaSMP(finalizaSMPModeloIntegracao:FinalizaSMPModeloIntegracao) -> RetornoFinalizaSMP "
     "BuscaTiposCarga(buscaTiposCargaModeloIntegracao:BuscaTiposCargaModeloIntegracao) -> RetornoBuscaTiposCarga "
     "BuscaTipoCarga(buscaTipoCargaModeloIntegracao:BuscaTipoCargaModeloIntegracao) -> RetornoBuscaTipoCarga "
     "BuscaSMPPlanoViagem(buscaSMPPlanoViagem:BuscaSMPPlanoViagemModeloIntegracao) -> RetornoBuscaSMPPlanoViagem "
     "AtualizaPreSMPCarregamento(preSMPModeloIntegracao:PreSMPModeloIntegracao) -> RetornoAtualizaPreSMPCarregamento "
     "ReprogramaSMP(reprogramacaoModeloIntegracao:ReprogramaSMPModeloIntegracao) -> RetornoReprogramaSMP "
     "InserePreSMP(preSMP:PreSMPModeloIntegracao) -> RetornoInserePreSMP"},
    {"WSCargas", "SGT", "ICargas", "SGT load (carga) integration", dotNetDefault, true, "+ICargas/%operationName%", doc,
     "utf-8", netResult, nullptr, nullptr,
     "GerarEncaixeRetira AtualizarPLPeObejtoPostalCorreios RecebimentoBooking SolicitarPreCalculoCarga "
     "InformarRotaCarga IntegrarValePedagioCarga InformarDadosTransporteCarga InformarEmbarqueContainer "
     "GerarCarregamento AjustarDatasPedido CallbackIntegracaoBooking SalvarDocumentoTransporte "
     "AdicionarCargaCompleta EnviarCancelamentoCarga EnviarCargaDocumentos ConfirmarFrete "
     "InformarSeparacaoMercadoria SalvarNavioViagemDirecao AlterarQuantidadeContainerBooking "
     "BuscarCargasPorTransportador BuscarCargasPorTransportadorV2 ConfirmarIntegracaoCargaTransportador "
     "EncerrarCarga BuscaTiposDeOperacao BuscarModelosVeiculares BuscarTiposDeCargaEmbarcador "
     "ConsultarCargaAtivaPorNumero AtualizarPedido AdicionarCarga AdicionarAgrupamentoDeCargas AgruparCargas "
     "AtualizarCarga AtualizarValorFrete AtualizarStatusPreCarga AtualizarRolagemCarga BuscarCarga "
     "BuscarCargasAgrupadasAguardandoIntegracao ConfirmarIntegracaoCargasAgrupadas BuscarSituacaoCarga "
     "BuscarDocumentacao BuscarDocumentacoesPendentesIntegracao BuscarCargasPendentesIntegracao "
     "BuscarCargasRedespachoPendenteIntegracao AdicionarPedido TransferirPedidoEntreCargas RemoverPedido "
     "ConfirmarIntegracaoCarga FecharCarga AverbarCarga BloquearCancelamentoCarga InformarSinitroAvariaCarga "
     "BuscarCargasAguardandoConfirmacaoCancelamento ConfirmarRecebimentoCancelamentoCarga "
     "SolicitarCancelamentoDaCarga SolicitarCancelamentoDosDocumentosDaCarga SolicitarCancelamentoDoPedido "
     "ConsultarDetalhesCancelamentoDaCarga ConsultarDetalhesCancelamentoDocumentosDaCarga "
     "ConsultarRateioFreteProdutos BuscarCargaPorCodigosIntegracao BuscarResumoCargaPorCodigosIntegracao "
     "BuscarCarregamentoEmMontagemPendenteIntegracao BuscarCarregamentosPendentesIntegracao BuscarPreCarga "
     "ConfirmarIntegracaoCarregamento ConfirmarIntegracaoCarregamentoEmMontagem VincularCargas "
     "BloquearCargaFilaCarregamento LiberarCargaFilaCarregamento LiberarEmissaoSemNFe "
     "SolicitarEnvioEmailDocumentosDaCarga ConfirmarImpressaoCarga "
     "ConfirmarIntegracaoCargaComCanhotosDigitalizados AlterarNumeroCarga RemoverOutrosNumerosCarga "
     "ConsultarCargaPedido InformarInicioViagemCarga BuscarCargasCanceladasPorTransportador "
     "ConfirmarIntegracaoCancelamentoTransportador BuscarDiarioBordo AlterarPedido AtualizarModeloVeicularCarga "
     "BuscarReciboValePedagio BuscarListaReciboValePedagio BuscarDocumentoCIOT "
     "ConsultarAlteracoesPedidosFinalizadas BuscarCargasComCanhotosDigitalizados CriarFaixaTemperatura "
     "AtualizarFaixaTemperatura BuscarEDINotfisCargas BuscarAgrupamentoCarga "
     "ConfirmarConsultaAlteracoesPedidosFinalizadas BuscarCargaPedidoDestinado BuscarDetalhesValePedagio "
     "ConfirmarIntegracaoCargaPedidoDestinado DisponibilizarCargaPedidosDestinadoParaSeparacao "
     "BuscarCargaPorTransportador SalvarProduto IniciarViagem FinalizarViagem AtualizarPrevisaoEntrega"},
    {"WSNFe", "SGT", "INFe", "SGT invoice (NF-e) integration", dotNetDefault, true, "+INFe/%operationName%", doc,
     "utf-8", netResult, nullptr, nullptr,
     "BuscarNotasFiscaisVinculadas EnviarStreamImagemCanhoto EnviarImagemCanhotoLeituraOCR EnviarImagemCanhoto "
     "BuscarCargasAguardandoNotasFiscais ConfirmarRecebimentoCargaAguardandoNotasFiscais EnviarArquivoXMLNFe "
     "IntegrarNotasFiscais IntegrarNotasFiscaisComAverbacaoeValePedagio IntegrarNotaFiscal "
     "InformarCancelamentoNotaFiscal IntegrarNotaFiscalPorPedido SolicitarNotasFiscais BuscarCanhotosAvulsos "
     "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario "
     "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario ExcluirNotaFiscalPorChave "
     "ExcluirNotaFiscal RemoverNotaFiscal InformarNotasFiscaisPorNumeroControle InformarDadosContabeisNotaFiscal "
     "IntegrarDadosNotasFiscais EnviarStreamImagemOcorrencia EnviarDigitalizacaoCanhoto EnviarImagemOcorrencia "
     "BuscarCanhotosNotasFiscaisDigitalizados ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais BuscarCanhoto "
     "BuscarCanhotoPorChaveNFe SolicitarCancelamentoDoPedido EnvioNFeColeta BuscarNotasPorNumeroCarga "
     "EnviarXMLNotaFiscal VincularNotaFiscal"},
    {"WSCTe", "SGT", "ICTe", "SGT CT-e integration", dotNetDefault, true, "+ICTe/%operationName%", doc, "utf-8",
     netResult, nullptr, nullptr,
     "BuscarAverbacaoCTes BuscarCTes BuscarCTesTk BuscarCTesPorCarga BuscarCTesPorOcorrencia BuscarCTesPorBoleto "
     "BuscarCTesPorPeriodo BuscarCTesPorPeriodoTk BuscarCTesComplementaresAguardandoIntegracao "
     "ConfirmarIntegracaoCTeComplementar GerarCCe EnviarCCe ConfirmarRecebimentoCancelamentoCTeComplementar "
     "BuscarCTePorProtocolo InformarPrevisaoPagamentoCTe ConfirmarPagamentoCTe "
     "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta BuscarTitulosPorPeriodo "
     "BuscarCTeCanceladoPorProtocolo ConfirmarConsultaCTeCancelado BuscarOutrosDocsPorPeriodo BuscarFaturaCTes "
     "QuitarTituloCTe BuscarFaturasCTePorProtocolo BuscarNotaFiscal BuscarCTesFaturadosPendenteDeIntegracao "
     "ConfirmarIntegracaoCTeFaturado VerificarSituacaoCTe EnviarArquivoXMLCTe AnularCTe "
     "IntegrarDadosCTesAnteriores IntegrarCTesAnteriores ReemitirCTesRejeitados RetornarIntegracaoPagamento "
     "BuscarCTePorChave EnviarCTeAnterior EnviarDadosAverbacao BuscarDadosAverbacao SalvarDadosDoMercante "
     "IntegrarDadosCTeAnteriores RealizarAnulacaoGerencial EnviarCTe"},
    {"WSMDFe", "SGT", "IMDFe", "SGT MDF-e integration", dotNetDefault, true, "+IMDFe/%operationName%", doc, "utf-8",
     netResult, nullptr, nullptr,
     "BuscarMDFes BuscarMDFesPorCarga BuscarMDFesPorPeriodo BuscarMDFePorProtocolo "
     "SolicitarEncerramentoMDFePorChaveCTe EnviarArquivoXMLMDFe ConsultaStatusMDFePorChaveCTe SolicitarEmissaoMDFe "
     "BuscarMDFesPorMDFeManual EnviarMDFeAquaviario AtualizarSituacaoMDFeAquaviario"},
    {"WSIntegracaoRavex", "Ravex", "SiviraFullWebServiceSoap", "Ravex trip, delivery and vehicle-status exchange",
     ravexService, true, "+/%operationName%", doc, "utf-8", nullptr, nullptr, "Login, Senha",
     "sgrImportarProgramacao sgrAdicionarProgramacao sgrCancelaProgramacao sgrEditarProgramacao "
     "sgrRetornaReservasCliente Autenticar ImportarViagem ImportarVendedor ImportarGerente ImportarSupervisor "
     "ImportarPromotor ImportarMotorista GravarLog ImportarCliente ImportarTransportadora ImportarProduto "
     "RetornarViagemDevolucao CancelarViagem ConsultaIndicadores ImportarRoteiroViagem RetornarAnomalias "
     "RetornarNFsEntregues RetornarStatusVeiculo ConsultarPlacaDisponivel ImportarViagemFaturada "
     "ImportarViagemPlanejada CancelarViagemPlanejada"},
    {"WSIntegracaoRavex", "Ravex", "SiviraFullWebServiceHttpGet", "the same service over plain HTTP GET", ravexService,
     true, nullptr, rpc, "utf-8", nullptr, "string", "Login, Senha", RAVEX_HTTP_OPERATIONS},
    {"WSIntegracaoRavex", "Ravex", "SiviraFullWebServiceHttpPost", "the same service over plain HTTP POST",
     ravexService, true, nullptr, rpc, "utf-8", nullptr, "string", "Login, Senha", RAVEX_HTTP_OPERATIONS},
    {"U_AverbacaoSeguroATM", "ATM", "ATMWebSvrPortType", "ATM insurance endorsement of CT-e and NF-e", "urn:ATMWebSvr",
     false, "urn:ATMWebSvr#%operationName%", rpc, "ISO-8859-1", nullptr, "string", "usuario, senha, codatm",
     "averbaCTe(xmlCTe) -> string averbaCTe20(xmlCTe) -> string "
     "averbaNFe(xmlNFe) -> string averbaNFe20(xmlNFe) -> string "
     "averbaATM(Serie Numero UFOrigem UFDestino Urbano TipoMercadoria ValorMercadoria Placa CodigoLiberacao "
     "CPFMotorista CNPJEmissor OCD IC RI TranspProprio DataEmissao TipoDocto TipoTransporte TipoMovimento TaxaRCFDC "
     "PercursoComplementar PercursoComplementarTransporte PercursoComplementarUFOrigem PercursoComplementarUFDestino "
     "RGMotorista Ramo Filial Rastreado Escolta Observacoes ValorContainner ValorAcessorios MeiosProprios "
     "DataEmbarque ValorFrete ValorDespesas ValorImpostos ValorLucrosEsperados ValorAvarias CodigoDaMercadoria "
     "HoraEmbarque CEPOrigem CEPDestino CNPJDDR MercadoriaNova TipoDeViagem) -> string "
     "listaErros() -> string "
     "AddBackMail(aplicacao, assunto, remetentes, destinatarios, corpo, chave, chaveresp) -> string"},
    {"WSIntegracaoSafeTrace", "SafeTrace", "LeitorCarnesWS", "SafeTrace XML submission", safeTraceService, true,
     nullptr, doc, "UTF-8", nullptr, nullptr, "", "xml(xml, codigoEmpresa, senha) -> string"},
    {"U_RoterizacaoVisilogWS", "VisiLog", "VisiLog_Rotas_PRO_WSSoap", "VisiLog route planning", dotNetDefault, true,
     "+%operationName%", doc, "utf-8", nullptr, "string", "",
     "getRotas(SeacAut, Lote, status, codRota, date) -> string "
     "deletePedidosLote(SeacAut, Lote, Justificativa) -> string "
     "getRotasPer(SeacAut, Lote, status, codRota, dateI, dateF) -> string"},
    {"InvoiceCareServices1", "InvoiceCare", "InvoiceCareServicesSoap", "InvoiceCare NF-e data", dotNetDefault, true,
     "+%operationName%", doc, "utf-8", netResult, nullptr, "",
     "ObterDadosNFe(userName, Password, chaveNFe) ObterListagemNFe(userName, Password, tipoNfe:int, PeriodoMesAno)"},
    {"WS_PamCard", "PamCard", "WSTransacional", "PamCard transactional service (a context name and key/value fields)",
     pamCardService, true, nullptr, doc, nullptr, "return", nullptr, "", "execute(arg0:requestTO) -> responseTO"},
    {"WS_MDE", "MD-e", "IKSV", "own ERP SOAP data server: received NF-e (MD-e)", "urn:U_KSV-IKSV", false,
     "urn:U_KSV-IKSV#%operationName%", rpc, "utf-8", nullptr, nullptr, "",
     KSV_DATA_PROVIDER_OPERATIONS
     "XmlArmazenado(grupo, chave) -> base64Binary "
     "ConsultaNotasDestinadas(grupo, cnpj, datainicial, datafinal, limit:int, customwhere) "
     "-> NFeStructArray"},
    {"WS_CEP", "CEP", "IKSVCep", "own ERP SOAP data server: postal codes (CEP)", "urn:U_KSV-IKSVCep", false,
     "urn:U_KSV-IKSVCep#%operationName%", rpc, "utf-8", nullptr, nullptr, "",
     KSV_DATA_PROVIDER_OPERATIONS "ConsultaCep(pHashAut, cep, pInfo) -> CepStructArray "
                                  "ConsultaEndereco(pHashAut, endereco, bairro, nome_munic, uf, limit:int, pInfo) "
                                  "-> CepStructArray"},
};

#undef KSV_DATA_PROVIDER_OPERATIONS
#undef RAVEX_HTTP_OPERATIONS

// A null namespace sends each name through the namespace rules; a given one applies to the whole
// row. Names must be unique within a service but may recur across services, as Cliente does in SGT
// and Ravex. Order inside a service is free, because types are checked after all its names are
// read: requestTO uses fieldTO before it is described. A bare name registers a contract without
// fields. In ArrayOfSMPPontoModeloIntegracao=SMPPontoModeloIntegracao[] the item element defaults
// to the item type, while responseTO=fieldTO[fields] names its item element "fields".
constexpr ContractRow contracts[] = {
    {"Apisul", nullptr, true,
     "BaseModeloIntegracao BuscaSMPModeloIntegracao BuscaSMPPlanoViagemModeloIntegracao "
     "BuscaTipoCargaModeloIntegracao BuscaTiposCargaModeloIntegracao CancelaSMPModeloIntegracao Coordenada "
     "FiltroBuscaSMPPlanoViagem FinalizaSMPModeloIntegracao MotoristaModeloIntegracao "
     "PreSMPCarregamentoModeloIntegracao PreSMPModeloIntegracao PreSMPMotoristaModeloIntegracao "
     "PreSMPPontoCargaModeloIntegracao PreSMPPontoModeloIntegracao PreSMPRastreadorModeloIntegracao "
     "PreSMPVeiculoModeloIntegracao RastreadorModeloIntegracao ReprogramaSMPModeloIntegracao "
     "RetornoAtualizaPreSMPCarregamento RetornoBuscaListaSMP RetornoBuscaSMP RetornoBuscaSMPPlanoViagem "
     "RetornoBuscaTipoCarga RetornoBuscaTiposCarga RetornoCancelaSMP RetornoFinalizaSMP RetornoInserePontoSMP "
     "RetornoInserePreSMP RetornoInsereSMP RetornoMensagem RetornoMensagemModelo RetornoModelo "
     "RetornoReprogramaSMP SMPModeloIntegracao SMPPlanoViagemModeloIntegracao "
     "SMPPlanoViagemPontoInteresseModeloIntegracao SMPPontoCargaModeloIntegracao "
     "SMPPontoDocumentoSMPModeloIntegracao SMPPontoModeloIntegracao SMPPontoReprogramacaoModeloIntegracao "
     "SMPResumidaModeloIntegracao TipoCargaModeloIntegracao VeiculoModeloIntegracao "
     "ArrayOfSMPPontoModeloIntegracao=SMPPontoModeloIntegracao[]"},
    {"SGT", nullptr, true,
     "Agrupador AgrupamentoCarga AjusteDatasPedido AlteracaoPedido Anexo ApoliceSeguro AtualizacaoStatusEtapa "
     "Averbacao Banco BlocoCarregamento BlocosPedidosCarregamento Booking BookingContainer BookingContainerDetails "
     "BookingPortage BookingPortageCargoDetails BookingPortageFreight BookingPortageRoutingInformation "
     "BookingStatus BookingStatusAir BookingStatusMaritme CCe CIOT CTe CTeAnterior CTeAnteriorNota CTeAnulacao "
     "CTeAverbacao CTeComplementar CTeFatura CTeSubstituicao CampoCCe CamposCCe CanalEntrega CanalVenda Canhoto "
     "CanhotoAvulso CanhotoNotaFiscal Carga CargaAgrupadaAguardandoIntegracao CargaAtualizacaoRolagem "
     "CargaCancelamento CargaDocumentos CargaFilhaAguardandoIntegracao CargaIntegracao CargaIntegracaoCompleta "
     "CargaPedidoProduto CargaPreCalculoFrete CargaPreCalculoFreteDadosPedido CargaRotaFrete CargaSituacao "
     "Carregamento CarregamentoPreCarga CentroCusto CentroResultado Certificado Cliente CodigosIntegracao "
     "Componente ComponenteAdicional ContaContabil Container DadosAverbacao DadosBancarios DadosCTes "
     "DadosDoMercante DadosNotaFiscal DadosTransporte DadosTransporteMaritimo Deposito Despachante Distribuicao "
     "DivisaoCapacidadeModeloVeicular Doca Documentacao Documento DocumentoAnterior DocumentoAnteriorPapel "
     "DocumentoTransporte DocumentosCTe Duplicata EDINotfis EmbarqueContainer Empresa EmpresaResponsavel Endereco "
     "EnderecoDadosComplementares EnderecoProduto EnvioCancelamentoAverbacaoCTe EnvioCancelamentoCTe "
     "EnvioCancelamentoCarga Equipamento Especie FaixaTemperatura Faturas FaturasCTe Filiais Filial "
     "FinalidadeProduto FreteNegociado FreteNegociadoAprovador FreteRota FreteValor Fronteira Funcionario "
     "GrupoPessoa ICMS ISS InLand InformacaoCarga InformacaoModal InformacoesAdicionais Justificativa "
     "JustificativaCancelamento LinhaSeparacao Localidade Lote MDFe MDFeAquaviario MDFeManual Marca MarcaProduto "
     "MesoRegiao ModalAereo ModalAereoManuseio ModalAquaviario ModalAquaviarioBalsa ModalAquaviarioContainer "
     "ModalAquaviarioContainerDocumento ModalDutoviario ModalFerroviario ModalFerroviarioFerrovia ModalMultimodal "
     "ModalMultimodalContainer ModalMultimodalContainerDocumento ModalRodoviario Modelo ModeloVeicular Motorista "
     "MotoristaContato NFe Navio NavioViagem NotaFiscal NotaFiscalChave NotaFiscalContabilizacao Observacao "
     "Ocorrencia Organizacao OutroDocumento Pais Pedido PedidoAgrupamento PerfilAcesso Pessoa PlanoDeConta Porto "
     "PortoViagem PostagemCorreios PracaValePedagio Produto ProdutoDivisaoCapacidade ProdutoPerigoso "
     "PropostaComercial Proprietario ProtocoloMDFeManual Protocolos QuantidadeCarga RateioFreteProduto "
     "RateioFreteProdutoComponentes Regiao RequestAnulacaoGerencial RetornoAlteracaoPedido RetornoBooking "
     "RetornoIntegracaoPagamento Roteirizacao Schedule SegmentoVeiculo Seguradora Seguro SituacaoCTe Stage "
     "SubareaCliente TecnologiaRastreador TerminalPorto TipoCargaEmbarcador TipoComunicacaoRastreador "
     "TipoContainer TipoDT TipoDetalhe TipoEmbalagem TipoOperacao TipoPercurso Titulo TokenCte TokenNF Transbordo "
     "UnidadeDeMedida UnidadeMedida UnidadeNegocio ValePedagio Veiculo ViaTransporte Viagem Volume"},
    {"Ravex", ravexService, true,
     "Anomalia Cliente CoordenadaRoteiro DestinatarioProgramacao Entrega EntregaPlanejada Indicadores Item "
     "ItemAnomalia ItemDevolucao Motorista NotaEntregue NotaFiscal Pessoa Produto Retorno RetornoDevolucao "
     "ReturnDataset RoteiroViagem StatusVeiculo Table Transportadora Viagem ViagemPlanejada programacao "
     "sgrAdicionarProgramacaoResult sgrCancelaProgramacaoResult sgrEditarProgramacaoResult "
     "sgrRetornaReservasCliente sgrRetornaReservasClienteResult"},
    {"MD-e", "urn:U_KSV", false,
     "NFeStruct(chave:string, situacao:string, serie:string, dtautorizacao:string, dtemissao:string, "
     "dtcancelamento:string, docdestinatario:string, nomedestinatario:string, cnpj:string, nnf:int, codnf:int, "
     "xmldestinatario:string, eventos:int, email:string) "
     "NFeStructArray=NFeStruct[]"},
    {"CEP", "urn:ActionWebService", false,
     "CepStruct(cod_munic:string, cep:string, endereco:string, uf:string, nome_munic:string, bairro:string) "
     "CepStructArray=CepStruct[]"},
    {"PamCard", pamCardService, true,
     "requestTO(context:string, fields:fieldTO[fields]) fieldTO(key:string, value:string) "
     "responseTO=fieldTO[fields]"},
};

// Where a contract sits among the providers' CLR namespaces is the providers' choice; these rules are ours.
constexpr NamespaceRule rules[] = {
    {"Apisul", "RetornoAtualizaPreSMP", "ApisulLog.Negocio.Integracao.Modelo.Retorno"},
    {"Apisul", "RetornoInserePreSMP", "ApisulLog.Negocio.Integracao.Modelo.Retorno"},
    {"Apisul", "Retorno", "ApisulLog.Integracao.Modelo.Retorno"},
    {"Apisul", "PreSMP", "ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"},
    {"Apisul", "Busca", "ApisulLog.Integracao.Modelo.Chamada"},
    {"Apisul", "Cancela", "ApisulLog.Integracao.Modelo.Chamada"},
    {"Apisul", "Finaliza", "ApisulLog.Integracao.Modelo.Chamada"},
    {"Apisul", "ReprogramaSMP", "ApisulLog.Integracao.Modelo.Chamada"},
    {"Apisul", "", "ApisulLog.Integracao.Modelo"},
    {"SGT", "MDFe", "Dominio.ObjetosDeValor.WebService.MDFe"},
    {"SGT", "CTe", "Dominio.ObjetosDeValor.WebService.CTe"},
    {"SGT", "Cte", "Dominio.ObjetosDeValor.WebService.CTe"},
    {"SGT", "CCe", "Dominio.ObjetosDeValor.WebService.CTe"},
    {"SGT", "NFe", "Dominio.ObjetosDeValor.Embarcador.NFe"},
    {"SGT", "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe"},
    {"SGT", "TokenNF", "Dominio.ObjetosDeValor.Embarcador.NFe"},
    {"SGT", "Canhoto", "Dominio.ObjetosDeValor.Embarcador.NFe"},
    {"SGT", "Carga", "Dominio.ObjetosDeValor.WebService.Carga"},
    {"SGT", "Carregamento", "Dominio.ObjetosDeValor.WebService.Carga"},
    {"SGT", "Pedido", "Dominio.ObjetosDeValor.WebService.Carga"},
    {"SGT", "", "Dominio.ObjetosDeValor"},
};

} // namespace

// Windows Communication Foundation places a data contract of CLR namespace N in this base followed by N.
const char dataContractBase[] = "http://schemas.datacontract.org/2004/07/";

// The order of the rows is part of the result: units are built in this order and later registered
// in it, and the registry reports them in registration order. The span refers to an array that
// lives as long as the program, so callers may keep it and the text pointers in its rows without
// copying.
std::span<const InterfaceRow> interfaceRows()
{
    // The span takes its length from the array type, so adding a row needs no count to be changed.
    // The array is constexpr and therefore filled before any dynamic initialisation runs, which
    // lets start-up code in another source file call this without depending on the order in which
    // globals are constructed.
    return interfaces;
}

// readContracts walks all these rows for each unit and keeps those whose service equals the
// unit's, so several rows of one service add up to a single list. The four SGT units each get the
// full SGT list this way, and the registry then holds one entry per namespace and name. A service
// without a row, such as ATM or VisiLog, is no error: its list is empty, and its operations can
// name only schema types.
std::span<const ContractRow> contractRows()
{
    // Like the interface rows, these are constant data with a length known from the type. Their
    // texts are not checked at compile time: a duplicate name, an unknown type or an unreadable
    // entry shows up as korva::Error when the units are first read, so an edit here should be
    // followed by a run that loads them.
    return contracts;
}

// The order of the rules decides the outcome, since the first match wins. RetornoInserePreSMP
// contains both "Retorno" and "PreSMP", so its own rule has to precede those two. RetornoBuscaSMP
// must meet "Retorno" before "Busca", or it would land among the request contracts. A new, more
// specific rule therefore goes above the general ones of its service. Rules of different services
// do not affect each other, because the service is compared first.
std::span<const NamespaceRule> namespaceRules()
{
    // Matching looks for the text anywhere in the name and respects case: TokenCte is missed by
    // "CTe" and found by "Cte", and SMPPontoReprogramacaoModeloIntegracao is missed by
    // "ReprogramaSMP" and falls through to the empty text. That empty text must stay the last rule
    // of its service, as it hides whatever follows. It also ensures that each Apisul and SGT name
    // gets a namespace; a service with a null namespace and no such rule can fail on a new name.
    return rules;
}

} // namespace korva::services::tables
