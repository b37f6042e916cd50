<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>TF_FaturaCTeDetalhe</name>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Cancelamento</source>
        <translation>Cancelación</translation>
    </message>
    <message>
        <source>Valor Líquido</source>
        <translation>Valor neto</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reabrir</translation>
    </message>
    <message>
        <source>&amp;Boleto</source>
        <translation>&amp;Boleto</translation>
    </message>
    <message>
        <source>Inclui CT-e</source>
        <translation>Incluye CT-e</translation>
    </message>
    <message>
        <source>Exclui CT-e</source>
        <translation>Excluye CT-e</translation>
    </message>
    <message>
        <source>Fatura CT-e Detalhe</source>
        <translation>Factura CT-e Detalle</translation>
    </message>
    <message>
        <source>Número Fatura</source>
        <translation>Número factura</translation>
    </message>
    <message>
        <source>Tomador</source>
        <translation>Tomador</translation>
    </message>
    <message>
        <source>Data Emissão</source>
        <translation>Fecha emisión</translation>
    </message>
    <message>
        <source>Data Vencimento</source>
        <translation>Fecha vencimiento</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta corriente</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Espécie Cobrança</source>
        <translation>Especie cobro</translation>
    </message>
    <message>
        <source>Considera Quebra de Peso</source>
        <translation>Considera pérdida de peso</translation>
    </message>
    <message>
        <source>Pesquisa a conta corrente (F3)</source>
        <translation>Busca la cuenta corriente (F3)</translation>
    </message>
    <message>
        <source>Pesquisa a espécie de cobrança (F3)</source>
        <translation>Busca la especie de cobro (F3)</translation>
    </message>
    <message>
        <source>Documentos</source>
        <translation>Documentos</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Mod.</source>
        <translation>Mod.</translation>
    </message>
    <message>
        <source>Esp.</source>
        <translation>Esp.</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Emitente</source>
        <translation>Emisor</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Pérdida</translation>
    </message>
    <message>
        <source>Ganho</source>
        <translation>Ganancia</translation>
    </message>
    <message>
        <source>Conta Corrente Inválida ou não cadastrada!</source>
        <translation>¡Cuenta corriente inválida o no registrada!</translation>
    </message>
    <message>
        <source>Espécie de Cobrança inválida ou não cadastrada.</source>
        <translation>Especie de cobro inválida o no registrada.</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Título Convertido</source>
        <translation>Título Convertido</translation>
    </message>
    <message>
        <source>Chave Título</source>
        <translation>Clave Título</translation>
    </message>
    <message>
        <source>Valor Título</source>
        <translation>Valor Título</translation>
    </message>
    <message>
        <source>Valor em Aberto</source>
        <translation>Valor Pendiente</translation>
    </message>
    <message>
        <source>Deseja excluir o CT-e dessa Fatura?</source>
        <translation>¿Desea excluir el CT-e de esta Factura?</translation>
    </message>
    <message>
        <source>Erro em excluir CT-e: </source>
        <translation>Error al excluir CT-e: </translation>
    </message>
    <message>
        <source>Deseja realmente Fechar a Fatura?</source>
        <translation>¿Desea realmente Cerrar la Factura?</translation>
    </message>
    <message>
        <source>Deseja realmente Reabrir a Fatura?</source>
        <translation>¿Desea realmente Reabrir la Factura?</translation>
    </message>
    <message>
        <source>ATENÇÃO: A Fatura está com situação Aberta. É necessário Fechar a Fatura para posteriormente gerar o Boleto.</source>
        <translation>ATENCIÓN: La Factura está Abierta. Es necesario Cerrar la Factura para después generar el Boleto.</translation>
    </message>
    <message>
        <source>ATENÇÃO: A Fatura não possui um Titulo Convertido, portanto não é possível gerar o Boleto.</source>
        <translation>ATENCIÓN: La Factura no tiene un Título Convertido, por lo tanto no es posible generar el Boleto.</translation>
    </message>
    <message>
        <source>ATENÇÃO: O Titulo gerado não possui Espécie de Cobrança para Geração de Boleto ou que seja do tipo </source>
        <translation>ATENCIÓN: El Título generado no tiene Especie de Cobranza para Generación de Boleto o que sea del tipo </translation>
    </message>
    <message>
        <source>ATENÇÃO: Não é possivel imprimir o boleto, porque essa Fatura está Cancelada e o título já liquidado.</source>
        <translation>ATENCIÓN: No es posible imprimir el boleto, porque esta Factura está Cancelada y el título ya liquidado.</translation>
    </message>
    <message>
        <source>E-&amp;mail</source>
        <translation>E-&amp;mail</translation>
    </message>
    <message>
        <source>Enviar e-mail ao cliente da fatura</source>
        <translation>Enviar e-mail al cliente de la factura</translation>
    </message>
    <message>
        <source>ATENÇÃO: Só é possível enviar por e-mail uma Fatura Fechada, com o Título Convertido.</source>
        <translation>ATENCIÓN: Solo es posible enviar por e-mail una Factura Cerrada, con el Título Convertido.</translation>
    </message>
    <message>
        <source>Deseja pedir agora ao banco a baixa do título? A instrução irá na próxima remessa.</source>
        <translation>¿Desea pedir ahora al banco la baja del título? La instrucción irá en la próxima remesa.</translation>
    </message>
</context>
<context>
    <name>TF_FaturaCTeDetalheCTe</name>
    <message>
        <source>Detalhes Fatura Selecionar CTe</source>
        <translation>Detalles Factura Seleccionar CTe</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Filtros</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>Tomador</source>
        <translation>Tomador</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Número CTe</source>
        <translation>Número CTe</translation>
    </message>
    <message>
        <source>até</source>
        <translation>hasta</translation>
    </message>
    <message>
        <source>Periodo Emissão</source>
        <translation>Período emisión</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Viagem</source>
        <translation>Viaje</translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation>Ticket</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Taxa</source>
        <translation>Tarifa</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Pérdida</translation>
    </message>
    <message>
        <source>Seguro</source>
        <translation>Seguro</translation>
    </message>
    <message>
        <source>Valor Bruto</source>
        <translation>Valor bruto</translation>
    </message>
    <message>
        <source>Valor Líquido</source>
        <translation>Valor neto</translation>
    </message>
    <message>
        <source>CTe</source>
        <translation>CTe</translation>
    </message>
    <message>
        <source>Não foi possivél localizar documento(s) no periodo informado!</source>
        <translation>¡No fue posible localizar documento(s) en el período informado!</translation>
    </message>
    <message>
        <source>Não foi possivél Localizar Documento(s)</source>
        <translation>No fue posible localizar documento(s)</translation>
    </message>
</context>
<context>
    <name>TF_Fatura_CTe</name>
    <message>
        <source>Nenhuma fatura na lista. Escolha a empresa, o tomador (0 = todos) e as situações e use Localiza.</source>
        <translation>Ninguna factura en la lista. Elija la empresa, el tomador (0 = todos) y las situaciones y use Localizar.</translation>
    </message>
    <message>
        <source>Fatura CTe</source>
        <translation>Factura CTe</translation>
    </message>
    <message>
        <source>Filtros</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Tomador</source>
        <translation>Tomador</translation>
    </message>
    <message>
        <source>até</source>
        <translation>hasta</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Periodo Emissão</source>
        <translation>Período emisión</translation>
    </message>
    <message>
        <source>Abertas</source>
        <translation>Abiertas</translation>
    </message>
    <message>
        <source>Fechadas</source>
        <translation>Cerradas</translation>
    </message>
    <message>
        <source>Canceladas</source>
        <translation>Canceladas</translation>
    </message>
    <message>
        <source>Pesquisa o tomador (F3)</source>
        <translation>Busca el tomador (F3)</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Fatura</source>
        <translation>Factura</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Vencimiento</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Criação</source>
        <translation>Creación</translation>
    </message>
    <message>
        <source>Usuario Criação</source>
        <translation>Usuario creación</translation>
    </message>
    <message>
        <source>Data Cancelamento</source>
        <translation>Fecha cancelación</translation>
    </message>
    <message>
        <source>Motivo Cancelamento</source>
        <translation>Motivo cancelación</translation>
    </message>
    <message>
        <source>Atenção! Esse Tomador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>¡Atención! Este tomador está inactivo en el sistema. ¡Verifique el registro de entidades! </translation>
    </message>
    <message>
        <source>Selecione pelo menos uma situação!</source>
        <translation>¡Seleccione por lo menos una situación!</translation>
    </message>
    <message>
        <source>Período inicial e/ou final inválido !</source>
        <translation>¡Período inicial y/o final inválido!</translation>
    </message>
    <message>
        <source>Período inicial não pode ser maior que o final !</source>
        <translation>¡El período inicial no puede ser mayor que el final!</translation>
    </message>
    <message>
        <source>Atenção! Informe o Tomador!</source>
        <translation>¡Atención! ¡Informe el tomador!</translation>
    </message>
    <message>
        <source>Instrução de fatura não parametrizada em:</source>
        <translation>Instrucción de factura no configurada en:</translation>
    </message>
    <message>
        <source>Parametros de Vendas aba Frete aba CTE!</source>
        <translation>¡Parámetros de ventas, pestaña Flete, pestaña CTE!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar a Espécie de Cobrança. Por favor, verifique!</source>
        <translation>¡Atención! Es necesario informar la especie de cobro. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar a Conta Corrente. Por favor, verifique!</source>
        <translation>¡Atención! Es necesario informar la cuenta corriente. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Existem Documentos que compõe essa fatura.</source>
        <translation>Existen documentos que componen esta factura.</translation>
    </message>
    <message>
        <source>Exclua os documentos antes de excluir a Fatura!</source>
        <translation>¡Elimine los documentos antes de eliminar la factura!</translation>
    </message>
    <message>
        <source>A Fatura esta Fechada, por favor reabra para poder excluir.</source>
        <translation>La factura está cerrada; reábrala para poder eliminarla.</translation>
    </message>
    <message>
        <source>A Fatura existe titulo convertido, por favor reabra para poder excluir.</source>
        <translation>La factura tiene un título convertido; reábrala para poder eliminarla.</translation>
    </message>
    <message>
        <source>Por favor selecione um Fatura para continuar!</source>
        <translation>¡Por favor seleccione una factura para continuar!</translation>
    </message>
    <message>
        <source>Atenção! A Data de Vencimento não pode ser anterior à Data de Emissão. Por favor, verifique!</source>
        <translation>¡Atención! La Fecha de Vencimiento no puede ser anterior a la Fecha de Emisión. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Listagem…</source>
        <translation>Listado…</translation>
    </message>
    <message>
        <source>Exportar…</source>
        <translation>Exportar…</translation>
    </message>
</context>
<context>
    <name>TF_Fatura_Cte_Impressao</name>
    <message>
        <source>Impressão Fatura CTe</source>
        <translation>Impresión Factura CTe</translation>
    </message>
    <message>
        <source>Peso Origem</source>
        <translation>Peso Origen</translation>
    </message>
    <message>
        <source>Peso Destino</source>
        <translation>Peso Destino</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Pérdida</translation>
    </message>
    <message>
        <source>Seguro</source>
        <translation>Seguro</translation>
    </message>
    <message>
        <source>Valor ICMS</source>
        <translation>Valor ICMS</translation>
    </message>
</context>
<context>
    <name>fatura</name>
    <message>
        <source>Aberta</source>
        <translation>Abierta</translation>
    </message>
    <message>
        <source>Fechada</source>
        <translation>Cerrada</translation>
    </message>
    <message>
        <source>Cancelada</source>
        <translation>Cancelada</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automática</source>
        <translation>Automática</translation>
    </message>
</context>
</TS>
