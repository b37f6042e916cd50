// The print dialogs' base: tool strip, guarded commands, Enter convention, preview.
#include "module/framework/C_Print_Form5.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

#include "module/framework/C_Preview.h"
#include "module/framework/FormCommands.h"
#include "module/framework/FormGlyphs.h"
#include "module/framework/KeyPreview.h"
#include "module/framework/PrintGlyphs.h"
#include "platform/errors.h"
#include "platform/ui/guard.h"

using korva::ui::guard;

namespace {

// Glyph above the caption in a strip 37 px high: a 16 px glyph leaves room for one line of bold caption.
const char *const kToolButtonStyle = "QToolButton { color: #000080; font-weight: bold; padding: 0px; }"
                                     "QToolButton:disabled { color: #8c8ca8; }";
constexpr int kGlyphSize = 16;

} // namespace

// Builds the strip, then the client area, then binds the commands. A Visualiza or Imprime click
// goes through dispatch to its Evento handler and from there, by default, to the descendant's
// hook, which can call Preview with its report. Descendants are constructed after this body ends,
// so a virtual call made while it runs would reach only the base's version.
TF_Print_Form5::TF_Print_Form5(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    // Fixed border with the system menu only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(ToolBarHeight);
    Panel_ToolBar->setStyleSheet(QString::fromLatin1(kToolButtonStyle));
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    // A child widget does not paint its own background by default, so the white palette entry
    // would not show without this.
    Panel_ToolBar->setAutoFillBackground(true);
    m_tools = new QHBoxLayout;
    m_tools->setContentsMargins(2, 1, 2, 0);
    m_tools->setSpacing(0);
    m_tools->addStretch(1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addLayout(m_tools, 1);
    strip->addWidget(Bevel_Panel);

    B_Visualiza = addToolButton(QStringLiteral("B_Visualiza"), korva::framework::glyphVisualiza());
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), korva::framework::glyphImprime());
    B_Exportar = addToolButton(QStringLiteral("B_Exportar"), korva::framework::glyphExporta());
    B_Envia = addToolButton(QStringLiteral("B_Envia"), korva::framework::glyphEnvia());
    B_Sair = addToolButton(QStringLiteral("B_Sair"), korva::framework::glyphSair());
    B_Exportar->hide();
    B_Envia->hide();

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setMinimumSize(330, 120);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(Panel_ToolBar);
    form->addWidget(m_client, 1);
    // The window takes its content's size and cannot be resized.
    form->setSizeConstraint(QLayout::SetFixedSize);

    // Pending window events run before the commands are bound, as the other base forms' creation does.
    QCoreApplication::processEvents();
    // The virtual hook is looked up at the click, so the descendant's override runs. The
    // connections below also read the member at the click, so a handler assigned later takes
    // effect.
    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    connect(B_Visualiza, &QToolButton::clicked, this, guard([this] { dispatch(B_Visualiza, EventoVisualizaFilho); }));
    connect(B_Imprime, &QToolButton::clicked, this, guard([this] { dispatch(B_Imprime, EventoImprimeFilho); }));
    // These three call their hooks directly, without dispatch: BotaoClicado does not hold them
    // back.
    connect(B_Exportar, &QToolButton::clicked, this, guard([this] { B_ExportarClick(B_Exportar); }));
    connect(B_Envia, &QToolButton::clicked, this, guard([this] { B_EnviaClick(B_Envia); }));
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(B_Sair); }));
    // Esc closes a print dialog as it closes every other window of the module.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("Sair1"));
    // Esc goes through the button so that it takes the same guarded path as a click, and so that
    // hiding or disabling B_Sair also turns Esc off.
    connect(esc, &QShortcut::activated, this, [this] {
        if (B_Sair->isVisible() && B_Sair->isEnabled())
            B_Sair->click();
    });

    m_keyPreview = new korva::framework::KeyPreview(this, [this](QChar &key) { FormKeyPress(this, key); });
    retranslate();
}

TF_Print_Form5::~TF_Print_Form5() = default;

// Inserts before the stretch that ends the row, so buttons line up from the left in the order of
// the calls: the first goes to index 0, the second to 1. The height is 37 - 3 = 34, which leaves
// 18 px beside the 16 px glyph.
QToolButton *TF_Print_Form5::addToolButton(const QString &objectName, const QIcon &glyph)
{
    QToolButton *button =
        toolStripButton(Panel_ToolBar, objectName, glyph, QSize(ToolButtonWidth, ToolBarHeight - 3), kGlyphSize);
    m_tools->insertWidget(m_tools->count() - 1, button);
    return button;
}

void TF_Print_Form5::dispatch(QToolButton *button, const ClickHandler &handler)
{
    // The field being edited commits its value (its leave handler runs) before the report reads it.
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
    // A second click while the report runs (it lets window events through) is dropped without a word.
    if (BotaoClicado)
        throw korva::Abort();
    BotaoClicado = true;
    // Resets the mark on the way out even when the handler throws; otherwise Visualiza and Imprime
    // would stay blocked for the rest of the form's life.
    struct Clear
    {
        bool &mark;
        ~Clear() { mark = false; }
    } clear{BotaoClicado};
    // Calling an empty std::function throws, so an unbound command does nothing instead.
    if (handler)
        handler(button);
}

bool TF_Print_Form5::keyPreview() const
{
    return m_keyPreview->enabled();
}

void TF_Print_Form5::setKeyPreview(bool on)
{
    m_keyPreview->setEnabled(on);
}

// The hooks are empty rather than pure, so a descendant overrides only the commands it offers.
void TF_Print_Form5::B_VisualizaClick(QObject *) {}

void TF_Print_Form5::B_ImprimeClick(QObject *) {}

void TF_Print_Form5::B_ExportarClick(QObject *) {}

void TF_Print_Form5::B_EnviaClick(QObject *) {}

void TF_Print_Form5::FormShow(QObject *) {}

void TF_Print_Form5::B_SairClick(QObject *)
{
    close();
}

// Key is passed by reference, so an override or enterNavigation can change the character. Only
// MoveFocus is acted on here; with other results the focus stays where it is.
void TF_Print_Form5::FormKeyPress(QObject *, QChar &Key)
{
    if (korva::framework::enterNavigation(focusWidget(), Key, true) == korva::framework::EnterAction::MoveFocus)
        focusNextChild();
}

// Passes no rows, so the preview opens without its Exportar button. Report is needed only until
// this call returns.
void TF_Print_Form5::Preview(QObject *, korva::report::Report &Report)
{
    PreviewReport(Report, this);
}

// FormShow runs at each show event, not once per form, so an override must bear being repeated.
void TF_Print_Form5::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    korva::ui::runGuarded([this] { FormShow(this); });
}

void TF_Print_Form5::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_Print_Form5::retranslate()
{
    // The base's caption; a descendant sets (and translates) its own.
    if (windowTitle().isEmpty() || windowTitle() == m_baseTitle) {
        // Remembering the text tells the base's caption from a descendant's: at first the title is
        // empty and is set; after a language change it still equals m_baseTitle and is replaced; a
        // title set by a descendant differs and is kept.
        m_baseTitle = tr("Relatorio");
        setWindowTitle(m_baseTitle);
    }
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Exportar"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}
