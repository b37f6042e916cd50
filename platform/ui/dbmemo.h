// A multi-line text box bound to a field (remarks): writes what was typed when it is left or the record
// is posted.
#pragma once

#include "platform/ui/fieldbound.h"

#include <QPlainTextEdit>

namespace korva::ui {

class DBMemo : public FieldBound<QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void loadField();
    void updateReadOnly();
    void showText(const QString &text, int cursor);  // without counting it as typed
    void onTextChanged();

    bool m_readOnly = false;
    bool m_loading = false;
};

} // namespace korva::ui
