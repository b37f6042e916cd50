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
        <source>Detalhe Nota Faturada</source>
        <translation>Detalle Nota Facturada</translation>
    </message>
    <message>
        <source>ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.</source>
        <translation>¡ATENCIÓN! Esta empresa no tiene parámetros de Notificación configurados.</translation>
    </message>
</context>
</TS>
