// The data-aware line edit.
#include "platform/ui/dbedit.h"

#include "platform/ui/cellformat.h"
#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

#include <QRegularExpressionValidator>

namespace korva::ui {

DBEdit::DBEdit(QWidget *parent) : FieldBound(parent)
{
    m_link->load = [this] { loadField(); };
    m_link->save = [this] { saveField(); };
    m_link->stateChange = [this] { updateReadOnly(); };
    connect(this, &QLineEdit::textEdited, this, guard([this](const QString &text) { onTextEdited(text); }));
    updateReadOnly();
}

void DBEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateReadOnly();
}

void DBEdit::updateReadOnly()
{
    QLineEdit::setReadOnly(m_readOnly || !m_link->canModify());
    showReadOnly(QLineEdit::isReadOnly());
}

void DBEdit::loadField()
{
    const db::Field *f = m_link->field();
    // A text column takes no more than it holds (a display format may make a number's text longer).
    const int max = f && f->fieldClass() == db::FieldClass::String ? f->maxLength() : 0;
    setMaxLength(max > 0 ? max : 32767);
    // A number or code box refuses letters as they are typed (its field could not take them).
    const bool numeric = f && (f->fieldClass() == db::FieldClass::Float || f->fieldClass() == db::FieldClass::Integer);
    if (numeric && !validator()) {
        static const QRegularExpression number(QStringLiteral("[+-]?[0-9.,]*"));
        setValidator(new QRegularExpressionValidator(number, this));
    } else if (!numeric && validator()) {
        delete validator();
        setValidator(nullptr);
    }
    setText(!f ? QString() : hasFocus() ? editText(*f) : ui::displayText(*f));
    setCursorPosition(0);
}

void DBEdit::saveField()
{
    if (db::Field *f = m_link->field())
        f->setAsString(text());
}

void DBEdit::onTextEdited(const QString &text)
{
    const int cursor = cursorPosition();
    m_link->typed([&] {
        if (this->text() != text)
            setText(text);
        setCursorPosition(cursor);
    });
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_link->modified())
        if (const db::Field *f = m_link->field()) {
            setText(editText(*f));
            selectAll();
        }
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_link->modified())
        loadField(); // back to the display format
    writeOnExit(event);
}

} // namespace korva::ui
