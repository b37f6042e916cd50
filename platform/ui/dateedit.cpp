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
    // With a mask, text() drops the blanks but keeps the separators: an untouched box gives "//",
    // not an empty string. Only a digit shows that something was typed.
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
    // Blank was handled above, so an invalid date here means that the box holds digits that form
    // no real date, such as "12/  /2024".
    const QDate d = typedDate();
    if (!d.isValid())
        throw Error(tr("'%1' não é uma data válida").arg(maskedText()));
    return d;
}

QDate DateEdit::typedDate() const
{
    return isBlank() ? QDate() : QDate::fromString(maskedText(), QStringLiteral("dd/MM/yyyy"));
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace korva::ui
