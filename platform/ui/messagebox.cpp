// The message box of the facade's default backend.
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

namespace korva::ui {

namespace {

constexpr const char *AnswerProperty = "korvaAnswer";
// Must equal the literal context inside each QT_TRANSLATE_NOOP below: those macros only mark the
// texts for extraction, and translate() finds them again by this context. A mismatch would leave
// the captions and buttons in Portuguese.
constexpr const char *Context = "korva::ui::MessageBox";

struct KindLook
{
    QMessageBox::Icon icon;
    const char *caption;
};

// Indexed by MsgKind.
constexpr KindLook KindLooks[] = {
    {QMessageBox::Information, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "Informação")},
    {QMessageBox::Warning, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "Advertência")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "Erro")},
    {QMessageBox::Question, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "Confirmação")},
};

// The text is translated on use, while objectName stays the same in every language, so a button
// can be found by name whichever language is active.
struct ButtonLook
{
    QMessageBox::ButtonRole role;
    const char *text;
    const char *objectName;
};

// Indexed by MsgAnswer.
constexpr ButtonLook ButtonLooks[] = {
    {QMessageBox::AcceptRole, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "OK"), "OK"},
    {QMessageBox::YesRole, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "&Sim"), "Yes"},
    {QMessageBox::NoRole, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "&Não"), "No"},
    {QMessageBox::RejectRole, QT_TRANSLATE_NOOP("korva::ui::MessageBox", "Cancela"), "Cancel"},
};

// The enum value is the array index and there is no range check, so the table must keep the enum's
// order: MsgKind::Error is 2 and picks the Critical icon with "Erro".
const KindLook &lookOf(MsgKind kind)
{
    return KindLooks[static_cast<int>(kind)];
}

const ButtonLook &lookOf(MsgAnswer answer)
{
    return ButtonLooks[static_cast<int>(answer)];
}

// The order counts: createMessageBox() adds the buttons in this order and makes the first one the
// default, so YesNo and YesNoCancel both start on Yes.
QList<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::Ok:
        break;
    }
    return {MsgAnswer::Ok};
}

// Must name an answer that answersOf() lists for the same buttons, or createMessageBox() would set
// no escape button.
MsgAnswer escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return MsgAnswer::Ok;
}

} // namespace

QString messageCaption(MsgKind kind)
{
    return QCoreApplication::translate(Context, lookOf(kind).caption);
}

QString messageButtonText(MsgAnswer answer)
{
    return QCoreApplication::translate(Context, lookOf(answer).text);
}

std::unique_ptr<QMessageBox> createMessageBox(MsgKind kind, const QString &text, MsgButtons buttons, QWidget *parent,
                                              const QString &caption)
{
    auto box = std::make_unique<QMessageBox>(lookOf(kind).icon, caption.isEmpty() ? messageCaption(kind) : caption, text,
                                             QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("MessageDialog"));
    // Plain text keeps characters such as "<" in a message literal; QMessageBox would otherwise
    // guess whether the text is rich text.
    box->setTextFormat(Qt::PlainText);
    const MsgAnswer escape = escapeAnswer(buttons);
    bool first = true;
    for (MsgAnswer answer : answersOf(buttons)) {
        QPushButton *button = box->addButton(messageButtonText(answer), lookOf(answer).role);
        button->setObjectName(QString::fromLatin1(lookOf(answer).objectName));
        // Stored on the button so that messageAnswer() needs neither its position nor its
        // translated text.
        button->setProperty(AnswerProperty, static_cast<int>(answer));
        if (first)
            box->setDefaultButton(button);
        // With MsgButtons::Ok the single button is both the default and the escape button.
        if (answer == escape)
            box->setEscapeButton(button);
        first = false;
    }
    return box;
}

MsgAnswer messageAnswer(const QMessageBox *box, MsgButtons buttons)
{
    const QAbstractButton *clicked = box ? box->clickedButton() : nullptr;
    if (!clicked)
        return escapeAnswer(buttons);
    // The property is read as an int, and a button without it would give 0, which is
    // MsgAnswer::Ok; hence only boxes from createMessageBox() belong here.
    return static_cast<MsgAnswer>(clicked->property(AnswerProperty).toInt());
}

} // namespace korva::ui
