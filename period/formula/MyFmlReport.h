#pragma once
// A run of formulas over one account set and month: the formula context of every family and
// their caches, next year's opening balances, and the month's report workbook made from the
// set's report definition with every formula cell replaced by its value.
//
// What goes wrong is written as lines of the run's report (the memo of period end), never as
// message boxes.
#include <QString>
#include <QStringList>

#include "period/formula/MyFormula.h"
#include "platform/text/Result.h"

namespace plat {
class Connection;
}
namespace plat::sheet {
class Sheet;
}

namespace lg {

// The account set and the period of a run.
struct FmlRunInput {
    QString dbName;                     // the account-set database file
    QString dwmc, dwzg, dwkj;           // the organisation, its head and its chief accountant
    int year = 0, month = 0;            // the report month
    int month1 = 1, month2 = 0;         // the month range (month2 0: the report month)
    int beginYear = 0, beginMonth = 0;  // the set's start month
};

// The cash accounts (kjkmGL.hb) of the set, in the order of the chart's rows.
QStringList LoadMonetaryCodes(const QString& dbName);

// Full: every variable of the context and the caches of lg, of the single auxiliary subjects and
// of the cash flow opened, the list families to open on their first call. Refresh: the three
// caches read again (after vouchers were added). Missing cash accounts add their lines.
plat::Result PrepareFormulaContext(const FmlRunInput& in, bool full, QStringList& memo);
// The same with every formula read of the set's file going through c, the caller's connection
// inside its transaction, until the caches are closed: the formulas see what the caller wrote
// before them. A refresh reads the list families again too.
plat::Result PrepareFormulaContextOn(plat::Connection& c, const FmlRunInput& in, bool full, QStringList& memo);
// Closes every family's cache, in the order the run opened them, and lets go of the caller's
// connection.
void CloseFormulaCaches();

// The lines of a report definition that is missing (emptyOnly false) or empty (true).
void ReportReportDefMissing(const QString& defPath, bool emptyOnly, QStringList& memo);

// Next year's opening balances from the closing balances of December of the year: next year's
// rows deleted and written again in one transaction, so that they stand or fall together. Later
// years that were built on the old figures are named. false (and its lines) when nothing changed.
bool CreateNextYearBalances(const QString& dbName, int year, QStringList& memo);
// The same on the caller's connection, inside its transaction when it has one.
bool CreateNextYearBalancesOn(plat::Connection& c, int year, QStringList& memo);

// What a report generation did.
struct ReportRun {
    bool saved = false;
    int formulaCells = 0;
    int errorCells = 0;       // cells that show "(公式错误)"
    QStringList errorPlaces;  // the first few, "sheet!B3"
    // Cells where a sequence's value met a formula of the cell's own, which is kept: the value is
    // not written, so the row would show that formula's figure beside the sequence's code and name.
    int overlapCells = 0;
    QStringList overlapPlaces;  // the first few, "sheet!B5"
};
// The lines the report panel gives a run's faults (formula errors, sequence values not written);
// none when there were none.
QStringList ReportRunFaults(const ReportRun& run);

// The walk of one sheet: every formula cell of its used range, column by column, replaced by its
// value (the sequence formulas fill the cells below or beside them; sequenceProgress, when
// given, shows their expansion). The context must be prepared.
// The progress shows "报表<sheetNo>：" and steps once per cell of the used range.
void FillReportSheet(plat::sheet::Sheet& sh, int sheetNo, ReportRun& run, const FmlProgress& progress,
                     const FmlProgress* sequenceProgress = nullptr);

// Reads the definition, evaluates every formula cell of every sheet (the sequence formulas fill
// the cells below or beside them), and saves the result as reportPath in one step, replacing an
// earlier report; a report held open by a spreadsheet program is left as it is. The context must
// be prepared; the caches are closed afterwards.
// The progress shows "报表<n>：" per sheet and steps once per cell of its used range.
ReportRun GenerateReports(const QString& defPath, const QString& reportPath, QStringList& memo,
                          const FmlProgress* progress = nullptr);

}  // namespace lg
