// TF_Notify's composer: the window, its preparation (gerenciarNotificacoes) and its commands.
#include "module/notify/U_Notify.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/dbroutines/U_Utilitarios.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/FormGlyphs.h"
#include "module/invoicing/ControlesSelecao.h"
#include "module/notify/NotifyGlyphs.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/errors.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

using korva::ui::MsgAnswer;
using korva::ui::MsgButtons;
using korva::ui::MsgKind;

// The recipients: a local result that is never posted to the database.
const QStringList kDestinatarios{
    QStringLiteral("SELECT 0 SELECIONADO, 0 ID_ENTIDADE, 0 CODIGO_CLIENTE, ' ' RAZAO_SOCIAL, ' ' EMAIL"),
    QStringLiteral("  FROM DUAL WHERE 1 = 0"),
};

// The process's default sender first, then the addresses of the employee using the database.
const QStringList kRemetentes{
    QStringLiteral("SELECT EMAIL FROM ("),
    QStringLiteral("  SELECT PN.REMETENTE_DEFAULT EMAIL, 0 ORDEM, 0 ID FROM KORVA.PROCESSO_NOTIFICACAO PN"),
    QStringLiteral("   WHERE PN.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO AND PN.REMETENTE_DEFAULT IS NOT NULL"),
    QStringLiteral("  UNION ALL"),
    QStringLiteral("  SELECT EM.EMAIL, 1 ORDEM, EM.ID_ENTIDADE_EMAIL ID"),
    QStringLiteral("    FROM KORVA_RH.FUNCIONARIO F, KORVA_VEN.ENTIDADE_EMAIL EM"),
    QStringLiteral("   WHERE EM.ID_ENTIDADE = F.ID_ENTIDADE AND TRIM(F.USERNAME) = :USUARIO)"),
    QStringLiteral(" ORDER BY ORDEM, ID"),
};

// An entity with its addresses; one without any gives one "PE" row with no address.
const QStringList kEntidade{
    QStringLiteral("SELECT E.CODIGO_ENTIDADE, E.NOME, NVL(EM.TIPO_MAIL, 'PE') TIPO_MAIL, EM.EMAIL"),
    QStringLiteral("  FROM KORVA_VEN.ENTIDADE E"),
    QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE_EMAIL EM ON EM.ID_ENTIDADE = E.ID_ENTIDADE"),
    QStringLiteral(" WHERE E.ID_ENTIDADE = :ID_ENTIDADE"),
    QStringLiteral(" ORDER BY EM.ID_ENTIDADE_EMAIL"),
};

const QString kSelecionado = QStringLiteral("SELECIONADO");

// Writes an id into SQL text with up to 15 significant digits. With the default six, 1234567 would
// come out as 1.23457e+06.
QString numero(double v)
{
    return QString::number(v, 'g', 15);
}

// Makes an SQL string literal by doubling the inner quotes: D'Or becomes 'D''Or'.
QString literal(const QString &texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Returns the shared search form when there is one, otherwise a form created in the caller's
// pointer. The caller must keep that pointer alive while it uses the reference; a form made here
// is destroyed with it.
TF_PesquisaGlobal2 &pesquisa(std::unique_ptr<TF_PesquisaGlobal2> &propria, QWidget *parent)
{
    if (F_PesquisaGlobal2)
        return *F_PesquisaGlobal2;
    if (!propria)
        propria = std::make_unique<TF_PesquisaGlobal2>(parent);
    return *propria;
}

// The e-mail cell holds a list of addresses: it is edited as multi-line text.
class EmailDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QPlainTextEdit(parent);
        // Tab moves out of the editor instead of putting a tab character among the addresses.
        editor->setTabChangesFocus(true);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cast relies on createEditor, which returns a QPlainTextEdit for every cell of this
        // delegate.
        auto *texto = static_cast<QPlainTextEdit *>(editor);
        texto->setPlainText(index.data(Qt::EditRole).toString());
        texto->moveCursor(QTextCursor::End);  // the usual edit is one more address at the end
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The text goes back as typed, line breaks included; nothing is split or checked at this
        // point.
        model->setData(index, static_cast<QPlainTextEdit *>(editor)->toPlainText(), Qt::EditRole);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        QRect r = option.rect;
        // Gives the editor room for at least four lines of text. With a font height of 16, a row
        // 20 high gets an editor of 64, which starts at the cell's top and covers the rows below.
        r.setHeight(qMax(r.height(), 4 * option.fontMetrics.height()));
        editor->setGeometry(r);
    }
};

} // namespace

// Kept in a static function pointer, so the file chooser can be replaced without changing
// btnAnexarClick. An empty string means no file was chosen.
QString (*TF_Notify::escolheArquivo)(QWidget *parent) = [](QWidget *parent) {
    return korva::ui::getOpenFileName(parent, TF_Notify::tr("Anexar Arquivo"), QStringLiteral("*.*"));
};

TF_Notify::TF_Notify(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Notify"));
    // The height of 640 counts on a tool bar 37 high. A bar of 45 makes the window 648, so the
    // client area keeps its size.
    resize(880, 640 + Panel_ToolBar->height() - 37);

    qryDestinatarios = new korva::db::Query(this);
    qryDestinatarios->setObjectName(QStringLiteral("qryDestinatarios"));
    qryDestinatarios->setDatabaseName(QStringLiteral("Data_Base"));
    qryDestinatarios->setSql(kDestinatarios);
    // The rows come from DUAL and have no table behind them; cached updates let append, edit and
    // post work on the local result alone.
    qryDestinatarios->setCachedUpdates(true);
    using korva::db::FieldClass;
    for (const char *numero : {"SELECIONADO", "ID_ENTIDADE", "CODIGO_CLIENTE"})
        qryDestinatarios->addFieldDef(QLatin1String(numero), FieldClass::Float);
    // The SQL offers just a blank for the texts, so the sizes are declared here; EMAIL needs the
    // room because one cell holds a whole list of addresses.
    qryDestinatarios->addFieldDef(QStringLiteral("RAZAO_SOCIAL"), FieldClass::String, 100);
    qryDestinatarios->addFieldDef(QStringLiteral("EMAIL"), FieldClass::String, 2000);
    dsDestinatarios = new korva::ui::DataSource(qryDestinatarios, this);
    dsDestinatarios->setObjectName(QStringLiteral("dsDestinatarios"));

    qryRemetentes = new korva::db::Query(this);
    qryRemetentes->setObjectName(QStringLiteral("qryRemetentes"));
    qryRemetentes->setDatabaseName(QStringLiteral("Data_Base"));
    // Prepared but not opened: its two parameters are known when gerenciarNotificacoes runs.
    qryRemetentes->setSql(kRemetentes);

    // The grid is bound to dsDestinatarios, so the query, its fields and the data source must
    // exist before the window is built. retranslate comes last because it dereferences the
    // widgets.
    montaJanela();
    retranslate();
}

TF_Notify::~TF_Notify()
{
    // The list holds raw pointers, so what is still in it has to be deleted explicitly.
    descartaNotificacoes();
}

// Creates and arranges the widgets and connects the commands. Captions and tool tips are left to
// retranslate, so a language change can set them again without rebuilding anything.
void TF_Notify::montaJanela()
{
    using korva::ui::guard;
    ToolButton1 = addToolSeparator(QStringLiteral("ToolButton1"));
    B_Enviar = addToolButton(QStringLiteral("B_Enviar"), korva::notify::glyphEnviar());
    connect(B_Enviar, &QToolButton::clicked, this, guard([this] { B_EnviarClick(B_Enviar); }));

    auto *cabecalho = new QGridLayout;
    lblRemetente = new QLabel(clientArea());
    cbRemetente = new QComboBox(clientArea());
    cbRemetente->setObjectName(QStringLiteral("cbRemetente"));
    lblRemetente->setBuddy(cbRemetente);
    lblAssunto = new QLabel(clientArea());
    edtAssunto = new QLineEdit(clientArea());
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    // QLineEdit also cuts text set by code, so a longer subject picked through btnAssuntoClick is
    // shortened to 200 characters.
    edtAssunto->setMaxLength(200);
    lblAssunto->setBuddy(edtAssunto);
    btnAssunto = new QToolButton(clientArea());
    btnAssunto->setObjectName(QStringLiteral("btnAssunto"));
    btnAssunto->setIcon(korva::framework::glyphPesquisa());
    connect(btnAssunto, &QToolButton::clicked, this, guard([this] { btnAssuntoClick(btnAssunto); }));
    cabecalho->addWidget(lblRemetente, 0, 0);
    cabecalho->addWidget(cbRemetente, 0, 1, 1, 2);
    cabecalho->addWidget(lblAssunto, 1, 0);
    cabecalho->addWidget(edtAssunto, 1, 1);
    cabecalho->addWidget(btnAssunto, 1, 2);
    cabecalho->setColumnStretch(1, 1);

    lblMensagem = new QLabel(clientArea());
    mmMensagem = new QPlainTextEdit(clientArea());
    mmMensagem->setObjectName(QStringLiteral("mmMensagem"));
    // Same height that gerenciarNotificacoes sets when the attachments are shown; change both
    // together.
    mmMensagem->setFixedHeight(248);
    lblMensagem->setBuddy(mmMensagem);

    gbDestinatarios = new QGroupBox(clientArea());
    gbDestinatarios->setObjectName(QStringLiteral("gbDestinatarios"));
    grdDestinatarios = new korva::ui::DBGrid(gbDestinatarios);
    grdDestinatarios->setObjectName(QStringLiteral("grdDestinatarios"));
    grdDestinatarios->setDataSource(dsDestinatarios);
    using korva::ui::GridColumn;
    GridColumn marca;
    marca.fieldName = QStringLiteral("SELECIONADO");
    marca.width = 24;
    marca.checkBox = true;
    GridColumn codigo;
    codigo.fieldName = QStringLiteral("CODIGO_CLIENTE");
    codigo.width = 60;
    // Code and name are copied from the entity's record, so they can't be typed over; the mark and
    // the addresses stay editable.
    codigo.readOnly = true;
    codigo.displayFormat = QStringLiteral("0");
    GridColumn nome;
    nome.fieldName = QStringLiteral("RAZAO_SOCIAL");
    nome.width = 160;
    nome.readOnly = true;
    GridColumn email;
    email.fieldName = QStringLiteral("EMAIL");
    email.width = 120;  // a base, so long lists never push the grid into scrolling sideways
    email.stretch = true;
    // The order matters: EmailDelegate is installed on column 3 and retranslate pairs the captions
    // with the columns by position.
    grdDestinatarios->setColumns({marca, codigo, nome, email});
    grdDestinatarios->setItemDelegateForColumn(3, new EmailDelegate(grdDestinatarios));

    btnAdicionaEmail = new QToolButton(gbDestinatarios);
    btnAdicionaEmail->setObjectName(QStringLiteral("btnAdicionaEmail"));
    btnAdicionaEmail->setAutoRaise(true);
    btnAdicionaEmail->setIcon(korva::notify::glyphAdicionaEmail());
    btnAdicionaEmail->setFixedSize(26, 24);
    connect(btnAdicionaEmail, &QToolButton::clicked, this, guard([this] { btnAdicionaEmailClick(btnAdicionaEmail); }));
    // The helper builds the three marking buttons and calls back into this form. The buttons are
    // kept as members because retranslate gives them their tool tips.
    const fatura::BarraSelecao barra = fatura::barraSelecao(
        gbDestinatarios, this, [this] { inverteDestinatarios(); }, [this](int valor) { marcaDestinatarios(valor); });
    btnInverterSelecao = barra.inverter;
    btnDesmarcarTodos = barra.desmarcar;
    btnSelecionarTodos = barra.selecionar;
    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(2);
    botoes->addWidget(btnAdicionaEmail);
    botoes->addWidget(barra.barra, 1);
    auto *destinatarios = new QVBoxLayout(gbDestinatarios);
    destinatarios->addWidget(grdDestinatarios, 1);
    destinatarios->addLayout(botoes);

    pnlAnexo = new QGroupBox(clientArea());
    pnlAnexo->setObjectName(QStringLiteral("pnlAnexo"));
    btnAnexar = new QToolButton(pnlAnexo);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    btnAnexar->setAutoRaise(true);
    btnAnexar->setIcon(korva::notify::glyphAnexar());
    btnRemoverAnexo = new QToolButton(pnlAnexo);
    btnRemoverAnexo->setObjectName(QStringLiteral("btnRemoverAnexo"));
    btnRemoverAnexo->setAutoRaise(true);
    btnRemoverAnexo->setIcon(korva::notify::glyphRemoverAnexo());
    connect(btnAnexar, &QToolButton::clicked, this, guard([this] { btnAnexarClick(btnAnexar); }));
    connect(btnRemoverAnexo, &QToolButton::clicked, this, guard([this] { btnRemoverAnexoClick(btnRemoverAnexo); }));
    lstAnexos = new QTreeWidget(pnlAnexo);
    lstAnexos->setObjectName(QStringLiteral("lstAnexos"));
    lstAnexos->setColumnCount(2);
    lstAnexos->setRootIsDecorated(false);
    // The last section would otherwise take the spare width; here the file name gets it and the
    // size column fits its contents.
    lstAnexos->header()->setStretchLastSection(false);
    lstAnexos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstAnexos->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(lstAnexos, &QTreeWidget::itemDoubleClicked, this,
            guard([this](QTreeWidgetItem *item) { lstAnexosDblClick(item); }));
    auto *botoesAnexo = new QHBoxLayout;
    botoesAnexo->addWidget(btnAnexar);
    botoesAnexo->addWidget(btnRemoverAnexo);
    botoesAnexo->addStretch(1);
    auto *anexo = new QVBoxLayout(pnlAnexo);
    anexo->addLayout(botoesAnexo);
    anexo->addWidget(lstAnexos, 1);

    auto *baixo = new QHBoxLayout;
    // The addresses are the longest texts of the window: the recipients take most of the width.
    baixo->addWidget(gbDestinatarios, 2);
    baixo->addWidget(pnlAnexo, 1);
    auto *client = new QVBoxLayout(clientArea());
    client->setContentsMargins(6, 6, 6, 6);
    client->addLayout(cabecalho);
    client->addWidget(lblMensagem);
    client->addWidget(mmMensagem);
    // The message has a fixed height, so the recipients and attachments take up the change when
    // the window is resized.
    client->addLayout(baixo, 1);
    // Each call places the second widget right after the first, so the pairs have to be chained in
    // this order.
    setTabOrder(cbRemetente, edtAssunto);
    setTabOrder(edtAssunto, mmMensagem);
    setTabOrder(mmMensagem, grdDestinatarios);
}

void TF_Notify::changeEvent(QEvent *event)
{
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_Notify::retranslate()
{
    setWindowTitle(tr("Notificação"));
    B_Enviar->setText(tr("&Enviar"));
    B_Enviar->setToolTip(tr("Enviar Notificação"));
    lblRemetente->setText(tr("Remetente"));
    lblAssunto->setText(tr("Assunto"));
    btnAssunto->setToolTip(tr("Selecionar o Assunto"));
    lblMensagem->setText(tr("Mensagem"));
    gbDestinatarios->setTitle(tr("Destinatários"));
    btnAdicionaEmail->setToolTip(tr("Adicionar e-mail do cadastro"));
    btnSelecionarTodos->setToolTip(tr("Selecionar Todos"));
    btnDesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    btnInverterSelecao->setToolTip(tr("Inverter Seleção"));
    pnlAnexo->setTitle(tr("Anexo"));
    btnAnexar->setToolTip(tr("Anexar Arquivo"));
    btnRemoverAnexo->setToolTip(tr("Remover Anexo"));
    lstAnexos->setHeaderLabels({tr("Arquivo"), tr("Tamanho")});
    // The first caption is empty because that column holds the check boxes. The list follows the
    // column order set in montaJanela.
    const QStringList titulos{QString(), tr("Código"), tr("Razão Social"), tr("e-mail")};
    // Works on a copy of the current columns and sets it back, so that widths, read-only flags and
    // the check box survive a change of captions.
    QList<korva::ui::GridColumn> colunas = grdDestinatarios->columns();
    for (qsizetype i = 0; i < colunas.size(); ++i)
        colunas[i].caption = titulos.value(i);
    grdDestinatarios->setColumns(colunas);
}

// Prepares the composer for one process and must run before sending, since montaNotificacoes uses
// the process, table, company and entity list stored here. Recipients and senders are loaded anew;
// the subject, the message and listaAnexos are left as they are.
void TF_Notify::gerenciarNotificacoes(double idTipoProcesso, const QString &tabela, const TListaEntidades &ListaEntidade,
                                      double vCodigoEmpresa, bool vExibiListaAnexos)
{
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    // Without the attachment box the message grows by 130, from 248 to 378.
    mmMensagem->setFixedHeight(vExibiListaAnexos ? 248 : 378);

    // Reopening empties the grid: the SQL returns no rows, and the ones appended earlier lived in
    // the local result.
    qryDestinatarios->close();
    qryDestinatarios->open();

    qryRemetentes->close();
    qryRemetentes->paramByName(QStringLiteral("ID_PROCESSO")).setValue(idProcesso);
    // The SQL compares with TRIM(F.USERNAME), so the name is trimmed on this side too.
    qryRemetentes->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    qryRemetentes->open();
    cbRemetente->clear();
    for (qryRemetentes->first(); !qryRemetentes->eof(); qryRemetentes->next())
        cbRemetente->addItem(qryRemetentes->fieldByName(QStringLiteral("EMAIL")).asString());
    // The process's default sender has ORDEM 0 and therefore sits at index 0 when it exists;
    // otherwise the employee's first address is chosen. With no sender at all, -1 leaves the box
    // without a selection.
    cbRemetente->setCurrentIndex(cbRemetente->count() > 0 ? 0 : -1);

    for (const ItemEntidade &item : ListaEntidade)
        adicionaDestinatario(item);
    // Appending leaves the cursor on the last recipient.
    qryDestinatarios->first();
    // Kept for montaNotificacoes, which finds each recipient's entidade object in this list by id.
    ListaEntidades = ListaEntidade;
}

// Adds one ticked row for the item, even when no address fits; the e-mail cell is then empty. If
// the process's type were FI, an entity with addresses A (FI), B (PE) and C (FI) would get "A;C".
// The same id given twice makes two rows.
void TF_Notify::adicionaDestinatario(const ItemEntidade &item)
{
    auto entidade = ConsultaTemporaria(kEntidade);
    entidade->paramByName(QStringLiteral("ID_ENTIDADE")).setValue(item.id);
    entidade->open();
    // Only processes 1 and 2 choose addresses by type. For the others the cell starts empty and is
    // filled by typing or through btnAdicionaEmailClick.
    const bool processoComTipo = idProcesso == 1 || idProcesso == 2;
    const QString tipo = TipoEmailProcesso(idProcesso);
    QStringList enderecos;
    for (entidade->first(); !entidade->eof(); entidade->next()) {
        const QString email = entidade->fieldByName(QStringLiteral("EMAIL")).asString();
        // The empty check matters for an entity without addresses: the outer join still gives a PE
        // row, which would match a process of type PE.
        if (processoComTipo && entidade->fieldByName(QStringLiteral("TIPO_MAIL")).asString() == tipo && !email.isEmpty())
            enderecos.append(email);
    }
    // The loop ended past the last row. Code and name are the same in all rows of the entity, so
    // the first one serves.
    entidade->first();
    qryDestinatarios->append();
    qryDestinatarios->fieldByName(QStringLiteral("SELECIONADO")).setValue(1);
    qryDestinatarios->fieldByName(QStringLiteral("ID_ENTIDADE")).setValue(item.id.toDouble());
    qryDestinatarios->fieldByName(QStringLiteral("CODIGO_CLIENTE"))
        .setValue(entidade->fieldByName(QStringLiteral("CODIGO_ENTIDADE")).value());
    qryDestinatarios->fieldByName(QStringLiteral("RAZAO_SOCIAL"))
        .setValue(entidade->fieldByName(QStringLiteral("NOME")).value());
    qryDestinatarios->fieldByName(QStringLiteral("EMAIL")).setValue(enderecos.join(QLatin1Char(';')));
    qryDestinatarios->post();
}

// Adds the file to listaAnexos and to the visible list, or warns and returns false when the name
// is taken. Names are compared without regard to case and folders don't count: Nota.pdf and
// nota.PDF from two folders collide.
bool TF_Notify::adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade)
{
    const QString nome = anexo.nomeArquivo.toString();
    for (const TAnexo &a : std::as_const(listaAnexos)) {
        if (a.nomeArquivo.toString().compare(nome, Qt::CaseInsensitive) == 0) {
            korva::ui::showMessage(MsgKind::Warning, tr("ATENÇÃO: O Arquivo") + QStringLiteral(" \" ") + nome +
                                                         QStringLiteral("\" ") +
                                                         tr("já foi anexado. Por favor verifique."));
            return false;
        }
    }
    // The argument is const and its entity comes separately, so the id is set on a copy.
    TAnexo copia = anexo;
    copia.idEntidade = idEntidade;
    listaAnexos.append(copia);
    listaAnexo(copia);
    return true;
}

// Takes the file out of both listaAnexos and the visible list, which must stay in step. The name
// is its key, so the text has to match exactly, case included.
void TF_Notify::removerAnexo(const QString &arquivo)
{
    listaAnexos.removeIf([&](const TAnexo &a) { return a.nomeArquivo.toString() == arquivo; });
    // Runs backwards so that taking an item out doesn't shift the indexes still to be visited.
    // takeTopLevelItem hands the item over, hence the delete.
    for (int i = lstAnexos->topLevelItemCount() - 1; i >= 0; --i) {
        if (lstAnexos->topLevelItem(i)->text(0) == arquivo)
            delete lstAnexos->takeTopLevelItem(i);
    }
}

void TF_Notify::listaAnexo(const TAnexo &anexo)
{
    auto *item = new QTreeWidgetItem(lstAnexos, {anexo.nomeArquivo.toString(), anexo.tamanhoArquivo.toString()});
    // The full path travels hidden with the item; lstAnexosDblClick opens the file from it.
    item->setData(0, Qt::UserRole, anexo.caminhoArquivo);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void TF_Notify::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Attachments added before the window was shown are already in the tree, so it is cleared and
    // rebuilt from listaAnexos to avoid listing them twice.
    lstAnexos->clear();
    for (const TAnexo &a : std::as_const(listaAnexos))
        listaAnexo(a);
}

void TF_Notify::btnAssuntoClick(QObject *)
{
    std::unique_ptr<TF_PesquisaGlobal2> propria;
    // The same filter limits the search and the two lookups that follow, so a text of another
    // process can't be fetched.
    const QString filtro = QStringLiteral("ID_PROCESSO_NOTIFICACAO = ") + numero(idProcesso);
    const QVariant escolha = pesquisa(propria, this).Open(
        QStringLiteral("SELECT ID_AUTO_TEXTO \"Código\", ASSUNTO \"Assunto\", MENSAGEM \"Mensagem\" "
                       "FROM KORVA.AUTO_TEXTO WHERE ") + filtro,
        1, 2, 3, pgWordSearch);
    // A null answer means nothing was picked; subject and message stay untouched.
    if (escolha.isNull())
        return;
    const QString chave = QStringLiteral("ID_AUTO_TEXTO");
    const QString tabela = QStringLiteral("KORVA.AUTO_TEXTO");
    // The subject is replaced, while the message is appended as a new paragraph, so what the user
    // already wrote is kept.
    edtAssunto->setText(BuscaValor(tabela, QStringLiteral("ASSUNTO"), chave, escolha, filtro).toString());
    mmMensagem->appendPlainText(BuscaValor(tabela, QStringLiteral("MENSAGEM"), chave, escolha, filtro).toString());
}

void TF_Notify::btnAdicionaEmailClick(QObject *)
{
    // With no recipients there is no current row to add an address to.
    if (qryDestinatarios->isEmpty())
        return;
    // Settles a row still being edited, so that the reads and the edit() below start from its
    // final values.
    qryDestinatarios->checkBrowseMode();
    // The other types' addresses of the current recipient; "TODOS" is never offered.
    const QString tipo = idProcesso == 1 || idProcesso == 2 ? TipoEmailProcesso(idProcesso) : QStringLiteral("TODOS");
    // Builds a DECODE that shows the type's name instead of its code: pairs of code and name, then
    // a final name for codes outside the list. An address without a type counts as PE, as it does
    // when the recipients are loaded.
    QString nomes = QStringLiteral("DECODE(NVL(TIPO_MAIL, 'PE')");
    for (const char *sigla : {"FI", "FA", "CO", "EX", "PE", "CP"})
        nomes += QStringLiteral(", '%1', %2").arg(QLatin1String(sigla), literal(NomeTipoEmail(QLatin1String(sigla))));
    nomes += QStringLiteral(", ") + literal(NomeTipoEmail(QString())) + QLatin1Char(')');
    const double entidade = qryDestinatarios->fieldByName(QStringLiteral("ID_ENTIDADE")).asFloat();
    std::unique_ptr<TF_PesquisaGlobal2> propria;
    // Passing the three strings to arg() together substitutes them in one pass, so a "%2" inside a
    // type name would not be taken for a placeholder.
    const QVariant escolha = pesquisa(propria, this).Open(
        QStringLiteral("SELECT EMAIL \"Email\", %1 \"Tipo de Email\" FROM KORVA_VEN.ENTIDADE_EMAIL "
                       "WHERE ID_ENTIDADE = %2 AND NVL(TIPO_MAIL, 'PE') <> %3")
            .arg(nomes, numero(entidade), literal(tipo)),
        1, 2, 3, pgWordSearch);
    if (escolha.isNull())
        return;
    // Joins with exactly one semicolon: "A" and "A;" both become "A;B", and an empty cell becomes
    // "B".
    QString lista = qryDestinatarios->fieldByName(QStringLiteral("EMAIL")).asString().trimmed();
    if (!lista.isEmpty() && !lista.endsWith(QLatin1Char(';')))
        lista += QLatin1Char(';');
    qryDestinatarios->edit();
    qryDestinatarios->fieldByName(QStringLiteral("EMAIL")).setValue(lista + escolha.toString());
    qryDestinatarios->post();
}

// Writes the same value, whatever the old one was, through the helper shared with the invoicing
// forms; montaNotificacoes later picks the rows holding 1.
void TF_Notify::marcaDestinatarios(int valor)
{
    fatura::marcaLinhas(*qryDestinatarios, [valor](const QVariant &) { return QVariant(valor); }, kSelecionado);
}

void TF_Notify::inverteDestinatarios()
{
    // Only 1 counts as ticked: 1 turns into 0, and anything else, a null included, turns into 1.
    fatura::marcaLinhas(
        *qryDestinatarios, [](const QVariant &v) { return QVariant(v.toDouble() == 1 ? 0 : 1); }, kSelecionado);
}

void TF_Notify::btnAnexarClick(QObject *)
{
    const QString caminho = escolheArquivo(this);
    // A cancelled choice, a folder or a path that doesn't exist ends the command without a
    // message.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return;
    // Reading the open database through a file of our own would drop SQLite's locks on it.
    if (korva::db::Session::isOpenDatabaseFile(caminho)) {
        korva::ui::showMessage(MsgKind::Warning, tr("ATENÇÃO: O Arquivo") + QStringLiteral(" \" ") +
                                                     QFileInfo(caminho).fileName() + QStringLiteral("\" ") +
                                                     tr("é o banco de dados em uso e não pode ser anexado."));
        return;
    }
    TAnexo anexo;
    // The bare name is what the user sees and what duplicates are judged by; the full path is kept
    // beside it for opening the file.
    anexo.nomeArquivo = QFileInfo(caminho).fileName();
    anexo.caminhoArquivo = caminho;
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
    adicionarAnexo(anexo, 0);
}

void TF_Notify::btnRemoverAnexoClick(QObject *)
{
    // text(0) returns a string of its own, so the name stays valid while removerAnexo deletes the
    // item it came from.
    if (QTreeWidgetItem *item = lstAnexos->currentItem())
        removerAnexo(item->text(0));
}

void TF_Notify::lstAnexosDblClick(QTreeWidgetItem *item)
{
    if (item)
        AbreArquivo(item->data(0, Qt::UserRole).toString());
}

// Makes one notification for each ticked recipient, in grid order, with the texts as they stand in
// the window. The objects are allocated here and belong to the caller, which stores them in
// listaNotificacoes. The result is empty when nothing is ticked.
QList<TNotificacoes *> TF_Notify::montaNotificacoes()
{
    QList<TNotificacoes *> lista;
    for (qryDestinatarios->first(); !qryDestinatarios->eof(); qryDestinatarios->next()) {
        if (qryDestinatarios->fieldByName(QStringLiteral("SELECIONADO")).asFloat() != 1)
            continue;
        auto *n = new TNotificacoes;
        lista.append(n);
        n->assunto = edtAssunto->text();
        n->mensagem = mmMensagem->toPlainText();
        n->remetente = cbRemetente->currentText();
        n->destinatario = qryDestinatarios->fieldByName(QStringLiteral("EMAIL")).asString();
        n->tabela = vTabela;
        n->chave = qryDestinatarios->fieldByName(QStringLiteral("ID_ENTIDADE")).asString();
        n->nome = qryDestinatarios->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        n->idProcesso = idProcesso;
        n->codigoEmpresa = codigoEmpresa;
        // The whole attachment list goes to each recipient; the attachment's own idEntidade isn't
        // consulted here.
        n->ListaAnexos = listaAnexos;
        // Ids are compared as numbers because one side is a variant and the other the field's
        // text. Items without an entidade object are passed over.
        for (const ItemEntidade &item : std::as_const(ListaEntidades)) {
            if (item.entidade && item.id.toDouble() == n->chave.toDouble())
                n->usarEntidade(item.entidade);
        }
        // Reached without an id when no item supplied one; the recipient's own key then fills it
        // in.
        if (n->Entidade->idEntidade.isNull())
            n->Entidade->idEntidade = n->chave;
    }
    qryDestinatarios->first();
    return lista;
}

// Frees the notifications and empties the list, so a further call, such as the destructor's after
// a sending, finds nothing to delete twice.
void TF_Notify::descartaNotificacoes()
{
    qDeleteAll(listaNotificacoes);
    listaNotificacoes.clear();
}

// Sends in a fixed order: confirm, build, validate, update the address records, then store.
// Leaving at any step before storing keeps the window open.
void TF_Notify::B_EnviarClick(QObject *)
{
    if (korva::ui::showMessage(MsgKind::Confirmation, tr("Deseja Enviar as Notificações?"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    try {
        // An address still being typed in the grid is settled first; otherwise building the list
        // would move off a row in edit.
        qryDestinatarios->checkBrowseMode();
        descartaNotificacoes();
        listaNotificacoes = montaNotificacoes();
        if (listaNotificacoes.isEmpty()) {
            korva::ui::showMessage(MsgKind::Warning,
                                   tr("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."));
            return;
        }
        // An address to correct keeps the window and what the user wrote.
        if (!validarListaDeEmail(listaNotificacoes)) {
            // The rejected objects are dropped because the next attempt builds new ones from the
            // corrected grid.
            descartaNotificacoes();
            return;
        }
        // Comes after the validation, so a list that was refused doesn't reach the address
        // records.
        atualizaCadastroEmails(listaNotificacoes);
        // Handed to each gravaNotificacao call, so one flag covers the whole batch. The loop
        // doesn't stop at a failure: the remaining recipients still get their turn.
        bool todas = true;
        for (TNotificacoes *n : std::as_const(listaNotificacoes))
            gravaNotificacao(*n, todas);
        // Each failure has shown its own error; success is only claimed when every e-mail is queued.
        if (todas)
            korva::ui::showMessage(MsgKind::Warning, tr("Notificações Geradas com Sucesso!"));
        // From here the window closes even if some notification failed.
        descartaNotificacoes();
        close();
    } catch (const korva::Error &e) {
        // An error skips close(), so the window stays with its texts and recipients while the
        // partly processed notifications are freed.
        descartaNotificacoes();
        korva::ui::showMessage(MsgKind::Warning, tr("Erro: ") + e.message());
    }
}
