// faturacte print-invoices: the printed CT-e invoices of the windows' print, written to a PDF file by the same
// statement and layout, without windows.
#include "command.h"
#include "modulesession.h"

#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/invoicing/U_FaturaImpressaoRelatorio.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/report.h"

#include <QLocale>
#include <QSet>
#include <QTextStream>

namespace faturacte {
namespace {

// Turns a list of invoice ids into one PDF through the module's own query and report layout. The
// ids first go into the KORVA.CLAUSULA_IN table under key 1, because the company check reads them
// from there instead of taking them in its SQL text. That check gives the single company that the
// session and the print query are then set to. The report is rendered from the open query, written
// with progress on stderr for long documents, and summed up in one line on stdout.
const char *const kUsage = "usage: faturacte print-invoices --db DB --ids N[,N...] --out FILE.pdf [--peso-origem] "
                           "[--peso-destino] [--icms] [--quebra] [--seguro]";

// From this many pages the command reports its progress on stderr.
constexpr int PagesWithProgress = 20;

// With no option named, the window's defaults; naming any prints exactly the ones named.
fatura::OpcoesImpressao opcoes(QStringList &args)
{
    // The flags are all taken off the list before any is judged, so that rejectUnknownOptions does
    // not meet them later.
    fatura::OpcoesImpressao o;
    const bool pesoOrigem = takeFlag(args, QStringLiteral("--peso-origem"));
    const bool pesoDestino = takeFlag(args, QStringLiteral("--peso-destino"));
    const bool icms = takeFlag(args, QStringLiteral("--icms"));
    const bool quebra = takeFlag(args, QStringLiteral("--quebra"));
    const bool seguro = takeFlag(args, QStringLiteral("--seguro"));
    // The initializer follows the field order of the struct, with icms last, not the order in
    // which the flags are read. With --icms alone the result is {false, false, false, false,
    // true}, which also switches off the window's defaults.
    if (pesoOrigem || pesoDestino || icms || quebra || seguro)
        o = {pesoOrigem, pesoDestino, quebra, seguro, icms};
    return o;
}

// The one company of the invoices given; they must all exist and be the user's to see.
double empresaDasFaturas(const QList<qlonglong> &ids)
{
    // The ids come from the rows stored under key 1, so the caller must have filled them in before
    // this runs.
    auto q = ConsultaTemporaria({QStringLiteral("SELECT F.ID_CTE_FATURA, F.CODIGO_EMPRESA,"),
                                 QStringLiteral("       KORVA.PERMISSAO_EMPRESA(F.CODIGO_EMPRESA) PERMITIDA"),
                                 QStringLiteral("  FROM KORVA_FIS.CTE_FATURA F"),
                                 QStringLiteral(" WHERE F.ID_CTE_FATURA IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN"),
                                 QStringLiteral("                            WHERE CHAVE = 1)")});
    q->open();
    QSet<qlonglong> encontradas;
    QSet<qlonglong> empresas;
    for (q->first(); !q->eof(); q->next()) {
        const qlonglong empresa = q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
        // A refused company ends the check at its first row, before missing ids are looked for.
        if (q->fieldByName(QStringLiteral("PERMITIDA")).asInteger() != 1)
            throw std::runtime_error(QStringLiteral("the user may not see the invoices of company %1")
                                         .arg(empresa)
                                         .toStdString());
        encontradas << q->fieldByName(QStringLiteral("ID_CTE_FATURA")).asInteger();
        empresas << empresa;
    }
    // An id that brought back no row is collected here, so one message names all the missing ones:
    // with 5, 6 and 7 asked for and only 6 found, it lists 5 and 7.
    QStringList faltam;
    for (qlonglong id : ids)
        if (!encontradas.contains(id))
            faltam << QString::number(id);
    if (!faltam.isEmpty())
        throw std::runtime_error(QStringLiteral("no invoice with id %1").arg(faltam.join(QStringLiteral(", "))).toStdString());
    if (empresas.size() > 1)
        throw std::runtime_error("the invoices belong to more than one company; print each company's apart");
    // For a nonempty list of ids the set holds exactly one company here, since a missing id or a
    // second company has already thrown.
    return double(*empresas.begin());
}

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString lista = takeOption(args, QStringLiteral("--ids"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    const fatura::OpcoesImpressao o = opcoes(args);
    rejectUnknownOptions(args);
    if (file.isEmpty() || lista.isEmpty() || out.isEmpty() || !args.isEmpty())
        throw UsageError(kUsage);
    // Checked before the session is opened, so a wrong file name costs no database work.
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("--out must name a .pdf file: %1").arg(out).toStdString());
    const QList<qlonglong> ids = parseIdList(lista, QStringLiteral("--ids"));

    // Amounts and dates as a Portuguese session prints them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Locals are destroyed in reverse order, so the session outlives the query and the report
    // built below.
    Sessao sessao(file, QStringLiteral("KORVA"));
    // Key 1 is cleared before it is filled, so that ids left under it do not join this print.
    LimpaClausulaIn(1);
    for (qlonglong id : ids)
        InsereClausulaIn(1, double(id));
    const double empresa = empresaDasFaturas(ids);
    // The letterhead's logo is the session company's: the invoices' company here.
    TDataModule_Library::SetEmpresa(empresa);

    korva::db::Query qryFatura;
    qryFatura.setDatabaseName(QStringLiteral("Data_Base"));
    qryFatura.setSql(fatura::sqlImpressaoFatura());
    fatura::AbreImpressaoFatura(qryFatura, o, empresa);
    if (qryFatura.isEmpty())
        throw std::runtime_error("nothing to print: the invoices have no CT-e or no bank account");

    const auto relatorio = fatura::RelatorioFatura(o, {LogotipoEmpresa(), UsuarioBanco()});
    korva::report::QueryDataSource linhas(qryFatura);
    // The report gets a pointer to the local data source, which must therefore stay alive until
    // render has returned.
    relatorio->setDataSource(&linhas);
    const korva::report::Document documento = relatorio->render();

    QTextStream err(stderr);
    korva::report::writePdf(documento, out, [&err](int feitas, int total) {
        // A document of 19 pages prints no progress; one of 20 does. The carriage return rewrites
        // the same terminal line, and the line break comes only with the last page.
        if (total >= PagesWithProgress) {
            err << "\rprint-invoices: page " << feitas << '/' << total << (feitas == total ? "\n" : "");
            err.flush();
        }
        return true;
    });
    // A set of ids counts an invoice once however many rows it has, so the summary gives the
    // invoices printed, not those asked for: two ids of which one has no rows count as 1.
    QSet<qlonglong> impressas; // an invoice without a bank account has no rows
    for (int linha = 0; linha < linhas.rowCount(); ++linha)
        impressas << linhas.value(linha, QStringLiteral("ID_CTE_FATURA")).toLongLong();
    QTextStream(stdout) << out << " (" << impressas.size() << " invoices, " << documento.pageCount() << " pages)\n";
    return 0;
}

const Registration registration({QStringLiteral("print-invoices"),
                                  QStringLiteral("print-invoices --db DB --ids N[,N...] --out FILE.pdf [--peso-origem] "
                                                 "[--peso-destino] [--icms] [--quebra] [--seguro]   the printed invoices"),
                                  run, true});

} // namespace
} // namespace faturacte
