<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ErpMainWindow</name>
    <message>
        <source>Korva ERP</source>
        <translation>Korva ERP</translation>
    </message>
    <message>
        <source>&amp;Faturamento</source>
        <translation>&amp;Billing</translation>
    </message>
    <message>
        <source>&amp;Faturas de CT-e...</source>
        <translation>CT-e &amp;invoices...</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>F&amp;inanceiro</source>
        <translation>F&amp;inance</translation>
    </message>
    <message>
        <source>&amp;Remessa Bancária...</source>
        <translation>Bank &amp;remittance...</translation>
    </message>
    <message>
        <source>Re&amp;torno Bancário...</source>
        <translation>Bank re&amp;turn...</translation>
    </message>
</context>
<context>
    <name>TF_RemessaBancaria</name>
    <message>
        <source>Nenhuma instrução pronta para a remessa desta conta.</source>
        <translation>No instruction of this account is ready for a remittance.</translation>
    </message>
    <message>
        <source>Salvar remessa</source>
        <translation>Save remittance</translation>
    </message>
    <message>
        <source>Arquivo de remessa (*.rem *.txt)</source>
        <translation>Remittance file (*.rem *.txt)</translation>
    </message>
    <message>
        <source>O arquivo %1 já existe. Deseja substituí-lo?</source>
        <translation>The file %1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Remessa %1 gerada com %2 instrução(ões) em %3 registro(s), total %4:
%5</source>
        <translation>Remittance %1 written with %2 instruction(s) in %3 record(s), total %4:
%5</translation>
    </message>
    <message>
        <source>%1 instrução(ões) ficaram de fora (veja a lista).</source>
        <translation>%1 instruction(s) were left out (see the list).</translation>
    </message>
    <message>
        <source>Deseja pedir a baixa do título %1 no banco?</source>
        <translation>Do you want to ask the bank to write off title %1?</translation>
    </message>
    <message>
        <source>Remessa Bancária</source>
        <translation>Bank Remittance</translation>
    </message>
    <message>
        <source>&amp;Gerar</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>Grava o arquivo de remessa das instruções prontas</source>
        <translation>Writes the remittance file of the ready instructions</translation>
    </message>
    <message>
        <source>Pede ao banco a baixa do título da linha escolhida</source>
        <translation>Asks the bank to write off the chosen row&apos;s title</translation>
    </message>
    <message>
        <source>&amp;Conta:</source>
        <translation>&amp;Account:</translation>
    </message>
    <message>
        <source>&amp;Leiaute:</source>
        <translation>&amp;Layout:</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Pagador</source>
        <translation>Payer</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Instrução</source>
        <translation>Instruction</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>Fica de fora porque</source>
        <translation>Left out because</translation>
    </message>
    <message>
        <source>Nenhuma conta com cobrança registrada.</source>
        <translation>No account with registered collection.</translation>
    </message>
    <message>
        <source>%1 instrução(ões) pendente(s), %2 pronta(s) para a remessa; próxima remessa: %3.</source>
        <translation>%1 pending instruction(s), %2 ready for the remittance; next remittance: %3.</translation>
    </message>
    <message>
        <source>&amp;Baixa</source>
        <translation>&amp;Write-off</translation>
    </message>
</context>
<context>
    <name>TF_RetornoBancario</name>
    <message>
        <source>Abrir retorno</source>
        <translation>Open return</translation>
    </message>
    <message>
        <source>Arquivo de retorno (*.ret *.RET *.txt *.TXT);;Todos (*)</source>
        <translation>Return file (*.ret *.RET *.txt *.TXT);;All (*)</translation>
    </message>
    <message>
        <source>Deseja processar o retorno %1?</source>
        <translation>Do you want to process the return %1?</translation>
    </message>
    <message>
        <source>Retorno Bancário</source>
        <translation>Bank Return</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Escolhe o arquivo de retorno do banco</source>
        <translation>Chooses the bank&apos;s return file</translation>
    </message>
    <message>
        <source>&amp;Processar</source>
        <translation>&amp;Process</translation>
    </message>
    <message>
        <source>Aplica o retorno aos títulos</source>
        <translation>Applies the return to the titles</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime ou exporta o relatório do retorno processado</source>
        <translation>Prints or exports the report of the processed return</translation>
    </message>
    <message>
        <source>Arquivo:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Nosso número</source>
        <translation>Bank number</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Motivos</source>
        <translation>Reasons</translation>
    </message>
    <message>
        <source>Valor pago</source>
        <translation>Amount paid</translation>
    </message>
    <message>
        <source>Escolha o arquivo de retorno do banco.</source>
        <translation>Choose the bank&apos;s return file.</translation>
    </message>
    <message>
        <source>Este arquivo já foi aplicado (retorno %1): nada será alterado.</source>
        <translation>This file was already applied (return %1): nothing will change.</translation>
    </message>
    <message>
        <source>Retorno %1 processado: </source>
        <translation>Return %1 processed: </translation>
    </message>
    <message>
        <source>Simulação, nada foi gravado: </source>
        <translation>Simulation, nothing was saved: </translation>
    </message>
    <message>
        <source>%1 registro(s), %2 liquidado(s) (%3), %4 com problema.</source>
        <translation>%1 record(s), %2 settled (%3), %4 with a problem.</translation>
    </message>
</context>
</TS>
