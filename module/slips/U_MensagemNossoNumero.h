// TF_MensagemNossoNumero: the warning that an account's range of nosso números has run out or is running
// out, with the note on how to stop it; and the range check of the slip run that shows it.
#pragma once

#include "module/framework/C_Form5.h"

#include <QString>
#include <QVariant>

class ConsultasPreparadas;

class QLabel;

class TF_MensagemNossoNumero : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_MensagemNossoNumero(QWidget *parent = nullptr);

    QLabel *lblMensagem = nullptr;
    QLabel *Label1 = nullptr;
    QVariant SeqNumeroConta;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};

namespace boleto {

// The range of (bank, account) after the last number drawn: exhausted, and the warning to show (empty when
// none). Never fails: any error gives "not exhausted, no warning".
struct FaixaNossoNumero
{
    bool esgotada = false;
    QString aviso;
};
FaixaNossoNumero ConfereFaixaNossoNumero(const QVariant &codigoBanco, const QVariant &seqNumeroConta,
                                         ConsultasPreparadas *consultas = nullptr);

} // namespace boleto

// The warning window with `texto`, modal.
void MostraAvisoFaixa(const QString &texto, const QVariant &seqNumeroConta);

// True when the range of (bank, account) is exhausted; shows the warning when it has run out or, with the
// account's FLAG_MENSAGEM on, is running out. Never fails: any error gives false.
bool VerificarFaixaNossoNumero(const QVariant &codigoBanco, const QVariant &seqNumeroConta);
