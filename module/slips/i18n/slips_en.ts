<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TF_MensagemNossoNumero</name>
    <message>
        <source>Limite da Faixa de Nosso Número atingido ...</source>
        <translation>Nosso Número Range Limit Reached ...</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Observação: Caso não deseje visualizar esta mensagem até que se atualize <byte value="xd"/>
a Faixa de números válidos, acesse o cadastro de Contas Correntes <byte value="xd"/>
e desmarque a opção de &quot;Exibir aviso de término da faixa&quot;.</source>
        <translation>Note: If you do not want to see this message until the range of valid <byte value="xd"/>
numbers is updated, open the Bank Accounts register <byte value="xd"/>
and clear the option &quot;Show a warning when the range ends&quot;.</translation>
    </message>
    <message>
        <source>Nosso-Número: </source>
        <translation>Nosso Número: </translation>
    </message>
    <message>
        <source> Atual  -&gt; </source>
        <translation> Current  -&gt; </translation>
    </message>
    <message>
        <source> Limite -&gt; </source>
        <translation> Limit -&gt; </translation>
    </message>
    <message>
        <source>Entre em contato com o Banco </source>
        <translation>Contact the bank </translation>
    </message>
    <message>
        <source>, para obter uma nova faixa.</source>
        <translation> to obtain a new range.</translation>
    </message>
    <message>
        <source>A faixa de nosso-número </source>
        <translation>The nosso número range </translation>
    </message>
    <message>
        <source>acabou!</source>
        <translation>has run out!</translation>
    </message>
    <message>
        <source>da conta corrente </source>
        <translation>of the bank account </translation>
    </message>
    <message>
        <source> acabou!</source>
        <translation> has run out!</translation>
    </message>
    <message>
        <source>A faixa de nosso-número atual </source>
        <translation>The current nosso número range </translation>
    </message>
    <message>
        <source>está acabando!!</source>
        <translation>is running out!!</translation>
    </message>
    <message>
        <source> está acabando!!</source>
        <translation> is running out!!</translation>
    </message>
</context>
<context>
    <name>TF_eDocImpressaoBoleto</name>
    <message>
        <source>Detalhe Nota Faturada</source>
        <translation>Invoiced Note Details</translation>
    </message>
    <message>
        <source>ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.</source>
        <translation>WARNING! This company has no Notification parameters set up.</translation>
    </message>
</context>
</TS>
