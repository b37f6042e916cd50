// The slip generation run.
#include "module/slips/U_GeracaoBoleto.h"

#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/slips/U_EmissaoComponente.h"
#include "module/slips/U_MensagemNossoNumero.h"
#include "module/slips/U_SqlBoleto.h"
#include "platform/collection/titlepix.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/slipkit/bankrules.h"
#include "platform/slipkit/slipkiterror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace boleto {

namespace {

korva::db::Database &base()
{
    return korva::db::databaseByName(QStringLiteral("Data_Base"));
}

// The current row of a query as a column accessor (a column it does not have reads as null).
Linha linhaDe(korva::db::Query &q)
{
    // The accessor holds a reference to the query, not a copy of the row: after q.next() the same
    // accessor reads the new row. The query must therefore outlive it.
    return [&q](const QString &coluna) {
        korva::db::Field *f = q.findField(coluna);
        return f ? f->value() : QVariant();
    };
}

// The caller owns the opened query and has to keep it as long as an accessor made from it by
// linhaDe is in use.
std::unique_ptr<korva::db::Query> abre(const QStringList &sql, const QVariantMap &params)
{
    auto q = ConsultaTemporaria(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    q->open();
    return q;
}

// One title's work as one unit: the nosso número is never drawn without its stored slip, nor a slip
// stored without the title's digitable line. Inside a caller's transaction it is a savepoint of it.
class UnidadeTitulo
{
public:
    // Who owns the transaction is decided once, before anything is started. Asking again later
    // would give the wrong answer, since by then a transaction is open in both cases.
    UnidadeTitulo() : m_propria(!base().inTransaction())
    {
        if (m_propria)
            base().startTransaction();
        else
            ConsultaTemporaria({QStringLiteral("SAVEPOINT korva_boleto")})->execSql();
    }
    // Leaving the scope without confirma undoes the title's work, which is how an exception in
    // processaTitulo takes the drawn number back. Nothing may escape from here: an exception
    // thrown during unwinding would end the program.
    ~UnidadeTitulo()
    {
        if (m_aberta) {
            try {
                if (m_propria)
                    base().rollback();
                else
                    ConsultaTemporaria({QStringLiteral("ROLLBACK TO SAVEPOINT korva_boleto")})->execSql();
            } catch (...) {
                // already failing: the first error is the one reported
            }
        }
    }
    void confirma()
    {
        // Disarms the destructor's rollback, as the unit is closed here.
        m_aberta = false;
        if (m_propria)
            base().commit();
        else
            ConsultaTemporaria({QStringLiteral("RELEASE SAVEPOINT korva_boleto")})->execSql();
    }

private:
    // True when the unit started the transaction itself and so commits it; false when it is a
    // savepoint and the final commit belongs to the caller.
    bool m_propria;
    bool m_aberta = true;
};

} // namespace

GeracaoBoleto::GeracaoBoleto(Configuracao cfg, Ambiente ambiente) : m_cfg(std::move(cfg)), m_amb(std::move(ambiente)) {}

GeracaoBoleto::~GeracaoBoleto() = default;

// Returns 0 for a title without a stored slip, the same value the run's snapshot gives for a title
// it does not contain, so the two can be compared directly.
double GeracaoBoleto::ultimoBoletoId(double titulo)
{
    korva::db::Query &q = consulta(sql::UltimoBoletoId(), {{QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), titulo}});
    return q.field(0).isNull() ? 0 : q.field(0).asFloat();
}

// Does not return: it throws even when no message handler is set. The checks in GerarBoleto rely
// on this and carry on without a return of their own.
void GeracaoBoleto::para(const QString &texto)
{
    if (m_amb.erro)
        m_amb.erro(texto);
    throw korva::Abort();
}

// Goes through the query twice: first to note each title's newest slip as of the start, then to
// process the titles one by one. Printing comes last, with the files of the whole run.
bool GeracaoBoleto::GerarBoleto(const ParametrosGeracao &p)
{
    // The results of an earlier run are dropped, so the same object can run again.
    m_boletos.clear();
    m_cancelado = false;
    auto q = ConsultaTemporaria(sql::TitulosBoleto());
    AlternaBlocosSQL(*q, {QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01")}, false);
    AlternaBlocosSQL(*q, {QStringLiteral("CRITERIO-00")}, true);
    q->setSql(q->sql() << QStringLiteral(" ORDER BY t.sequencial_titulo_receber "));
    // The query's date fields, as the form declares them (computed columns carry no type of their own).
    for (const char *data : {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_DESCONTO"})
        q->addFieldDef(QLatin1String(data), korva::db::FieldClass::DateTime);
    q->paramByName(QStringLiteral("DATA_BASE")).setAsDateTime(p.dataBase);
    q->paramByName(QStringLiteral("OPCAO_VALOR")).setAsInteger(p.opcaoValor);
    q->open();
    q->first();
    if (q->eof())
        para(QCoreApplication::translate("TF_eDocImpressaoBoleto", "Não há boletos a serem impressos!"));
    // R and s follow the query's cursor: here they read the first title, and inside the loops
    // below the current one.
    const Linha R = linhaDe(*q);
    const auto s = [&R](const char *coluna) { return R(QLatin1String(coluna)); };
    // A filled SUPPLIER_CODIGO_AUTORIZACAO on the first title skips both the bank and the account
    // check.
    if (s("SUPPLIER_CODIGO_AUTORIZACAO").toString().trimmed().isEmpty()) {
        if (s("CODIGO_BANCO").isNull())
            para(QCoreApplication::translate("TF_eDocImpressaoBoleto", "O título referente a nota ") +
                 s("NOTA_SAIDA").toString() +
                 QCoreApplication::translate("TF_eDocImpressaoBoleto", " não esta relacionado a nenhum banco!"));
        if (s("CONTA_CORRENTE_DEFAULT").isNull())
            para(QCoreApplication::translate(
                "TF_eDocImpressaoBoleto",
                "Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    }

    // The company's parameters, read with the first title's values.
    auto financeiro = abre(sql::ParametrosFinanceiro(), {{QStringLiteral("CODIGO_EMPRESA"), s("CODIGO_EMPRESA")}});
    // These queries stay open as locals until the run ends, because the accessors in aux read from
    // them for each title.
    auto parametros = abre(sql::Parametros(), {{QStringLiteral("codigo_empresa"), s("CODIGO_EMPRESA")}});
    auto cedente = abre(sql::DadosCedente(), {{QStringLiteral("EMPRESA"), s("EMPRESA_LOCAL")}});
    Auxiliares aux;
    aux.dadosCedente = linhaDe(*cedente);
    aux.parametros = linhaDe(*parametros);
    // Without a row the accessor stays unset; the component path tests for that and stops with its
    // image path message.
    if (!financeiro->isEmpty())
        aux.parametrosFinanceiro = linhaDe(*financeiro);
    aux.observacao = [this](const QVariant &banco, const QVariant &conta) -> std::optional<ObservacaoBanco> {
        // The prepared statement is run again for each call, so both values are copied out before
        // returning. No row gives nullopt, which is distinct from a row with a null text.
        korva::db::Query &o = consulta(sql::ObservacaoBanco(), {{QStringLiteral("BANCO"), banco},
                                                                {QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), conta}});
        if (o.isEmpty())
            return std::nullopt;
        return ObservacaoBanco{o.field(0).value(), o.field(1).asInteger()};
    };

    // What each title had stored when the run began: a slip stored since by another session is reused,
    // never drawn a second time.
    QHash<double, double> ultimos;
    // A title missing from this list has no stored slip; the lookup below then yields 0, matching
    // ultimoBoletoId.
    for (korva::db::Query &u = consulta(sql::UltimosBoletosEstagiados(), {}); !u.eof(); u.next())
        ultimos.insert(u.field(0).asFloat(), u.field(1).asFloat());
    // A title comes once, however many rows the query gives it (two instruction complements give two).
    QList<double> vistos;
    // The set skips repeated rows while the list keeps the query's order. Rows for titles 7, 7 and
    // 9 give two entries, the first for 7 and the second for 9.
    QSet<double> titulos;
    for (q->first(); !q->eof(); q->next())
        if (!titulos.contains(s("SEQUENCIAL_TITULO_RECEBER").toDouble())) {
            titulos.insert(s("SEQUENCIAL_TITULO_RECEBER").toDouble());
            vistos << ultimos.value(s("SEQUENCIAL_TITULO_RECEBER").toDouble());
        }

    // A copy of the request, as the loop may switch it off.
    bool regerar = p.regerar;
    int feitos = 0;
    const int total = int(vistos.size());
    // Emptied so that the second pass skips the same repeated rows as the first; otherwise it
    // would find each title already seen.
    titulos.clear();
    for (q->first(); !q->eof(); q->next()) {
        if (titulos.contains(s("SEQUENCIAL_TITULO_RECEBER").toDouble()))
            continue;
        titulos.insert(s("SEQUENCIAL_TITULO_RECEBER").toDouble());
        // Cancelling takes effect between titles, so no title is left half done. Those already
        // processed stay in m_boletos, but the final printing is not called.
        if (m_amb.progresso && !m_amb.progresso(feitos, total)) {
            m_cancelado = true;
            return false;
        }
        if (s("SITUACAO_APROVACAO").toString() != QLatin1String("A"))
            para(QCoreApplication::translate(
                "TF_eDocImpressaoBoleto",
                "Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não "
                "autorizada!"));
        // With regerar off, a stored slip is reused and a new one generated only if none can be
        // loaded. The value then holds for the titles after this one.
        if (!s("SUPPLIER_CODIGO_AUTORIZACAO").toString().trimmed().isEmpty())
            regerar = false;
        // feitos doubles as the index into vistos. It grows once per distinct title, as the list
        // did in the first pass, so both must skip repeated rows by the same test.
        m_boletos << processaTitulo(R, p, regerar, aux, vistos.at(feitos));
        ++feitos;
    }
    if (m_amb.progresso)
        m_amb.progresso(total, total);
    QStringList arquivos;
    for (const BoletoDoTitulo &b : std::as_const(m_boletos))
        arquivos << b.caminho;
    // Without a print function the run counts as successful once its titles are done.
    return m_amb.imprime ? m_amb.imprime(arquivos) : true;
}

BoletoDoTitulo GeracaoBoleto::processaTitulo(const Linha &R, const ParametrosGeracao &p, bool regerar,
                                             const Auxiliares &auxRun, double idVisto)
{
    const double titulo = R(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).toDouble();
    // Declared outside the unit's block because they are filled inside it and used after it has
    // closed.
    QString avisoFaixa;
    QVariant contaFaixa;
    BoletoDoTitulo feito;
    {
        UnidadeTitulo unidade;
        // The check runs under the title's lock (on SQLite the unit's write lock already is one), so two
        // sessions never both generate: the second waits for the first and finds its slip.
        consulta(sql::TravaTitulo(), {{QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), titulo}});
        // If the title had no slip at the start (0) and the newest is now 15, another session
        // stored it meanwhile. It is then loaded even when regeneration was asked for.
        const bool outraSessao = ultimoBoletoId(titulo) != idVisto;
        QString armazenado;
        if (!regerar || outraSessao)
            armazenado = CarregaBoleto(titulo);
        if (!armazenado.isEmpty()) {
            feito.titulo = titulo;
            feito.caminho = armazenado;
            korva::db::Query &t =
                consulta(sql::DadosBoletoTitulo(), {{QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), titulo}});
            feito.nossoNumero = t.field(0).asString();
            feito.linhaDigitavel = t.field(1).asString();
        } else {
            // The run's accessors are shared, but the agency depends on the title's accounts, so
            // each title works on its own copy. The agency accessor reads from a statement kept in
            // m_consultas.
            Auxiliares aux = auxRun;
            aux.agencia = linhaDe(consulta(
                sql::AgenciaBoleto(),
                {{QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), R(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT"))},
                 {QStringLiteral("SEQ_CONTA_CORRESPONDENTE"), R(QStringLiteral("SEQ_CONTA_CORRESPONDENTE"))}}));
            try {
                feito = geraTitulo(R, p, aux, avisoFaixa, contaFaixa);
            } catch (const korva::DatabaseError &) {
                throw; // the error translation gives the database's own text
            } catch (const korva::Error &e) {
                // the kit and the filling name the field; the clerk also needs the title
                throw korva::Error(
                    QCoreApplication::translate("TF_eDocImpressaoBoleto",
                                                "O boleto do título %1 (chave %2) não pôde ser gerado: %3")
                        .arg(R(QStringLiteral("NUMERO_TITULO")).toString().trimmed(), QString::number(titulo, 'f', 0),
                             e.message()));
            }
        }
        // Reached for reused, generated and component-printed slips alike. The component case has
        // to be confirmed before the abort below, or its drawn number would be lost although the
        // slip is on paper.
        unidade.confirma();
    }
    // Shown after the commit: a window never holds the database's write lock.
    if (!avisoFaixa.isEmpty() && m_amb.avisoFaixa)
        m_amb.avisoFaixa(avisoFaixa, contaFaixa);
    // The unit is already closed, so its destructor has nothing to undo. The title does not reach
    // m_boletos.
    if (feito.caminho.isEmpty())
        throw korva::Abort(); // the outside component printed it; the run ends there
    return feito;
}

// Draws the number, then takes one of two ways: the component prints and an empty path is
// returned, or the slip is filled, encoded, rendered, stored and queued for mail. An exception on
// either way rolls back the title's database work through the unit in processaTitulo.
BoletoDoTitulo GeracaoBoleto::geraTitulo(const Linha &R, const ParametrosGeracao &p, const Auxiliares &aux,
                                         QString &avisoFaixa, QVariant &contaFaixa)
{
    Seq_Titulo = R(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).toDouble();
    Codigo_Banco = R(QStringLiteral("CODIGO_BANCO")).toDouble();
    Banco_Correspondente = R(QStringLiteral("BANCO_CORRESPONDENTE"));
    conta_correspondente = R(QStringLiteral("SEQ_CONTA_CORRESPONDENTE"));

    // Nosso número, inside the title's unit.
    consulta(sql::GeraNossoNumero(), {{QStringLiteral("p_sequencial_titulo_receber"), Seq_Titulo}}, false);
    // The statement before draws the number into the title; it is read back here, so the slip
    // shows what the database holds.
    NumeroBoletoTitulo = consulta(sql::DadosBoletoTitulo(), {{QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Seq_Titulo}})
                             .field(0)
                             .asString();

    // Bank and account must switch together: with a correspondent bank the range of its account is
    // checked, otherwise that of the title's own bank and default account.
    const bool correspondente = !Banco_Correspondente.isNull();
    contaFaixa = correspondente ? conta_correspondente : R(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT"));
    avisoFaixa =
        ConfereFaixaNossoNumero(correspondente ? Banco_Correspondente : QVariant(Codigo_Banco), contaFaixa, &m_consultas)
            .aviso;

    BoletoDoTitulo feito;
    feito.titulo = Seq_Titulo;
    if (R(QStringLiteral("UTILIZA_COBREBEMX")).toDouble() == 1) {
        // Only the copy for the component is shortened: for bank 104 "1234" is passed as "234",
        // while the field and the result keep "1234".
        QString numero = NumeroBoletoTitulo;
        if (Codigo_Banco == 104)
            numero.remove(0, 1);
        // The braces fill the structure by position, so the order has to match its fields. False
        // means a refusal already reported; the abort leaves the unit unconfirmed and the drawn
        // number is rolled back.
        if (!EmiteBoletoComponente({R, numero, m_cfg, aux, p.opcaoValor, m_amb.erro}))
            throw korva::Abort();
        feito.nossoNumero = NumeroBoletoTitulo;
        return feito; // printed: the drawn number is kept with the unit's commit, nothing is stored
    }

    // Starts from a fresh object, so that no value of the previous title remains in a field this
    // one does not fill.
    gbBoleto = korva::slipkit::TgbTitulo();
    const Preenchimento preenchido = PreencheBoleto(gbBoleto, R, NumeroBoletoTitulo, p.opcaoValor, m_cfg, aux);
    // A hybrid slip: the Pix its bank returned for the title, else the account's key.
    const korva::collection::TitlePix pix = korva::collection::pixForTitle(*base().connection(), qint64(Seq_Titulo));
    // Set before encodeSlip and GerarPDF, which both work from gbBoleto; values set later would be
    // missing from them.
    gbBoleto.PixEmv = pix.emv;
    gbBoleto.PixUrl = pix.url;
    gbBoleto.PixTxid = pix.txid;
    gbBoleto.PixChave = pix.key;
    // One encoding serves two places: its digitable line is stored with the title and its Pix text
    // goes to the e-mail.
    const korva::slipkit::SlipCode codigo = korva::slipkit::encodeSlip(gbBoleto);
    const QStringList linhas = LinhasInstrucao(preenchido.T, gbBoleto.Instrucoes);

    QString caminho;
    QStringList layout;
    // caminho and layout are filled by this call: the path of the rendered file and the text lines
    // kept as MENSAGEM_COMPLETA.
    gbBoleto.GerarPDF(QStringLiteral("X"), p.origem, caminho, layout);
    // The file is read back because its bytes are stored in the database. If it cannot be opened,
    // the error undoes the drawn number as well.
    QFile pdf(caminho);
    if (!pdf.open(QIODevice::ReadOnly))
        throw korva::Error(
            QCoreApplication::translate("TF_eDocImpressaoBoleto", "Não foi possível ler o boleto gerado: ") + caminho);
    QString completa;
    for (const QString &l : std::as_const(layout))
        completa += l + QStringLiteral("\r\n");

    QVariantMap valores{{QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Seq_Titulo},
                        {QStringLiteral("NOME_ARQUIVO"), QFileInfo(caminho).fileName()},
                        {QStringLiteral("BOLETO_IMPRESSO"), pdf.readAll()},
                        {QStringLiteral("ORIGEM"), p.origem},
                        {QStringLiteral("VALOR_BOLETO"), R(QStringLiteral("VALOR"))},
                        {QStringLiteral("MENSAGEM_COMPLETA"), completa},
                        {QStringLiteral("JUSTIFICATIVA"), p.justificativa}};
    // The statement has eight numbered parameters starting at 1. With three instruction lines,
    // numbers 4 to 8 receive an empty text, as value() tolerates an index past the end; lines
    // beyond the eighth are not stored.
    for (int i = 0; i < 8; ++i)
        valores.insert(QStringLiteral("LINHA_INSTRUCAO_%1").arg(i + 1), linhas.value(i));
    consulta(sql::InsereBoleto(), valores, false);
    consulta(sql::AtualizaLinhaDigitavel(),
             {{QStringLiteral("LINHA_DIGITAVEL"), codigo.linhaDigitavel},
              {QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), Seq_Titulo}},
             false);

    // Runs before the unit is confirmed, so an exception here also undoes the stored slip and the
    // digitable line.
    NotificaEnvioBoleto(Seq_Titulo, caminho, p.enviar, &m_consultas, codigo.pix);

    feito.caminho = caminho;
    // Tells a new slip from a reused one, for which processaTitulo leaves the flag false.
    feito.gerado = true;
    feito.nossoNumero = NumeroBoletoTitulo;
    feito.linhaDigitavel = codigo.linhaDigitavel;
    return feito;
}

} // namespace boleto
