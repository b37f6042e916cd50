// The report preview: tool strip, viewer, page box keys, zoom list, context menu.
#include "module/framework/C_Preview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "module/framework/FormCommands.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/NumEdit.h"
#include "module/framework/PrintGlyphs.h"
#include "module/framework/U_RelatorioExportar.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/printerdevice.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/errors.h"
#include "platform/ui/guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/modal.h"

using korva::report::Viewer;
using korva::ui::guard;

// Shows a rendered report in a maximized window where the user can page, zoom, print and export.
// PreviewReport creates the window, hands it the rows and the report, and blocks in Execute until
// it closes. Showing the window runs FormShow, which clears Executed and focuses the page box;
// that focus event reaches eventFilter, whose NumEdit1Enter calls renderOnce to fill the viewer.
// From then on Viewer1 holds the current page: buttons and keys act on it, and its signals update
// the page box and the status line. Printing and PDF export take the viewer's document instead of
// rendering again.
TF_Preview *F_Preview = nullptr;

namespace {

const char *const kToolButtonStyle = "QToolButton { color: #000080; font-weight: bold; padding: 1px; }"
                                     "QToolButton:disabled { color: #8c8ca8; }";

// The zoom list's entries, in order: a mode, or a percentage.
struct ZoomChoice
{
    Viewer::Zoom mode;
    // Read only when mode is Percentage; the other entries hold 0.
    int percent;
};
// The position in this table is the position in CB_Zoom: buildToolBar adds one empty item per
// entry, and CB_ZoomChange looks up the combo's index, so entry 5 gives Percentage and 50.
// retranslate names the first three in words and the rest by their percent, which is why 100
// stands here twice, at 2 as the normal size and at 7 as a plain percentage. A reordering has to
// be matched in retranslate.
constexpr ZoomChoice kZoomChoices[] = {
    {Viewer::Zoom::PageWidth, 0},   {Viewer::Zoom::WholePage, 0},    {Viewer::Zoom::Percentage, 100},
    {Viewer::Zoom::Percentage, 10}, {Viewer::Zoom::Percentage, 25},  {Viewer::Zoom::Percentage, 50},
    {Viewer::Zoom::Percentage, 75}, {Viewer::Zoom::Percentage, 100}, {Viewer::Zoom::Percentage, 150},
};

// Page Up and Page Down move this many of the scroll bar's line steps.
constexpr int kPageKeySteps = 10;

QToolButton *pageButton(QWidget *parent, const QString &name, korva::framework::PageStep step)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(korva::framework::glyphPagina(step));
    button->setIconSize({16, 16});
    button->setFixedSize(28, 26);
    button->setFocusPolicy(Qt::NoFocus); // the page box keeps the focus and its keys
    return button;
}

} // namespace

// buildToolBar comes first because the layout, the menu items and the connections use its widgets,
// which are null until then. retranslate comes last because it writes texts to widgets and actions
// created throughout this constructor.
TF_Preview::TF_Preview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Preview"));
    buildToolBar();

    Viewer1 = new Viewer(this);
    Viewer1->setObjectName(QStringLiteral("Viewer1"));
    Viewer1->setFocusPolicy(Qt::NoFocus);
    Viewer1->setDeadSpace(30);
    Viewer1->setZoomMode(Viewer::Zoom::PageWidth);
    // Page in the window colour on the button-shadow colour (the viewer's own defaults).
    Viewer1->setPageColor(palette().color(QPalette::Base));

    Panel_Status = new QFrame(this);
    Panel_Status->setObjectName(QStringLiteral("Panel_Status"));
    Panel_Status->setFrameShape(QFrame::StyledPanel);
    Panel_Status->setFrameShadow(QFrame::Sunken);
    L_Status = new QLabel(QStringLiteral("..."), Panel_Status);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    auto *status = new QHBoxLayout(Panel_Status);
    status->setContentsMargins(8, 3, 8, 3);
    status->addWidget(L_Status);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(Panel_ToolBar);
    form->addWidget(Viewer1, 1);
    form->addWidget(Panel_Status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Imprime1 and Sair1 are given the tool button they stand for; the two items with nullptr have
    // none and get their own triggered connections below.
    Imprime1 = commandItem(this, PopupMenu1, QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_P), B_Imprime);
    separatorItem(this, PopupMenu1, QStringLiteral("N1"));
    IrParaPagina1 =
        commandItem(this, PopupMenu1, QStringLiteral("IrParaPagina1"), QKeySequence(Qt::CTRL | Qt::Key_G), nullptr);
    Zoom1 = commandItem(this, PopupMenu1, QStringLiteral("Zoom1"), QKeySequence(Qt::CTRL | Qt::Key_Z), nullptr);
    separatorItem(this, PopupMenu1, QStringLiteral("N2"));
    Sair1 = commandItem(this, PopupMenu1, QStringLiteral("Sair1"), QKeySequence(Qt::Key_Escape), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); }));

    // The lambdas call virtual handlers through this, so a descendant's override runs, with the
    // button as the sender.
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(B_Sair); }));
    connect(B_Imprime, &QToolButton::clicked, this, guard([this] { B_ImprimeClick(B_Imprime); }));
    connect(B_Exportar, &QToolButton::clicked, this, guard([this] { B_ExportarClick(B_Exportar); }));
    // The page buttons only move the viewer; the number in the page box follows through
    // pageChanged.
    connect(B_Primeira, &QToolButton::clicked, this, guard([this] { Viewer1->firstPage(); }));
    connect(B_Anterior, &QToolButton::clicked, this, guard([this] { Viewer1->priorPage(); }));
    connect(B_Proxima, &QToolButton::clicked, this, guard([this] { Viewer1->nextPage(); }));
    connect(B_Ultima, &QToolButton::clicked, this, guard([this] { Viewer1->lastPage(); }));
    connect(IrParaPagina1, &QAction::triggered, this, guard([this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); }));
    connect(Zoom1, &QAction::triggered, this, guard([this] { CB_Zoom->setFocus(Qt::ShortcutFocusReason); }));
    connect(CB_Zoom, &QComboBox::activated, this, guard([this] { CB_ZoomChange(CB_Zoom); }));
    connect(Viewer1, &Viewer::pageChanged, this, guard([this](int page) { NumEdit1->setValue(page); }));
    connect(Viewer1, &Viewer::statusChanged, L_Status, &QLabel::setText);
    // Routes the page box's focus changes and keys to eventFilter; without it, taking the focus
    // would not render the report.
    NumEdit1->installEventFilter(this);

    setWindowState(Qt::WindowMaximized);
    retranslate();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::buildToolBar()
{
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setStyleSheet(QString::fromLatin1(kToolButtonStyle));
    const QSize buttonSize(ToolButtonWidth, ToolButtonHeight);
    B_Sair = toolStripButton(Panel_ToolBar, QStringLiteral("B_Sair"), korva::framework::glyphSair(), buttonSize, 24);
    B_Imprime =
        toolStripButton(Panel_ToolBar, QStringLiteral("B_Imprime"), korva::framework::glyphImprime(), buttonSize, 24);
    B_Exportar =
        toolStripButton(Panel_ToolBar, QStringLiteral("B_Exportar"), korva::framework::glyphExporta(), buttonSize, 24);
    B_Exportar->setVisible(false);
    Divisor1 = new QFrame(Panel_ToolBar);
    Divisor1->setObjectName(QStringLiteral("Divisor1"));
    Divisor1->setFrameShape(QFrame::VLine);
    Divisor1->setFrameShadow(QFrame::Sunken);
    Divisor1->setFixedSize(8, ToolButtonHeight - 6);

    // The page box comes first among the focusable controls: it takes the focus when the window opens.
    GB_Paginacao = new QGroupBox(Panel_ToolBar);
    GB_Paginacao->setObjectName(QStringLiteral("GB_Paginacao"));
    NumEdit1 = new TNumEdit(GB_Paginacao);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setAlignment(Qt::AlignCenter);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    NumEdit1->setFont(bold);
    NumEdit1->setFixedWidth(64);
    NumEdit1->setValue(1);
    using korva::framework::PageStep;
    B_Primeira = pageButton(GB_Paginacao, QStringLiteral("B_Primeira"), PageStep::First);
    B_Anterior = pageButton(GB_Paginacao, QStringLiteral("B_Anterior"), PageStep::Prior);
    B_Proxima = pageButton(GB_Paginacao, QStringLiteral("B_Proxima"), PageStep::Next);
    B_Ultima = pageButton(GB_Paginacao, QStringLiteral("B_Ultima"), PageStep::Last);
    auto *pages = new QHBoxLayout(GB_Paginacao);
    pages->setContentsMargins(6, 2, 6, 4);
    pages->setSpacing(2);
    // The casts give the braced list a single element type, which could not be deduced from
    // pointers to different classes.
    for (QWidget *w :
         {static_cast<QWidget *>(B_Primeira), static_cast<QWidget *>(B_Anterior), static_cast<QWidget *>(NumEdit1),
          static_cast<QWidget *>(B_Proxima), static_cast<QWidget *>(B_Ultima)})
        pages->addWidget(w);

    GB_Zoom = new QGroupBox(Panel_ToolBar);
    GB_Zoom->setObjectName(QStringLiteral("GB_Zoom"));
    CB_Zoom = new QComboBox(GB_Zoom);
    CB_Zoom->setObjectName(QStringLiteral("CB_Zoom"));
    CB_Zoom->setEditable(false);
    for (int i = 0; i < int(std::size(kZoomChoices)); ++i)
        CB_Zoom->addItem(QString());
    CB_Zoom->setMinimumWidth(140);
    auto *zoom = new QHBoxLayout(GB_Zoom);
    zoom->setContentsMargins(6, 2, 6, 4);
    zoom->addWidget(CB_Zoom);
    setTabOrder(NumEdit1, CB_Zoom);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);
    tools->addWidget(B_Sair);
    tools->addWidget(B_Imprime);
    tools->addWidget(B_Exportar);
    tools->addWidget(Divisor1);
    tools->addWidget(GB_Paginacao);
    tools->addWidget(GB_Zoom);
    tools->addStretch(1);
    auto *bottomEdge = new QFrame(Panel_ToolBar);
    bottomEdge->setFrameShape(QFrame::HLine);
    bottomEdge->setFrameShadow(QFrame::Sunken);
    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addLayout(tools);
    strip->addWidget(bottomEdge);
}

// Only the address is kept, so Report has to live until the modal run ends. Q_Registro must be set
// before this call, since FormShow reads it to decide on Exportar.
void TF_Preview::Execute(korva::report::Report &Report)
{
    m_report = &Report;
    korva::ui::runModal(this);
}

void TF_Preview::FormShow(QObject *)
{
    // Cleared before the focus moves below: the focus event leads to renderOnce, which would skip
    // a window shown again if the flag were still set.
    Executed = false;
    B_Exportar->setVisible(Q_Registro != nullptr);
    {
        // Shown, not applied: the viewer keeps its zoom.
        const QSignalBlocker quiet(CB_Zoom);
        CB_Zoom->setCurrentIndex(0);
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Called when the page box takes the focus and again by printing and exporting, so those two have
// a document even if the focus has not arrived yet. Without a report it does nothing.
void TF_Preview::renderOnce()
{
    if (Executed || !m_report)
        return;
    Viewer1->setDocument(m_report->render());
    // Set only after the document is in place: if render throws, the flag stays false and the next
    // focus, print or export tries again.
    Executed = true;
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    renderOnce();
}

// Leaving the box counts as a jump to the typed page. The number is then read back from the
// viewer, so the box ends up with the page really shown, whatever was typed.
void TF_Preview::NumEdit1Exit(QObject *)
{
    Viewer1->gotoPage(int(NumEdit1->Value()));
    NumEdit1->setValue(Viewer1->currentPage());
}

// Moves by the bar's own singleStep: with a step of 20, -10 steps change the value by -200.
// QScrollBar keeps the result within its range, so callers may ask for more than is left.
void TF_Preview::scrollSteps(Qt::Orientation orientation, int steps)
{
    QScrollBar *bar = orientation == Qt::Vertical ? Viewer1->verticalScrollBar() : Viewer1->horizontalScrollBar();
    bar->setValue(bar->value() + steps * bar->singleStep());
}

// Runs before the edit sees the key. Returning true takes the key away from the edit, so arrows,
// Home and End steer the viewer and do not move the text cursor; digits return false and are typed
// as usual. Ctrl makes a difference only for Home and End.
bool TF_Preview::NumEdit1KeyDown(QObject *, QKeyEvent *Key)
{
    const bool ctrl = Key->modifiers() & Qt::ControlModifier;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Viewer1->gotoPage(int(NumEdit1->Value()));
        NumEdit1->setValue(Viewer1->currentPage());
        return true;
    case Qt::Key_PageUp:
        // Reading backwards: at the top of page 3 the key shows page 2 from its bottom. On page 1
        // there is nothing before, so the else branch runs and the bar stays at its minimum.
        if (Viewer1->atTop() && Viewer1->currentPage() > 1) {
            Viewer1->priorPage();
            Viewer1->scrollToBottom();
        } else {
            scrollSteps(Qt::Vertical, -kPageKeySteps);
        }
        return true;
    case Qt::Key_PageDown:
        if (Viewer1->atBottom()) {
            // On the last page there is no next one: its top shows again.
            Viewer1->nextPage();
            Viewer1->scrollToTop();
        } else {
            scrollSteps(Qt::Vertical, kPageKeySteps);
        }
        return true;
    case Qt::Key_End:
        ctrl ? Viewer1->lastPage() : Viewer1->scrollToBottom();
        return true;
    case Qt::Key_Home:
        ctrl ? Viewer1->firstPage() : Viewer1->scrollToTop();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        scrollSteps(Qt::Horizontal, Key->key() == Qt::Key_Left ? -1 : 1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        scrollSteps(Qt::Vertical, Key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        return false;
    }
}

void TF_Preview::CB_ZoomChange(QObject *)
{
    const int index = CB_Zoom->currentIndex();
    // A combo box without a selection reports -1, which must not reach the table.
    if (index >= 0 && index < int(std::size(kZoomChoices))) {
        const ZoomChoice &choice = kZoomChoices[index];
        if (choice.mode == Viewer::Zoom::Percentage)
            Viewer1->setZoomPercentage(choice.percent);
        else
            Viewer1->setZoomMode(choice.mode);
    }
    // The focus goes back to the page box so that its keys work right after a zoom choice.
    // NumEdit1Enter runs again then, and does nothing once Executed is set.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_SairClick(QObject *)
{
    close();
}

std::unique_ptr<korva::ui::ProgressWindow> ProgressoPaginas(QWidget *parent, bool exportando)
{
    return std::make_unique<korva::ui::ProgressWindow>(
        [exportando](int feitas, int total) {
            // The page in work is one past the finished count: 0 of 5 shows page 1, 4 shows page
            // 5, and a final 5 is held at 5 instead of showing 6.
            const int pagina = std::min(feitas + 1, total);
            return (exportando ? QCoreApplication::translate("TF_Preview", "Exportando página %1 de %2...")
                               : QCoreApplication::translate("TF_Preview", "Imprimindo página %1 de %2..."))
                .arg(pagina)
                .arg(total);
        },
        QCoreApplication::translate("TF_Preview", "Cancelar"), parent, 2, 500);
}

void TF_Preview::B_ImprimeClick(QObject *)
{
    renderOnce();
    const auto janela = ProgressoPaginas(this, false);
    korva::report::printWithDialog(Viewer1->document(), this, janela->callback());
}

void TF_Preview::B_ExportarClick(QObject *)
{
    renderOnce();
    // The pages on screen are the ones written: the PDF shows the print time the preview shows.
    const korva::report::Document document = Viewer1->document();
    // The lambda keeps its own document value and writes the PDF; the rows go in separately as
    // Q_Registro. Its progress window is created inside, so it exists only while the PDF is being
    // written and is destroyed when the lambda returns or throws.
    exportar_relatorio(
        Q_Registro,
        [this, document](const QString &caminho) {
            // Stopped by the user: the earlier file stays, and no success is announced.
            const auto janela = ProgressoPaginas(this, true);
            if (!korva::report::writePdf(document, caminho, janela->callback()))
                throw korva::Abort();
        },
        0);
}

// Sees the page box's events before the box does. Focus events are handled and then passed on,
// since the edit needs them for its own cursor; a key press is passed on only when NumEdit1KeyDown
// did not take it.
bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != NumEdit1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        korva::ui::runGuarded([this] { NumEdit1Enter(NumEdit1); });
        break;
    case QEvent::FocusOut:
        korva::ui::runGuarded([this] { NumEdit1Exit(NumEdit1); });
        break;
    case QEvent::KeyPress: {
        bool handled = false;
        korva::ui::runGuarded([&] { handled = NumEdit1KeyDown(NumEdit1, static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    case QEvent::ShortcutOverride:
        // The edit would keep Ctrl+Z as its undo; here it is the zoom list's shortcut.
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
            // Returning true keeps the event from the edit, and leaving it ignored tells Qt that
            // no widget claims the key, so the shortcut lookup goes on.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The base class goes first, then FormShow resets the state for this showing. runGuarded is there
// because Qt does not support exceptions leaving an event handler.
void TF_Preview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    korva::ui::runGuarded([this] { FormShow(this); });
}

void TF_Preview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Captions and tooltips are set here and not where the widgets are created, so that construction
// and a change of language share one path.
void TF_Preview::retranslate()
{
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Exportar"));
    GB_Paginacao->setTitle(tr("Paginação"));
    B_Primeira->setToolTip(tr("Primeira página"));
    B_Anterior->setToolTip(tr("Página anterior"));
    B_Proxima->setToolTip(tr("Próxima página"));
    B_Ultima->setToolTip(tr("Última página"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    GB_Zoom->setTitle(tr("Zoom"));
    const QString zoomTexts[] = {tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal")};
    {
        const QSignalBlocker quiet(CB_Zoom);
        // The first three take words, the others their number: index 3 becomes 10%, index 8
        // becomes 150%. Only texts change, so the selected entry stays selected.
        for (int i = 0; i < CB_Zoom->count(); ++i)
            CB_Zoom->setItemText(i, i < 3 ? zoomTexts[i] : QStringLiteral("%1%").arg(kZoomChoices[i].percent));
    }
    Imprime1->setText(tr("Imprime"));
    IrParaPagina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
    //: Status line of the preview: page %1 of %2 pages.
    Viewer1->setStatusFormat(tr("Página %1 de %2"));
    //: Status line of a page whose group restarts the numbering: page %1 of %2 as printed, %3 of %4 in all.
    Viewer1->setRunStatusFormat(tr("Página %1 de %2 (%3 de %4 no total)"));
}

void PreviewReport(korva::report::Report &Report, QWidget *parent, korva::db::Query *rows)
{
    auto preview = std::make_unique<TF_Preview>(parent);
    F_Preview = preview.get();
    // Declared after preview and therefore destroyed before it: F_Preview is null again before the
    // window is deleted, whether Execute returns or throws.
    struct Forget
    {
        ~Forget() { F_Preview = nullptr; }
    } forget;
    preview->Q_Registro = rows;
    preview->Execute(Report);
}
