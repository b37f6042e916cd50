// The data-aware memo.
#include "platform/ui/dbmemo.h"

#include "platform/ui/cellformat.h"
#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

namespace korva::ui {

// Ties a text box to one field through callbacks on its link: loadField brings the field in, while
// textChanged cuts typed text to the field's size and reports it, to be saved when the link
// writes. m_loading marks changes made by the program so that they are not taken for typing. The
// box starts read-only, since no field is bound yet.
DBMemo::DBMemo(QWidget *parent) : FieldBound(parent)
{
    m_link->load = [this] { loadField(); };
    m_link->save = [this] {
        if (db::Field *f = m_link->field())
            f->setAsString(toPlainText());
    };
    m_link->stateChange = [this] { updateReadOnly(); };
    connect(this, &QPlainTextEdit::textChanged, this, guard([this] { onTextChanged(); }));
    updateReadOnly();
}

void DBMemo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateReadOnly();
}

void DBMemo::updateReadOnly()
{
    // Must name the base class: a plain setReadOnly would call this class's own, which calls back
    // here without end.
    QPlainTextEdit::setReadOnly(m_readOnly || !m_link->canModify());
    showReadOnly(QPlainTextEdit::isReadOnly());
}

void DBMemo::loadField()
{
    m_loading = true;
    const db::Field *f = m_link->field();
    setPlainText(f ? editText(*f) : QString());
    m_loading = false;
}

void DBMemo::onTextChanged()
{
    if (m_loading)
        return;
    QString typed = toPlainText();
    int cursor = textCursor().position();
    // What goes past the column's size is refused where it was typed or pasted.
    const db::Field *f = m_link->field();
    const int max = f ? f->maxLength() : 0;
    if (max > 0 && typed.size() > max) {
        // With max 10, 12 characters and the cursor at 7, excess is 2: characters 5 and 6 go and
        // the cursor moves to 5.
        const int excess = int(typed.size()) - max;
        if (cursor >= excess) {
            typed.remove(cursor - excess, excess);
            cursor -= excess;
        } else {
            // Too few characters stand before the cursor to cover the excess, so the end is cut
            // instead.
            typed.truncate(max);
        }
        showText(typed, cursor);
    }
    m_link->typed([&] {
        if (toPlainText() != typed)
            showText(typed, cursor);
    });
}

void DBMemo::showText(const QString &text, int cursor)
{
    m_loading = true;
    setPlainText(text);
    QTextCursor c = textCursor();
    c.setPosition(std::min(cursor, int(text.size())));
    setTextCursor(c);
    m_loading = false;
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    writeOnExit(event);
}

} // namespace korva::ui
