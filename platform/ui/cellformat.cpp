// Display text of field values.
#include "platform/ui/cellformat.h"

#include <QDateTime>
#include <QLocale>

namespace korva::ui {

// Turns field values into text. displayText and editText both go through formatValue, which picks
// the rendering by field class and passes date formats through qtDateFormat; they differ only in
// whether the field's display format is handed on.
QString qtDateFormat(const QString &format)
{
    // m is month and n is minute in the windows' letters; in Qt's, M is month and m is minute
    QString f;
    f.reserve(format.size());
    for (const QChar c : format) {
        // One pass, each letter mapped once, so the m made from n does not become M: "dd/mm/yyyy
        // hh:nn" gives "dd/MM/yyyy HH:mm".
        if (c == u'm')
            f += u'M';
        else if (c == u'n')
            f += u'm';
        else if (c == u'h')
            f += u'H';
        else
            f += c;
    }
    return f;
}

QString formatValue(db::FieldClass cls, const QVariant &value, const QString &format)
{
    // Tested before the class, so a null blob shows nothing rather than "(BLOB)".
    if (value.isNull() || !value.isValid())
        return {};
    switch (cls) {
    case db::FieldClass::Float:
    case db::FieldClass::Integer: {
        const double v = value.toDouble();
        if (!format.isEmpty())
            return db::formatFloat(v, format);
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        return loc.toString(v, 'g', 15);
    }
    case db::FieldClass::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty())
            return dt.toString(qtDateFormat(format));
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case db::FieldClass::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString editText(const db::Field &field)
{
    return formatValue(field.fieldClass(), field.value());
}

QString displayText(const db::Field &field)
{
    return formatValue(field.fieldClass(), field.value(), field.displayFormat);
}

} // namespace korva::ui
