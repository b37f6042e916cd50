// The invoice detail.
#include "module/invoicing/U_FaturaCTeDetalhe.h"
#include "module/notify/NotifyGlyphs.h"

#include "module/invoicing/U_FaturaCTeDetalheCTe.h"
#include "module/framework/C_PesquisaGlobalSql.h"
#include "module/invoicing/U_Fatura_CTe.h"
#include "module/invoicing/U_FaturaModelo.h"
#include "module/invoicing/U_FaturaOperacoes.h"
#include "module/invoicing/U_FaturaValor.h"

#include "module/dbroutines/U_Consultas.h"
#include "module/framework/C_PesquisaGlobal5.h"

#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/tabwidget.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using korva::ui::guard;
using korva::ui::MsgKind;

namespace {

// Builds and drives the window for the current row of the list's MainTable: bound fields edit that
// same row, while plain labels show what separate queries look up. The constructor creates the
// queries, then the panels, then their texts, and FormShow fills them when the window is shown.
// ValidaEspecie works out which bank and which linked accounts the chosen ESPECIE_COBRANCA allows,
// and ValidaConta and b_ContaClick search for accounts within those limits. PesquisarConta says
// whether the account text still has to be checked.
const QString kSemValor = QStringLiteral("-");

// Reads one account by its key, with its branch and bank. An account that is no longer active
// gives no row, which abreConta shows as dashes.
QStringList sqlConta()
{
    return {QStringLiteral("SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME NOME_CONTA,"),
            QStringLiteral("       B.CODIGO_BANCO, B.NOME NOME_BANCO, A.CODIGO_AGENCIA, A.NOME NOME_AGENCIA"),
            QStringLiteral("  FROM KORVA_FIN.CONTA_CORRENTE C, KORVA_FIN.AGENCIA A, KORVA_FIN.BANCO B"),
            QStringLiteral(" WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"),
            QStringLiteral("   AND B.CODIGO_BANCO = A.CODIGO_BANCO"),
            QStringLiteral("   AND C.SEQUENCIAL_CONTA_CORRENTE = :sequencial_conta_corrente"),
            QStringLiteral("   AND C.ATIVA = 'S'")};
}

// The accounts matching the typed number, counted (QTDE) or listed (SEQUENCIAL_CONTA_CORRENTE).
QStringList sqlContasDoNumero(const QString &colunas, bool porEspecie)
{
    // The count and the list share this one condition, so the account ValidaConta fetches is the
    // one it counted. Bank 0 means any bank: decode then returns A.codigo_banco and the column is
    // compared with itself. With bank 7 only branches of bank 7 match.
    QStringList sql{QStringLiteral("SELECT ") + colunas,
                    QStringLiteral("  FROM KORVA_FIN.CONTA_CORRENTE C, KORVA_FIN.AGENCIA A, KORVA_FIN.BANCO B"),
                    QStringLiteral(" WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"),
                    QStringLiteral("   AND B.CODIGO_BANCO = A.CODIGO_BANCO"),
                    QStringLiteral("   AND C.NUMERO_CONTA = :conta"),
                    QStringLiteral("   AND C.CODIGO_EMPRESA = :codigo_empresa"),
                    QStringLiteral("   AND A.CODIGO_BANCO = decode(:codigo_banco,0,A.codigo_banco,:codigo_banco)"),
                    QStringLiteral("   AND C.ATIVA = 'S'")};
    // The parameter id_especie_cobranca exists only in this form of the statement, so the code
    // that binds it must test the same flag.
    if (porEspecie)
        sql << QStringLiteral("   AND EXISTS (SELECT 1 FROM KORVA_FIN.CONTA_CORRENTE_ESPECIE CE")
            << QStringLiteral("                WHERE CE.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE")
            << QStringLiteral("                  AND CE.ID_ESPECIE_COBRANCA = :id_especie_cobranca)");
    return sql;
}

// Writes a numeric key as plain digits for SQL text, cutting any fraction. QString::number on the
// double itself keeps six significant digits, so 1234567 would become 1.23457e+06.
QString numero(double v)
{
    return QString::number(qint64(v));
}

// Without a focus policy a click leaves the focus where it is. The button itself therefore does
// not make the field beside it lose focus, which would start that field's exit check before the
// search opens.
QToolButton *botaoPesquisa(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(24, 22);
    return b;
}

QLabel *valor(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(kSemValor, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}

} // namespace

// lista must not be null: the panels bind to its DS_MainTable while they are being built, and
// later methods read the invoice through its MainTable.
TF_FaturaCTeDetalhe::TF_FaturaCTeDetalhe(TF_Fatura_CTe *lista) : TF_DetailGrid5(lista), m_lista(lista)
{
    setObjectName(QStringLiteral("F_FaturaCTeDetalhe"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(760, 560);
    // Lifts any maximum size set earlier, so that the maximize button and free resizing work.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(860, 600);

    Q_Conta = new korva::db::Query(this);
    Q_Conta->setObjectName(QStringLiteral("Q_Conta"));
    Q_Conta->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Conta->setSql(sqlConta());
    qryCte = new korva::db::Query(this);
    qryCte->setObjectName(QStringLiteral("qryCte"));
    qryCte->setDatabaseName(QStringLiteral("Data_Base"));
    qryCte->setCachedUpdates(true);
    qryCte->setSql(fatura::sqlCtesDaFatura());
    // The placeholder row the selection is opened on is never written: its post inserts the items.
    updCte = new korva::db::UpdateSql(this);
    qryCte->setUpdateObject(updCte);
    qryCte->afterPost = [this](korva::db::Query &) { qryCteAfterPost(); };
    Q_TituloConvertido = new korva::db::Query(this);
    Q_TituloConvertido->setObjectName(QStringLiteral("Q_TituloConvertido"));
    Q_TituloConvertido->setDatabaseName(QStringLiteral("Data_Base"));
    Q_TituloConvertido->setSql(fatura::sqlTituloConvertido());
    dsCte = new korva::ui::DataSource(qryCte, this);
    dsCte->setObjectName(QStringLiteral("dsCte"));

    // This layout has to exist before the build methods run, because each adds its panel to it.
    // The order of the three calls is the order of the panels from top to bottom: header,
    // converted title, documents.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    buildHeader();
    buildTitulo();
    buildDocuments();
    // Comes after all three build methods, since it looks up their labels and uses their buttons,
    // tabs and grid.
    retranslate();
    F_FaturaCTeDetalheCTe = new TF_FaturaCTeDetalheCTe(lista, this);
    FirstTabField = edtDataEmissao;

    setOnExit(Edit_Conta, [this](QObject *) { ValidaConta(false); });
    setOnExit(edtEspCobranca, [this](QObject *) { ValidaEspecie(false); });
    // A change of text asks for a new check and ends the search for a duplicated number. setText
    // in code raises this signal too, so FormShow blocks it and b_ContaClick lowers PesquisarConta
    // again after writing the chosen number.
    connect(Edit_Conta, &QLineEdit::textChanged, this, [this] {
        PesquisarConta = true;
        v_conta_duplicada = false;
    });
    connect(b_Conta, &QToolButton::clicked, this, guard([this] { b_ContaClick(); }));
    connect(btnEspCobranca, &QToolButton::clicked, this, guard([this] { btnEspCobrancaClick(); }));
    connect(B_Reabrir, &QToolButton::clicked, this, guard([this] { B_ReabrirClick(); }));
    connect(btnBoleto, &QToolButton::clicked, this, guard([this] {
                // Ignores a click while the previous run is still going on, and for one
                // double-click interval after it ended, so a double click starts a single run.
                // With an interval of 400 ms, a click 300 ms after the end is dropped and one
                // after 450 ms is accepted.
                if (m_boletoEmCurso ||
                    (m_fimBoleto.isValid() && m_fimBoleto.elapsed() < QApplication::doubleClickInterval()))
                    return;
                m_boletoEmCurso = true;
                // The destructor ends the run and starts the timer even when btnBoletoClick
                // throws. Otherwise the button would stay dead after an error.
                struct Fim
                {
                    TF_FaturaCTeDetalhe *form;
                    ~Fim()
                    {
                        form->m_boletoEmCurso = false;
                        form->m_fimBoleto.start();
                    }
                } fim{this};
                btnBoletoClick();
            }));
    connect(btnEmail, &QToolButton::clicked, this, guard([this] { btnEmailClick(); }));
    connect(B_AdicionaCte, &QToolButton::clicked, this, guard([this] { B_AdicionaCteClick(); }));
    connect(B_ExcluiCte, &QToolButton::clicked, this, guard([this] { B_ExcluiCteClick(); }));
    Edit_Conta->installEventFilter(this);
    edtEspCobranca->installEventFilter(this);
}

TF_FaturaCTeDetalhe::~TF_FaturaCTeDetalhe() = default;

void TF_FaturaCTeDetalhe::buildHeader()
{
    // The panel is bound to the list's own data source, so there is no second copy of the invoice:
    // what is typed here changes the row the list shows.
    korva::ui::DataSource *ds = m_lista->DS_MainTable;
    pnlFatura = new QFrame(clientArea());
    pnlFatura->setObjectName(QStringLiteral("pnlFatura"));
    pnlFatura->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(pnlFatura);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);

    const auto rotulo = [&](const QString &name, int row, int col) {
        auto *l = new QLabel(pnlFatura);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        return l;
    };
    const auto edit = [&](const QString &name, const QString &field, bool readOnly) {
        auto *e = new korva::ui::DBEdit(pnlFatura);
        e->setObjectName(name);
        e->setDataSource(ds);
        e->setDataField(field);
        e->setReadOnly(readOnly);
        // Tab and mouse clicks pass over a field that cannot be edited.
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    const auto data = [&](const QString &name, const QString &field) {
        auto *d = new korva::ui::DBDateEdit(pnlFatura);
        d->setObjectName(name);
        d->setDataSource(ds);
        d->setDataField(field);
        d->setFixedWidth(100);
        return d;
    };

    edtNumeroFatura = edit(QStringLiteral("edtNumeroFatura"), QStringLiteral("NUMERO_FATURA"), true);
    edtNumeroFatura->setFixedWidth(100);
    edtTomador = edit(QStringLiteral("edtTomador"), QStringLiteral("TOMADOR"), true);
    edtDataEmissao = data(QStringLiteral("edtDataEmissao"), QStringLiteral("DATA_EMISSAO"));
    edtDataVencimento = data(QStringLiteral("edtDataVencimento"), QStringLiteral("DATA_VENCIMENTO"));

    // Not bound to the data, unlike the fields around it. The typed number reaches the record only
    // once ValidaConta or b_ContaClick has resolved it to an account; CONTA_BANCARIA and
    // SEQUENCIAL_CONTA_CORRENTE are then written together.
    Edit_Conta = new QLineEdit(pnlFatura);
    Edit_Conta->setObjectName(QStringLiteral("Edit_Conta"));
    Edit_Conta->setFixedWidth(100);
    b_Conta = botaoPesquisa(pnlFatura, QStringLiteral("b_Conta"));
    L_ContaCorrente = valor(pnlFatura, QStringLiteral("L_ContaCorrente"));
    L_Banco = valor(pnlFatura, QStringLiteral("L_Banco"));
    L_BancoDescricao = valor(pnlFatura, QStringLiteral("L_BancoDescricao"));
    L_Agencia = valor(pnlFatura, QStringLiteral("L_Agencia"));
    L_AgenciaDescricao = valor(pnlFatura, QStringLiteral("L_AgenciaDescricao"));
    edtEspCobranca = edit(QStringLiteral("edtEspCobranca"), QStringLiteral("ID_ESPECIE_COBRANCA"), false);
    edtEspCobranca->setFixedWidth(100);
    btnEspCobranca = botaoPesquisa(pnlFatura, QStringLiteral("btnEspCobranca"));
    txtEspCobranca = valor(pnlFatura, QStringLiteral("txtEspCobranca"));
    cbxObrigaComplemento = new korva::ui::DBCheckBox(pnlFatura);
    cbxObrigaComplemento->setObjectName(QStringLiteral("cbxObrigaComplemento"));
    cbxObrigaComplemento->setDataSource(ds);
    cbxObrigaComplemento->setDataField(QStringLiteral("DESCONTA_QUEBRA_PESO"));
    cbxObrigaComplemento->setValueChecked(QStringLiteral("1"));
    cbxObrigaComplemento->setValueUnchecked(QStringLiteral("0"));

    const auto linha = [](std::initializer_list<QWidget *> ws, int stretchLast = 1) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget *w : ws)
            h->addWidget(w);
        // Only the last widget stretches: for a button and a label that is index 2 - 1 = 1, so the
        // label takes the spare width and the button stays next to the field. The list must not be
        // empty.
        h->setStretch(int(ws.size()) - 1, stretchLast);
        return h;
    };
    rotulo(QStringLiteral("lblNumeroFatura"), 0, 0);
    grid->addWidget(edtNumeroFatura, 0, 1);
    rotulo(QStringLiteral("lblTomador"), 0, 2);
    grid->addWidget(edtTomador, 0, 3);
    rotulo(QStringLiteral("lblDataEmissao"), 1, 0);
    grid->addWidget(edtDataEmissao, 1, 1);
    rotulo(QStringLiteral("lblDataVencimento"), 1, 2);
    grid->addWidget(edtDataVencimento, 1, 3, Qt::AlignLeft);
    rotulo(QStringLiteral("lblContaCorrente"), 2, 0);
    grid->addWidget(Edit_Conta, 2, 1);
    grid->addLayout(linha({b_Conta, L_ContaCorrente}), 2, 2, 1, 2);
    rotulo(QStringLiteral("lblBanco"), 3, 0);
    grid->addWidget(L_Banco, 3, 1);
    grid->addWidget(L_BancoDescricao, 3, 2, 1, 2);
    rotulo(QStringLiteral("lblAgencia"), 4, 0);
    grid->addWidget(L_Agencia, 4, 1);
    grid->addWidget(L_AgenciaDescricao, 4, 2, 1, 2);
    rotulo(QStringLiteral("lblEspCobranca"), 5, 0);
    grid->addWidget(edtEspCobranca, 5, 1);
    grid->addLayout(linha({btnEspCobranca, txtEspCobranca}), 5, 2, 1, 2);
    grid->addWidget(cbxObrigaComplemento, 6, 1);
    L_ValorLiquido = valor(pnlFatura, QStringLiteral("L_ValorLiquido"));
    rotulo(QStringLiteral("lblValorLiquido"), 6, 2);
    grid->addWidget(L_ValorLiquido, 6, 3);
    L_Situacao = valor(pnlFatura, QStringLiteral("L_Situacao"));
    rotulo(QStringLiteral("lblSituacao"), 7, 0);
    grid->addWidget(L_Situacao, 7, 1);
    L_Cancelamento = valor(pnlFatura, QStringLiteral("L_Cancelamento"));
    L_Cancelamento->setWordWrap(true);
    rotulo(QStringLiteral("lblCancelamento"), 7, 2);
    grid->addWidget(L_Cancelamento, 7, 3);
    grid->setColumnStretch(3, 1);
    clientArea()->layout()->addWidget(pnlFatura);

    // Each call puts its second widget right after its first, so the pairs form a chain and have
    // to stay in this order.
    setTabOrder(edtDataEmissao, edtDataVencimento);
    setTabOrder(edtDataVencimento, Edit_Conta);
    setTabOrder(Edit_Conta, edtEspCobranca);
    setTabOrder(edtEspCobranca, cbxObrigaComplemento);
}

void TF_FaturaCTeDetalhe::buildDocuments()
{
    pgcDocumentos = new korva::ui::TabWidget(clientArea());
    pgcDocumentos->setObjectName(QStringLiteral("pgcDocumentos"));
    grdCte = new korva::ui::DBGrid(pgcDocumentos);
    grdCte->setObjectName(QStringLiteral("grdCte"));
    grdCte->setDataSource(dsCte);
    grdCte->setReadOnly(true);
    grdCte->setCentredHeaders(true);
    grdCte->setAlternatingRowColors(true);
    mmoObservacao = new korva::ui::DBMemo(pgcDocumentos);
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    mmoObservacao->setDataSource(m_lista->DS_MainTable);
    mmoObservacao->setDataField(QStringLiteral("OBSERVACAO"));
    // The tabs get their captions by position in retranslate: 0 is the documents grid, 1 the
    // notes. Changing the order here means changing it there.
    pgcDocumentos->addTab(grdCte, QString());
    pgcDocumentos->addTab(mmoObservacao, QString());

    pnlCteCad = new QFrame(clientArea());
    pnlCteCad->setObjectName(QStringLiteral("pnlCteCad"));
    auto *strip = new QVBoxLayout(pnlCteCad);
    strip->setContentsMargins(2, 24, 2, 2);
    const auto stripButton = [&](const QString &name, const QString &sign) {
        auto *b = new QToolButton(pnlCteCad);
        b->setObjectName(name);
        b->setText(sign);
        b->setFixedSize(28, 28);
        strip->addWidget(b);
        return b;
    };
    B_AdicionaCte = stripButton(QStringLiteral("B_AdicionaCte"), QStringLiteral("+"));
    B_ExcluiCte = stripButton(QStringLiteral("B_ExcluiCte"), QStringLiteral("\u2212"));
    strip->addStretch(1);
    auto *documentos = new QHBoxLayout;
    documentos->setContentsMargins(0, 0, 0, 0);
    documentos->addWidget(pgcDocumentos, 1);
    documentos->addWidget(pnlCteCad);
    // addLayout with a stretch factor belongs to QBoxLayout, not to QLayout. The cast holds
    // because the constructor installs a QVBoxLayout on the client area.
    static_cast<QVBoxLayout *>(clientArea()->layout())->addLayout(documentos, 1);

    B_Reabrir = addToolButton(QStringLiteral("B_Reabrir"), style()->standardIcon(QStyle::SP_BrowserReload));
    btnBoleto = addToolButton(QStringLiteral("btnBoleto"), style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnEmail = addToolButton(QStringLiteral("btnEmail"), korva::notify::glyphEnviar());
}

void TF_FaturaCTeDetalhe::buildTitulo()
{
    pnlTituloConvertido = new QFrame(clientArea());
    pnlTituloConvertido->setObjectName(QStringLiteral("pnlTituloConvertido"));
    pnlTituloConvertido->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(pnlTituloConvertido);
    row->setContentsMargins(10, 4, 10, 4);
    // Adds a caption and its value label. The first argument is the caption's object name, not its
    // text: retranslate finds the label by that name and fills it.
    const auto par = [&](const QString &rotulo, const QString &name) {
        auto *l = new QLabel(pnlTituloConvertido);
        l->setObjectName(rotulo);
        row->addWidget(l);
        QLabel *v = valor(pnlTituloConvertido, name);
        row->addWidget(v);
        row->addSpacing(16);
        return v;
    };
    L_TituloConvertido = par(QStringLiteral("lblTituloConvertido"), QStringLiteral("L_TituloConvertido"));
    L_ChaveTitulo = par(QStringLiteral("lblChaveTitulo"), QStringLiteral("L_ChaveTitulo"));
    L_ValorTitulo = par(QStringLiteral("lblValorTitulo"), QStringLiteral("L_ValorTitulo"));
    L_ValorAberto = par(QStringLiteral("lblValorAberto"), QStringLiteral("L_ValorAberto"));
    row->addStretch(1);
    // Hidden from the start, so the panel takes no room for an invoice without a converted title.
    pnlTituloConvertido->hide();
    clientArea()->layout()->addWidget(pnlTituloConvertido);
}

// Runs once from the constructor and again at each language change, so it may only set texts and
// rebuild the columns, not create widgets. The list's table can be closed at that time, hence the
// active() tests before a field is read.
void TF_FaturaCTeDetalhe::retranslate()
{
    setWindowTitle(tr("Fatura CT-e Detalhe"));
    const QList<QPair<const char *, QString>> rotulos = {{"lblNumeroFatura", tr("Número Fatura")},
                                                         {"lblTomador", tr("Tomador")},
                                                         {"lblValorLiquido", tr("Valor Líquido")},
                                                         {"lblSituacao", tr("Situação")},
                                                         {"lblCancelamento", tr("Cancelamento")},
                                                         {"lblDataEmissao", tr("Data Emissão")},
                                                         {"lblDataVencimento", tr("Data Vencimento")},
                                                         {"lblContaCorrente", tr("Conta Corrente")},
                                                         {"lblBanco", tr("Banco")},
                                                         {"lblAgencia", tr("Agência")},
                                                         {"lblEspCobranca", tr("Espécie Cobrança")}};
    // The names must match those given in buildHeader exactly. The result of findChild is used
    // without a test, so a label renamed in one place only would be a null pointer here.
    for (const auto &[name, text] : rotulos)
        pnlFatura->findChild<QLabel *>(QLatin1String(name))->setText(text);
    cbxObrigaComplemento->setText(tr("Considera Quebra de Peso"));
    b_Conta->setToolTip(tr("Pesquisa a conta corrente (F3)"));
    btnEspCobranca->setToolTip(tr("Pesquisa a espécie de cobrança (F3)"));
    pgcDocumentos->setTabText(0, tr("Documentos"));
    pgcDocumentos->setTabText(1, tr("Observação"));
    // The caption follows the invoice: SITUACAO A offers closing, while another status or a closed
    // table offers reopening.
    if (m_lista->MainTable->active() && campo(QStringLiteral("SITUACAO")).asString() == QLatin1String("A"))
        B_Reabrir->setText(tr("&Fechar"));
    else
        B_Reabrir->setText(tr("&Reabrir"));
    btnBoleto->setText(tr("&Boleto"));
    // The status text is put together in code, so it has to be built again in the new language.
    if (L_Situacao && m_lista->MainTable->active())
        mostraSituacao();
    btnEmail->setText(tr("E-&mail"));
    btnEmail->setToolTip(tr("Enviar e-mail ao cliente da fatura"));
    B_AdicionaCte->setToolTip(tr("Inclui CT-e"));
    B_ExcluiCte->setToolTip(tr("Exclui CT-e"));
    const QList<QPair<const char *, QString>> titulo = {{"lblTituloConvertido", tr("Título Convertido")},
                                                        {"lblChaveTitulo", tr("Chave Título")},
                                                        {"lblValorTitulo", tr("Valor Título")},
                                                        {"lblValorAberto", tr("Valor em Aberto")}};
    for (const auto &[name, text] : titulo)
        pnlTituloConvertido->findChild<QLabel *>(QLatin1String(name))->setText(text);

    using korva::ui::GridColumn;
    QList<GridColumn> cols;
    // Returns a pointer into cols so that the caller can set more properties. The next call may
    // move the list's storage, so the pointer must be used before another column is added.
    const auto col = [&](const QString &caption, const QString &field, int width, const QString &format = {}) {
        GridColumn c;
        c.caption = caption;
        c.fieldName = field;
        c.width = width;
        c.readOnly = true;
        c.displayFormat = format;
        cols << c;
        return &cols.last();
    };
    const QString valorFmt = QStringLiteral("##,###,##0.00");
    GridColumn *origem = col(tr("Origem"), QStringLiteral("ORIGEM_CTE"), 80);
    origem->summary = korva::ui::SummaryKind::Count;
    origem->displayText = fatura::TextoExibido;
    // a CT-e with two trip orders shows two rows: it is one document and one amount
    origem->summaryDistinctField = QStringLiteral("ID_CTE");
    col(tr("Mod."), QStringLiteral("MODELO_DOCUMENTO_FISCAL"), 40);
    col(tr("Esp."), QStringLiteral("ESPECIE"), 45);
    col(tr("Série"), QStringLiteral("SERIE"), 40);
    col(tr("Documento"), QStringLiteral("NUMERO_DOCUMENTO"), 75);
    col(tr("Emitente"), QStringLiteral("EMITENTE"), 160)->stretch = true;
    col(tr("Emissão"), QStringLiteral("DATA_EMISSAO"), 80, QStringLiteral("dd/mm/yyyy"));
    col(tr("Tomador"), QStringLiteral("TOMADOR"), 160)->stretch = true;
    GridColumn *valorCol = col(tr("Valor"), QStringLiteral("VALOR_CARGA"), 90, valorFmt);
    valorCol->summary = korva::ui::SummaryKind::Sum;
    valorCol->summaryFormat = QStringLiteral("###,###,###,##0.00");
    // A CT-e of 100.00 that appears on two rows adds 100.00 to the total, not 200.00.
    valorCol->summaryDistinctField = QStringLiteral("ID_CTE");
    col(tr("Quebra"), QStringLiteral("VALOR_QUEBRA_PESO"), 70, valorFmt);
    col(tr("Ganho"), QStringLiteral("VALOR_GANHO_PESO"), 70, valorFmt);
    grdCte->setColumns(cols);
}

void TF_FaturaCTeDetalhe::changeEvent(QEvent *event)
{
    TF_DetailGrid5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// F3 in the account or ESPECIE_COBRANCA box opens the same search as the button beside it;
// returning true keeps the key from the box. The searches run guarded because they can throw, and
// an exception must not pass through Qt's event delivery.
bool TF_FaturaCTeDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (watched == Edit_Conta) {
            korva::ui::runGuarded([this] { b_ContaClick(); });
            return true;
        }
        if (watched == edtEspCobranca) {
            korva::ui::runGuarded([this] { btnEspCobrancaClick(); });
            return true;
        }
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// Gives the field of the list's current row, so the result depends on where the list's cursor
// stands. The table must be open; callers that may run earlier test active() first.
korva::db::Field &TF_FaturaCTeDetalhe::campo(const QString &name)
{
    return m_lista->MainTable->fieldByName(name);
}

// Reads the box and not the record, because the typed code may not have reached the field yet.
// Blank or non-numeric text gives 0.
double TF_FaturaCTeDetalhe::especieDaCaixa() const
{
    return edtEspCobranca->text().trimmed().toDouble();
}

// Loads the documents of the current invoice and refreshes the net value shown for it. The query
// is closed first so that it runs again with the new id. With the list closed, or without an
// ID_CTE_FATURA field, the id stays 0.
void TF_FaturaCTeDetalhe::AbreCtes()
{
    qryCte->close();
    double id = 0;
    if (korva::db::Field *f =
            m_lista->MainTable->active() ? m_lista->MainTable->findField(QStringLiteral("ID_CTE_FATURA")) : nullptr)
        id = f->asFloat();
    qryCte->paramByName(QStringLiteral("id_cte_fatura")).setAsFloat(id);
    qryCte->open();
    mostraValorLiquido();
}

void TF_FaturaCTeDetalhe::mostraValorLiquido()
{
    const double id = m_lista->MainTable->active() ? campo(QStringLiteral("ID_CTE_FATURA")).asFloat() : 0;
    // The format is Brazilian whatever language the windows use: 1234.5 appears as 1.234,50.
    L_ValorLiquido->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(fatura::ValorDevido(id), 'f', 2));
}

// Fills the window for the list's current invoice. The account is shown first, then the
// ESPECIE_COBRANCA is checked, the documents are opened and the state left over from the previous
// showing is reset. An ESPECIE_COBRANCA that no longer exists makes ValidaEspecie throw, and the
// later steps do not run.
void TF_FaturaCTeDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    FaturaCancelada = false;
    if (campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asFloat() != 0) {
        // The number comes from the record and needs no check, so its textChanged must not raise
        // PesquisarConta.
        const QSignalBlocker quiet(Edit_Conta);
        Edit_Conta->setText(campo(QStringLiteral("CONTA_BANCARIA")).asString());
        abreConta(campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).value());
    } else {
        Edit_Conta->clear();
        // Raised by hand because clear() sends no signal when the box is already blank, and
        // ValidaConta returns at once while the flag is down. With a blank number it then resets
        // the labels.
        PesquisarConta = true;
        ValidaConta(true);
    }
    ValidaEspecie(true);
    AbreCtes();
    ConfereVencimento();
    // ValidaEspecie has just set these three. They go back to neutral here, after it, so account
    // searches are not limited by bank or by linked accounts until the box is validated again.
    v_codigo_banco_especie = 0;
    v_existe_conta_corrente_especie = 0;
    v_tipo_especie_cobranca = QStringLiteral(" ");
    // ValidaConta leaves the flag raised for a blank number. Lowering it means that leaving the
    // account box without typing starts no check.
    PesquisarConta = false;
    seq_conta = 0;
    AbreTituloConvertido();
    if (edtEspCobranca->isEnabled() && edtEspCobranca->isVisible())
        edtEspCobranca->setFocus();
    comandosPorSituacao();
}

void TF_FaturaCTeDetalhe::mostraSituacao()
{
    // An open table without rows has no status to read, so both conditions are needed; the status
    // is then shown as blank.
    const bool ativa = m_lista->MainTable->active() && !m_lista->MainTable->isEmpty();
    const QString situacao = ativa ? campo(QStringLiteral("SITUACAO")).asString() : QString();
    L_Situacao->setText(fatura::TextoExibido(fatura::RotuloSituacao(situacao)));
    const bool cancelada = situacao == QLatin1String("C");
    pnlFatura->findChild<QLabel *>(QStringLiteral("lblCancelamento"))->setVisible(cancelada);
    L_Cancelamento->setVisible(cancelada);
    // The reason keeps its old text here, which does no harm because the label has just been
    // hidden.
    if (!cancelada)
        return;
    // the package's reason names the user who cancelled
    const QDateTime quando = campo(QStringLiteral("CANCELAMENTO_DATA")).asDateTime();
    QStringList partes;
    if (quando.isValid())
        partes << QLocale(QLocale::Portuguese, QLocale::Brazil).toString(quando, QStringLiteral("dd/MM/yyyy HH:mm"));
    partes << campo(QStringLiteral("CANCELAMENTO_MOTIVO")).asString().trimmed();
    // A blank reason is dropped so that the date stands alone, without a dash after it. An empty
    // QString equals a null one, so both are removed.
    partes.removeAll(QString());
    L_Cancelamento->setText(partes.join(QStringLiteral(" — ")));
    L_Cancelamento->setToolTip(L_Cancelamento->text());
}

// Shows the account with this key and leaves Q_Conta open on it. It changes labels only, not the
// record. When the key finds no active account the labels become dashes, and a caller can tell by
// Q_Conta->isEmpty().
void TF_FaturaCTeDetalhe::abreConta(const QVariant &sequencial)
{
    Q_Conta->close();
    Q_Conta->paramByName(QStringLiteral("sequencial_conta_corrente")).setAsFloat(sequencial.toDouble());
    Q_Conta->open();
    if (Q_Conta->isEmpty()) {
        limpaConta();
        return;
    }
    const auto f = [this](const char *name) { return Q_Conta->fieldByName(QLatin1String(name)).asString(); };
    L_ContaCorrente->setText(f("NOME_CONTA"));
    // The bank code is padded to three digits: 7 appears as 007.
    L_Banco->setText(QStringLiteral("%1").arg(Q_Conta->fieldByName(QStringLiteral("CODIGO_BANCO")).asInteger(), 3, 10,
                                              QLatin1Char('0')));
    L_BancoDescricao->setText(f("NOME_BANCO"));
    L_Agencia->setText(f("CODIGO_AGENCIA"));
    L_AgenciaDescricao->setText(f("NOME_AGENCIA"));
}

void TF_FaturaCTeDetalhe::limpaConta()
{
    for (QLabel *l : {L_ContaCorrente, L_Banco, L_BancoDescricao, L_Agencia, L_AgenciaDescricao})
        l->setText(kSemValor);
}

// Turns the typed number into one account by counting the matches. One match is shown and written
// to the record; two or more open the search; none clears the account, warns and throws. Exibir
// adds one thing: CONTA_BANCARIA is cleared as well when the number is blank or unknown. Nothing
// happens while PesquisarConta is down.
void TF_FaturaCTeDetalhe::ValidaConta(bool Exibir)
{
    if (!PesquisarConta)
        return;
    // Stays down after a match, so an unchanged number is not looked up again. The paths for a
    // blank and an unknown number raise it again, and the next exit repeats the check.
    PesquisarConta = false;
    korva::db::Query *faturas = m_lista->MainTable;
    const QString conta = Edit_Conta->text().trimmed();
    if (conta.isEmpty()) {
        limpaConta();
        // In Browse state the invoice is only being viewed, so a blank box must not change the
        // record.
        if (faturas->state() != korva::db::DataSetState::Browse) {
            campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).clear();
            if (Exibir)
                campo(QStringLiteral("CONTA_BANCARIA")).clear();
        }
        PesquisarConta = true;
        return;
    }
    const bool porEspecie = v_existe_conta_corrente_especie == 1;
    // Used for the count and for the fetch, so that both see the same company, bank and
    // ESPECIE_COBRANCA. The last parameter is bound only when sqlContasDoNumero was asked to
    // include it.
    const auto bind = [&](korva::db::Query &q) {
        q.paramByName(QStringLiteral("conta")).setAsString(conta);
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(m_lista->EmpresaSelecionada());
        q.paramByName(QStringLiteral("codigo_banco")).setAsFloat(v_codigo_banco_especie);
        if (porEspecie)
            q.paramByName(QStringLiteral("id_especie_cobranca")).setAsFloat(especieDaCaixa());
    };
    auto contagem = ConsultaTemporaria(sqlContasDoNumero(QStringLiteral("COUNT(1) QTDE"), porEspecie));
    bind(*contagem);
    contagem->open();
    const int qtde = contagem->field(0).asInteger();
    if (qtde >= 2) {
        // The same number can exist in more than one branch. The flag makes b_ContaClick list just
        // the accounts with this number, and that method then writes the chosen one or clears the
        // key.
        v_conta_duplicada = true;
        b_ContaClick();
        return;
    }
    if (qtde == 0) {
        limpaConta();
        campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).clear();
        if (Exibir)
            campo(QStringLiteral("CONTA_BANCARIA")).clear();
        PesquisarConta = true;
        korva::ui::showMessage(MsgKind::Warning, tr("Conta Corrente Inválida ou não cadastrada!"));
        Edit_Conta->setFocus();
        // The warning has been given and the focus is back in the box. The exception stops
        // whatever asked for the check, so it does not go on without a valid account.
        throw korva::Abort();
    }
    auto conta1 =
        ConsultaTemporaria(sqlContasDoNumero(QStringLiteral("C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA"), porEspecie));
    bind(*conta1);
    conta1->open();
    seq_conta = conta1->field(0).value();
    abreConta(seq_conta);
    // Number and key are written together so that the record cannot show one account and point to
    // another.
    campo(QStringLiteral("CONTA_BANCARIA")).setAsString(conta1->field(1).asString());
    campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).setValue(seq_conta);
}

// Lets the user pick an account and stores it in the record. The filters by company, bank and
// linked accounts repeat those of ValidaConta, so the list offers accounts that check would
// accept. They are written into the text as literals because the search takes a finished
// statement.
void TF_FaturaCTeDetalhe::b_ContaClick()
{
    Edit_Conta->setFocus();
    QString sql = QStringLiteral("SELECT C.NUMERO_CONTA \"Número Conta\", C.NOME \"Nome\", A.NOME \"Agência\",\n"
                                 "       C.SEQUENCIAL_CONTA_CORRENTE \"ID\"\n"
                                 "  FROM KORVA_FIN.CONTA_CORRENTE C, KORVA_FIN.AGENCIA A\n"
                                 " WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                                 "   AND C.ATIVA = 'S'\n") +
                  QStringLiteral("   AND A.CODIGO_BANCO = DECODE(") + numero(v_codigo_banco_especie) +
                  QStringLiteral(",0,A.CODIGO_BANCO,") + numero(v_codigo_banco_especie) + QStringLiteral(")\n") +
                  QStringLiteral("   AND C.CODIGO_EMPRESA = ") + numero(m_lista->EmpresaSelecionada());
    if (v_existe_conta_corrente_especie == 1)
        sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM KORVA_FIN.CONTA_CORRENTE_ESPECIE CE"
                              " WHERE CE.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE"
                              " AND CE.ID_ESPECIE_COBRANCA = ") +
               numero(especieDaCaixa()) + QLatin1Char(')');
    // Narrows the list only when ValidaConta found the number more than once; otherwise the typed
    // text does not limit the search. The text comes from the user and is therefore quoted as an
    // SQL literal.
    if (v_conta_duplicada)
        sql += QStringLiteral("\n   AND C.NUMERO_CONTA = ") + korva::framework::quoteLiteral(Edit_Conta->text().trimmed());
    const QVariant escolhida = fatura::pesquisa()->Open(sql, 4, 2, 3, pgWordSearch);
    if (escolhida.isNull()) {
        // A number two branches share names no account until one is chosen.
        if (v_conta_duplicada) {
            v_conta_duplicada = false;
            limpaConta();
            if (m_lista->MainTable->state() != korva::db::DataSetState::Browse)
                campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).clear();
        }
        // Nothing was chosen, so whatever is in the box still has to be checked when it is left.
        PesquisarConta = true;
        return;
    }
    seq_conta = escolhida;
    v_conta_duplicada = false;
    abreConta(seq_conta);
    // If the chosen account can no longer be read as active, the box and the record keep what they
    // had.
    if (!Q_Conta->isEmpty()) {
        Edit_Conta->setText(Q_Conta->fieldByName(QStringLiteral("NUMERO_CONTA")).asString());
        campo(QStringLiteral("CONTA_BANCARIA")).setAsString(Edit_Conta->text());
        campo(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).setValue(seq_conta);
    }
    // Has to come after setText above, whose textChanged raises the flag. The chosen account is
    // already resolved and needs no further check.
    PesquisarConta = false;
}

// Checks the typed ESPECIE_COBRANCA, shows its description and works out the limits for account
// searches: the bank and whether linked accounts exist. With Exibir the method also writes or
// clears the field itself; without it the record is left to the bound box. An unknown code warns,
// returns the focus and throws.
void TF_FaturaCTeDetalhe::ValidaEspecie(bool Exibir)
{
    const QString caixa = edtEspCobranca->text().trimmed();
    if (caixa.isEmpty()) {
        txtEspCobranca->setText(kSemValor);
        if (Exibir && m_lista->MainTable->state() != korva::db::DataSetState::Browse)
            campo(QStringLiteral("ID_ESPECIE_COBRANCA")).clear();
        return;
    }
    const QVariant descricao = BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_COBRANCA"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("ID_ESPECIE_COBRANCA"), especieDaCaixa());
    if (descricao.isNull()) {
        txtEspCobranca->setText(kSemValor);
        if (Exibir)
            campo(QStringLiteral("ID_ESPECIE_COBRANCA")).clear();
        korva::ui::showMessage(MsgKind::Warning, tr("Espécie de Cobrança inválida ou não cadastrada."));
        edtEspCobranca->setFocus();
        throw korva::Abort();
    }
    txtEspCobranca->setText(descricao.toString());
    if (Exibir)
        campo(QStringLiteral("ID_ESPECIE_COBRANCA")).setAsFloat(especieDaCaixa());

    auto tipo =
        ConsultaTemporaria({QStringLiteral("SELECT TIPO, CODIGO_BANCO"), QStringLiteral("  FROM KORVA_FIN.ESPECIE_COBRANCA"),
                  QStringLiteral(" WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA")});
    tipo->paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setAsFloat(especieDaCaixa());
    tipo->open();
    v_tipo_especie_cobranca = tipo->fieldByName(QStringLiteral("TIPO")).asString();
    // Only type CO ties the account to a bank. For CO with bank 7 the searches accept bank 7
    // alone; for another type the value is 0, which their decode treats as any bank.
    v_codigo_banco_especie = v_tipo_especie_cobranca == QLatin1String("CO")
                                 ? tipo->fieldByName(QStringLiteral("CODIGO_BANCO")).asFloat()
                                 : 0;

    const double especie = Exibir ? especieDaCaixa() : campo(QStringLiteral("ID_ESPECIE_COBRANCA")).asFloat();
    auto contas = ConsultaTemporaria({QStringLiteral("SELECT COUNT(1) QTDE FROM KORVA_FIN.CONTA_CORRENTE_ESPECIE"),
                            QStringLiteral(" WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA")});
    contas->paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setAsFloat(especie);
    contas->open();
    // Without linked accounts the EXISTS condition would reject every account, so it is added only
    // when there is at least one: a count of 3 gives 1, a count of 0 gives 0.
    v_existe_conta_corrente_especie = contas->field(0).asInteger() > 0 ? 1 : 0;
}

// Lets the user pick an ESPECIE_COBRANCA; closing the search without a choice changes nothing. The
// code goes to the field if the data source can enter edit state, then to the box.
void TF_FaturaCTeDetalhe::btnEspCobrancaClick()
{
    edtEspCobranca->setFocus();
    const QVariant escolhida =
        fatura::pesquisa()->Open(QStringLiteral("SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\"\n"
                                                "  FROM KORVA_FIN.ESPECIE_COBRANCA"),
                                 1, 2, 3, pgWordSearch);
    if (escolhida.isNull())
        return;
    if (korva::ui::DataSource *ds = m_lista->DS_MainTable; ds->edit())
        campo(QStringLiteral("ID_ESPECIE_COBRANCA")).setAsFloat(escolhida.toDouble());
    edtEspCobranca->setText(QString::number(qint64(escolhida.toDouble())));
    // Run after the box has its new text, because the check reads the code from there. It
    // refreshes the description and the limits that the next account search uses.
    ValidaEspecie(false);
}
