// TF_Notify's texts: placeholder filling, file size texts, address rules and the list validation.
#include "module/notify/U_Notify.h"

#include "platform/ui/messages.h"

#include <QFileInfo>

namespace {

// Characters an address may not hold: accented letters and the symbols the ERP refuses.
const QString kProibidos = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");

// "#.##": at most two decimals, no trailing zeros, no grouping.
QString duasCasas(double valor, const QLocale &locale)
{
    // Worked case with "." for grouping and "," for decimals: 1023.5 becomes "1.023,50", then
    // "1023,50", then "1023,5".
    QString texto = locale.toString(valor, 'f', 2);
    texto.remove(locale.groupSeparator());
    const QString decimal = locale.decimalPoint();
    // Zeros are cut only behind a decimal separator; without this test "100" would shrink to "1".
    // For 2.0 the text goes from "2,00" to "2," and the separator is then cut too, giving "2".
    if (texto.contains(decimal)) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(decimal))
            texto.chop(decimal.size());
    }
    return texto;
}

} // namespace

QString TF_Notify::SubstituiVariavelMensagem(const QList<TTag> &ListaTags, const QString &mensagemOriginal)
{
    QString mensagem = mensagemOriginal;
    // Each tag works on the result of the earlier ones, so a value that contains a later tag's
    // placeholder has it filled as well, while one naming an earlier tag stays as it is. An empty
    // value simply removes the placeholder.
    for (const TTag &tag : ListaTags) {
        const QString variavel = tag.variavel.toString();
        // An empty search text matches at every position, so replacing it would scatter the value
        // between all the characters.
        if (!variavel.isEmpty())
            mensagem.replace(variavel, tag.valor.toString(), Qt::CaseInsensitive);
    }
    return mensagem;
}

qint64 TF_Notify::TamanhoArquivoBytes(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    // A folder is not a file and also gives -1, which keeps it distinct from an empty file's 0.
    return info.isFile() ? info.size() : -1;
}

// Sizes are 64-bit here: a file past 2 GiB keeps its real size.
QString TF_Notify::TamanhoFormatado(qint64 bytes, const QLocale &locale)
{
    constexpr qint64 kKb = 1024;
    constexpr qint64 kMb = kKb * 1024;
    constexpr qint64 kGb = kMb * 1024;
    // The limits are exclusive, so an exact limit stays in the smaller unit: 1024 gives "1024
    // bytes" and 1048576 gives "1024 Kb", while 1536 gives 1.5 in Kb.
    if (bytes > kGb)
        return duasCasas(double(bytes) / double(kGb), locale) + QStringLiteral(" Gb");
    if (bytes > kMb)
        return duasCasas(double(bytes) / double(kMb), locale) + QStringLiteral(" Mb");
    // Also takes the -1 of a file not found, which becomes "-1 bytes".
    if (bytes <= kKb)
        return locale.toString(bytes).remove(locale.groupSeparator()) + QStringLiteral(" bytes");
    return duasCasas(double(bytes) / double(kKb), locale) + QStringLiteral(" Kb");
}

QString TF_Notify::getTamanhoArquivoFormatado(const QString &Caminho)
{
    return TamanhoFormatado(TamanhoArquivoBytes(Caminho));
}

bool TF_Notify::EmailValido(const QString &email)
{
    // The length test also keeps an empty text away from front() and back() below.
    if (email.size() < 8 || email.count(QLatin1Char('@')) != 1 || !email.contains(QLatin1Char('.')))
        return false;
    const auto pontaInvalida = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('@'); };
    // Besides refusing these ends, this guarantees a character on both sides of the "@", which the
    // at() calls below rely on.
    if (pontaInvalida(email.front()) || pontaInvalida(email.back()))
        return false;
    const qsizetype arroba = email.indexOf(QLatin1Char('@'));
    if (email.at(arroba - 1) == QLatin1Char('.') || email.at(arroba + 1) == QLatin1Char('.'))
        return false;
    for (QChar c : email) {
        // The comparison is exact, which is why the set lists accented letters in both cases.
        if (kProibidos.contains(c))
            return false;
    }
    return true;
}

bool TF_Notify::validarListaDeEmail(const QList<TNotificacoes *> &pListaNotificacoes)
{
    // Shows the warning with the notification's key and name and gives false, so each check can
    // refuse in a single return.
    const auto recusa = [](const TNotificacoes &n, const QString &texto) {
        korva::ui::showMessage(korva::ui::MsgKind::Warning, texto + n.chave.toString() + QStringLiteral(" - ") +
                                                                n.nome.toString() + QLatin1Char('!'));
        return false;
    };
    // Null, empty and blank-only values all count as missing.
    const auto vazio = [](const QVariant &v) { return v.toString().trimmed().isEmpty(); };
    // The fields are checked in a fixed order: message, sender, subject, then addresses. Only the
    // first problem is shown, and later notifications are not looked at. An empty list is
    // accepted.
    for (const TNotificacoes *n : pListaNotificacoes) {
        if (vazio(n->mensagem))
            return recusa(*n, tr("É Necessário Informar uma Mensagem para a Entidade: "));
        if (vazio(n->remetente))
            return recusa(*n, tr("É Necessário Informar o Remetente para a Entidade: "));
        if (vazio(n->assunto))
            return recusa(*n, tr("É Necessário Informar o Assunto para a Entidade: "));
        if (vazio(n->destinatario))
            return recusa(*n, tr("É Necessário informar o Email para a Entidade: "));
        // Pieces are not trimmed again: a list ending in ";" has an empty last piece and fails.
        const QStringList enderecos = n->destinatario.toString().trimmed().split(QLatin1Char(';'));
        for (const QString &endereco : enderecos) {
            if (!EmailValido(endereco))
                return recusa(*n, tr("Email Inválido para a Entidade: "));
        }
    }
    return true;
}

QString TF_Notify::TipoEmailProcesso(double idProcesso)
{
    if (idProcesso == 1)
        return QStringLiteral("FI");
    if (idProcesso == 2)
        return QStringLiteral("CP");
    return QStringLiteral("PE");
}

QString TF_Notify::NomeTipoEmail(const QString &codigo)
{
    // The names are only marked for translation here and translated at each call, so the table can
    // be static and still follow a change of language.
    static const QList<std::pair<const char *, const char *>> kTipos{
        {"FI", QT_TR_NOOP("Financeiro")}, {"FA", QT_TR_NOOP("Faturamento")}, {"CO", QT_TR_NOOP("Comercial")},
        {"EX", QT_TR_NOOP("Exportação")}, {"PE", QT_TR_NOOP("Pessoal")},     {"CP", QT_TR_NOOP("Compras")},
    };
    for (const auto &[sigla, nome] : kTipos) {
        // Exact match: "FI" gives "Financeiro", but "fi" falls through to the text for unknown
        // codes.
        if (codigo == QLatin1String(sigla))
            return tr(nome);
    }
    return tr("Transferencia de Arquivos");
}
