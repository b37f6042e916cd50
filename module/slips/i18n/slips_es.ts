<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>TF_MensagemNossoNumero</name>
    <message>
        <source>Limite da Faixa de Nosso Número atingido ...</source>
        <translation>Límite del Rango de Nuestro Número alcanzado ...</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Observação: Caso não deseje visualizar esta mensagem até que se atualize <byte value="xd"/>
a Faixa de números válidos, acesse o cadastro de Contas Correntes <byte value="xd"/>
e desmarque a opção de &quot;Exibir aviso de término da faixa&quot;.</source>
        <translation>Observación: Si no desea ver este mensaje hasta que se actualice <byte value="xd"/>
el Rango de números válidos, acceda al registro de Cuentas Corrientes <byte value="xd"/>
y desmarque la opción de &quot;Mostrar aviso de término del rango&quot;.</translation>
    </message>
    <message>
        <source>Nosso-Número: </source>
        <translation>Nuestro-Número: </translation>
    </message>
    <message>
        <source> Atual  -&gt; </source>
        <translation> Actual  -&gt; </translation>
    </message>
    <message>
        <source> Limite -&gt; </source>
        <translation> Límite -&gt; </translation>
    </message>
    <message>
        <source>Entre em contato com o Banco </source>
        <translation>Entre en contacto con el Banco </translation>
    </message>
    <message>
        <source>, para obter uma nova faixa.</source>
        <translation>, para obtener un nuevo rango.</translation>
    </message>
    <message>
        <source>A faixa de nosso-número </source>
        <translation>El rango de nuestro-número </translation>
    </message>
    <message>
        <source>acabou!</source>
        <translation>se agotó!</translation>
    </message>
    <message>
        <source>da conta corrente </source>
        <translation>de la cuenta corriente </translation>
    </message>
    <message>
        <source> acabou!</source>
        <translation> se agotó!</translation>
    </message>
    <message>
        <source>A faixa de nosso-número atual </source>
        <translation>El rango de nuestro-número actual </translation>
    </message>
    <message>
        <source>está acabando!!</source>
        <translation>se está agotando!!</translation>
    </message>
    <message>
        <source> está acabando!!</source>
        <translation> se está agotando!!</translation>
    </message>
</context>
<context>
    <name>TF_eDocImpressaoBoleto</name>
    <message>
        <source>

Pague também com Pix (copia e cola):
</source>
        <translation>

Pague también con Pix (copiar y pegar):
</translation>
    </message>
    <message>
        <source>Detalhe Nota Faturada</source>
        <translation>Detalle Nota Facturada</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Gerando boleto %1 de %2...</source>
        <translation>Generando boleto %1 de %2...</translation>
    </message>
    <message>
        <source>ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.</source>
        <translation>¡ATENCIÓN! Esta empresa no tiene parámetros de Notificación configurados.</translation>
    </message>
    <message>
        <source>É necessário informar o caminho das imagens nos Parâmetros Financeiro! </source>
        <translation>¡Es necesario informar la ruta de las imágenes en los Parámetros Financieros! </translation>
    </message>
    <message>
        <source>Nosso Número em branco ou Inválido (</source>
        <translation>Nuestro Número en blanco o inválido (</translation>
    </message>
    <message>
        <source>Não há boletos a serem impressos!</source>
        <translation>¡No hay boletos para imprimir!</translation>
    </message>
    <message>
        <source>O título referente a nota </source>
        <translation>El título referente a la nota </translation>
    </message>
    <message>
        <source> não esta relacionado a nenhum banco!</source>
        <translation> no está relacionado a ningún banco!</translation>
    </message>
    <message>
        <source>Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!</source>
        <translation>¡No existe Cuenta Corriente registrada en el título ni cuenta predeterminada en este banco!</translation>
    </message>
    <message>
        <source>Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não autorizada!</source>
        <translation>¡Atención! No se permite generar Boleto de Títulos a Cobrar originados de Notas de Salida no autorizadas!</translation>
    </message>
    <message>
        <source>Não foi possível ler o boleto gerado: </source>
        <translation>No fue posible leer el boleto generado: </translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido</source>
        <translation>&apos;%1&apos; no es un número válido</translation>
    </message>
    <message>
        <source>O boleto do título %1 (chave %2) não pôde ser gerado: %3</source>
        <translation>El boleto del título %1 (clave %2) no pudo generarse: %3</translation>
    </message>
    <message>
        <source>Não foi possível mostrar o boleto: nenhum visualizador de PDF está instalado (xdg-open não encontrou programa para o arquivo) e o arquivo não pôde ser lido.</source>
        <translation>No fue posible mostrar el boleto: no hay un visor de PDF instalado (xdg-open no encontró programa para el archivo) y el archivo no pudo leerse.</translation>
    </message>
</context>
</TS>
