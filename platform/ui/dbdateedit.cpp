// The data-aware date edit.
#include "platform/ui/dbdateedit.h"

#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

namespace korva::ui {

DBDateEdit::DBDateEdit(QWidget *parent) : FieldBound(parent)
{
    m_link->load = [this] { loadField(); };
    m_link->save = [this] { saveField(); };
    m_link->stateChange = [this] { updateReadOnly(); };
    connect(this, &QLineEdit::textEdited, this, guard([this](const QString &text) { onTextEdited(text); }));
    updateReadOnly();
}

void DBDateEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateReadOnly();
}

void DBDateEdit::updateReadOnly()
{
    // The call names QLineEdit because this class's own setReadOnly calls back here and would
    // recurse without end.
    QLineEdit::setReadOnly(m_readOnly || !m_link->canModify());
}

void DBDateEdit::loadField()
{
    const db::Field *f = m_link->field();
    if (!f || f->isNull()) {
        setDate(QDate());
    } else if (f->fieldClass() == db::FieldClass::DateTime) {
        setDate(f->asDateTime().date());
    } else {
        // For a field that is not DateTime the first ten characters are taken as the date:
        // "31/12/2024 10:30" shows 31/12/2024. Text that does not parse gives an invalid date,
        // which blanks the box.
        setDate(QDate::fromString(f->asString().left(10), QStringLiteral("dd/MM/yyyy")));
    }
}

void DBDateEdit::saveField()
{
    db::Field *f = m_link->field();
    if (!f)
        return;
    // Read before the field is touched, so a refused date leaves the old value in place.
    const QDate d = date(); // throws for a date that does not exist
    if (!d.isValid())
        f->clear();
    else if (f->fieldClass() == db::FieldClass::DateTime)
        f->setAsDateTime(QDateTime(d, QTime(0, 0)));
    else
        f->setAsString(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void DBDateEdit::onTextEdited(const QString &text)
{
    // Going into edit state can reload the box from the field, which would lose the keystroke and
    // move the cursor. Both are therefore captured first and put back inside the callback; setText
    // does not emit textEdited, so this does not loop.
    const int cursor = cursorPosition();
    m_link->typed([&] {
        if (this->text() != text)
            setText(text);
        setCursorPosition(cursor);
    });
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    DateEdit::focusOutEvent(event);
    writeOnExit(event);
}

} // namespace korva::ui
