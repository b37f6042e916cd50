// TF_Notify ("Notificação"): queues e-mails in KORVA.NOTIFICACAO with their attachments in
// KORVA.NOTIFICACAO_ANEXO (notificar), and the composer window that builds them for ticked recipients
// (gerenciarNotificacoes, then show). The module sends nothing itself: the ERP's mail sender delivers the queue.
#pragma once

#include "module/framework/C_Form5.h"
#include "module/notify/U_NotifyTipos.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korva::db {
class Query;
}
namespace korva::ui {
class DataSource;
class DBGrid;
} // namespace korva::ui

// The caller's recipients: entity ids as text, each with its record (owned by the caller).
struct ItemEntidade
{
    QString id;
    TEntidade *entidade;
};
using TListaEntidades = QList<ItemEntidade>;

class TF_Notify : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Notify(QWidget *parent = nullptr);
    ~TF_Notify() override;

    // Storing: one queue row per notification (and its attachment rows), in list order. True when the
    // last insert performed succeeded. Inside the caller's transaction the rows join it; otherwise each
    // notification commits with its attachments.
    static bool notificar(const QList<TNotificacoes *> &pListaNotificacoes);

    // Every placeholder of the list replaced in `mensagemOriginal`, letter case ignored, in list order.
    static QString SubstituiVariavelMensagem(const QList<TTag> &ListaTags, const QString &mensagemOriginal);
    // The file's size as "1,5 Kb" ("-1 bytes" when there is no such file), in the session's format.
    static QString getTamanhoArquivoFormatado(const QString &Caminho);
    static qint64 TamanhoArquivoBytes(const QString &arquivo);  // -1 when the file is not found
    static QString TamanhoFormatado(qint64 bytes, const QLocale &locale = QLocale());
    // One address: the shape rules of the ERP (length, one "@", a ".", no forbidden character...).
    static bool EmailValido(const QString &email);
    // Each notification in order; the first failure shows its warning and gives false.
    bool validarListaDeEmail(const QList<TNotificacoes *> &pListaNotificacoes);

    // Composer: keeps the process, table and company, fills the senders and one ticked row per entity.
    void gerenciarNotificacoes(double idTipoProcesso, const QString &tabela, const TListaEntidades &ListaEntidade,
                               double vCodigoEmpresa, bool vExibiListaAnexos);
    bool adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade);
    void removerAnexo(const QString &arquivo);

    // The address type a process works with: "FI" (process 1), "CP" (process 2), else "PE".
    static QString TipoEmailProcesso(double idProcesso);
    // "Financeiro", "Faturamento", ... for an address type code.
    static QString NomeTipoEmail(const QString &codigo);

    double idProcesso = 0;
    double codigoEmpresa = 0;
    QString vTabela;
    QList<TNotificacoes *> listaNotificacoes;
    QList<TAnexo> listaAnexos;  // keyed by file name (letter case ignored)
    TListaEntidades ListaEntidades;
    TNotificacoes *notificacoes = nullptr;

    // The composer window.
    QWidget *ToolButton1 = nullptr;
    QToolButton *B_Enviar = nullptr;
    QLabel *lblRemetente = nullptr;
    QComboBox *cbRemetente = nullptr;
    QLabel *lblAssunto = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QToolButton *btnAssunto = nullptr;
    QLabel *lblMensagem = nullptr;
    QPlainTextEdit *mmMensagem = nullptr;
    QGroupBox *gbDestinatarios = nullptr;
    korva::ui::DBGrid *grdDestinatarios = nullptr;
    QToolButton *btnAdicionaEmail = nullptr;
    QToolButton *btnSelecionarTodos = nullptr;
    QToolButton *btnDesmarcarTodos = nullptr;
    QToolButton *btnInverterSelecao = nullptr;
    QGroupBox *pnlAnexo = nullptr;
    QToolButton *btnAnexar = nullptr;
    QToolButton *btnRemoverAnexo = nullptr;
    QTreeWidget *lstAnexos = nullptr;
    korva::db::Query *qryDestinatarios = nullptr;
    korva::ui::DataSource *dsDestinatarios = nullptr;
    korva::db::Query *qryRemetentes = nullptr;

    // Commands of the composer.
    void B_EnviarClick(QObject *Sender);
    void btnAssuntoClick(QObject *Sender);
    void btnAdicionaEmailClick(QObject *Sender);
    void marcaDestinatarios(int valor);  // 1 ticks every row, 0 clears them
    void inverteDestinatarios();
    void btnAnexarClick(QObject *Sender);
    void btnRemoverAnexoClick(QObject *Sender);
    void lstAnexosDblClick(QTreeWidgetItem *item);
    void FormShow(QObject *Sender) override;

    // The file dialog of the attach command; tests replace it.
    static QString (*escolheArquivo)(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void montaJanela();
    void retranslate();
    void adicionaDestinatario(const ItemEntidade &item);
    void listaAnexo(const TAnexo &anexo);
    // The notifications of the ticked rows; the caller owns them.
    QList<TNotificacoes *> montaNotificacoes();
    void atualizaCadastroEmails(const QList<TNotificacoes *> &lista);
    // True when its last insert succeeded; `completa` turns false on any failure.
    static bool gravaNotificacao(TNotificacoes &n, bool &completa);
    void descartaNotificacoes();
};
