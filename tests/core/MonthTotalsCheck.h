#pragma once
// Account sets for the tests of the month totals: an account-set file of the format before the
// totals (no totals, account codes compared with `lg`, the saved queries over the lines), and
// the comparison of a set's totals with its lines.
#include <QString>
#include <QStringList>

namespace lgtest {

// Turns a file just made by TempInstall::NewAccountSet (still empty) into one of the older
// format. True when it was made.
bool MakeOldFormatSet(const QString& path);

// The totals of the file and a GROUP BY over its pzGL, both as "year-month kjdm/fzdm1 debit
// credit debit-quantity credit-quantity lines" to the cent and the ten-thousandth, in key order.
QStringList TotalsRows(const QString& path);
QStringList LineSumRows(const QString& path);

// Runs statements on the file through a plain connection (the program's collation and
// functions, no saved queries and no month-totals check). True when all ran.
bool ExecRaw(const QString& path, const QString& sql);

// The collation a column is declared with in the file's schema ("lg", "BINARY"), empty when none.
QString DeclaredCollation(const QString& path, const QString& table, const QString& column);

}  // namespace lgtest
