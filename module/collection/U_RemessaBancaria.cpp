/*
 * Window that lists the collection instructions pending for a bank account, writes the ready ones
 * to a remittance file and asks for the write-off of a chosen title. Choosing an account sets its
 * layout and leads to Atualiza, which plans the remittance into m_plano, fills the grid and sets
 * the buttons and the summary. Both commands act through the database and then call Atualiza
 * again, so the screen follows the stored state. Grid rows and m_plano.instructions share their
 * index, and the click handlers depend on it.
 */
#include "module/collection/U_RemessaBancaria.h"

#include "module/collection/FinanceForms.h"
#include "module/framework/FormGlyphs.h"
#include "platform/collection/writeoff.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

using korva::ui::guard;
using korva::ui::MsgAnswer;
using korva::ui::MsgButtons;
using korva::ui::MsgKind;
namespace col = korva::collection;
namespace fin = korva::finance;

TF_RemessaBancaria::TF_RemessaBancaria(korva::db::Database &db, QWidget *parent) : TF_Single_Form5(parent), m_db(db)
{
    setObjectName(QStringLiteral("F_RemessaBancaria"));
    B_Gerar = addToolButton(QStringLiteral("B_Gerar"), korva::framework::glyphOK());
    B_PedirBaixa = addToolButton(QStringLiteral("B_PedirBaixa"), korva::framework::glyphCancela());
    // Has to follow the two addToolButton calls, or Sair would not end up behind these buttons.
    fin::sairNoFim(this);

    auto *grade = new QGridLayout(clientArea());
    auto *lblConta = new QLabel(clientArea());
    lblConta->setObjectName(QStringLiteral("lblConta"));
    auto *lblLeiaute = new QLabel(clientArea());
    lblLeiaute->setObjectName(QStringLiteral("lblLeiaute"));
    cbConta = new QComboBox(clientArea());
    cbConta->setObjectName(QStringLiteral("cbConta"));
    cbLeiaute = new QComboBox(clientArea());
    cbLeiaute->setObjectName(QStringLiteral("cbLeiaute"));
    // The item data carries the layout as a number; planning, writing and the search in
    // contaEscolhida use it, not the text.
    cbLeiaute->addItem(QStringLiteral("CNAB 240"), 240);
    cbLeiaute->addItem(QStringLiteral("CNAB 400"), 400);
    lblConta->setBuddy(cbConta);
    lblLeiaute->setBuddy(cbLeiaute);
    grdInstrucoes = fin::gradeSomenteLeitura(clientArea(), QStringLiteral("grdInstrucoes"));
    lblResumo = new QLabel(clientArea());
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    grade->addWidget(lblConta, 0, 0);
    grade->addWidget(cbConta, 0, 1);
    grade->addWidget(lblLeiaute, 0, 2);
    grade->addWidget(cbLeiaute, 0, 3);
    grade->setColumnStretch(1, 1);
    grade->addWidget(grdInstrucoes, 1, 0, 1, 4);
    grade->addWidget(lblResumo, 2, 0, 1, 4);
    resize(900, 480);

    // Read once for the life of the window. The combo is filled in the same order, so its index is
    // also the index in m_contas.
    m_contas = col::collectionAccounts(*m_db.connection());
    for (const auto &conta : m_contas)
        cbConta->addItem(QStringLiteral("%1 - %2").arg(conta.bankName, conta.shown()), conta.id);

    // Connected after the combos are filled: the first item added becomes current and would
    // otherwise start a plan during construction. The call at the end makes the first one.
    connect(cbConta, &QComboBox::currentIndexChanged, this, guard([this] { contaEscolhida(); }));
    connect(cbLeiaute, &QComboBox::currentIndexChanged, this, guard([this] { Atualiza(); }));
    connect(grdInstrucoes, &QTableWidget::itemSelectionChanged, this, guard([this] {
                const int row = grdInstrucoes->currentRow();
                B_PedirBaixa->setEnabled(row >= 0 && row < m_plano.instructions.size());
            }));
    connect(B_Gerar, &QToolButton::clicked, this, guard([this] { B_GerarClick(B_Gerar); }));
    connect(B_PedirBaixa, &QToolButton::clicked, this, guard([this] { B_PedirBaixaClick(B_PedirBaixa); }));
    // Must come before contaEscolhida, since it sets the grid's column count and Atualiza then
    // puts items into those columns.
    retranslate();
    contaEscolhida();
}

// Gives 0 when no account is chosen, which Atualiza takes as nothing to plan.
qint64 TF_RemessaBancaria::contaAtual() const
{
    return cbConta->currentIndex() < 0 ? 0 : cbConta->currentData().toLongLong();
}

void TF_RemessaBancaria::contaEscolhida()
{
    const int i = cbConta->currentIndex();
    // The layout combo's signals are blocked inside this block only. Otherwise a changed layout
    // would run Atualiza through the signal and again below, planning twice.
    if (i >= 0 && i < m_contas.size()) {
        // the layout agreed with the bank comes first; the other one stays a choice
        const QSignalBlocker quieto(cbLeiaute);
        // An agreed layout that is not in the list gives -1, and the current choice stays.
        const int leiaute = cbLeiaute->findData(m_contas.at(i).layout);
        if (leiaute >= 0)
            cbLeiaute->setCurrentIndex(leiaute);
    }
    Atualiza();
}

void TF_RemessaBancaria::Atualiza()
{
    // Emptied first, so that without an account, or after a failed plan, the grid is empty and no
    // old instruction can be acted on.
    m_plano = {};
    m_falhaPlano.clear();
    if (const qint64 conta = contaAtual()) {
        try {
            m_plano = col::planRemittance(*m_db.connection(), conta, cbLeiaute->currentData().toInt());
        } catch (const korva::Error &e) {
            // Kept rather than shown in a dialog; retranslate puts it in the summary label, also
            // after a language change.
            m_falhaPlano = e.message();
        }
    }
    grdInstrucoes->clearContents();
    grdInstrucoes->setRowCount(int(m_plano.instructions.size()));
    int row = 0;
    for (const col::PendingInstruction &p : m_plano.instructions) {
        fin::celula(grdInstrucoes, row, 0, p.titleNumber);
        fin::celula(grdInstrucoes, row, 1, p.payer);
        fin::celula(grdInstrucoes, row, 2, fin::data(p.dueDate));
        fin::celula(grdInstrucoes, row, 3, fin::dinheiro(p.cents), true);
        // An instruction without a known kind shows its raw ERP code.
        fin::celula(grdInstrucoes, row, 4,
                    p.kind ? col::instructionName(*p.kind) : QString::number(p.erpCode));
        fin::celula(grdInstrucoes, row, 5, p.movement);
        fin::celula(grdInstrucoes, row, 6, p.problem);
        ++row;
    }
    fin::ajustaColunas(grdInstrucoes);
    B_Gerar->setEnabled(m_plano.ready() > 0);
    // Off until a row selection turns it on again.
    B_PedirBaixa->setEnabled(false);
    retranslate();
}

void TF_RemessaBancaria::B_GerarClick(QObject *)
{
    if (m_plano.ready() == 0) {
        korva::ui::showMessage(MsgKind::Information, tr("Nenhuma instrução pronta para a remessa desta conta."));
        return;
    }
    const QString arquivo =
        korva::ui::getSaveFileName(this, tr("Salvar remessa"), tr("Arquivo de remessa (*.rem *.txt)"), QStringLiteral("rem"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo::exists(arquivo) &&
        korva::ui::showMessage(MsgKind::Confirmation, tr("O arquivo %1 já existe. Deseja substituí-lo?").arg(arquivo),
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    col::RemittanceResult r;
    try {
        // Takes the account and layout, not m_plano, so the result and not the list on screen
        // tells what was written.
        r = col::writeRemittance(*m_db.connection(), contaAtual(), cbLeiaute->currentData().toInt(), arquivo);
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, e.message());
        // The plan is read again after a failure too, before the user tries once more.
        Atualiza();
        return;
    }
    Atualiza();
    // An id of 0 means that no remittance was made, although the plan had shown ready
    // instructions.
    if (r.id == 0) {
        korva::ui::showMessage(MsgKind::Information, tr("Nenhuma instrução pronta para a remessa desta conta."));
        return;
    }
    // Total and path go in one two-argument call, so a path containing a text such as "%1" is not
    // taken for a placeholder.
    QString texto = tr("Remessa %1 gerada com %2 instrução(ões) em %3 registro(s), total %4:\n%5")
                        .arg(r.nsa)
                        .arg(r.instructions)
                        .arg(r.records)
                        .arg(fin::dinheiro(r.totalCents), r.path);
    if (!r.left.isEmpty())
        texto += QLatin1Char('\n') + tr("%1 instrução(ões) ficaram de fora (veja a lista).").arg(r.left.size());
    korva::ui::showMessage(MsgKind::Information, texto);
}

void TF_RemessaBancaria::B_PedirBaixaClick(QObject *)
{
    const int row = grdInstrucoes->currentRow();
    if (row < 0 || row >= m_plano.instructions.size())
        return;
    // A copy, because Atualiza replaces m_plano.
    const col::PendingInstruction p = m_plano.instructions.at(row);
    if (korva::ui::showMessage(MsgKind::Confirmation, tr("Deseja pedir a baixa do título %1 no banco?").arg(p.titleNumber),
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    try {
        const col::WriteoffRequest w = col::requestWriteoff(*m_db.connection(), p.titleId);
        // Refreshed before the message, so the list behind the dialog is already current.
        Atualiza();
        korva::ui::showMessage(MsgKind::Information, w.message);
    } catch (const korva::Error &e) {
        korva::ui::showMessage(MsgKind::Error, e.message());
    }
}

void TF_RemessaBancaria::changeEvent(QEvent *event)
{
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Sets all the texts, including the summary, which depends on the plan; hence Atualiza calls it as
// well as the constructor and changeEvent.
void TF_RemessaBancaria::retranslate()
{
    setWindowTitle(tr("Remessa Bancária"));
    B_Gerar->setText(tr("&Gerar"));
    B_Gerar->setToolTip(tr("Grava o arquivo de remessa das instruções prontas"));
    B_PedirBaixa->setText(tr("&Baixa"));
    B_PedirBaixa->setToolTip(tr("Pede ao banco a baixa do título da linha escolhida"));
    // The labels are not members, so they are found by the object names given in the constructor;
    // the names must match.
    findChild<QLabel *>(QStringLiteral("lblConta"))->setText(tr("&Conta:"));
    findChild<QLabel *>(QStringLiteral("lblLeiaute"))->setText(tr("&Leiaute:"));
    // The captions follow the order of columns 0 to 6 in Atualiza.
    fin::preencheTitulos(grdInstrucoes, {tr("Título"), tr("Pagador"), tr("Vencimento"), tr("Valor"), tr("Instrução"),
                                         tr("Movimento"), tr("Fica de fora porque")});
    // A failed plan comes first, then the lack of accounts, then the counts. A last number of 41
    // announces remittance 42.
    if (!m_falhaPlano.isEmpty())
        lblResumo->setText(m_falhaPlano);
    else if (m_contas.isEmpty())
        lblResumo->setText(tr("Nenhuma conta com cobrança registrada."));
    else
        lblResumo->setText(tr("%1 instrução(ões) pendente(s), %2 pronta(s) para a remessa; próxima remessa: %3.")
                               .arg(m_plano.instructions.size())
                               .arg(m_plano.ready())
                               .arg(m_plano.account.lastNsa + 1));
}
