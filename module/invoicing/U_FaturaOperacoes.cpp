/*
 * Carries out the changes to a CT-e invoice: adding and removing documents, closing, reopening and
 * cancelling. AdicionaCtes, RemoveCtes, FecharReabrir and Cancela share one path: construct a
 * Transacao, read the invoice with LeFatura, check its state, write, commit. A check refuses by
 * throwing, and the Transacao destructor then undoes what was written so far. The smaller writers,
 * such as InsereItens and AtualizaSituacao, neither start nor commit a transaction, so they rely
 * on the operation that calls them. CancelamentoPossivel stands before closing, reopening and
 * cancelling, and decides from the title's bank instructions whether the change may go on.
 */
#include "module/invoicing/U_FaturaOperacoes.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QSet>

namespace fatura {

namespace {

// Looked up by name on each call, so Transacao and the transaction test in LeFatura refer to the
// same database.
korva::db::Database &base()
{
    return korva::db::databaseByName(QStringLiteral("Data_Base"));
}

const QString kFechada = QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Fatura já foi Fechada. Por favor verifique.");
const QString kCancelada = QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Fatura está Cancelada. Por favor verifique.");
// CANCELAMENTO_MOTIVO is VARCHAR2(200).
constexpr int kMotivoMaximo = 200;
// Shared beginning of two refusals in CancelamentoPossivel. It ends in a line break because each
// refusal appends the step the user still has to take.
const QString kTituloNoBanco = QStringLiteral("ATENÇÃO. O Titulo foi gerado boleto e enviado a banco. Não é possível "
                                              "cancelar uma Fatura com Titulo no Banco, \r\n");

} // namespace

// Inside a transaction this also locks the row until commit or rollback, so an operation must
// construct its Transacao before calling it. Outside one it is a plain read that waits for nobody.
// An unknown ID is refused by the emptiness test below, since the locking select simply finds no
// row to hold.
Fatura LeFatura(double id)
{
    // Read inside a transaction, the invoice is read to be changed: its row is locked first, so that a
    // change another session is making is waited for and the state read is the one this change follows.
    if (base().inTransaction()) {
        // The lock is a statement of its own, so the full select below starts only once the row is
        // held. The lock belongs to the transaction and outlasts this query object.
        auto trava = ConsultaTemporaria({QStringLiteral("SELECT ID_CTE_FATURA FROM KORVA_FIS.CTE_FATURA"),
                                         QStringLiteral(" WHERE ID_CTE_FATURA = :ID_CTE_FATURA FOR UPDATE")});
        trava->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(id);
        trava->open();
    }
    // The LEFT JOIN still returns an invoice whose customer has no ENTIDADE row. NVL turns a
    // missing converted title into 0, the value CancelamentoPossivel then searches with.
    auto q = ConsultaTemporaria(
        {QStringLiteral(
             "SELECT F.ID_CTE_FATURA, F.NUMERO_FATURA, F.SITUACAO, F.CODIGO_EMPRESA, F.ID_ENTIDADE_TOMADOR,"),
         QStringLiteral("       E.NOME TOMADOR, F.DATA_EMISSAO, F.DATA_VENCIMENTO, F.CODIGO_INSTRUCAO,"),
         QStringLiteral("       NVL(F.SEQUENCIAL_TITULO_CONVERTIDO, 0) SEQUENCIAL_TITULO_CONVERTIDO,"),
         QStringLiteral("       F.CANCELAMENTO_DATA, F.CANCELAMENTO_MOTIVO"),
         QStringLiteral("  FROM KORVA_FIS.CTE_FATURA F"),
         QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE_TOMADOR"),
         QStringLiteral(" WHERE F.ID_CTE_FATURA = :ID_CTE_FATURA")});
    q->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(id);
    q->open();
    // Format 'f' with no decimals writes the ID in full: 1234567 stays "1234567", where the
    // default format would give "1.23457e+06".
    if (q->isEmpty())
        throw Recusa(TipoMensagem::Erro, QStringLiteral("Fatura %1 não encontrada.").arg(id, 0, 'f', 0));
    const auto campo = [&](const char *name) -> korva::db::Field & { return q->fieldByName(QLatin1String(name)); };
    Fatura f;
    f.id = campo("ID_CTE_FATURA").asFloat();
    f.numero = campo("NUMERO_FATURA").asString();
    f.situacao = campo("SITUACAO").asString();
    f.codigoEmpresa = campo("CODIGO_EMPRESA").asFloat();
    f.idTomador = campo("ID_ENTIDADE_TOMADOR").asFloat();
    f.tomador = campo("TOMADOR").asString();
    f.emissao = campo("DATA_EMISSAO").asDateTime();
    f.vencimento = campo("DATA_VENCIMENTO").asDateTime();
    f.codigoInstrucao = campo("CODIGO_INSTRUCAO").asFloat();
    f.tituloConvertido = campo("SEQUENCIAL_TITULO_CONVERTIDO").asFloat();
    f.cancelamento = campo("CANCELAMENTO_DATA").asDateTime();
    f.motivoCancelamento = campo("CANCELAMENTO_MOTIVO").asString();
    return f;
}

// Gives the stored Portuguese label, not the translated one; TextoExibido does the translation. A
// code other than A, F or C comes back unchanged.
QString RotuloSituacao(const QString &situacao)
{
    if (situacao == QLatin1String("A"))
        return QStringLiteral("Aberta");
    if (situacao == QLatin1String("F"))
        return QStringLiteral("Fechada");
    if (situacao == QLatin1String("C"))
        return QStringLiteral("Cancelada");
    return situacao;
}

// Translates only the fixed texts in the table and returns anything else as it came, so free text
// passes through untouched. A new label in RotuloSituacao needs an entry here too, or it will be
// shown untranslated.
QString TextoExibido(const QString &armazenado)
{
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools; the lookup happens in the
    // loop. The context "fatura" must be the same in both places, or the translation is not found.
    static const char *const textos[] = {
        QT_TRANSLATE_NOOP("fatura", "Aberta"), QT_TRANSLATE_NOOP("fatura", "Fechada"),
        QT_TRANSLATE_NOOP("fatura", "Cancelada"), QT_TRANSLATE_NOOP("fatura", "Manual"),
        QT_TRANSLATE_NOOP("fatura", "Automática")};
    for (const char *t : textos)
        if (armazenado == QString::fromUtf8(t))
            return QCoreApplication::translate("fatura", t);
    return armazenado;
}

void ConfereAberta(const QString &situacao)
{
    if (situacao == QLatin1String("F"))
        throw Recusa(TipoMensagem::Erro, kFechada);
    if (situacao == QLatin1String("C"))
        throw Recusa(TipoMensagem::Erro, kCancelada);
}

void ConfereNaoCancelada(const QString &situacao)
{
    if (situacao == QLatin1String("C"))
        throw Recusa(TipoMensagem::Erro, kCancelada);
}

// The cancelled state is tested first, so asking to cancel a cancelled invoice gives the cancelled
// error and not the milder "já está" notice. With situacao "F" and alvo "F" the notice is given;
// with "F" and "A" the change passes.
void ConfereMudanca(const Fatura &f, const QString &alvo)
{
    if (f.situacao == QLatin1String("C"))
        throw Recusa(TipoMensagem::Erro, kCancelada);
    if (f.situacao == alvo)
        throw Recusa(TipoMensagem::Aviso,
                     QStringLiteral("A Fatura %1 já está %2.").arg(f.numero, RotuloSituacao(alvo)));
}

// Joins a transaction that is already open instead of starting a second one. In that case commit
// or rollback here ends the joined transaction, including work done before this object existed.
Transacao::Transacao()
{
    if (!base().inTransaction())
        base().startTransaction();
}

// Rolls back when the scope is left without commit or rollback, which is how a thrown refusal
// undoes the earlier writes. A destructor is noexcept by default, so an exception escaping from
// here would end the program.
Transacao::~Transacao()
{
    if (m_aberta) {
        try {
            rollback();
        } catch (...) {
            // already failing: the first error is the one to report
        }
    }
}

// Clearing m_aberta tells the destructor that there is nothing left to roll back.
void Transacao::commit()
{
    m_aberta = false;
    if (base().inTransaction())
        base().commit();
}

void Transacao::rollback()
{
    m_aberta = false;
    if (base().inTransaction())
        base().rollback();
}

// Binds by name, so the argument order here need not match that of the package procedure. It
// leaves CTE_FATURA.SITUACAO to AtualizaSituacao, which FecharReabrir calls right after it. Both
// callers in this code pass 0 as id_cte.
void ChamaFecharReabrir(const QString &situacao, double id_cte, const QDateTime &data_vencimento,
                        double codigo_instrucao, double id_cte_fatura)
{
    auto q = ConsultaTemporaria({QStringLiteral("begin"),
                                 QStringLiteral("korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id_cte_fatura,"
                                                ":situacao, :codigo_instrucao, :data_vencimento, :id_cte);"),
                                 QStringLiteral("end;")});
    q->paramByName(QStringLiteral("id_cte_fatura")).setAsFloat(id_cte_fatura);
    q->paramByName(QStringLiteral("situacao")).setAsString(situacao);
    q->paramByName(QStringLiteral("codigo_instrucao")).setAsFloat(codigo_instrucao);
    q->paramByName(QStringLiteral("data_vencimento")).setAsDateTime(data_vencimento);
    q->paramByName(QStringLiteral("id_cte")).setAsFloat(id_cte);
    q->execSql();
}

void CancelarFatura(double id_cte_fatura)
{
    auto q = ConsultaTemporaria({QStringLiteral("begin"),
                                 QStringLiteral("korva_fis.pkg_cte_fatura.cancelar_fatura(:id_cte_fatura);"),
                                 QStringLiteral("end;")});
    q->paramByName(QStringLiteral("id_cte_fatura")).setAsFloat(id_cte_fatura);
    q->execSql();
}

// Returns the number of distinct CT-e inserted, not the length of the list: {101, 101, 205}
// inserts two items and returns 2. An empty list inserts nothing and returns 0.
int InsereItens(double idFatura, const QList<double> &ctes)
{
    auto q = ConsultaTemporaria({QStringLiteral("insert into KORVA_FIS.CTE_FATURA_ITEM"),
                                 QStringLiteral("(ID_CTE_FATURA_ITEM, ID_CTE_FATURA, ID_CTE)"), QStringLiteral("values"),
                                 QStringLiteral("(:ID_CTE_FATURA_ITEM, :ID_CTE_FATURA, :ID_CTE)")});
    // A CT-e listed on two rows (two trip orders) and ticked on both is one item.
    QSet<double> feitos;
    for (double cte : ctes) {
        // The IDs are whole numbers held in a double, exact up to 2^53, so the set compares them
        // reliably. Skipping here, before ProximaSequencia, also avoids drawing a sequence number
        // for a repeated row.
        if (feitos.contains(cte))
            continue;
        feitos.insert(cte);
        q->paramByName(QStringLiteral("ID_CTE_FATURA_ITEM")).setAsFloat(ProximaSequencia(QStringLiteral("KORVA_FIS.SQ_CTE_FATURA_ITEM")));
        q->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(idFatura);
        q->paramByName(QStringLiteral("ID_CTE")).setAsFloat(cte);
        q->execSql();
    }
    return int(feitos.size());
}

// Deleting a pair that does not exist raises no error here; RemoveCtes checks beforehand that the
// item belongs to the invoice.
void ExcluiItem(double idFatura, double idCte)
{
    auto q = ConsultaTemporaria({QStringLiteral("delete from KORVA_FIS.CTE_FATURA_ITEM"),
                                 QStringLiteral(" where ID_CTE = :ID_CTE"),
                                 QStringLiteral("   and ID_CTE_FATURA = :ID_CTE_FATURA")});
    q->paramByName(QStringLiteral("ID_CTE")).setAsFloat(idCte);
    q->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(idFatura);
    q->execSql();
}

// Has three outcomes. False means the title was never registered at the bank, so the bank does not
// stand in the way. True means it was registered and its cancellation was dealt with. In between
// it throws, so even a caller that ignores the result, as Cancela does, is stopped by it.
bool CancelamentoPossivel(const Fatura &f)
{
    // The title's registration at the bank (instruction 1 sent in a remittance).
    auto registro = ConsultaTemporaria({QStringLiteral("SELECT MAX(DATA_CRIACAO) DATA_CRIACAO, COUNT(1) QTDE"),
                                        QStringLiteral("  FROM KORVA_FIN.INSTRUCAO_TITULO"),
                                        QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO"),
                                        QStringLiteral("   AND CODIGO_INSTRUCAO_COBRANCA = 1"),
                                        QStringLiteral("   AND SEQUENCIAL_REMESSA IS NOT NULL")});
    registro->paramByName(QStringLiteral("TITULO")).setAsFloat(f.tituloConvertido);
    registro->open();
    // An aggregate without GROUP BY returns one row even when nothing matches, so the count has to
    // be tested; isEmpty would not tell.
    if (registro->fieldByName(QStringLiteral("QTDE")).asInteger() == 0)
        return false;
    // The latest registration counts: if the title was registered twice, a cancellation given
    // between the two does not cover the second.
    const QDateTime registrado = registro->fieldByName(QStringLiteral("DATA_CRIACAO")).asDateTime();

    // The LEFT JOIN keeps the parameter row when the cancellation instruction is blank or unknown,
    // so each missing setting reaches its own message below.
    auto parametros = ConsultaTemporaria(
        {QStringLiteral("SELECT P.CODIGO_INSTRUCAO_CANCELAMENTO, P.CODIGO_BAIXA_CANCELAMENTO_NOTA,"),
         QStringLiteral("       I.TIPO_COMPLEMENTO, I.TIPO_MODIFICACAO"),
         QStringLiteral("  FROM KORVA_VEN.PARAMETROS P"),
         QStringLiteral("  LEFT JOIN KORVA_FIN.INSTRUCAO_COBRANCA I"),
         QStringLiteral("    ON I.CODIGO_INSTRUCAO_COBRANCA = P.CODIGO_INSTRUCAO_CANCELAMENTO"),
         QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(f.codigoEmpresa);
    parametros->open();
    const auto parametro = [&](const char *name) { return parametros->fieldByName(QLatin1String(name)); };
    // The emptiness test comes first so that no field is read when the company has no parameter
    // row.
    if (parametros->isEmpty() || parametro("CODIGO_BAIXA_CANCELAMENTO_NOTA").isNull())
        throw Recusa(TipoMensagem::Erro,
                     QStringLiteral("ATENÇÃO: É necessário informar o Tipo de Baixa de Cancelamento nos Parametros de "
                                    "Vendas, Abas Faturamento / Cancelamento Nota! Por favor, verifique!"));
    if (parametro("CODIGO_INSTRUCAO_CANCELAMENTO").isNull())
        throw Recusa(TipoMensagem::Aviso,
                     QStringLiteral("ATENÇÃO: É necessário informar a Instrução de Cancelamento nos Parametros de "
                                    "Vendas, Abas Faturamento / Cancelamento Nota! Por favor, verifique!"));
    if (parametro("TIPO_COMPLEMENTO").asString() != QLatin1String("C"))
        throw Recusa(TipoMensagem::Aviso, QStringLiteral("ATENÇÃO: A instrução de cancelamento parametrizada dentro do "
                                                         "Parâmetro de Vendas tem que ser do tipo Caracter.!"));
    const double codigoCancelamento = parametro("CODIGO_INSTRUCAO_CANCELAMENTO").asFloat();

    // A cancellation instruction given after the registration; one already sent comes first.
    auto cancelamento = ConsultaTemporaria(
        {QStringLiteral("SELECT IT.SEQUENCIAL_INSTRUCAO_RECEBER, IT.SEQUENCIAL_REMESSA,"),
         QStringLiteral("       DECODE(NVL(T.BANCO_CORRESPONDENTE, 0), 0, T.CODIGO_BANCO, T.BANCO_CORRESPONDENTE) BANCO"),
         QStringLiteral("  FROM KORVA_FIN.INSTRUCAO_TITULO IT"),
         QStringLiteral("  JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = IT.SEQUENCIAL_TITULO_RECEBER"),
         QStringLiteral(" WHERE IT.CODIGO_INSTRUCAO_COBRANCA = :CODIGO_CANCELAMENTO"),
         QStringLiteral("   AND IT.SEQUENCIAL_TITULO_RECEBER = :TITULO"),
         QStringLiteral("   AND IT.DATA_CRIACAO > :REGISTRADO"),
         QStringLiteral(" ORDER BY CASE WHEN IT.SEQUENCIAL_REMESSA IS NULL THEN 1 ELSE 0 END, IT.DATA_CRIACAO DESC")});
    cancelamento->paramByName(QStringLiteral("CODIGO_CANCELAMENTO")).setAsFloat(codigoCancelamento);
    cancelamento->paramByName(QStringLiteral("TITULO")).setAsFloat(f.tituloConvertido);
    cancelamento->paramByName(QStringLiteral("REGISTRADO")).setAsDateTime(registrado);
    cancelamento->open();
    // Registered, but with no later cancellation instruction. This refusal has its own type and
    // carries the title number besides the text.
    if (cancelamento->isEmpty())
        throw TituloNoBanco(kTituloNoBanco + QStringLiteral("para efetuar o Cancelamento é necessário fazer a retirada "
                                                            "desse titulo no banco e gerar uma instrução de "
                                                            "Cancelamento no Cadastro do Titulo a Receber. Por Favor "
                                                            "Verifique!"),
                            f.tituloConvertido);
    if (cancelamento->fieldByName(QStringLiteral("SEQUENCIAL_REMESSA")).isNull()) {
        // Not sent yet: acceptable only for a bank that does not receive this instruction.
        auto naoEnvia = ConsultaTemporaria({QStringLiteral("SELECT COUNT(1) QTDE FROM KORVA_FIN.INSTRUCAO_BANCO"),
                                            QStringLiteral(" WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO_CANCELAMENTO"),
                                            QStringLiteral("   AND CODIGO_BANCO = :BANCO"),
                                            QStringLiteral("   AND NAO_ENVIAR = 1")});
        naoEnvia->paramByName(QStringLiteral("CODIGO_CANCELAMENTO")).setAsFloat(codigoCancelamento);
        naoEnvia->paramByName(QStringLiteral("BANCO"))
            .setAsFloat(cancelamento->fieldByName(QStringLiteral("BANCO")).asFloat());
        naoEnvia->open();
        // A count of 0 means that the bank is not marked NAO_ENVIAR for this instruction, so the
        // instruction must first go out in a remittance.
        if (naoEnvia->fieldByName(QStringLiteral("QTDE")).asInteger() == 0)
            throw Recusa(TipoMensagem::Aviso,
                         kTituloNoBanco + QStringLiteral("para efetuar o Cancelamento é necessário gerar uma remessa "
                                                         "para banco com a instrução de cancelamento programa Arquivo "
                                                         "de Remessa Bancária. Por Favor Verifique!"));
    }
    return true;
}

QString PerguntaCancelamento()
{
    return QStringLiteral("O Titulo Convertido foi Gerado Boleto e o processo de Retirada do Titulo do Banco foi feito "
                          "Corretamente. Deseja Cancelar a Fatura Por Completo?");
}

// Writes the state without any check of its own; the callers test the current state first, on the
// row they have locked.
void AtualizaSituacao(double idFatura, const QString &situacao)
{
    auto q = ConsultaTemporaria(
        {QStringLiteral("update korva_fis.cte_fatura set situacao = :situacao where id_cte_fatura = :id_cte_fatura")});
    q->paramByName(QStringLiteral("situacao")).setAsString(situacao);
    q->paramByName(QStringLiteral("id_cte_fatura")).setAsFloat(idFatura);
    q->execSql();
}

// Each operation reads the invoice inside its transaction, which holds the write lock: another session's
// change to the same invoice is either wholly before (and seen) or wholly after.

std::unique_ptr<korva::db::Query> AbreCandidatos(double idTomador)
{
    auto q = ConsultaTemporaria(sqlSelecionaCte());
    q->paramByName(QStringLiteral("ID_TOMADOR")).setAsFloat(idTomador);
    q->paramByName(QStringLiteral("NUMERO_CTE")).setAsFloat(0);
    q->paramByName(QStringLiteral("PRODUTO")).setAsString(QStringLiteral("<TODOS>"));
    q->paramByName(QStringLiteral("DATA_INICIO")).clear();
    q->paramByName(QStringLiteral("DATA_FINAL")).clear();
    q->open();
    return q;
}

// The CT-e the selection would offer for the invoice's customer (the window never shows any other).
void ConfereCandidatos(const Fatura &f, const QList<double> &ctes)
{
    auto q = AbreCandidatos(f.idTomador);
    // The statement gives one row per trip order, so an ID_CTE may come up several times; the set
    // keeps it once.
    QSet<double> oferecidos;
    for (q->first(); !q->eof(); q->next())
        oferecidos.insert(q->fieldByName(QStringLiteral("ID_CTE")).asFloat());
    // The first CT-e not on offer refuses the whole request. AdicionaCtes calls this before
    // inserting, so nothing has been written by then.
    for (double cte : ctes)
        if (!oferecidos.contains(cte))
            throw Recusa(TipoMensagem::Erro,
                         QStringLiteral("O CT-e %1 não está disponível para a fatura %2: é de outro tomador, está "
                                        "cancelado, sem título em aberto ou já pertence a outra fatura.")
                             .arg(cte, 0, 'f', 0)
                             .arg(f.numero));
}

// All or nothing: a refusal for one CT-e leaves the invoice as it was. The result counts distinct
// CT-e, as InsereItens does.
int AdicionaCtes(double idFatura, const QList<double> &ctes)
{
    Transacao t;
    const Fatura f = LeFatura(idFatura);
    ConfereAberta(f.situacao);
    ConfereCandidatos(f, ctes);
    const int n = InsereItens(f.id, ctes);
    // Passes the invoice's current state, so the procedure runs after the items are in without a
    // change of state being asked for.
    ChamaFecharReabrir(f.situacao, 0, f.vencimento, f.codigoInstrucao, f.id);
    t.commit();
    return n;
}

// All or nothing as well: when the third CT-e turns out not to belong to the invoice, the two
// already deleted come back with the rollback. Returns the number of distinct CT-e removed.
int RemoveCtes(double idFatura, const QList<double> &ctesPedidos)
{
    // a CT-e named twice goes once, as AdicionaCtes adds it once
    QList<double> ctes;
    // Without this, {101, 101} would delete the item on the first pass, count 0 on the second and
    // refuse the whole request.
    for (double cte : ctesPedidos)
        if (!ctes.contains(cte))
            ctes << cte;
    Transacao t;
    const Fatura f = LeFatura(idFatura);
    ConfereAberta(f.situacao);
    for (double cte : ctes) {
        auto item = ConsultaTemporaria({QStringLiteral("SELECT COUNT(1) QTDE FROM KORVA_FIS.CTE_FATURA_ITEM"),
                                        QStringLiteral(" WHERE ID_CTE = :ID_CTE AND ID_CTE_FATURA = :ID_CTE_FATURA")});
        item->paramByName(QStringLiteral("ID_CTE")).setAsFloat(cte);
        item->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(f.id);
        item->open();
        if (item->fieldByName(QStringLiteral("QTDE")).asInteger() == 0)
            throw Recusa(TipoMensagem::Erro,
                         QStringLiteral("O CT-e %1 não pertence à fatura %2.").arg(cte, 0, 'f', 0).arg(f.numero));
        ExcluiItem(f.id, cte);
    }
    t.commit();
    return int(ctes.size());
}

// Returns the state actually reached, which is "C" instead of alvo when the user agrees to cancel
// completely, so the caller must go by the result. An exception from CancelamentoPossivel stops
// closing and reopening too, not just cancelling.
QString FecharReabrir(double idFatura, const QString &alvo, const std::function<bool(const QString &)> &cancelarPorCompleto)
{
    Transacao t;
    const Fatura f = LeFatura(idFatura);
    ConfereMudanca(f, alvo);
    // The question is asked only when CancelamentoPossivel returns true, and a "no" goes on with
    // the requested change. The callback runs while the transaction is open and the invoice row is
    // locked, so other sessions changing this invoice wait for the answer.
    if (CancelamentoPossivel(f) && cancelarPorCompleto(PerguntaCancelamento())) {
        CancelarFatura(f.id);
        AtualizaSituacao(f.id, QStringLiteral("C"));
        t.commit();
        return QStringLiteral("C");
    }
    ChamaFecharReabrir(alvo, 0, f.vencimento, f.codigoInstrucao, f.id);
    AtualizaSituacao(f.id, alvo);
    t.commit();
    return alvo;
}

// The reason is optional: if it is empty or only spaces, CANCELAMENTO_MOTIVO is left alone. The
// length is measured after trimming, the same text that is stored, so 200 characters followed by
// spaces are accepted. This check precedes the transaction and therefore takes no lock.
void Cancela(double idFatura, const QString &motivo)
{
    // the column holds 200 characters: a longer reason is refused, never cut
    if (motivo.trimmed().size() > kMotivoMaximo)
        throw Recusa(TipoMensagem::Erro, QStringLiteral("O motivo do cancelamento tem %1 caracteres; o máximo é %2.")
                                             .arg(motivo.trimmed().size())
                                             .arg(kMotivoMaximo));
    Transacao t;
    const Fatura f = LeFatura(idFatura);
    if (f.situacao == QLatin1String("C"))
        throw Recusa(TipoMensagem::Erro, kCancelada);
    // Called for its refusals alone. Both results lead on to the cancellation: false because the
    // title was not registered, true because the bank side has been settled.
    CancelamentoPossivel(f);
    CancelarFatura(f.id);
    AtualizaSituacao(f.id, QStringLiteral("C"));
    if (!motivo.trimmed().isEmpty()) {
        auto q = ConsultaTemporaria({QStringLiteral("UPDATE KORVA_FIS.CTE_FATURA SET CANCELAMENTO_MOTIVO = :MOTIVO"),
                                     QStringLiteral(" WHERE ID_CTE_FATURA = :ID_CTE_FATURA")});
        q->paramByName(QStringLiteral("MOTIVO")).setAsString(motivo.trimmed());
        q->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(f.id);
        q->execSql();
    }
    t.commit();
}

} // namespace fatura
