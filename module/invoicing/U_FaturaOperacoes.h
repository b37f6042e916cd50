// What can happen to an invoice after it is created: CT-e added and removed, closed into its receivable
// title and reopened, cancelled. The invoice windows and the command line both go through these routines,
// on the shared connection Data_Base, so both refuse with the same texts and call the package the same way.
#pragma once

#include "platform/errors.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace korva::db {
class Query;
}

namespace fatura {

// How a refusal is shown: the windows' dialog kind.
enum class TipoMensagem { Erro, Aviso, Informacao };

// A refusal of an operation, with the text the user reads.
class Recusa : public korva::Error
{
public:
    Recusa(TipoMensagem tipo, const QString &texto) : korva::Error(texto), m_tipo(tipo) {}
    TipoMensagem tipo() const { return m_tipo; }

private:
    TipoMensagem m_tipo;
};

// The refusal of a cancellation because the invoice's title is registered at the bank and no write-off was
// asked for: the window can offer to ask for it.
class TituloNoBanco : public Recusa
{
public:
    TituloNoBanco(const QString &texto, double titulo) : Recusa(TipoMensagem::Aviso, texto), m_titulo(titulo) {}
    double titulo() const { return m_titulo; }

private:
    double m_titulo;
};

// The invoice's row as the operations need it.
struct Fatura {
    double id = 0;
    QString numero;
    QString situacao;  // "A", "F" or "C"
    double codigoEmpresa = 0;
    double idTomador = 0;
    QString tomador;
    QDateTime emissao;
    QDateTime vencimento;
    double codigoInstrucao = 0;
    double tituloConvertido = 0;  // 0 = none
    QDateTime cancelamento;       // invalid unless cancelled
    QString motivoCancelamento;
};

// Reads the invoice; refuses one that does not exist. Inside a transaction the invoice's row is locked
// until the transaction ends.
Fatura LeFatura(double id);
// "Aberta", "Fechada", "Cancelada".
QString RotuloSituacao(const QString &situacao);
// A state's name ("Aberta", "Fechada", "Cancelada") or a CT-e's origin ("Manual", "Automática") as the session's
// language shows it; what the database holds and compares stays Portuguese. Other texts come back as they are.
QString TextoExibido(const QString &armazenado);

// Refuses adding or removing CT-e unless the invoice is open.
void ConfereAberta(const QString &situacao);
// Refuses any change to a cancelled invoice (its remark included).
void ConfereNaoCancelada(const QString &situacao);
// Refuses closing ("F") or reopening ("A") a cancelled invoice, or one already in that state.
void ConfereMudanca(const Fatura &f, const QString &alvo);

// Runs one transaction of the shared connection: starts one unless one is running; commits and rolls back
// only while one is running (a package or a routine may have ended it).
class Transacao
{
public:
    Transacao();
    ~Transacao();  // rolls back when neither committed nor rolled back
    void commit();
    void rollback();

private:
    bool m_aberta = true;
};

// The package call that closes ("F"), reopens ("A"), or revalidates (the current state) an invoice.
void ChamaFecharReabrir(const QString &situacao, double id_cte, const QDateTime &data_vencimento,
                        double codigo_instrucao, double id_cte_fatura);
// The package call that cancels the invoice.
void CancelarFatura(double id_cte_fatura);

// Writes the invoice's state (the package writes it too; the module keeps the row it shows in step).
void AtualizaSituacao(double idFatura, const QString &situacao);

// Every CT-e the selection offers the customer (no filter), open: the candidate statement of the windows.
std::unique_ptr<korva::db::Query> AbreCandidatos(double idTomador);

// Inserts the CT-e as items of the invoice, each once, in the order given; returns how many.
int InsereItens(double idFatura, const QList<double> &ctes);
// Removes the CT-e's item of this invoice (its items in cancelled invoices stay).
void ExcluiItem(double idFatura, double idCte);

// Whether the invoice's receivable title went to the bank and the withdrawal allows a full cancellation.
// Refuses (Recusa) when the title is at the bank and not withdrawn as required; returns false when the
// title never went to the bank, true when the cancellation may be offered.
bool CancelamentoPossivel(const Fatura &f);
// The question that offers the full cancellation.
QString PerguntaCancelamento();

// Whole operations of the command line (the windows run the same steps around their own dialogs).
// Adds CT-e to an open invoice and revalidates it through the package, in one transaction.
int AdicionaCtes(double idFatura, const QList<double> &ctes);
// Removes CT-e from an open invoice; returns how many (a CT-e named twice counts once).
int RemoveCtes(double idFatura, const QList<double> &ctes);
// Closes ("F") or reopens ("A") an invoice; `cancelarPorCompleto` answers the full-cancellation question
// when it is asked. Returns the invoice's new state.
QString FecharReabrir(double idFatura, const QString &alvo, const std::function<bool(const QString &)> &cancelarPorCompleto);
// Cancels an invoice after the same checks; the reason is stored with the cancellation.
void Cancela(double idFatura, const QString &motivo);

} // namespace fatura
