// The nosso-número range warning and the range check.
#include "module/slips/U_MensagemNossoNumero.h"

#include "module/dbroutines/U_Consultas.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/modal.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Joins the account to its agency and bank. A null numbering type counts as 'B', and the last
// number drawn is then read from the bank row; with 'C' it is read from the account row. The
// limit, the warning margin and the flag come from the account in both cases.
const QStringList kFaixa{
    QStringLiteral("SELECT /*PRG# 4405*/ NVL(B.TIPO_NUMERACAO_BOLETO, 'B') TIPO_NUMERACAO_BOLETO,"),
    QStringLiteral("       DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', NVL(B.NUMERO_BOLETO, 0),"),
    QStringLiteral("              'C', NVL(CC.NUMERO_BOLETO, 0)) NUMERO_BOLETO,"),
    QStringLiteral("       B.NOME NOME_BANCO, CC.NUMERO_CONTA || '-' || CC.DIGITO || '(' || CC.NOME || ')' NOME_CONTA,"),
    QStringLiteral("       CC.NOSSO_NUMERO_INI, CC.NOSSO_NUMERO_FIM, CC.FLAG_MENSAGEM, CC.QUANTIDADE_RESTA_MSG"),
    QStringLiteral("  FROM KORVA_FIN.BANCO B, KORVA_FIN.AGENCIA AG, KORVA_FIN.CONTA_CORRENTE CC"),
    QStringLiteral(" WHERE AG.CODIGO_BANCO = B.CODIGO_BANCO AND CC.SEQUENCIAL_AGENCIA = AG.SEQUENCIAL_AGENCIA"),
    QStringLiteral("   AND B.CODIGO_BANCO = :CODIGO_BANCO AND CC.SEQUENCIAL_CONTA_CORRENTE = :SEQ_NUMERO_CONTA"),
};

} // namespace

TF_MensagemNossoNumero::TF_MensagemNossoNumero(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_MensagemNossoNumero"));
    // Keeps the form a top-level window even when a parent widget is passed in.
    setWindowFlag(Qt::Window);
    // The toolbar's height is added on top, so that its space is not taken out of the 225 pixels
    // meant for the contents.
    resize(469, 225 + Panel_ToolBar->height());
    lblMensagem = new QLabel(clientArea());
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    QFont fonte = lblMensagem->font();
    fonte.setBold(true);
    fonte.setPixelSize(12);
    lblMensagem->setFont(fonte);
    lblMensagem->setStyleSheet(QStringLiteral("color: red;"));
    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(10, 10, 10, 10);
    // The stretch factor gives the spare height to the warning, while the note below takes only
    // what it needs.
    layout->addWidget(lblMensagem, 1);
    layout->addWidget(Label1);
    retranslate();
}

void TF_MensagemNossoNumero::changeEvent(QEvent *event)
{
    // The base class handles the event first; the captions are then set again, so a window already
    // open follows a change of language.
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_MensagemNossoNumero::retranslate()
{
    setWindowTitle(tr("Limite da Faixa de Nosso Número atingido ..."));
    B_Sair->setText(tr("&Ok"));
    Label1->setText(tr("Observação: Caso não deseje visualizar esta mensagem até que se atualize \r\na Faixa de "
                       "números válidos, acesse o cadastro de Contas Correntes \r\ne desmarque a opção de "
                       "\"Exibir aviso de término da faixa\"."));
}

namespace boleto {

// Reads the range once and compares its limit with the next number to be drawn, not with the last
// one. The result has three shapes: nothing to say, a warning with numbers still left, or a
// warning with the range exhausted. Callers must therefore read the flag and the text separately.
FaixaNossoNumero ConfereFaixaNossoNumero(const QVariant &codigoBanco, const QVariant &seqNumeroConta,
                                         ConsultasPreparadas *consultas)
{
    try {
        std::unique_ptr<korva::db::Query> propria;
        // With a cache passed in, the statement belongs to the cache and is only borrowed here.
        // Otherwise `propria` owns a temporary one and must outlive every read through `q`, which
        // is why it is declared before it in the same block.
        korva::db::Query *q = consultas ? &consultas->prepara(kFaixa) : (propria = ConsultaTemporaria(kFaixa)).get();
        q->paramByName(QStringLiteral("CODIGO_BANCO")).setValue(codigoBanco);
        q->paramByName(QStringLiteral("SEQ_NUMERO_CONTA")).setValue(seqNumeroConta);
        q->open();
        // An account without a limit has no range to check, so a null end counts as no warning,
        // just like a missing row.
        if (q->isEmpty() || q->fieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).isNull())
            return {};
        const double atual = q->fieldByName(QStringLiteral("NUMERO_BOLETO")).asFloat();
        // The row holds the last number drawn, so the one the next slip would take is one higher.
        // This is also the figure shown in the message.
        const double proximo = atual + 1;
        const double fim = q->fieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).asFloat();
        const bool doBanco = q->fieldByName(QStringLiteral("TIPO_NUMERACAO_BOLETO")).asString() == QLatin1String("B");
        const QString conta = q->fieldByName(QStringLiteral("NOME_CONTA")).asString();
        // Shared tail of both warnings. It begins with a carriage return so that it starts on a
        // new line after the sentence put in front of it. Fifteen significant digits print long
        // numbers without an exponent.
        const QString linhas = QLatin1Char('\r') + TF_MensagemNossoNumero::tr("Nosso-Número: ") +
                               TF_MensagemNossoNumero::tr(" Atual  -> ") + QString::number(proximo, 'g', 15) +
                               TF_MensagemNossoNumero::tr(" Limite -> ") +
                               q->fieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).asString() + QLatin1Char('\r') +
                               TF_MensagemNossoNumero::tr("Entre em contato com o Banco ") +
                               q->fieldByName(QStringLiteral("NOME_BANCO")).asString() +
                               TF_MensagemNossoNumero::tr(", para obter uma nova faixa.");
        // With a limit of 1000 and 999 drawn, the next number is 1000: the warning appears, but
        // the range is not exhausted because 1000 can still be used. With 1000 drawn the next is
        // 1001, and `esgotada` becomes true. FLAG_MENSAGEM plays no part in this case.
        if (fim <= proximo)
            return {fim < proximo,
                    TF_MensagemNossoNumero::tr("A faixa de nosso-número ") +
                        (doBanco ? TF_MensagemNossoNumero::tr("acabou!")
                                 : TF_MensagemNossoNumero::tr("da conta corrente ") + conta +
                                       TF_MensagemNossoNumero::tr(" acabou!")) +
                        linhas};
        // Early warning, reached only while the next number is still below the limit. With a limit
        // of 1000 and a margin of 50 it starts once 950 is drawn, since 950 + 50 reaches 1000; at
        // 949 it stays silent. It needs the account's flag and never reports exhaustion.
        if (fim <= atual + q->fieldByName(QStringLiteral("QUANTIDADE_RESTA_MSG")).asFloat() &&
            q->fieldByName(QStringLiteral("FLAG_MENSAGEM")).asFloat() == 1)
            return {false, TF_MensagemNossoNumero::tr("A faixa de nosso-número atual ") +
                               (doBanco ? TF_MensagemNossoNumero::tr("está acabando!!")
                                        : TF_MensagemNossoNumero::tr("da conta corrente ") + conta +
                                              TF_MensagemNossoNumero::tr(" está acabando!!")) +
                               linhas};
        return {};
    } catch (const std::exception &) {
        return {};  // the check never stops a run
    }
}

} // namespace boleto

void MostraAvisoFaixa(const QString &texto, const QVariant &seqNumeroConta)
{
    TF_MensagemNossoNumero janela;
    janela.SeqNumeroConta = seqNumeroConta;
    janela.lblMensagem->setText(QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')));  // CR ends a line
    korva::ui::runModal(&janela);
}

bool VerificarFaixaNossoNumero(const QVariant &codigoBanco, const QVariant &seqNumeroConta)
{
    // No statement cache is passed, so each call prepares its own temporary query.
    const boleto::FaixaNossoNumero faixa = boleto::ConfereFaixaNossoNumero(codigoBanco, seqNumeroConta);
    if (!faixa.aviso.isEmpty())
        MostraAvisoFaixa(faixa.aviso, seqNumeroConta);
    // The result depends on exhaustion alone: a warning may have been shown and the answer still
    // be false.
    return faixa.esgotada;
}
