// TF_eDocImpressaoBoleto: the bank-slip machinery of the module, a form that is never shown. The invoice
// detail creates it, calls one operation and releases it. Stored slips: loading one back into a file,
// showing or printing it, printing a run's slips merged, and handing a slip to the customer's e-mail.
#pragma once

#include "module/framework/C_Filter.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

class TEntidade;

class TF_eDocImpressaoBoleto : public TFilter
{
    Q_OBJECT
public:
    explicit TF_eDocImpressaoBoleto(QWidget *parent = nullptr);

    // Company of the invoice that asked (set by the caller).
    QVariant Empresa;
    // Read at creation from KORVA.CONFIG_KORVA.
    QString Metodo_Faturamento;
    QString Calculo_Mora;
    QString Calculo_Multa;

    // The generation run over the titles staged under IN-list key 10 (see boleto::GeracaoBoleto), with the
    // error dialogs, the range warning, a progress dialog for several titles, and the final printing.
    bool GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor, const QDateTime &DataBase,
                     const QString &Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel);

    // The title's newest stored slip written to the temporary folder; empty when there is none or the file
    // cannot be written. A failing query is passed on.
    QString carregarBoleto(double SequencialTitulo);
    // Opens (Visualizar) or prints the title's stored slip; false when there is none or anything fails.
    bool ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar);
    // Merges the run's slips into "Merge.pdf" and opens or prints it by the user's preference.
    bool ImprimeBoletosGerados(const QStringList &Boletos);
    // Shows a slip file: in the desktop's PDF viewer, else in the program's own preview, else a message that
    // names what is missing.
    void VisualizaBoleto(const QString &caminho);
    // Queues the slip e-mail to the customer's finance addresses, with the slip attached (Caminho, or the
    // stored slip when empty). True when nothing was to be sent.
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, const QString &Caminho, bool Enviar);
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, bool Enviar)
    {
        return GerarNotificacaoEnvioBoleto(SequencialTitulo, QString(), Enviar);
    }

    // The slip e-mail's placeholders this module cannot fill (overdue and open titles, credit), each with an
    // empty value, so a template using them prints nothing there.
    static void AdicionaTagsSemValor(TEntidade &entidade);
};
