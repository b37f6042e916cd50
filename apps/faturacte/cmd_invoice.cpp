// faturacte invoice: the invoices' life on the command line (month-end closing is a batch job), through
// the same routines and package calls as the invoice windows.
#include "command.h"
#include "modulesession.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/framework/Permissoes.h"
#include "module/host/U_Datamodule_Library.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_FaturaOperacoes.h"
#include "module/invoicing/U_FaturaValor.h"
#include "platform/db/database.h"
#include "platform/db/oraformat.h"
#include "platform/db/query.h"
#include "platform/erp/erp.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace faturacte {
namespace {

// Lists, shows and changes invoices for one database user. run() takes the shared options, opens
// the session and dispatches on the action word. list and show read and print tab-separated
// tables, while the changing actions pass a step to eachInvoice, which loads each invoice, checks
// the user's access and runs the step. Results share one stdout stream, and refusals go to stderr
// and turn the exit code to 1.
const char *const kUsage =
    "usage: faturacte invoice --db DB [--user NAME] list [--company CODE] [--state A|F|C] | show ID | "
    "add-cte ID CTE... | remove-cte ID CTE... | close ID... | reopen ID... | cancel ID --reason TEXT";

// One stream for all actions, so their output keeps its order. It is buffered, which is why
// eachInvoice flushes it around its messages on stderr.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Keys are read as whole numbers, never through a float, and refused beyond 2^53: the module's numbers are
// floats (as BDE gives them), so a larger key would silently name its neighbour.
double number(const QString &text, const char *what)
{
    // 2^53 is 9007199254740992. One more, 9007199254740993, has no double of its own and would
    // become the key before it. The limit itself is exact and accepted.
    constexpr qint64 exactLimit = qint64(1) << 53;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // Text such as "12.5" or "1e3", and numbers too large for 64 bits, fail the conversion and are
    // refused here together with zero and negatives.
    if (!ok || v <= 0)
        throw UsageError(QStringLiteral("%1 must be a positive whole number: %2").arg(QLatin1String(what), text).toStdString());
    if (v > exactLimit)
        throw UsageError(QStringLiteral("%1 %2 is beyond the largest key the invoices hold exactly (%3)")
                             .arg(QLatin1String(what), text)
                             .arg(exactLimit)
                             .toStdString());
    return double(v);
}

QString money(double v)
{
    // Brazilian format whatever the default locale: 1234.5 gives "1.234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

QString date(const QDateTime &d)
{
    // A missing date becomes an empty cell, so the columns after it stay in place.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The user may change this invoice: a company of theirs, and no read-only profile.
void confereAcesso(const fatura::Fatura &f)
{
    // The same database function filters the rows of list, so what a user may change by company
    // matches what they see listed.
    auto q = ConsultaTemporaria({QStringLiteral("SELECT KORVA.PERMISSAO_EMPRESA(:EMPRESA) P FROM DUAL")});
    q->paramByName(QStringLiteral("EMPRESA")).setAsFloat(f.codigoEmpresa);
    q->open();
    if (q->fieldByName(QStringLiteral("P")).asInteger() != 1)
        throw fatura::Recusa(fatura::TipoMensagem::Erro,
                             QStringLiteral("O usuário %1 não tem permissão para a empresa %2.")
                                 .arg(UsuarioBanco())
                                 .arg(f.codigoEmpresa, 0, 'f', 0));
    // Checked separately from the company: a user allowed in the company is still refused if the
    // profile forbids updates.
    if (LePermissoes().NO_Update)
        throw fatura::Recusa(fatura::TipoMensagem::Erro,
                             QStringLiteral("O usuário %1 não tem permissão para alterar faturas.").arg(UsuarioBanco()));
}

int list(QStringList args)
{
    const QString company = takeOption(args, QStringLiteral("--company"));
    const QString state = takeOption(args, QStringLiteral("--state")).toUpper();
    rejectUnknownOptions(args);
    if (!args.isEmpty())
        throw UsageError(kUsage);
    // Upper-cased above, so "--state f" is accepted as F.
    if (!state.isEmpty() && state != QLatin1String("A") && state != QLatin1String("F") && state != QLatin1String("C"))
        throw UsageError("--state is A, F or C");
    // Both filters fall back to comparing a column with itself: company 0 through DECODE, a null
    // state through NVL. The company permission applies in either case.
    auto q = ConsultaTemporaria(
        {QStringLiteral("SELECT F.ID_CTE_FATURA, F.NUMERO_FATURA, F.SITUACAO, F.CODIGO_EMPRESA, E.NOME TOMADOR,"),
         QStringLiteral("       F.DATA_EMISSAO, F.DATA_VENCIMENTO,"),
         QStringLiteral("       (SELECT COUNT(1) FROM KORVA_FIS.CTE_FATURA_ITEM I WHERE I.ID_CTE_FATURA = F.ID_CTE_FATURA) CTES,"),
         QStringLiteral("       NVL(F.SEQUENCIAL_TITULO_CONVERTIDO, 0) TITULO"),
         QStringLiteral("  FROM KORVA_FIS.CTE_FATURA F"),
         QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE_TOMADOR"),
         QStringLiteral(" WHERE KORVA.PERMISSAO_EMPRESA(F.CODIGO_EMPRESA) = 1"),
         QStringLiteral("   AND F.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, F.CODIGO_EMPRESA, :EMPRESA)"),
         QStringLiteral("   AND F.SITUACAO = NVL(:SITUACAO, F.SITUACAO)"),
         QStringLiteral(" ORDER BY F.ID_CTE_FATURA")});
    // 0 stands for no company filter. It cannot be typed by the user, because number() refuses
    // anything below 1.
    q->paramByName(QStringLiteral("EMPRESA")).setAsFloat(company.isEmpty() ? 0 : number(company, "--company"));
    q->paramByName(QStringLiteral("SITUACAO")).setAsString(state);
    q->open();
    out() << "ID\tFatura\tSituação\tEmpresa\tTomador\tEmissão\tVencimento\tCT-e\tTítulo\n";
    for (q->first(); !q->eof(); q->next()) {
        const auto f = [&](const char *name) -> korva::db::Field & { return q->fieldByName(QLatin1String(name)); };
        // NVL in the query gives 0 for an invoice without a converted title, and the last column
        // is then left blank.
        out() << f("ID_CTE_FATURA").asInteger() << '\t' << f("NUMERO_FATURA").asString() << '\t'
              << fatura::RotuloSituacao(f("SITUACAO").asString()) << '\t' << f("CODIGO_EMPRESA").asInteger() << '\t'
              << f("TOMADOR").asString() << '\t' << date(f("DATA_EMISSAO").asDateTime()) << '\t'
              << date(f("DATA_VENCIMENTO").asDateTime()) << '\t' << f("CTES").asInteger() << '\t'
              << (f("TITULO").asFloat() > 0 ? QString::number(f("TITULO").asInteger()) : QString()) << '\n';
    }
    return 0;
}

int show(QStringList args)
{
    rejectUnknownOptions(args);
    if (args.size() != 1)
        throw UsageError(kUsage);
    // The key passes through number() first, so a bad ID is a usage error and never reaches the
    // database.
    const fatura::Fatura f = fatura::LeFatura(number(args.first(), "ID"));
    out() << "Fatura " << f.numero << " (ID " << qint64(f.id) << "), " << fatura::RotuloSituacao(f.situacao) << '\n'
          << "Empresa: " << qint64(f.codigoEmpresa) << '\n'
          << "Tomador: " << f.tomador << '\n'
          << "Emissão: " << date(f.emissao) << "  Vencimento: " << date(f.vencimento) << '\n';
    auto titulo = ConsultaTemporaria(fatura::sqlTituloConvertido());
    titulo->paramByName(QStringLiteral("ID_CTE_FATURA")).setAsFloat(f.id);
    titulo->open();
    // The title line appears only for an invoice that has been converted to one.
    if (!titulo->isEmpty())
        out() << "Título Convertido: " << titulo->fieldByName(QStringLiteral("NUMERO_TITULO")).asString()
              << "  Chave Título: " << titulo->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asInteger()
              << "  Valor Título: " << money(titulo->fieldByName(QStringLiteral("VALOR")).asFloat())
              << "  Valor em Aberto: " << money(titulo->fieldByName(QStringLiteral("VALOR_ABERTO")).asFloat()) << '\n';
    auto ctes = ConsultaTemporaria(fatura::sqlCtesDaFatura());
    ctes->paramByName(QStringLiteral("id_cte_fatura")).setAsFloat(f.id);
    ctes->open();
    out() << "CT-e\tOrigem\tMod.\tEsp.\tSérie\tDocumento\tEmissão\tValor\n";
    // A CT-e with two trip orders has two lines; its amount counts once.
    QSet<qint64> vistos;
    double bruto = 0;
    for (ctes->first(); !ctes->eof(); ctes->next()) {
        const auto c = [&](const char *name) -> korva::db::Field & { return ctes->fieldByName(QLatin1String(name)); };
        // For example, CT-e 7 of 100,00 with two trip orders prints two lines, but adds 100,00
        // once and counts as one CT-e.
        if (!vistos.contains(c("ID_CTE").asInteger())) {
            vistos.insert(c("ID_CTE").asInteger());
            bruto += c("VALOR_CARGA").asFloat();
        }
        out() << c("ID_CTE").asInteger() << '\t' << c("ORIGEM_CTE").asString() << '\t'
              << c("MODELO_DOCUMENTO_FISCAL").asString() << '\t' << c("ESPECIE").asString() << '\t'
              << c("SERIE").asString() << '\t' << c("NUMERO_DOCUMENTO").asInteger() << '\t'
              << date(c("DATA_EMISSAO").asDateTime()) << '\t' << money(c("VALOR_CARGA").asFloat()) << '\n';
    }
    // Two amounts: the total is what ValorDevido gives for the invoice, and the one in brackets is
    // the sum of the CT-e gathered above.
    out() << vistos.size() << " CT-e, total " << money(fatura::ValorDevido(f.id)) << " (valor dos CT-e " << money(bruto)
          << ")\n";
    return 0;
}

// Runs `step` for each invoice in its own transaction; a refusal is reported and the others go on.
int eachInvoice(const QStringList &ids, const std::function<QString(const fatura::Fatura &)> &step)
{
    if (ids.isEmpty())
        throw UsageError(kUsage);
    // All IDs are parsed before the first invoice is touched, so a typo in the last one stops the
    // command with nothing changed.
    QList<double> keys;
    for (const QString &id : ids)
        keys << number(id, "ID");
    int failed = 0;
    for (double id : keys) {
        try {
            // The invoice is read inside the try, so an ID that cannot be loaded is reported like
            // any refusal and the batch continues. Only korva::Error is caught; another exception
            // ends the batch.
            const fatura::Fatura f = fatura::LeFatura(id);
            confereAcesso(f);
            out() << step(f) << '\n';
        } catch (const korva::Error &e) {
            // Written out before the stderr line, so that on a terminal the message follows the
            // results of the earlier invoices.
            out().flush();
            // A message may span several lines; they are joined with spaces and empty ones
            // dropped, so each refused invoice takes one line.
            const QString line = oneLine(e.message()
                                             .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)
                                             .join(QLatin1Char(' ')));
            std::fprintf(stderr, "faturacte invoice: %s: %s\n", qPrintable(QString::number(qint64(id))),
                         line.toUtf8().constData());
            ++failed;
        }
        out().flush();
    }
    // One refusal is enough for exit code 1, even when the other invoices went through; a script
    // must read stderr to know which failed.
    return failed == 0 ? 0 : 1;
}

QList<double> cteKeys(const QStringList &args)
{
    // The first argument is the invoice, the rest are CT-e, so at least two are needed.
    if (args.size() < 2)
        throw UsageError(kUsage);
    QList<double> ctes;
    for (const QString &a : args.mid(1))
        ctes << number(a, "CTE");
    return ctes;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString user = takeOption(args, QStringLiteral("--user"), QStringLiteral("KORVA"));
    const QString reason = takeOption(args, QStringLiteral("--reason"));
    if (file.isEmpty())
        throw UsageError("missing --db DB");
    if (args.isEmpty())
        throw UsageError(kUsage);
    // The options above are taken out first, so the action is the first word left wherever --db or
    // --user stood.
    const QString action = args.takeFirst();
    Sessao sessao(file, user);
    if (action == QLatin1String("list"))
        return list(args);
    if (action == QLatin1String("show"))
        return show(args);
    // Placed after list and show because list still has --company and --state to take; checking
    // earlier would reject them.
    rejectUnknownOptions(args);
    if (action == QLatin1String("add-cte")) {
        const QList<double> ctes = cteKeys(args);
        // Only the first argument goes in as an invoice. The CT-e keys were parsed above, so a bad
        // one is refused before the invoice is read.
        return eachInvoice(args.mid(0, 1), [&](const fatura::Fatura &f) {
            const int n = fatura::AdicionaCtes(f.id, ctes);
            return QStringLiteral("Fatura %1: %2 CT-e incluído(s). Operação Realizada com sucesso!").arg(f.numero).arg(n);
        });
    }
    if (action == QLatin1String("remove-cte")) {
        const QList<double> ctes = cteKeys(args);
        return eachInvoice(args.mid(0, 1), [&](const fatura::Fatura &f) {
            const int n = fatura::RemoveCtes(f.id, ctes);
            return QStringLiteral("Fatura %1: %2 CT-e excluído(s).").arg(f.numero).arg(n);
        });
    }
    if (action == QLatin1String("close") || action == QLatin1String("reopen")) {
        // F is the closed state and A the open one; the same call serves both directions.
        const QString alvo = action == QLatin1String("close") ? QStringLiteral("F") : QStringLiteral("A");
        return eachInvoice(args, [&](const fatura::Fatura &f) {
            // A batch never cancels an invoice as a side effect: the full-cancellation offer is declined.
            const QString nova = fatura::FecharReabrir(f.id, alvo, [](const QString &) { return false; });
            // Prints the state FecharReabrir returned, not the one asked for.
            return QStringLiteral("Fatura %1: %2. Operação Realizada com sucesso!").arg(f.numero, fatura::RotuloSituacao(nova));
        });
    }
    if (action == QLatin1String("cancel")) {
        // Unlike close and reopen, cancel takes a single invoice, and a reason made only of blanks
        // does not count.
        if (args.size() != 1 || reason.trimmed().isEmpty())
            throw UsageError("usage: faturacte invoice --db DB cancel ID --reason TEXT");
        return eachInvoice(args, [&](const fatura::Fatura &f) {
            fatura::Cancela(f.id, reason);
            return QStringLiteral("Fatura %1: Cancelada.").arg(f.numero);
        });
    }
    // Reached by an unknown action word, after every known one has returned.
    throw UsageError(kUsage);
}

const Registration reg({QStringLiteral("invoice"),
                        QStringLiteral("invoice --db DB [--user NAME] list|show|add-cte|remove-cte|close|reopen|cancel "
                                       "...   the invoices' life"),
                        run});

} // namespace
} // namespace faturacte
