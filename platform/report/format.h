// Text of a value under a display mask, as the report's field and sum items print it.
#pragma once

#include <QString>
#include <QVariant>

namespace korva::report {

// Numbers take the windows' numeric masks ("#,0.00;-#,0.00", "#,0.000;-#,0.000", "##,###,##0.00") in the
// session's locale (Portuguese: 1.234,56); dates and times take date masks ("dd/mm/yyyy", "dd/mm/yyyy hh:nn",
// m = month, n = minute). Without a mask: numbers without group separators and with the decimals they need,
// dates as dd/mm/yyyy (with the time unless midnight), anything else as its text. Null prints nothing.
QString formatValue(const QVariant &value, const QString &mask = {});

} // namespace korva::report
