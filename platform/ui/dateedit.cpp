// The masked date edit.
#include "platform/ui/dateedit.h"

#include "platform/errors.h"

namespace korva::ui {

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    setDate(QDate());
}

bool DateEdit::isBlank() const
{
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QString DateEdit::maskedText() const
{
    QString s = displayText();
    s.replace(u'_', u' ');
    return s;
}

QDate DateEdit::date() const
{
    if (isBlank())
        return {};
    const QString shown = maskedText();
    const QDate d = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date").arg(shown));
    return d;
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace korva::ui
