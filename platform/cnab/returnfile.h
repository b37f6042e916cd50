// Reading a bank's collection return file (CNAB 240 or 400). The record length says the layout, the header
// says the bank. What identifies a title (record lengths, record order, bank, segment pairs, movement code,
// nosso número, amounts and dates) is read strictly: a file that breaks it is refused whole. What banks'
// real files bend (batch numbers, trailer counts, line ends, optional records) becomes a warning.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace korva::cnab {

struct ReturnItem
{
    int line = 0;                              // 1-based line of the title's first record (the T segment in CNAB 240)
    QString movement;                          // the occurrence code as written: "06"
    QString nossoNumero;                       // digits of the bank's nosso-número field, leading zeros removed
    QString document;                          // seu número, trimmed
    QDate dueDate, occurrenceDate, creditDate; // null when the file has zeros or blanks
    qint64 faceValue = 0, paidValue = 0, interest = 0, discount = 0, rebate = 0, fee = 0; // cents
    QStringList reasons; // two-character codes without "00" and blanks
    QString pixEmv;      // the Pix payload the bank registered with the slip (Itaú CNAB 400 record type 3)
};

struct ReturnFile
{
    QString bank;   // "237"
    int layout = 0; // 240 or 400
    QList<ReturnItem> items;
    QStringList warnings; // "line N: ..." for what the file bends
};

// Throws korva::Error with one line ("line N: ...", or what the whole file is not) for a file refused whole.
ReturnFile readReturn(const QByteArray &bytes);

// One item as a JSON object on one line, keys in a fixed order, amounts as decimal strings.
QByteArray itemJson(const ReturnFile &file, const ReturnItem &item);

} // namespace korva::cnab
