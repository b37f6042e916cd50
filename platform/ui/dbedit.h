// A line edit bound to a field: shows the field's display text, its plain text while focused, and
// writes what was typed when it is left or the record is posted.
#pragma once

#include "platform/ui/fieldbound.h"

#include <QLineEdit>

namespace korva::ui {

class DBEdit : public FieldBound<QLineEdit>
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);

    // The control's own read-only flag; the control is also read-only while its field cannot change.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void loadField();
    void saveField();
    void updateReadOnly();
    void onTextEdited(const QString &text);

    bool m_readOnly = false;
};

} // namespace korva::ui
