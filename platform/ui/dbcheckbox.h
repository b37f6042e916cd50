// A check box bound to a field whose values stand for checked and unchecked ("S"/"N", 1/0): a click
// writes the value at once.
#pragma once

#include "platform/ui/fieldbound.h"

#include <QCheckBox>

namespace korva::ui {

class DBCheckBox : public FieldBound<QCheckBox>
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    DBCheckBox(const QString &text, QWidget *parent = nullptr);

    // Compared with the field's text without letter case ("1" matches the number 1).
    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &v);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &v);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

protected:
    void nextCheckState() override;

private:
    void loadField();
    bool canModify() const;

    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
    bool m_readOnly = false;
};

} // namespace korva::ui
