// A query's rows as a spreadsheet file, by the two rule sets of the module's exports: typed by the fields'
// classes (the window's and the command line's export) or typed by converting each value's text (the
// second export road). Neither asks or shows anything; the callers do.
#pragma once

#include <QString>

#include <functional>

namespace korva::db {
class Query;
}

namespace korva::framework {

// The sheet's name in both exports.
QString querySheetName();

// Rows written so far and the total; false stops the export (the target is then left as it was).
using SheetProgress = std::function<bool(int done, int total)>;

// One sheet: row 0 the fields' display names in bold, in field order from column 0; from row 1 every record
// from the first: float and integer fields as numbers, date fields as dates (dd/mm/yyyy, with hh:mm when
// there is a time), any other field as its display text, nulls as empty cells; each column as wide as its
// longest content, within bounds. The query is opened if it is not; its cursor does not move. An existing
// file is replaced. Returns false when `progress` stopped it; throws korva::Error on any failure.
bool writeQuerySheet(db::Query &query, const QString &path, const SheetProgress &progress = {});

// The second road: the first `columns` fields (0: all). Row 0 the display names, a column narrower than a
// name widened to its length + 3 (columns start at the default 8.43); from row 1 one row per record, a
// non-null value whose text is longer than its column's width widens it to that length + 5; a text that
// reads as a number (the session's decimal character) is written as a number, else one that reads as a date
// (dd/mm/yyyy with optional hh:mm[:ss]) as a date, else as text. Throws korva::Error.
void writeConvertedQuerySheet(db::Query &query, const QString &path, int columns);

} // namespace korva::framework
