/*
 * Imports a bank return file in two passes: opening a file runs the import dry and shows its
 * report, and processing runs the same bytes again with the dry-run flag off. Between the passes
 * the window holds the bytes, the latest report and a processed flag. The grid, the button states
 * and the summary line are all derived from these three, so a change to them takes effect on
 * screen only after mostra runs. Printing doesn't use the report in memory but reads the stored
 * records back from the database by the import's id.
 */
#include "module/collection/U_RetornoBancario.h"

#include "module/collection/FinanceForms.h"
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_Listagem5.h"
#include "module/framework/C_Preview.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/PrintGlyphs.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/report/datasource.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using korva::ui::guard;
using korva::ui::MsgAnswer;
using korva::ui::MsgButtons;
using korva::ui::MsgKind;
namespace col = korva::collection;
namespace fin = korva::finance;

TF_RetornoBancario::TF_RetornoBancario(korva::db::Database &db, QWidget *parent) : TF_Single_Form5(parent), m_db(db)
{
    setObjectName(QStringLiteral("F_RetornoBancario"));
    B_Arquivo = addToolButton(QStringLiteral("B_Arquivo"), korva::framework::glyphPesquisa());
    B_Processar = addToolButton(QStringLiteral("B_Processar"), korva::framework::glyphOK());
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), korva::framework::glyphImprime());
    // "Processar" in the strip's bold font is wider than a standard button
    B_Processar->setFixedWidth(B_Processar->width() + 16);
    fin::sairNoFim(this);

    auto *grade = new QGridLayout(clientArea());
    auto *lblArquivo = new QLabel(clientArea());
    // This label has no member pointer; retranslate finds it by this object name, so the two
    // strings must stay the same.
    lblArquivo->setObjectName(QStringLiteral("lblArquivo"));
    edtArquivo = new QLineEdit(clientArea());
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    // Read-only because B_ProcessarClick takes the file name from this field: a typed change would
    // pair the loaded bytes with another file's name.
    edtArquivo->setReadOnly(true);
    grdRegistros = fin::gradeSomenteLeitura(clientArea(), QStringLiteral("grdRegistros"));
    lblResumo = new QLabel(clientArea());
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    grade->addWidget(lblArquivo, 0, 0);
    grade->addWidget(edtArquivo, 0, 1);
    grade->addWidget(grdRegistros, 1, 0, 1, 2);
    grade->addWidget(lblResumo, 2, 0, 1, 2);
    resize(960, 480);

    // The handlers are virtual and called through the lambdas, so an override in a derived form is
    // the one that runs.
    connect(B_Arquivo, &QToolButton::clicked, this, guard([this] { B_ArquivoClick(B_Arquivo); }));
    connect(B_Processar, &QToolButton::clicked, this, guard([this] { B_ProcessarClick(B_Processar); }));
    connect(B_Imprime, &QToolButton::clicked, this, guard([this] { B_ImprimeClick(B_Imprime); }));
    // Has to come last, as it fills the grid and, through retranslate, touches the buttons and
    // labels created above. With the empty report it leaves Processar and Imprime disabled.
    mostra();
}

TF_RetornoBancario::~TF_RetornoBancario() = default;

bool TF_RetornoBancario::AbreArquivo(const QString &path)
{
    // The previous file's state goes first, so a file that can't be read or is refused leaves
    // nothing behind that Processar could apply.
    m_bytes.clear();
    m_relatorio = {};
    m_processado = false;
    edtArquivo->setText(path);
    QFile f(path);
    bool lido = false;
    if (!f.open(QIODevice::ReadOnly)) {
        korva::ui::showMessage(MsgKind::Error, QStringLiteral("%1: %2").arg(path, f.errorString()));
    } else {
        const QByteArray bytes = f.readAll();
        try {
            // The final true asks for the dry run. Only the file's name is passed on, without its
            // folder.
            m_relatorio = col::importReturn(*m_db.connection(), bytes, QFileInfo(path).fileName(), true);
            // Kept only once the dry run has accepted the file. An exception skips this line, so
            // non-empty bytes mean the report on screen belongs to them.
            m_bytes = bytes;
            lido = true;
        } catch (const korva::Error &e) {
            korva::ui::showMessage(MsgKind::Error, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), e.message()));
        }
    }
    mostra();
    // Runs after mostra because the warning reuses the summary text that mostra has just set. A
    // file already applied still counts as read, so the method returns true for it.
    if (lido && m_relatorio.alreadyApplied)
        korva::ui::showMessage(MsgKind::Warning, lblResumo->text());
    return lido;
}

void TF_RetornoBancario::B_ArquivoClick(QObject *)
{
    const QString path = korva::ui::getOpenFileName(this, tr("Abrir retorno"),
                                                    tr("Arquivo de retorno (*.ret *.RET *.txt *.TXT);;Todos (*)"));
    // A cancelled dialog gives an empty path, and the file already loaded stays as it is.
    if (!path.isEmpty())
        AbreArquivo(path);
}

void TF_RetornoBancario::B_ProcessarClick(QObject *)
{
    // The same test that enables the button in mostra, repeated because this method is public and
    // can be called without the button. It also keeps a second call from applying the same file
    // again.
    if (m_bytes.isEmpty() || m_processado || m_relatorio.alreadyApplied)
        return;
    if (korva::ui::showMessage(MsgKind::Confirmation, tr("Deseja processar o retorno %1?").arg(edtArquivo->text()),
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    try {
        // Uses the bytes held since the dry run instead of reading the disk again, so a file
        // replaced in the meantime doesn't change what is applied. If the import throws, neither
        // the report nor the flag is assigned: the simulation stays on screen and the clerk can
        // try again.
        m_relatorio = col::importReturn(*m_db.connection(), m_bytes, QFileInfo(edtArquivo->text()).fileName(), false);
        m_processado = true;
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, e.message());
        return;
    }
    mostra();
    korva::ui::showMessage(m_relatorio.problems > 0 ? MsgKind::Warning : MsgKind::Information, lblResumo->text());
}

// Expects q to have its database set already and leaves it open on the records. Being static, it
// needs only a query and an id, not a window.
void TF_RetornoBancario::abreRelatorio(korva::db::Query &q, qint64 id)
{
    // The outcome's name comes from the same function the window and the command line use.
    QString resultado = QStringLiteral("DECODE(I.RESULTADO");
    // Builds one code and name pair per outcome. For a made-up code X named "d'água" the loop adds
    // , 'X', 'd''água' with the quote doubled so that it doesn't end the SQL literal. The name is
    // filled in last, so a percent sign in it isn't taken for a placeholder. A new outcome has to
    // be added to this list.
    for (const col::RecordOutcome o :
         {col::RecordOutcome::Confirmed, col::RecordOutcome::Rejected, col::RecordOutcome::Settled,
          col::RecordOutcome::Partial, col::RecordOutcome::WrittenOff, col::RecordOutcome::Informative,
          col::RecordOutcome::Unmatched, col::RecordOutcome::UnknownCode, col::RecordOutcome::Refused})
        resultado += QStringLiteral(", '%1', '%2'")
                         .arg(QChar::fromLatin1(char(o)))
                         .arg(col::outcomeName(o).replace(QLatin1Char('\''), QLatin1String("''")));
    // The default branch of DECODE: a code not in the list above is shown as stored.
    resultado += QStringLiteral(", I.RESULTADO)");
    q.close();
    // The LEFT JOIN keeps records that matched no title; their title number comes out null.
    // B_ImprimeClick looks up the alias "Valor pago" by its exact text.
    q.setSql({QStringLiteral("SELECT I.LINHA \"Linha\", I.NOSSO_NUMERO \"Nosso número\", I.MOVIMENTO \"Movimento\","),
              QStringLiteral("       T.NUMERO_TITULO \"Título\", ") + resultado + QStringLiteral(" \"Resultado\","),
              QStringLiteral("       I.DESCRICAO \"Descrição\", I.MOTIVOS \"Motivos\", I.VALOR_PAGO \"Valor pago\""),
              QStringLiteral("  FROM KORVA_FIN.RETORNO_COBRANCA_ITEM I"),
              QStringLiteral("  LEFT JOIN KORVA_FIN.TITULO_RECEBER T"),
              QStringLiteral("    ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER"),
              QStringLiteral(" WHERE I.SEQUENCIAL_RETORNO = :RETORNO"),
              QStringLiteral(" ORDER BY I.LINHA")});
    // Bound as a double, which holds whole numbers exactly up to 2^53.
    q.paramByName(QStringLiteral("RETORNO")).setAsFloat(double(id));
    q.open();
}

void TF_RetornoBancario::B_ImprimeClick(QObject *)
{
    // A fresh dry run fails the first condition, since its records aren't stored; the id must also
    // be set because the report is queried by it.
    if (!(m_processado || m_relatorio.alreadyApplied) || m_relatorio.id == 0)
        return;
    korva::db::Query q;
    q.setDatabase(&m_db);
    abreRelatorio(q, m_relatorio.id);
    TF_Listagem5 listagem;
    // The data source refers to q and the listing is given the data source's address. All three
    // are locals, so the preview must be finished with them when it returns.
    korva::report::QueryDataSource linhas(q);
    QList<korva::framework::ListingColumn> colunas = korva::framework::queryListingColumns(q);
    // Found by the SQL alias, not by position; if the alias changes, the column just loses its
    // two-decimal format.
    for (korva::framework::ListingColumn &c : colunas)
        if (c.field == QLatin1String("Valor pago"))
            c.format = QStringLiteral("#,##0.00");
    listagem.build(colunas, &linhas);
    listagem.QRLabel1->text = TF_EntryGrid5::IDS_0() + windowTitle() + QStringLiteral(" %1").arg(m_relatorio.id);
    PreviewReport(listagem, this, &q);
}

void TF_RetornoBancario::mostra()
{
    grdRegistros->clearContents();
    // The rows must exist before the loop fills them by index; an empty report leaves none.
    grdRegistros->setRowCount(int(m_relatorio.records.size()));
    int row = 0;
    // Column numbers 0 to 7 follow the order of the headings in retranslate, so a new column means
    // changing both places.
    for (const col::ReturnRecord &r : m_relatorio.records) {
        fin::celula(grdRegistros, row, 0, QString::number(r.item.line), true);
        fin::celula(grdRegistros, row, 1, r.item.nossoNumero);
        fin::celula(grdRegistros, row, 2, r.item.movement);
        fin::celula(grdRegistros, row, 3, r.titleNumber);
        fin::celula(grdRegistros, row, 4, col::outcomeName(r.outcome));
        fin::celula(grdRegistros, row, 5, r.description);
        fin::celula(grdRegistros, row, 6, r.reasons.join(QStringLiteral("; ")));
        fin::celula(grdRegistros, row, 7, fin::dinheiro(r.item.paidValue), true);
        ++row;
    }
    fin::ajustaColunas(grdRegistros);
    // After a dry run of a new file only Processar is enabled. Once the file is processed, or
    // found already applied, Processar goes off and Imprime comes on if the report has an id.
    B_Processar->setEnabled(!m_bytes.isEmpty() && !m_processado && !m_relatorio.alreadyApplied);
    B_Imprime->setEnabled((m_processado || m_relatorio.alreadyApplied) && m_relatorio.id != 0);
    // Comes after the state has settled, because the summary line is written there too.
    retranslate();
}

void TF_RetornoBancario::changeEvent(QEvent *event)
{
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Sets the translated captions and rebuilds the summary from the current state, so it can run at
// any time after construction, also on a language change.
void TF_RetornoBancario::retranslate()
{
    setWindowTitle(tr("Retorno Bancário"));
    B_Arquivo->setText(tr("&Arquivo"));
    B_Arquivo->setToolTip(tr("Escolhe o arquivo de retorno do banco"));
    B_Processar->setText(tr("&Processar"));
    B_Processar->setToolTip(tr("Aplica o retorno aos títulos"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprime ou exporta o relatório do retorno processado"));
    findChild<QLabel *>(QStringLiteral("lblArquivo"))->setText(tr("Arquivo:"));
    fin::preencheTitulos(grdRegistros, {tr("Linha"), tr("Nosso número"), tr("Movimento"), tr("Título"),
                                        tr("Resultado"), tr("Descrição"), tr("Motivos"), tr("Valor pago")});
    const col::ReturnReport &r = m_relatorio;
    // Three states: no file, already applied, and simulated or processed. A dry run with 10
    // records, 8 settled and 1 problem reads "Simulação, nada foi gravado: 10 registro(s), 8
    // liquidado(s)", then the amount and "1 com problema." The import id is filled into its prefix
    // before the join, so its %1 doesn't clash with that of the counts.
    if (m_bytes.isEmpty() && !r.alreadyApplied)
        lblResumo->setText(tr("Escolha o arquivo de retorno do banco."));
    else if (r.alreadyApplied)
        lblResumo->setText(tr("Este arquivo já foi aplicado (retorno %1): nada será alterado.").arg(r.id));
    else
        lblResumo->setText((m_processado ? tr("Retorno %1 processado: ").arg(r.id) : tr("Simulação, nada foi gravado: ")) +
                           tr("%1 registro(s), %2 liquidado(s) (%3), %4 com problema.")
                               .arg(r.records.size())
                               .arg(r.settled)
                               .arg(fin::dinheiro(r.receivedCents))
                               .arg(r.problems));
}
