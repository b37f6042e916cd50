// faturacte issue-slips: the slip run of the windows over the titles given, without windows. A title that
// has a stored slip keeps it (its nosso número is never drawn twice); the others get theirs.
#include "command.h"
#include "modulesession.h"

#include "module/dbroutines/U_ClausulaIn.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/slips/U_GeracaoBoleto.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/system/pdfmerge.h"
#include "platform/ui/messages.h"

#include <QLocale>
#include <QTextStream>

namespace faturacte {
namespace {

const char *const kUsage =
    "usage: faturacte issue-slips --db DB --titles N[,N...] [--out FILE.pdf] [--send] [--reissue REASON]";

QString umaLinha(QString texto)
{
    return texto.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

int run(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString file = takeOption(args, QStringLiteral("--db"));
    const QString lista = takeOption(args, QStringLiteral("--titles"));
    const QString saida = takeOption(args, QStringLiteral("--out"));
    const bool enviar = takeFlag(args, QStringLiteral("--send"));
    // A slip issued again (new data for it, a lost copy): a new stored version with its reason; the earlier one
    // stays, and so does the nosso número.
    const QString motivo = takeOption(args, QStringLiteral("--reissue"));
    rejectUnknownOptions(args);
    if (arguments.contains(QStringLiteral("--reissue")) && motivo.trimmed().isEmpty())
        throw UsageError("--reissue needs the reason");
    if (file.isEmpty() || lista.isEmpty() || !args.isEmpty())
        throw UsageError(kUsage);
    const QList<qlonglong> pedidos = parseIdList(lista, QStringLiteral("--titles"));

    QTextStream err(stderr);
    // Every box of the run becomes a line on stderr; no question is asked on this road.
    const korva::ui::MessageBackend anterior = korva::ui::setMessageBackend(
        [&err](korva::ui::MsgKind, const QString &texto, korva::ui::MsgButtons, const QString &) {
            err << "\nfaturacte issue-slips: " << umaLinha(texto) << '\n';
            err.flush();
            return korva::ui::MsgAnswer::Ok;
        });
    struct Restaura
    {
        korva::ui::MessageBackend b;
        ~Restaura() { korva::ui::setMessageBackend(b); }
    } restaura{anterior};

    // The module's texts and amounts as the windows write them in a Portuguese session.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Sessao sessao(file, QStringLiteral("KORVA"));
    LimpaClausulaIn(10);
    for (qlonglong t : pedidos)
        InsereClausulaIn(10, double(t));

    boleto::Ambiente ambiente;
    ambiente.erro = [](const QString &texto) { korva::ui::showMessage(korva::ui::MsgKind::Error, texto); };
    ambiente.avisoFaixa = [&err](const QString &texto, const QVariant &) {
        err << "faturacte issue-slips: warning: " << umaLinha(texto) << '\n';
    };
    ambiente.progresso = [&err](int feitos, int total) {
        err << "\rissue-slips: " << feitos << '/' << total << (feitos == total ? "\n" : "");
        err.flush();
        return true;
    };
    bool escrito = false;
    ambiente.imprime = [&saida, &escrito](const QStringList &arquivos) {
        if (!saida.isEmpty() && !arquivos.isEmpty()) {
            korva::sys::mergePdf(arquivos, saida);
            escrito = true;
        }
        return true;
    };
    boleto::GeracaoBoleto geracao(boleto::Configuracao::le(), ambiente);
    boleto::ParametrosGeracao p;
    p.dataBase = QDateTime(DataHoraServidor().date(), QTime());
    p.regerar = !motivo.isEmpty();
    p.justificativa = motivo.trimmed().left(255);
    p.enviar = enviar;
    bool parou = false;
    try {
        geracao.GerarBoleto(p);
    } catch (const korva::Abort &) {
        parou = true;  // the reason is on stderr already
    } catch (const std::exception &e) {
        // the title that failed left nothing behind; the ones before it are done and listed below
        err << "\nfaturacte issue-slips: " << umaLinha(QString::fromUtf8(e.what())) << '\n';
        parou = true;
    }

    QTextStream out(stdout);
    QList<qlonglong> feitos;
    for (const boleto::BoletoDoTitulo &b : geracao.boletos()) {
        feitos << qlonglong(b.titulo);
        out << qlonglong(b.titulo) << '\t' << (b.gerado ? "issued" : "stored") << '\t' << b.nossoNumero << '\t'
            << b.linhaDigitavel << '\n';
    }
    QStringList faltam;
    for (qlonglong t : pedidos)
        if (!feitos.contains(t))
            faltam << QString::number(t);
    if (!faltam.isEmpty())
        err << "faturacte issue-slips: no slip for title(s) " << faltam.join(QLatin1Char(','))
            << (parou ? " (the run stopped)" : " (not open, not a bank collection, or unknown)") << '\n';
    if (escrito)
        out << saida << '\n';
    return (parou || !faltam.isEmpty()) ? 1 : 0;
}

const Registration registration(
    {QStringLiteral("issue-slips"),
     QStringLiteral("issue-slips --db DB --titles N[,N...] [--out FILE.pdf] [--send] [--reissue REASON]   issues "
                    "(or reuses) the titles' slips"),
     run});

} // namespace
} // namespace faturacte
