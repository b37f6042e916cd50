// TExtenso: an amount written in Brazilian Portuguese words with currency names.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TExtenso : public QObject
{
    Q_OBJECT
public:
    explicit TExtenso(QObject *parent = nullptr);

    // Unit singular, unit plural, fraction singular, fraction plural.
    const QStringList &Currency() const { return m_currency; }
    // Copies the first four lines of currency over the current ones; a shorter list keeps the rest.
    void setCurrency(const QStringList &currency);

    double Value() const { return m_value; }
    void setValue(double value);

    // The words of Value with Currency.
    const QString &Text() const { return m_text; }

    QString GetExtenso(double AValue) const;
    // Empty when the amount rounds to zero cents and from one trillion up. A negative amount is worded as its
    // absolute value.
    static QString GetExtensoFmt(double AValue, const QString &AUnit, const QString &AUnits, const QString &AFrac,
                                 const QString &AFracs);

private:
    QStringList m_currency;
    double m_value = 0;
    QString m_text;
};
