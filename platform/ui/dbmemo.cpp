// The data-aware memo.
#include "platform/ui/dbmemo.h"

#include "platform/ui/cellformat.h"
#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

namespace korva::ui {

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
    QPlainTextEdit::setReadOnly(m_readOnly || !m_link->canModify());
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
    const QString typed = toPlainText();
    const int cursor = textCursor().position();
    m_link->typed([&] {
        if (toPlainText() == typed)
            return;
        m_loading = true;
        setPlainText(typed);
        QTextCursor c = textCursor();
        c.setPosition(std::min(cursor, int(typed.size())));
        setTextCursor(c);
        m_loading = false;
    });
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    writeOnExit(event);
}

} // namespace korva::ui
