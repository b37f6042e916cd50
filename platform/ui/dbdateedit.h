// A masked date edit bound to a date field: blank writes null, a date that is not real is refused when
// the box is left or the record is posted.
#pragma once

#include "platform/ui/dateedit.h"
#include "platform/ui/fieldbound.h"

namespace korva::ui {

class DBDateEdit : public FieldBound<DateEdit>
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void loadField();
    void saveField();
    void updateReadOnly();
    void onTextEdited(const QString &text);

    bool m_readOnly = false;
};

} // namespace korva::ui
