<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>ErpMainWindow</name>
    <message>
        <source>Korva ERP</source>
        <translation>Korva ERP</translation>
    </message>
    <message>
        <source>&amp;Faturamento</source>
        <translation>&amp;Facturación</translation>
    </message>
    <message>
        <source>&amp;Faturas de CT-e...</source>
        <translation>&amp;Facturas de CT-e...</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>F&amp;inanceiro</source>
        <translation>F&amp;inanzas</translation>
    </message>
    <message>
        <source>&amp;Remessa Bancária...</source>
        <translation>&amp;Remesa bancaria...</translation>
    </message>
    <message>
        <source>Re&amp;torno Bancário...</source>
        <translation>Re&amp;torno bancario...</translation>
    </message>
</context>
<context>
    <name>TF_RemessaBancaria</name>
    <message>
        <source>Nenhuma instrução pronta para a remessa desta conta.</source>
        <translation>Ninguna instrucción de esta cuenta está lista para la remesa.</translation>
    </message>
    <message>
        <source>Salvar remessa</source>
        <translation>Guardar remesa</translation>
    </message>
    <message>
        <source>Arquivo de remessa (*.rem *.txt)</source>
        <translation>Archivo de remesa (*.rem *.txt)</translation>
    </message>
    <message>
        <source>O arquivo %1 já existe. Deseja substituí-lo?</source>
        <translation>El archivo %1 ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Remessa %1 gerada com %2 instrução(ões) em %3 registro(s), total %4:
%5</source>
        <translation>Remesa %1 generada con %2 instrucción(es) en %3 registro(s), total %4:
%5</translation>
    </message>
    <message>
        <source>%1 instrução(ões) ficaram de fora (veja a lista).</source>
        <translation>%1 instrucción(es) quedaron fuera (vea la lista).</translation>
    </message>
    <message>
        <source>Deseja pedir a baixa do título %1 no banco?</source>
        <translation>¿Desea pedir al banco la baja del título %1?</translation>
    </message>
    <message>
        <source>Remessa Bancária</source>
        <translation>Remesa Bancaria</translation>
    </message>
    <message>
        <source>&amp;Gerar</source>
        <translation>&amp;Generar</translation>
    </message>
    <message>
        <source>Grava o arquivo de remessa das instruções prontas</source>
        <translation>Graba el archivo de remesa de las instrucciones listas</translation>
    </message>
    <message>
        <source>Pede ao banco a baixa do título da linha escolhida</source>
        <translation>Pide al banco la baja del título de la línea elegida</translation>
    </message>
    <message>
        <source>&amp;Conta:</source>
        <translation>&amp;Cuenta:</translation>
    </message>
    <message>
        <source>&amp;Leiaute:</source>
        <translation>&amp;Formato:</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Pagador</source>
        <translation>Pagador</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Vencimiento</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Instrução</source>
        <translation>Instrucción</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Movimiento</translation>
    </message>
    <message>
        <source>Fica de fora porque</source>
        <translation>Queda fuera porque</translation>
    </message>
    <message>
        <source>Nenhuma conta com cobrança registrada.</source>
        <translation>Ninguna cuenta con cobranza registrada.</translation>
    </message>
    <message>
        <source>%1 instrução(ões) pendente(s), %2 pronta(s) para a remessa; próxima remessa: %3.</source>
        <translation>%1 instrucción(es) pendiente(s), %2 lista(s) para la remesa; próxima remesa: %3.</translation>
    </message>
    <message>
        <source>&amp;Baixa</source>
        <translation>&amp;Baja</translation>
    </message>
</context>
<context>
    <name>TF_RetornoBancario</name>
    <message>
        <source>Abrir retorno</source>
        <translation>Abrir retorno</translation>
    </message>
    <message>
        <source>Arquivo de retorno (*.ret *.RET *.txt *.TXT);;Todos (*)</source>
        <translation>Archivo de retorno (*.ret *.RET *.txt *.TXT);;Todos (*)</translation>
    </message>
    <message>
        <source>Deseja processar o retorno %1?</source>
        <translation>¿Desea procesar el retorno %1?</translation>
    </message>
    <message>
        <source>Retorno Bancário</source>
        <translation>Retorno Bancario</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Escolhe o arquivo de retorno do banco</source>
        <translation>Elige el archivo de retorno del banco</translation>
    </message>
    <message>
        <source>&amp;Processar</source>
        <translation>&amp;Procesar</translation>
    </message>
    <message>
        <source>Aplica o retorno aos títulos</source>
        <translation>Aplica el retorno a los títulos</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprime ou exporta o relatório do retorno processado</source>
        <translation>Imprime o exporta el informe del retorno procesado</translation>
    </message>
    <message>
        <source>Arquivo:</source>
        <translation>Archivo:</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Nosso número</source>
        <translation>Número del banco</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Movimiento</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Motivos</source>
        <translation>Motivos</translation>
    </message>
    <message>
        <source>Valor pago</source>
        <translation>Valor pagado</translation>
    </message>
    <message>
        <source>Escolha o arquivo de retorno do banco.</source>
        <translation>Elija el archivo de retorno del banco.</translation>
    </message>
    <message>
        <source>Este arquivo já foi aplicado (retorno %1): nada será alterado.</source>
        <translation>Este archivo ya fue aplicado (retorno %1): nada cambiará.</translation>
    </message>
    <message>
        <source>Retorno %1 processado: </source>
        <translation>Retorno %1 procesado: </translation>
    </message>
    <message>
        <source>Simulação, nada foi gravado: </source>
        <translation>Simulación, nada fue grabado: </translation>
    </message>
    <message>
        <source>%1 registro(s), %2 liquidado(s) (%3), %4 com problema.</source>
        <translation>%1 registro(s), %2 liquidado(s) (%3), %4 con problema.</translation>
    </message>
</context>
</TS>
