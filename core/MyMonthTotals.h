#pragma once
// The month totals of an account set's voucher lines (table pzYmGL): per year, account,
// auxiliary subject and month, the debit and credit amounts in cents and quantities in
// ten-thousandths and the number of lines. Triggers on pzGL keep them inside every writer's own
// transaction; the saved queries of balances read them instead of the lines.
//
// A set made from the current template has them. A file without them (older, or received from
// elsewhere) gets them built when it is first opened in a session, in one transaction that also
// gives the account-code columns their BINARY collation and replaces the saved queries that sum
// the lines with the forms that read the totals. A file that cannot be written, or whose build
// fails, keeps its own queries over the lines and works as before, only slower.
#include <QString>
#include <QStringList>

namespace lg {

enum class MonthTotalsState {
    Unopened,  // the file could not be opened (missing, in use, another password): its opener says so
    NotASet,   // no voucher lines table of the set's shape: nothing to keep
    Present,   // the totals and their triggers are there
    Built,     // built now from the lines
    ReadOnly,  // missing, and the file may not be written
    Failed,    // missing, and building them failed (rolled back)
};

struct MonthTotalsResult {
    MonthTotalsState state = MonthTotalsState::NotASet;
    QString message;  // for ReadOnly and Failed: what the user is told
};

// Makes the totals present in the file (full path) without any message or window.
MonthTotalsResult BuildMonthTotals(const QString& dbPath);

// Once per file and session, where a file is opened: builds what is missing, with a progress
// window when the lines are many, and tells the user why a file goes on without totals.
void EnsureMonthTotals(const QString& dbPath);
// Forgets which files were seen this session (a test starts afresh).
void ForgetMonthTotalsChecks();

// Recomputes the totals of a set from its lines in one transaction. differences lists each row
// that was wrong or missing or superfluous ("2024-03 1001/0: 借方金额 1.00 → 2.00"), empty when
// the totals were right. false with error set when the file could not be repaired.
bool RepairMonthTotals(const QString& dbPath, QStringList* differences, QString* error = nullptr);

// The saved queries that give the month sums of the lines to the balance queries
// (JDY_YM_Kmfz5_pz, gdzc_ye_ym_pz): the template's forms read the totals; the program also keeps
// their forms over the lines.
QStringList MonthTotalsQueryNames();
// One of them as the source tree keeps it ("-- params: ..." first), in the form that reads the
// totals or the form over the lines; empty for another name.
QString MonthTotalsQueryText(const QString& name, bool overLines);

}  // namespace lg
