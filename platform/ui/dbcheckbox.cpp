// The data-aware check box.
#include "platform/ui/dbcheckbox.h"

#include "platform/ui/cellformat.h"
#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

namespace korva::ui {

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent) : FieldBound(text, parent)
{
    m_link->load = [this] { loadField(); };
    m_link->save = [this] {
        if (db::Field *f = m_link->field())
            f->setAsString(isChecked() ? m_checked : m_unchecked);
    };
}

void DBCheckBox::setValueChecked(const QString &v)
{
    m_checked = v;
    // The same field text may now stand for the other state, so the box is worked out again.
    loadField();
}

void DBCheckBox::setValueUnchecked(const QString &v)
{
    m_unchecked = v;
    loadField();
}

void DBCheckBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

bool DBCheckBox::canModify() const
{
    return !m_readOnly && m_link->canModify();
}

void DBCheckBox::loadField()
{
    const db::Field *f = m_link->field();
    // Anything but the checked value shows as unchecked, including no field. With m_checked "S", a
    // field holding "s" is checked and one holding "X" is not.
    const bool checked = f && editText(*f).compare(m_checked, Qt::CaseInsensitive) == 0;
    const QSignalBlocker block(this);
    setChecked(checked);
}

void DBCheckBox::nextCheckState()
{
    // the click is refused, not half-done, when the record cannot go into edit
    const bool done = runGuarded([this] {
        if (!canModify() || !m_link->edit())
            return;
        // The box toggles before the write because the save callback reads isChecked() to choose
        // the value.
        QCheckBox::nextCheckState();
        m_link->setModified();
        m_link->updateRecord();
    });
    // The error may have come after the toggle, so the link is reset to stop the box showing a
    // value that was not written.
    if (!done)
        m_link->reset();
}

} // namespace korva::ui
