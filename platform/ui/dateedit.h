// A date typed through the mask "99/99/9999" (dd/mm/yyyy). Blank is no date; anything else that is not
// a real date is refused with "'<text>' is not a valid date" when it is read.
#pragma once

#include <QDate>
#include <QLineEdit>

namespace korva::ui {

class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // No digit typed.
    bool isBlank() const;
    // The date typed; a null date when blank. Throws korva::Error when the text is not a date.
    QDate date() const;
    // The date typed, or a null date when blank or not a date (31/02/2026): for callers with their own message.
    QDate typedDate() const;
    // A null date blanks the box.
    void setDate(const QDate &date);
    // The text as the user sees it, blanks as spaces ("12/  /2024").
    QString maskedText() const;
};

} // namespace korva::ui
