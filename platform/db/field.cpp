// Fields: value conversion by class and display formatting.
#include "platform/db/field.h"
#include "platform/db/oradate.h"
#include "platform/db/oraformat.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace korva::db {

// Converts values to the type of a field's class and turns them into text for editing and for
// grids. A field holds no data: reads and writes go to its Query by column index, so it follows
// the current record. convert is the way in, for database values and typed text alike; textOf
// gives the plain text and displayTextOf applies the display format, falling back to textOf when
// there is none. Null stays null on the way in and becomes empty text on the way out.
QString fieldClassName(FieldClass c)
{
    switch (c) {
    case FieldClass::String:
        return QStringLiteral("TStringField");
    case FieldClass::Float:
        return QStringLiteral("TFloatField");
    case FieldClass::Integer:
        return QStringLiteral("TIntegerField");
    case FieldClass::DateTime:
        return QStringLiteral("TDateTimeField");
    case FieldClass::Blob:
        return QStringLiteral("TBlobField");
    case FieldClass::Memo:
        return QStringLiteral("TMemoField");
    }
    return {};
}

// Null and blank text give null; text that cannot be read as the class's number or date throws
// Error.
QVariant Field::convert(const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const int t = v.typeId();
    switch (m_class) {
    case FieldClass::Float:
    case FieldClass::Integer: {
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            // The locale's reading comes first, the plain one with a decimal point second. In a
            // Brazilian locale "1,5" is 1.5 and "1.234" is 1234, while "1.5" is no valid grouping
            // there and falls to the second reading, 1.5.
            double d = QLocale().toDouble(s, &ok);
            if (!ok)
                d = s.toDouble(&ok);
            if (!ok)
                throw Error(QCoreApplication::translate("korva::db::Field", "'%1' não é um número válido").arg(s));
            // The cast drops the fraction: 2.9 typed into an Integer field becomes 2.
            return m_class == FieldClass::Integer ? QVariant(int(d)) : QVariant(d);
        }
        // A date in a numeric field becomes its day number, for both classes.
        if (t == QMetaType::QDateTime)
            return toOraDate(v.toDateTime());
        return m_class == FieldClass::Integer ? QVariant(v.toInt()) : QVariant(v.toDouble());
    }
    case FieldClass::DateTime:
        if (t == QMetaType::QDateTime)
            return v;
        // Midnight stands for "no time given"; textOf then shows the date alone.
        if (t == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            // The day comes before the month whatever the locale: 05/03/2024 is 5 March.
            auto d = parseDate(s, QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
            if (!d)
                d = parseDate(s, QStringLiteral("DD/MM/YYYY"));
            if (!d)
                throw Error(QCoreApplication::translate("korva::db::Field", "'%1' não é uma data válida").arg(s));
            return *d;
        }
        // Anything else is taken as a day number, the form in which the SQLite engine binds dates.
        return fromOraDate(v.toDouble());
    case FieldClass::Blob:
        return v.toByteArray();
    default: {
        QString s;
        if (t == QMetaType::Double)
            s = shortestNumber(v.toDouble());
        else if (t == QMetaType::QDateTime)
            s = formatDate(v.toDateTime(), QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
        else
            s = v.toString();
        // Empty text is null, matching the rule the engines follow when binding.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    }
}

QVariant Field::value() const
{
    return m_query->cellValue(m_query->currentRow(), m_index);
}

void Field::setValue(const QVariant &v)
{
    m_query->setFieldValue(m_index, v);
}

QString Field::textOf(const QVariant &v) const
{
    if (v.isNull())
        return {};
    switch (m_class) {
    case FieldClass::Float:
    case FieldClass::Integer: {
        // the general number format: the locale's decimal separator, no group separators
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
        return locale.toString(v.toDouble(), 'g', 15);
    }
    case FieldClass::DateTime: {
        const QDateTime dt = v.toDateTime();
        // The two shapes are those convert reads back, so the text survives a round trip to the
        // second.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QVariant Field::oldValue() const
{
    return m_query->oldFieldValue(m_index);
}

bool Field::modified() const
{
    return m_query->blobModified(m_index);
}

// Splits the mask into literal prefix, number pattern and literal suffix, then lets the locale
// print the number. With "#,0.00;-#,0.00" and -1234.5 the second section gives prefix "-",
// grouping and two decimals; the result is -1.234,50 in a Brazilian locale.
QString formatFloat(double v, const QString &maskIn)
{
    // "pos;neg" sections: use the negative one for negatives (it carries its own sign)
    QString mask = maskIn;
    bool ownSign = false;
    const qsizetype semi = mask.indexOf(u';');
    if (semi >= 0) {
        if (v < 0) {
            mask = mask.mid(semi + 1);
            // The section's own literals show the sign, so the number is printed without one;
            // otherwise it would appear twice.
            ownSign = true;
        } else {
            mask = mask.left(semi);
        }
    }
    QString prefix, suffix;
    qsizetype a = 0, b = mask.size();
    while (a < b && !QStringLiteral("#0,.").contains(mask[a]))
        prefix += mask[a++];
    while (b > a && !QStringLiteral("#0,.").contains(mask[b - 1]))
        suffix.prepend(mask[--b]);
    const QString core = mask.mid(a, b - a);
    const qsizetype dot = core.indexOf(u'.');
    // Each place after the dot is printed, # as well as 0.
    const int decimals = dot < 0 ? 0 : int(core.size() - dot - 1);
    const bool grouping = core.contains(u',');
    const QString intPart = dot < 0 ? core : core.left(dot);
    const int minInt = int(intPart.count(u'0'));
    QLocale loc;
    if (!grouping)
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
    const double r = decimalRound(ownSign ? std::fabs(v) : v, decimals);
    QString s = loc.toString(r, 'f', decimals);
    // With no 0 before the dot, a lone leading zero is dropped: "#.00" shows 0.5 as .50, with the
    // locale's separator. The test uses the rounded value, so 0.999 becomes 1.00 and keeps its
    // digit.
    if (minInt == 0 && std::fabs(r) < 1 && decimals > 0) {
        const qsizetype zero = s.indexOf(u'0');
        if (zero >= 0 && zero + 1 < s.size() && s[zero + 1] == loc.decimalPoint().at(0))
            s.remove(zero, 1);
    }
    return prefix + s + suffix;
}

QString Field::displayTextOf(const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (m_class == FieldClass::Float || m_class == FieldClass::Integer) {
        if (!displayFormat.isEmpty())
            return formatFloat(v.toDouble(), displayFormat);
        return textOf(v);
    }
    if (m_class == FieldClass::DateTime && !displayFormat.isEmpty()) {
        QString f = displayFormat;
        // In these masks mm is the month and nn the minutes; Qt wants MM and mm. The months must
        // be replaced first, or the minutes would turn into months too: "dd/mm/yyyy hh:nn" becomes
        // "dd/MM/yyyy HH:mm".
        f.replace(QLatin1String("mm"), QLatin1String("MM"));
        f.replace(QLatin1String("nn"), QLatin1String("mm"));
        f.replace(QLatin1String("hh"), QLatin1String("HH"));
        return v.toDateTime().toString(f);
    }
    return textOf(v);
}

} // namespace korva::db
