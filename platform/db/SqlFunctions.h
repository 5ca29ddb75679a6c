#pragma once
// The `lg` collation and the Jet functions that SQLite lacks, registered on every connection:
// Left, Right, Mid, Len (characters), Round (halves to even, see Round.h), IsNull, Nz, Val, CStr,
// CInt, CLng, CDbl and Format (number patterns such as "0.00" and "#,##0.00"). iif, Trim, LTrim
// and RTrim are SQLite's own. Left, Right and IsNull are keywords in SQLite; the connection turns
// their calls into lg_left, lg_right and lg_isnull (SqlText.h), the names registered here.
#include <QString>

struct sqlite3;

namespace plat::db {

bool RegisterSqlFunctions(sqlite3* db);

// Jet's Val: the number at the start of the text, blanks ignored; 0 when there is none.
double JetVal(const QString& text);
// Format(value, pattern) for number patterns; other patterns give the value as text.
QString JetFormat(double value, const QString& pattern);

}  // namespace plat::db
