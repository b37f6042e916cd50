// Text of a field value as the grids and controls show it: the display formats of the windows
// ("##,###,##0.00", "dd/mm/yyyy") in the process's locale.
#pragma once

#include "platform/db/field.h"

#include <QString>
#include <QVariant>

namespace korva::ui {

// Display text of a value of the given class. An empty format gives the plain text: numbers without
// group separators and with as many decimals as they need, dates as dd/MM/yyyy (with the time when it
// is not midnight).
QString formatValue(db::FieldClass cls, const QVariant &value, const QString &format = {});

// The text a control shows while it is being edited (plain text of the field's current value).
QString editText(const db::Field &field);
// The text a control shows otherwise (the field's display format applied).
QString displayText(const db::Field &field);

// "dd/mm/yyyy hh:nn:ss" (the windows' date format letters) as a QDateTime format.
QString qtDateFormat(const QString &format);

} // namespace korva::ui
