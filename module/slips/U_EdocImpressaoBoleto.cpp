// TF_eDocImpressaoBoleto: creation, and the stored slips (loading, showing, printing).
#include "module/slips/U_EdocImpressaoBoleto.h"
#include "module/slips/U_BoletoArmazenado.h"
#include "module/slips/U_GeracaoBoleto.h"
#include "module/slips/U_PreencheBoleto.h"
#include "module/slips/U_MensagemNossoNumero.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/dbroutines/U_Utilitarios.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "module/framework/PdfPreview.h"
#include "platform/system/folders.h"
#include "platform/system/shell.h"
#include "platform/system/outputfile.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QCoreApplication>
#include <QRegularExpression>

TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(QWidget *parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_eDocImpressaoBoleto"));
    setWindowTitle(tr("Detalhe Nota Faturada"));
    // The settings are read once, at creation. GerarBoleto uses these fields rather than reading
    // again, so a later change in the configuration does not reach a form that already exists.
    const boleto::Configuracao cfg = boleto::Configuracao::le();
    Metodo_Faturamento = cfg.metodoFaturamento;
    Calculo_Mora = cfg.calculoMora;
    Calculo_Multa = cfg.calculoMulta;
}

// Wires the run to this form's dialogs and printing, then hands it the arguments unchanged. The
// progress text names the title being worked on, not the number finished: 0 done of 3 reads as 1
// of 3, and the minimum keeps 3 done of 3 from reading as 4 of 3.
bool TF_eDocImpressaoBoleto::GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor,
                                        const QDateTime &DataBase, const QString &Justificativa, bool regerar,
                                        bool Enviar, bool SomenteLinhaDigitavel)
{
    // Several titles show a window that can stop the run between titles; one title runs without it.
    korva::ui::ProgressWindow progresso(
        [](int feitos, int total) { return tr("Gerando boleto %1 de %2...").arg(std::min(feitos + 1, total)).arg(total); },
        tr("Cancelar"), this);
    boleto::Ambiente ambiente;
    ambiente.erro = [](const QString &texto) { korva::ui::showMessage(korva::ui::MsgKind::Error, texto); };
    ambiente.avisoFaixa = MostraAvisoFaixa;
    // The callback comes from the local progress window, which is declared before the run and so
    // is destroyed after it. Keep that order.
    ambiente.progresso = progresso.callback();
    // The lambda holds this form's pointer, so the form must stay alive until the run returns.
    ambiente.imprime = [this](const QStringList &arquivos) { return ImprimeBoletosGerados(arquivos); };
    // The three settings are passed by position and are all texts, so swapping two of them would
    // still compile.
    boleto::GeracaoBoleto run({Metodo_Faturamento, Calculo_Mora, Calculo_Multa}, ambiente);
    return run.GerarBoleto({Origem, Operacao, OpcaoValor, DataBase, Justificativa, regerar, Enviar, SomenteLinhaDigitavel});
}

QString TF_eDocImpressaoBoleto::carregarBoleto(double SequencialTitulo)
{
    return boleto::CarregaBoleto(SequencialTitulo);
}

// Kept outside the form so that the e-mail code can load a slip without creating one; the form's
// carregarBoleto only forwards here.
QString boleto::CarregaBoleto(double SequencialTitulo)
{
    // The query stands before the try block on purpose: a database failure reaches the caller,
    // while a failure to write the file becomes an empty path.
    const std::optional<boleto::BoletoArmazenado> armazenado = boleto::UltimoBoleto(SequencialTitulo);
    if (!armazenado)
        return {};
    try {
        // The stored name is only a name: a folder in it never leads the file out of the scratch folder.
        QString nome = NomeArquivoSeguro(armazenado->nome);
        // An empty name, "." or ".." cannot name a file inside the folder, so a name is made from
        // the title and the current moment.
        if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) {
            const QDateTime agora = QDateTime::currentDateTime();
            QString digitos = agora.toString(QStringLiteral("dd/MM/yyyy")) + QLocale().toString(agora.time());
            // Slashes, colons and any other text of the locale's time format go, leaving digits
            // only: 05/03/2024 starts the stamp as 05032024.
            digitos.remove(QRegularExpression(QStringLiteral("\\D")));
            // Fifteen significant digits keep a large title number whole. With the default of six,
            // 1234567 would come out as 1.23457e+06.
            nome = QStringLiteral("Tit") + QString::number(SequencialTitulo, 'g', 15) + digitos + QStringLiteral(".pdf");
        }
        // a folder of its own: two titles' stored slips may carry one name (same bank and nosso número)
        const QString caminho = QDir(korva::sys::newScratchFolder()).filePath(nome);
        korva::sys::OutputFile arquivo(caminho, korva::sys::OutputFile::Kind::Scratch);
        arquivo.write(armazenado->pdf);
        // The path is returned only after the commit; an exception in any earlier step ends in the
        // empty path instead.
        arquivo.commit();
        return caminho;
    } catch (const std::exception &) {
        return {};
    }
}

// Unlike carregarBoleto, this also turns a failing query into false, because the load happens
// inside the try block.
bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar)
{
    try {
        const QString caminho = carregarBoleto(SequencialTitulo);
        if (caminho.isEmpty())
            return false;
        if (Visualizar)
            VisualizaBoleto(caminho);
        else
            ImprimeArquivo(caminho);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The order of the tests matters. The opener is tried only when the desktop has a program for the
// file, the preview only when that is missing or the opener fails, and the message appears only
// when both ways have failed.
void TF_eDocImpressaoBoleto::VisualizaBoleto(const QString &caminho)
{
    // The desktop's opener answers whether a viewer took the file (a detached start could not tell).
    if ((korva::sys::desktopHasApplicationFor(caminho) && korva::sys::openFileChecked(caminho)) ||
        PreviewPdf(caminho, parentWidget()))
        return;
    korva::ui::showMessage(korva::ui::MsgKind::Warning,
                           tr("Não foi possível mostrar o boleto: nenhum visualizador de PDF está instalado "
                              "(xdg-open não encontrou programa para o arquivo) e o arquivo não pôde ser lido.") +
                               QStringLiteral("\n") + caminho);
}

bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const QStringList &Boletos)
{
    try {
        // Both sides are trimmed, so padding in the stored or the current user name does not
        // prevent a match.
        auto modo = ConsultaTemporaria({QStringLiteral("SELECT MODO_EMISSAO_DOCUMENTO_EDOC FROM KORVA_RH.FUNCIONARIO"),
                                        QStringLiteral(" WHERE TRIM(USERNAME) = TRIM(:USUARIO)")});
        modo->setDatabaseName(QStringLiteral("data_base"));
        modo->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
        modo->open();
        // Only "V" opens the file. A user without a row, or with any other value, gets it printed.
        const bool visualizar = !modo->isEmpty() && modo->field(0).asString() == QLatin1String("V");
        const QString mesclado = MesclaPDF(Boletos, QStringLiteral("Merge.pdf"));
        // Without a merged file on disk nothing is shown or printed, and the result is still true;
        // false comes only from an exception.
        if (QFile::exists(mesclado)) {
            if (visualizar)
                VisualizaBoleto(mesclado);
            else
                ImprimeArquivo(mesclado);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
