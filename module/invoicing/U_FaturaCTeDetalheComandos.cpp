// The invoice detail's commands over the invoice's life: add and remove CT-e, close and reopen (with the
// full cancellation a withdrawn bank title allows), the due-date revalidation, the receivable title strip
// and the slip command up to its hand-over. The database work is U_FaturaOperacoes', shared with the
// command line; this file adds the dialogs and the form's state. A message is shown after the commit, never
// while the transaction holds the database for every other clerk.
#include "module/invoicing/U_FaturaCTeDetalhe.h"

#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/invoicing/U_FaturaCTeDetalheCTe.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_FaturaOperacoes.h"
#include "module/invoicing/U_Fatura_CTe.h"
#include "module/slips/U_BoletoHomologado.h"
#include "module/slips/U_EdocImpressaoBoleto.h"
#include "platform/collection/writeoff.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

using korva::ui::MsgAnswer;
using korva::ui::MsgButtons;
using korva::ui::MsgKind;

namespace {

// Erro leaves the switch for the final return, so an unexpected value is shown as an error too.
// Leaving out a default lets the compiler point out a newly added type.
MsgKind kindOf(fatura::TipoMensagem tipo)
{
    switch (tipo) {
    case fatura::TipoMensagem::Aviso:
        return MsgKind::Warning;
    case fatura::TipoMensagem::Informacao:
        return MsgKind::Information;
    case fatura::TipoMensagem::Erro:
        break;
    }
    return MsgKind::Error;
}

// Shows the refusal and leaves through Abort, so callers need no return after it: the code behind
// their catch block runs only when the check has passed.
[[noreturn]] void mostraEAborta(const fatura::Recusa &r)
{
    korva::ui::showMessage(kindOf(r.tipo()), r.message());
    throw korva::Abort();
}

// A package error: the database's own text, the transaction rolled back, the command stopped.
[[noreturn]] void falhaDoPacote(const korva::Error &e, fatura::Transacao &t)
{
    t.rollback();
    korva::ui::showMessage(MsgKind::Error, e.message());
    throw korva::Abort();
}

// True for a changed row and for a new one alike; a query that is merely browsing, or closed,
// gives false.
bool editando(korva::db::Query *q)
{
    return q->state() == korva::db::DataSetState::Edit || q->state() == korva::db::DataSetState::Insert;
}

const QString kSucesso = QStringLiteral("Operação Realizada com sucesso!");

// The invoice as it is now, under its lock: another session may have closed, reopened or cancelled it since
// this window read it.
void confereSituacaoAtual(double id, const QString &alvo)
{
    // Only a refusal is shown here. A database error passes through unchanged to the caller, which
    // has the transaction to undo.
    try {
        fatura::ConfereMudanca(fatura::LeFatura(id), alvo);
    } catch (const fatura::Recusa &r) {
        mostraEAborta(r);
    }
}

} // namespace

// Sets the buttons and panels from SITUACAO: "A" is open, "C" is cancelled, and any other value is
// treated as closed. Open gives the caption Fechar and both panels enabled; closed gives Reabrir
// and disabled panels. It must run again after each change of state, as the commands below do.
void TF_FaturaCTeDetalhe::comandosPorSituacao()
{
    const QString situacao = campo(QStringLiteral("SITUACAO")).asString();
    const bool aberta = situacao == QLatin1String("A");
    const bool cancelada = situacao == QLatin1String("C");
    // One button serves both directions. B_ReabrirClick makes the same test on "A", so caption and
    // action agree.
    B_Reabrir->setText(aberta ? tr("&Fechar") : tr("&Reabrir"));
    pnlCteCad->setEnabled(aberta);
    pnlFatura->setEnabled(aberta);
    // A closed invoice keeps its remark and Grava; nothing of a cancelled one changes.
    B_Reabrir->setEnabled(!cancelada);
    B_Grava->setEnabled(!cancelada);
    Grava1->setEnabled(!cancelada);
    // The remark is touched only to lock it or to undo a lock set here, so a read-only state set
    // elsewhere survives. Going from a cancelled invoice to a closed one, the flag is still true:
    // the remark is unlocked and the flag cleared. On the next closed one nothing is touched.
    if (cancelada || m_observacaoTravada) {
        mmoObservacao->setReadOnly(cancelada);
        m_observacaoTravada = cancelada;
    }
    mostraSituacao();
}

// Blocks a cancelled invoice. A closed or empty list has no row to ask and counts as not blocked.
bool TF_FaturaCTeDetalhe::RegistroBloqueado() const
{
    korva::db::Query *q = m_lista->MainTable;
    return q->active() && !q->isEmpty() && q->fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String("C");
}

// Refuses a cancelled invoice before the base class saves anything. The Abort also stops the
// commands that save first, B_AdicionaCteClick and B_ReabrirClick. With the list closed an empty
// state is checked.
void TF_FaturaCTeDetalhe::Grava()
{
    try {
        fatura::ConfereNaoCancelada(m_lista->MainTable->active() ? campo(QStringLiteral("SITUACAO")).asString()
                                                                 : QString());
    } catch (const fatura::Recusa &r) {
        mostraEAborta(r);
    }
    TF_DetailGrid5::Grava();
}

// Reloads the strip that shows the receivable title the invoice was converted into, and hides it
// when there is none. btnBoletoClick and btnEmailClick judge by this query as it was last opened
// here, so it must be reread after a command that can change the title.
void TF_FaturaCTeDetalhe::AbreTituloConvertido()
{
    Q_TituloConvertido->close();
    Q_TituloConvertido->paramByName(QStringLiteral("ID_CTE_FATURA"))
        .setAsFloat(m_lista->MainTable->active() ? campo(QStringLiteral("ID_CTE_FATURA")).asFloat() : 0);
    Q_TituloConvertido->open();
    const bool tem = !Q_TituloConvertido->isEmpty();
    if (tem) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const auto f = [&](const char *name) -> korva::db::Field & {
            return Q_TituloConvertido->fieldByName(QLatin1String(name));
        };
        L_TituloConvertido->setText(f("NUMERO_TITULO").asString());
        // Converted to an integer first, because QString::number on a double keeps six significant
        // digits: 1234567 would read 1.23457e+06.
        L_ChaveTitulo->setText(QString::number(qint64(f("SEQUENCIAL_TITULO_RECEBER").asFloat())));
        // The Brazilian format is fixed whatever the machine's locale: 1234.5 is shown as
        // 1.234,50.
        L_ValorTitulo->setText(br.toString(f("VALOR").asFloat(), 'f', 2));
        L_ValorAberto->setText(br.toString(f("VALOR_ABERTO").asFloat(), 'f', 2));
    }
    pnlTituloConvertido->setVisible(tem);
    mostraValorLiquido();
}

// Compares the date shown in the edit with the one in the invoice row and calls the package when
// they differ. The buttons are refreshed either way.
void TF_FaturaCTeDetalhe::ConfereVencimento()
{
    const QDate mostrada = edtDataVencimento->typedDate();
    const korva::db::Field &vencimento = campo(QStringLiteral("DATA_VENCIMENTO"));
    // Only the day is compared, the field's time of day being dropped. An empty or incomplete date
    // counts as no difference.
    if (mostrada.isValid() && mostrada != vencimento.asDateTime().date()) {
        fatura::Transacao t;
        try {
            // the state the invoice has now, not the one this window read: another session may have closed
            // or cancelled it (a cancelled one is refused)
            const fatura::Fatura atual = fatura::LeFatura(campo(QStringLiteral("ID_CTE_FATURA")).asFloat());
            fatura::ConfereMudanca(atual, QString());
            // The state just read is passed back as the target, so the call leaves the invoice
            // open or closed as it was.
            fatura::ChamaFecharReabrir(atual.situacao, 0, vencimento.asDateTime(),
                                       campo(QStringLiteral("CODIGO_INSTRUCAO")).asFloat(),
                                       campo(QStringLiteral("ID_CTE_FATURA")).asFloat());
        } catch (const korva::Error &e) {
            // Does not return, so the commit below is reached only when the package accepted the
            // call.
            falhaDoPacote(e, t);
        }
        t.commit();
        korva::ui::showMessage(MsgKind::Information, kSucesso);
    }
    comandosPorSituacao();
}

// Opens the selection on a placeholder row of qryCte. Saving that row triggers qryCteAfterPost,
// which inserts the ticked CT-e; this method itself adds nothing.
void TF_FaturaCTeDetalhe::B_AdicionaCteClick()
{
    korva::db::Query *fatura = m_lista->MainTable;
    // A new invoice has to be stored before items can refer to it; Altera then puts it back into
    // editing.
    if (fatura->state() == korva::db::DataSetState::Insert) {
        Grava();
        Altera();
    }
    try {
        fatura::ConfereAberta(campo(QStringLiteral("SITUACAO")).asString());
    } catch (const fatura::Recusa &r) {
        mostraEAborta(r);
    }
    F_FaturaCTeDetalheCTe->NovoRegistro(qryCte);
    // Left without saving (or after a refused save): the placeholder goes.
    if (editando(qryCte))
        qryCte->cancel();
}

// Turns the ticks of the selection form into items of the invoice. Insertion and package call form
// one transaction, so either all ticked CT-e are added or none is.
void TF_FaturaCTeDetalhe::qryCteAfterPost()
{
    const QList<double> ctes = F_FaturaCTeDetalheCTe->CtesMarcados();
    const double id = campo(QStringLiteral("ID_CTE_FATURA")).asFloat();
    // The items join the transaction the selection's save started, so a refused package call takes them too.
    fatura::Transacao t;
    try {
        // Checked again under the invoice's lock: another session may have closed or cancelled it since this
        // window read it.
        const QString situacao = fatura::LeFatura(id).situacao;
        fatura::ConfereAberta(situacao);
        fatura::InsereItens(id, ctes);
        AbreCtes();
        fatura::ChamaFecharReabrir(situacao, 0,
                                   campo(QStringLiteral("DATA_VENCIMENTO")).asDateTime(),
                                   campo(QStringLiteral("CODIGO_INSTRUCAO")).asFloat(), id);
    } catch (const korva::Error &e) {
        // Undone before the list is reread, so the refused items no longer show in it.
        // falhaDoPacote then shows the database's text and stops the command.
        t.rollback();
        AbreCtes();
        falhaDoPacote(e, t);
    }
    t.commit();
    korva::ui::showMessage(MsgKind::Information, kSucesso);
    AbreCtes();
    // Runs after the commit because it opens a transaction of its own: a failure there leaves the
    // new items in place.
    ConfereVencimento();
}

// Checks the state shown in the window first, to spare the user a pointless question, then removes
// the current CT-e. Unlike the other commands it does not abort on failure: the error is shown and
// the list is reread in every case.
void TF_FaturaCTeDetalhe::B_ExcluiCteClick()
{
    if (qryCte->isEmpty())
        return;
    try {
        fatura::ConfereAberta(campo(QStringLiteral("SITUACAO")).asString());
    } catch (const fatura::Recusa &r) {
        mostraEAborta(r);
    }
    if (korva::ui::showMessage(MsgKind::Confirmation, tr("Deseja excluir o CT-e dessa Fatura?"), MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    try {
        // checked again under the invoice's lock: another session may have closed it since this window read it
        fatura::RemoveCtes(campo(QStringLiteral("ID_CTE_FATURA")).asFloat(),
                           {qryCte->fieldByName(QStringLiteral("ID_CTE")).asFloat()});
    } catch (const fatura::Recusa &r) {
        korva::ui::showMessage(kindOf(r.tipo()), r.message());
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, tr("Erro em excluir CT-e: ") + e.message());
    }
    AbreCtes();
}

// Offers to cancel the invoice outright where that is possible. FaturaCancelada tells
// B_ReabrirClick the outcome: true after a cancellation, false when it is not possible or was
// declined. A title at the bank leaves as TituloNoBanco.
void TF_FaturaCTeDetalhe::ConfereCancelamento(double idFatura)
{
    const fatura::Fatura f = fatura::LeFatura(idFatura);
    try {
        if (!fatura::CancelamentoPossivel(f))
            return;
    } catch (const fatura::TituloNoBanco &) {
        throw; // offered once the transaction is undone
    } catch (const fatura::Recusa &r) {
        mostraEAborta(r);
    }
    // A "No" declines only the cancellation. The command goes on and the invoice is closed or
    // reopened in the ordinary way.
    if (korva::ui::showMessage(MsgKind::Warning, fatura::PerguntaCancelamento(), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    fatura::CancelarFatura(idFatura);
    FaturaCancelada = true;
    // A row under edit is given its new state directly; a row at rest is refreshed instead.
    if (editando(m_lista->MainTable))
        m_lista->atualizaSituacaoFatura(idFatura, QStringLiteral("C"));
    else
        m_lista->refrescaFatura(idFatura);
}

// Closes an open invoice or reopens a closed one. After the question the state is checked under
// lock, a cancellation may be offered, and only without one is the package called. Both paths
// share the commit at the end, and each failure rolls back, drops the pending row changes and
// aborts.
void TF_FaturaCTeDetalhe::B_ReabrirClick()
{
    korva::db::Query *fatura = m_lista->MainTable;
    const QString alvo = campo(QStringLiteral("SITUACAO")).asString() == QLatin1String("A") ? QStringLiteral("F")
                                                                                        : QStringLiteral("A");
    const QString pergunta =
        alvo == QLatin1String("F") ? tr("Deseja realmente Fechar a Fatura?") : tr("Deseja realmente Reabrir a Fatura?");
    if (korva::ui::showMessage(MsgKind::Confirmation, pergunta, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The package works on the stored invoice, so changes still in the window are saved before
    // closing. If the save is refused, its Abort ends the command here.
    if (alvo == QLatin1String("F") && editando(fatura)) {
        Grava();
        Altera();
    }
    const double id = campo(QStringLiteral("ID_CTE_FATURA")).asFloat();
    fatura::Transacao t;
    // The flag is a member: a true left from an earlier cancellation would make this run skip the
    // package call.
    FaturaCancelada = false;
    try {
        confereSituacaoAtual(id, alvo);
        ConfereCancelamento(id);
    } catch (const fatura::TituloNoBanco &r) {
        FaturaCancelada = false;
        // OfereceBaixa waits for an answer and then writes a request of its own, so the
        // transaction has to be undone before it is called.
        t.rollback();
        fatura->cancelUpdates();
        OfereceBaixa(r.titulo(), r.message());
        throw korva::Abort();
    } catch (...) {
        // The checks showed their own refusal; a database error here is not shown.
        FaturaCancelada = false;
        // ConfereCancelamento may fail after it has set the flag, so the flag is cleared together
        // with the work it stood for.
        t.rollback();
        fatura->cancelUpdates();
        throw korva::Abort();
    }
    if (FaturaCancelada) {
        comandosPorSituacao();
    } else {
        try {
            fatura::ChamaFecharReabrir(alvo, 0, campo(QStringLiteral("DATA_VENCIMENTO")).asDateTime(),
                                       campo(QStringLiteral("CODIGO_INSTRUCAO")).asFloat(), id);
        } catch (const korva::Error &e) {
            // Oracle keeps the numbers 20000 to 20999 for errors raised by application code. Any
            // other error ends in falhaDoPacote, which does not return, so only this one reaches
            // the write-off offer.
            if (!e.message().contains(QLatin1String("ORA-20011")))
                falhaDoPacote(e, t);
            // the package's own check of the title at the bank
            t.rollback();
            fatura->cancelUpdates();
            // The error brings only a text, so the title's number is read from the invoice again,
            // after the rollback.
            OfereceBaixa(fatura::LeFatura(id).tituloConvertido, e.message());
            throw korva::Abort();
        }
        // The row must carry the new state before the buttons are refreshed, because
        // comandosPorSituacao reads it from there.
        m_lista->atualizaSituacaoFatura(id, alvo);
        comandosPorSituacao();
    }
    t.commit();
    // A cancellation gets no success message; its buttons were already refreshed above.
    if (!FaturaCancelada)
        korva::ui::showMessage(MsgKind::Information, kSucesso);
    AbreTituloConvertido();
}

// Shows why the command was refused and, if there is a title, offers to ask the bank for its
// write-off. Errors are shown, not passed on, and both callers abort afterwards, so the invoice
// stays as it was even when the request succeeds.
void TF_FaturaCTeDetalhe::OfereceBaixa(double titulo, const QString &recusa)
{
    // Without a title number there is nothing to request, so the refusal is shown alone.
    if (titulo <= 0) {
        korva::ui::showMessage(MsgKind::Warning, recusa);
        return;
    }
    if (korva::ui::showMessage(MsgKind::Confirmation,
                               recusa + QStringLiteral("\n\n") +
                                   tr("Deseja pedir agora ao banco a baixa do título? A instrução irá na próxima "
                                      "remessa."),
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    try {
        const auto pedido = korva::collection::requestWriteoff(
            *korva::db::databaseByName(QStringLiteral("Data_Base")).connection(), qint64(titulo));
        korva::ui::showMessage(MsgKind::Information, pedido.message);
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, e.message());
    }
}

// Checks that the invoice can have a slip, then shows the one already generated for its title or
// generates a new one. The checks run in order and the first that fails aborts with its message.
void TF_FaturaCTeDetalhe::btnBoletoClick()
{
    // A single blank means the type has not been looked up yet. Once found, for example "CO", it
    // stays in the member and later clicks skip the query.
    if (v_tipo_especie_cobranca == QLatin1String(" ") && !edtEspCobranca->text().trimmed().isEmpty())
        v_tipo_especie_cobranca = BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_COBRANCA"), QStringLiteral("TIPO"),
                                             QStringLiteral("ID_ESPECIE_COBRANCA"), especieDaCaixa())
                                      .toString();
    const QString situacao = campo(QStringLiteral("SITUACAO")).asString();
    const auto recusa = [](const QString &texto) {
        korva::ui::showMessage(MsgKind::Warning, texto);
        throw korva::Abort();
    };
    if (situacao == QLatin1String("A"))
        recusa(tr("ATENÇÃO: A Fatura está com situação Aberta. É necessário Fechar a Fatura para posteriormente gerar "
                  "o Boleto."));
    if (Q_TituloConvertido->isEmpty())
        recusa(tr("ATENÇÃO: A Fatura não possui um Titulo Convertido, portanto não é possível gerar o Boleto."));
    if (v_tipo_especie_cobranca != QLatin1String("CO"))
        recusa(tr("ATENÇÃO: O Titulo gerado não possui Espécie de Cobrança para Geração de Boleto ou que seja do tipo ") +
               QStringLiteral("\"Cobrança Bancária\"."));
    // Reached only with a converted title of type "CO": a cancelled invoice without a title has
    // already been refused by the check on the title.
    if (situacao == QLatin1String("C"))
        recusa(tr("ATENÇÃO: Não é possivel imprimir o boleto, porque essa Fatura está Cancelada e o título já "
                  "liquidado."));
    if (!BoletoHomologado(Edit_Conta->text(), true, campo(QStringLiteral("ID_ESPECIE_COBRANCA")).asInteger(),
                          campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asInteger()))
        return;
    const double titulo = Q_TituloConvertido->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asFloat();
    // The query below is opened without parameters, so the title reaches it through list 10. The
    // list is cleared first, or numbers from an earlier use would stay in it.
    LimpaClausulaIn(10);
    InsereClausulaIn(10, titulo);
    auto boletos = ConsultaTemporaria(fatura::sqlBoletosDoTitulo());
    boletos->open();
    TF_eDocImpressaoBoleto boleto(this);
    // A slip that already exists is reused, so clicking again does not generate a second one for
    // the same title.
    if (!boletos->isEmpty()) {
        boleto.Empresa = campo(QStringLiteral("CODIGO_EMPRESA")).value();
        boleto.ImprimeBoletoGerado(titulo, true);
        return;
    }
    // An invalid QTime with a valid date gives midnight, so the slip is dated with the server's
    // day and no time.
    boleto.GerarBoleto(QStringLiteral("M"), QStringLiteral("V"), 0, QDateTime(DataHoraServidor().date(), QTime()),
                       QString(), true, true, false);
}
