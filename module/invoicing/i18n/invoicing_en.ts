<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TF_FaturaCTeDetalhe</name>
    <message>
        <source>Situação</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Cancelamento</source>
        <translation>Cancellation</translation>
    </message>
    <message>
        <source>Valor Líquido</source>
        <translation>Net amount</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reopen</translation>
    </message>
    <message>
        <source>&amp;Boleto</source>
        <translation>&amp;Slip</translation>
    </message>
    <message>
        <source>Inclui CT-e</source>
        <translation>Add CT-e</translation>
    </message>
    <message>
        <source>Exclui CT-e</source>
        <translation>Remove CT-e</translation>
    </message>
    <message>
        <source>Fatura CT-e Detalhe</source>
        <translation>CT-e Invoice Detail</translation>
    </message>
    <message>
        <source>Número Fatura</source>
        <translation>Invoice number</translation>
    </message>
    <message>
        <source>Tomador</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Data Emissão</source>
        <translation>Issue date</translation>
    </message>
    <message>
        <source>Data Vencimento</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank account</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Espécie Cobrança</source>
        <translation>Collection type</translation>
    </message>
    <message>
        <source>Considera Quebra de Peso</source>
        <translation>Consider weight loss</translation>
    </message>
    <message>
        <source>Pesquisa a conta corrente (F3)</source>
        <translation>Look up the bank account (F3)</translation>
    </message>
    <message>
        <source>Pesquisa a espécie de cobrança (F3)</source>
        <translation>Look up the collection type (F3)</translation>
    </message>
    <message>
        <source>Documentos</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Mod.</source>
        <translation>Mod.</translation>
    </message>
    <message>
        <source>Esp.</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Emitente</source>
        <translation>Issuer</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Ganho</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Conta Corrente Inválida ou não cadastrada!</source>
        <translation>Invalid or unregistered bank account!</translation>
    </message>
    <message>
        <source>Espécie de Cobrança inválida ou não cadastrada.</source>
        <translation>Invalid or unregistered collection type.</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Título Convertido</source>
        <translation>Converted Title</translation>
    </message>
    <message>
        <source>Chave Título</source>
        <translation>Title Key</translation>
    </message>
    <message>
        <source>Valor Título</source>
        <translation>Title Amount</translation>
    </message>
    <message>
        <source>Valor em Aberto</source>
        <translation>Open Amount</translation>
    </message>
    <message>
        <source>Deseja excluir o CT-e dessa Fatura?</source>
        <translation>Remove this CT-e from the invoice?</translation>
    </message>
    <message>
        <source>Erro em excluir CT-e: </source>
        <translation>Error removing CT-e: </translation>
    </message>
    <message>
        <source>Deseja realmente Fechar a Fatura?</source>
        <translation>Do you really want to close the invoice?</translation>
    </message>
    <message>
        <source>Deseja realmente Reabrir a Fatura?</source>
        <translation>Do you really want to reopen the invoice?</translation>
    </message>
    <message>
        <source>ATENÇÃO: A Fatura está com situação Aberta. É necessário Fechar a Fatura para posteriormente gerar o Boleto.</source>
        <translation>ATTENTION: The invoice is open. Close the invoice first, then generate the bank slip.</translation>
    </message>
    <message>
        <source>ATENÇÃO: A Fatura não possui um Titulo Convertido, portanto não é possível gerar o Boleto.</source>
        <translation>ATTENTION: The invoice has no converted title, so no bank slip can be generated.</translation>
    </message>
    <message>
        <source>ATENÇÃO: O Titulo gerado não possui Espécie de Cobrança para Geração de Boleto ou que seja do tipo </source>
        <translation>ATTENTION: The generated title has no collection type for bank slips, or one of the type </translation>
    </message>
    <message>
        <source>ATENÇÃO: Não é possivel imprimir o boleto, porque essa Fatura está Cancelada e o título já liquidado.</source>
        <translation>ATTENTION: The bank slip cannot be printed because this invoice is cancelled and its title settled.</translation>
    </message>
    <message>
        <source>E-&amp;mail</source>
        <translation>E-&amp;mail</translation>
    </message>
    <message>
        <source>Enviar e-mail ao cliente da fatura</source>
        <translation>E-mail the invoice&apos;s customer</translation>
    </message>
    <message>
        <source>ATENÇÃO: Só é possível enviar por e-mail uma Fatura Fechada, com o Título Convertido.</source>
        <translation>WARNING: Only a Closed Invoice, with its Converted Title, can be sent by e-mail.</translation>
    </message>
    <message>
        <source>Deseja pedir agora ao banco a baixa do título? A instrução irá na próxima remessa.</source>
        <translation>Do you want to ask the bank to write off the title now? The instruction goes in the next remittance.</translation>
    </message>
</context>
<context>
    <name>TF_FaturaCTeDetalheCTe</name>
    <message>
        <source>Detalhes Fatura Selecionar CTe</source>
        <translation>Invoice Details Select CT-e</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Filtros</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Tomador</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Número CTe</source>
        <translation>CTe number</translation>
    </message>
    <message>
        <source>até</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Periodo Emissão</source>
        <translation>Issue period</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Unmark all</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Viagem</source>
        <translation>Trip</translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation>Ticket</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Taxa</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Seguro</source>
        <translation>Insurance</translation>
    </message>
    <message>
        <source>Valor Bruto</source>
        <translation>Gross amount</translation>
    </message>
    <message>
        <source>Valor Líquido</source>
        <translation>Net amount</translation>
    </message>
    <message>
        <source>CTe</source>
        <translation>CTe</translation>
    </message>
    <message>
        <source>Não foi possivél localizar documento(s) no periodo informado!</source>
        <translation>No document could be found in the given period!</translation>
    </message>
    <message>
        <source>Não foi possivél Localizar Documento(s)</source>
        <translation>No document could be found</translation>
    </message>
</context>
<context>
    <name>TF_Fatura_CTe</name>
    <message>
        <source>Nenhuma fatura na lista. Escolha a empresa, o tomador (0 = todos) e as situações e use Localiza.</source>
        <translation>No invoices listed. Choose the company, the customer (0 = all) and the states, then use Find.</translation>
    </message>
    <message>
        <source>Fatura CTe</source>
        <translation>CTe Invoice</translation>
    </message>
    <message>
        <source>Filtros</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Tomador</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>até</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Periodo Emissão</source>
        <translation>Issue period</translation>
    </message>
    <message>
        <source>Abertas</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fechadas</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Canceladas</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Pesquisa o tomador (F3)</source>
        <translation>Look up the customer (F3)</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Unmark all</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Fatura</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Criação</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Usuario Criação</source>
        <translation>Created by</translation>
    </message>
    <message>
        <source>Data Cancelamento</source>
        <translation>Cancellation date</translation>
    </message>
    <message>
        <source>Motivo Cancelamento</source>
        <translation>Cancellation reason</translation>
    </message>
    <message>
        <source>Atenção! Esse Tomador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>Attention! This customer is inactive in the system. Check the entity register! </translation>
    </message>
    <message>
        <source>Selecione pelo menos uma situação!</source>
        <translation>Select at least one state!</translation>
    </message>
    <message>
        <source>Período inicial e/ou final inválido !</source>
        <translation>Invalid start and/or end of period!</translation>
    </message>
    <message>
        <source>Período inicial não pode ser maior que o final !</source>
        <translation>The start of the period cannot be after its end!</translation>
    </message>
    <message>
        <source>Atenção! Informe o Tomador!</source>
        <translation>Attention! Enter the customer!</translation>
    </message>
    <message>
        <source>Instrução de fatura não parametrizada em:</source>
        <translation>Invoice instruction not set in:</translation>
    </message>
    <message>
        <source>Parametros de Vendas aba Frete aba CTE!</source>
        <translation>Sales parameters, Freight tab, CTE tab!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar a Espécie de Cobrança. Por favor, verifique!</source>
        <translation>Attention! The collection type is required. Please check!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar a Conta Corrente. Por favor, verifique!</source>
        <translation>Attention! The bank account is required. Please check!</translation>
    </message>
    <message>
        <source>Existem Documentos que compõe essa fatura.</source>
        <translation>There are documents in this invoice.</translation>
    </message>
    <message>
        <source>Exclua os documentos antes de excluir a Fatura!</source>
        <translation>Delete the documents before deleting the invoice!</translation>
    </message>
    <message>
        <source>A Fatura esta Fechada, por favor reabra para poder excluir.</source>
        <translation>The invoice is closed; reopen it to be able to delete it.</translation>
    </message>
    <message>
        <source>A Fatura existe titulo convertido, por favor reabra para poder excluir.</source>
        <translation>The invoice has a converted title; reopen it to be able to delete it.</translation>
    </message>
    <message>
        <source>Por favor selecione um Fatura para continuar!</source>
        <translation>Please select an invoice to continue!</translation>
    </message>
    <message>
        <source>Atenção! A Data de Vencimento não pode ser anterior à Data de Emissão. Por favor, verifique!</source>
        <translation>Attention! The due date cannot be earlier than the issue date. Please check!</translation>
    </message>
    <message>
        <source>Listagem…</source>
        <translation>Listing…</translation>
    </message>
    <message>
        <source>Exportar…</source>
        <translation>Export…</translation>
    </message>
</context>
<context>
    <name>TF_Fatura_Cte_Impressao</name>
    <message>
        <source>Impressão Fatura CTe</source>
        <translation>CT-e Invoice Print</translation>
    </message>
    <message>
        <source>Peso Origem</source>
        <translation>Origin Weight</translation>
    </message>
    <message>
        <source>Peso Destino</source>
        <translation>Destination Weight</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Seguro</source>
        <translation>Insurance</translation>
    </message>
    <message>
        <source>Valor ICMS</source>
        <translation>ICMS Amount</translation>
    </message>
</context>
<context>
    <name>fatura</name>
    <message>
        <source>Aberta</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fechada</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Cancelada</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automática</source>
        <translation>Automatic</translation>
    </message>
</context>
</TS>
