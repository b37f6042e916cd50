// The slip generation run without windows: for each staged title (IN-list key 10) it reuses the stored
// slip or draws the nosso número, fills and renders the slip, stores it with its digitable line and
// instruction lines and queues the customer's e-mail, one transaction per title; then hands the run's
// files to the final printing. The windows and the command line differ only in their Ambiente.
#pragma once

#include "module/dbroutines/U_Consultas.h"
#include "module/slips/U_PreencheBoleto.h"
#include "platform/slipkit/titulo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace korva::db {
class Query;
}

namespace boleto {

struct ParametrosGeracao
{
    QString origem = QStringLiteral("M");
    QString operacao = QStringLiteral("V");
    int opcaoValor = 0;
    QDateTime dataBase;
    QString justificativa;
    bool regerar = true;  // generate even when a slip is stored
    bool enviar = true;   // queue the customer's e-mail
    bool somenteLinhaDigitavel = false;
};

// What the run asks of its surroundings.
struct Ambiente
{
    std::function<void(const QString &texto)> erro;                        // a stop message; the run then aborts
    std::function<void(const QString &texto, const QVariant &conta)> avisoFaixa; // the range is running out
    std::function<bool(int feitos, int total)> progresso;                  // before each title; false cancels
    std::function<bool(const QStringList &arquivos)> imprime;              // the run's slips at the end
};

// One title of the run.
struct BoletoDoTitulo
{
    double titulo = 0;
    QString caminho;         // the slip's PDF file
    bool gerado = false;     // false: the stored slip was reused
    QString nossoNumero;
    QString linhaDigitavel;  // of a generated slip
};

class GeracaoBoleto
{
public:
    GeracaoBoleto(Configuracao cfg, Ambiente ambiente);
    ~GeracaoBoleto();

    // The run over the titles of IN-list key 10. Stops raise korva::Abort after the error message; database
    // and slip errors are passed on. A title that fails leaves nothing of itself behind; the titles before
    // it stay done. The result is the final printing's, false when cancelled.
    bool GerarBoleto(const ParametrosGeracao &p);

    const QList<BoletoDoTitulo> &boletos() const { return m_boletos; }
    bool cancelado() const { return m_cancelado; }

    // The title being generated (as the form exposes them).
    QString NumeroBoletoTitulo;
    double Seq_Titulo = 0;
    double Codigo_Banco = 0;
    QVariant Banco_Correspondente;
    QVariant conta_correspondente;
    korva::slipkit::TgbTitulo gbBoleto;

private:
    struct Titulo;
    void para(const QString &texto);
    BoletoDoTitulo processaTitulo(const Linha &R, const ParametrosGeracao &p, bool regerar, const Auxiliares &aux,
                                  double idVisto);
    BoletoDoTitulo geraTitulo(const Linha &R, const ParametrosGeracao &p, const Auxiliares &aux, QString &avisoFaixa,
                              QVariant &contaFaixa);

    // The run's statements, prepared once and run again for every title (as a form's query components are).
    korva::db::Query &consulta(const QStringList &sql, const QVariantMap &params, bool abrir = true)
    {
        return m_consultas.executa(sql, params, abrir);
    }
    double ultimoBoletoId(double titulo);

    ConsultasPreparadas m_consultas;
    Configuracao m_cfg;
    Ambiente m_amb;
    QList<BoletoDoTitulo> m_boletos;
    bool m_cancelado = false;
};

// The newest stored slip of a title written to the temporary folder; empty when there is none or it cannot
// be written.
QString CarregaBoleto(double sequencialTitulo);
// The slip e-mail to the customer's finance addresses, joining the caller's transaction. True when nothing
// was to be sent. A run passes its `consultas` so that the statements are prepared once. `pix`: the slip's Pix
// copy-and-paste text, given to the message as <PIX_COPIA_E_COLA> (a paragraph of its own when the template
// does not place it).
bool NotificaEnvioBoleto(double sequencialTitulo, const QString &caminho, bool enviar,
                         ConsultasPreparadas *consultas = nullptr, const QString &pix = {});

} // namespace boleto
