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
        <source>

Pague também com Pix (copia e cola):
</source>
        <translation>

Also pay with Pix (copy and paste):
</translation>
    </message>
    <message>
        <source>Detalhe Nota Faturada</source>
        <translation>Invoiced Note Details</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Gerando boleto %1 de %2...</source>
        <translation>Issuing slip %1 of %2...</translation>
    </message>
    <message>
        <source>ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.</source>
        <translation>WARNING! This company has no Notification parameters set up.</translation>
    </message>
    <message>
        <source>É necessário informar o caminho das imagens nos Parâmetros Financeiro! </source>
        <translation>The image folder must be set in the Financial Parameters! </translation>
    </message>
    <message>
        <source>Nosso Número em branco ou Inválido (</source>
        <translation>Nosso número blank or invalid (</translation>
    </message>
    <message>
        <source>Não há boletos a serem impressos!</source>
        <translation>There are no slips to print!</translation>
    </message>
    <message>
        <source>O título referente a nota </source>
        <translation>The title of note </translation>
    </message>
    <message>
        <source> não esta relacionado a nenhum banco!</source>
        <translation> is not linked to any bank!</translation>
    </message>
    <message>
        <source>Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!</source>
        <translation>The title has no bank account and this bank has no default account!</translation>
    </message>
    <message>
        <source>Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não autorizada!</source>
        <translation>Attention! Slips cannot be issued for receivable titles from unauthorised outgoing notes!</translation>
    </message>
    <message>
        <source>Não foi possível ler o boleto gerado: </source>
        <translation>The issued slip could not be read: </translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido</source>
        <translation>&apos;%1&apos; is not a valid number</translation>
    </message>
    <message>
        <source>O boleto do título %1 (chave %2) não pôde ser gerado: %3</source>
        <translation>The slip of title %1 (key %2) could not be issued: %3</translation>
    </message>
    <message>
        <source>Não foi possível mostrar o boleto: nenhum visualizador de PDF está instalado (xdg-open não encontrou programa para o arquivo) e o arquivo não pôde ser lido.</source>
        <translation>The slip could not be shown: no PDF viewer is installed (xdg-open found no program for the file) and the file could not be read.</translation>
    </message>
</context>
</TS>
