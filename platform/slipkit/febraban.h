// FEBRABAN bank-slip code: the 44-digit bar code, the 47-digit digitable line, the due-date factor,
// and the checker that reads back what a person typed.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace korva::slipkit::febraban {

// Days since 07/10/1997, restarting at 1000 after 9999 (22/02/2025 is 1000 again). A null date is 0.
// Throws SlipError for dates before 03/07/2000, which no factor can express.
int dueDateFactor(const QDate &due);
// The date a factor stands for: of the dates 9000 days apart that carry it, the one nearest `today`.
// Null for factor 0 and for factors below 1000, which no current slip carries.
QDate dueDateFromFactor(int factor, const QDate &today);
// Refuses (SlipError) a due date whose factor a reader on `today` would take for another date: the factor
// repeats every 9000 days, so only the cycle nearest to the day of issue can be told apart.
void checkDueDateReadable(const QDate &due, const QDate &today);

// Bar code from its parts; computes the general check digit (position 5).
// Throws SlipError when the amount does not fit ten digits.
QString assembleBarcode(const QString &bank3, int factor, int64_t cents, const QString &freeField25);
// "AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV" from a 44-digit bar code.
QString digitableLine(const QString &barcode44);
// 44-digit bar code from the 47 digits of a line (punctuation already removed); no check.
QString barcodeFromLineDigits(const QString &line47);
// The check digit of a line part (modulo 10).
int linePartDigit(const QString &partDigits);
// The general check digit of a 44-digit bar code (position 5 ignored).
int generalDigit(const QString &barcode44);

// What a person typed (a digitable line or a bar code; blanks, dots and hyphens allowed), checked digit by digit.
struct CodeCheck
{
    bool ok = false;
    QString error;      // why it was refused, naming the digit
    int wrongDigit = 0; // 1-based position in the typed digits of the check digit that failed; 0 when none
    QString barcode;    // 44 digits (when the input had a valid shape)
    QString line;       // formatted digitable line
    QString bank;       // 3 digits
    int factor = 0;
    QDate dueDate; // null when the slip has no due date
    int64_t cents = 0;
    QString freeField;
};
CodeCheck checkCode(const QString &typed, const QDate &today);

} // namespace korva::slipkit::febraban
