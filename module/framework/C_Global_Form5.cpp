// The tool-strip layout every window of the module repeats.
#include "module/framework/C_Global_Form5.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "module/framework/FormCommands.h"

namespace {

// The palette colour alone is not enough: a plain child widget paints its Window colour only with
// autoFillBackground on.
void paintWhite(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Caption under the glyph; the glyph sits in the button's upper part.
const char *const kToolButtonStyle = "QToolButton { color: #000080; font-weight: bold; padding: 1px; }"
                                     "QToolButton:disabled { color: #8c8ca8; }";

} // namespace

// Stacks the fixed-height strip over the client area. Descendants put their commands in the strip
// through addToolButton and addToolSeparator, which rely on the layout built here.
TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Global_Form5"));

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    paintWhite(Panel_ToolBar);

    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    paintWhite(Panel_TopToolBar);

    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The two extra pixels match the bottom margin of the layout below, so the buttons keep their
    // full height.
    ToolBar1->setFixedHeight(ToolButtonHeight + 2);
    ToolBar1->setStyleSheet(QString::fromLatin1(kToolButtonStyle));
    paintWhite(ToolBar1);
    m_toolLayout = new QHBoxLayout(ToolBar1);
    m_toolLayout->setContentsMargins(2, 0, 2, 2);
    m_toolLayout->setSpacing(0);

    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    paintWhite(Panel_Separator_1);
    m_toolLayout->addWidget(Panel_Separator_1);
    // This stretch must stay the last item: it pushes the buttons to the left, and later
    // insertions count on its position.
    m_toolLayout->addStretch(1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(Panel_TopToolBar);
    strip->addWidget(ToolBar1);
    strip->addWidget(Bevel_Panel);
    // Top band, button row and bevel: 5 + (ToolButtonHeight + 2) + 3, so ToolButtonHeight + 10.
    // Changing the height of one of them means changing this sum.
    Panel_ToolBar->setFixedHeight(5 + ToolBar1->height() + 3);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(Panel_ToolBar);
    // The stretch factor gives the client area all the height the strip leaves. At the root size
    // that is 210 - 37 = 173 pixels, whatever the button height, because the strip's own height is
    // added to the form's.
    form->addWidget(m_client, 1);

    // Single border: the root form keeps its designed size.
    setFixedSize(398, 210 + Panel_ToolBar->height() - 37);
    retranslate();
}

// Buttons appear in the order of the calls. With the separator at 0 and the stretch at 1, the
// first goes in at 1 and moves the stretch to 2, where the second goes.
QToolButton *TF_Global_Form5::addToolButton(const QString &objectName, const QIcon &glyph)
{
    QToolButton *button = toolStripButton(ToolBar1, objectName, glyph, QSize(ToolButtonWidth, ToolButtonHeight), 24);
    m_toolLayout->insertWidget(m_toolLayout->count() - 1, button);
    return button;
}

// Shares the insertion point of addToolButton, so calls to the two can be mixed to group the
// commands from left to right.
QWidget *TF_Global_Form5::addToolSeparator(const QString &objectName)
{
    auto *separator = new QFrame(ToolBar1);
    separator->setObjectName(objectName);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(8, ToolButtonHeight - 8);
    m_toolLayout->insertWidget(m_toolLayout->count() - 1, separator);
    return separator;
}

// Also reached from descendants that override it and call the base, which keeps the placeholder
// title translated for them.
void TF_Global_Form5::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TF_Global_Form5::retranslate()
{
    // Only the placeholder follows the language: a descendant's own caption is the descendant's to translate.
    if (windowTitle().isEmpty() || windowTitle() == m_placeholderTitle) {
        // The text is remembered so that the next language change can recognise it. Once a
        // descendant sets a different title, the comparison fails and the title is left alone; an
        // empty title brings the placeholder back.
        m_placeholderTitle = tr("<Inserir um Título>");
        setWindowTitle(m_placeholderTitle);
    }
}
