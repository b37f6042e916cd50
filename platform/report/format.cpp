// Display masks of report values; the number and date letters are the data controls' own.
#include "platform/report/format.h"

#include "platform/db/field.h"
#include "platform/ui/cellformat.h"

#include <QDateTime>
#include <QLocale>

namespace korva::report {

namespace {

// Decides by the stored type alone: a bool, or a string holding digits, is not a number here and
// prints as its text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

QString formatValue(const QVariant &value, const QString &mask)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumber(value)) {
        if (!mask.isEmpty())
            return db::formatFloat(value.toDouble(), mask);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3 with the
        // locale's decimal sign, not as a long tail of digits.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        // A plain date converts to midnight, so without a mask it prints with no time: 5 March
        // 2024 gives 05/03/2024. A date-time at exactly midnight prints the same way.
        const QDateTime dt = value.toDateTime();
        if (!mask.isEmpty())
            return dt.toString(ui::qtDateFormat(mask));
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return value.toString();
}

} // namespace korva::report
