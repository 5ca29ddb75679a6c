#pragma once
// The checks of the automatic-voucher definitions, the report definition and the income and
// expense accounts. Definitions and lines that period end cannot generate from are deleted (and
// listed); everything else is a hint or an error of the report.
#include <QHash>
#include <QString>

#include "period/MyPzJcChecks.h"

namespace plat {
class Dataset;
}

namespace lg {

// One definition (pzAutoMcGL2), as the checks read it.
struct PzJcAutoHeader {
    qint64 id = 0;
    int xh = 0, bh = 0, fjs = 0, iWhere = 0, iWhen = 0, BeginY = 0, BeginM = 0, EndY = 0, EndM = 0;
    int Km_cb_Fzdm1 = 0, ToKjfx = 0, ToFzdm1 = 0, ToUseYe = 0;
    QString LB, zy0, Km_sp, Km_sr, Km_cb, ToKjdm;  // codes trimmed
    // The kind: the first character of LB ("0" custom, "1" cost of sales, "2" transfer, "3"
    // depreciation).
    QChar Kind() const { return LB.isEmpty() ? QChar() : LB.at(0); }
};
// One line of a definition (pzAutoDyGL2).
struct PzJcAutoLine {
    qint64 id = 0;
    int bh = 0, Zdy_XhInBh = 0, Zdy_Fzdm1 = 0, FromFzdm1 = 0;
    QString Zdy_Zy1, Zdy_Kjdm, Zdy_Jfje, Zdy_Dfje, Zdy_Jfsl, Zdy_Dfsl, FromKjdm;  // codes trimmed
};
// The current row of the definitions or of the lines; empty without a current row.
PzJcAutoHeader ReadPzAutoHeader(const plat::Dataset& defs);
PzJcAutoLine ReadPzAutoLine(const plat::Dataset& lines);

// An account of the chart as the definition checks look it up.
struct PzJcKjkm {
    bool found = false;
    int sx = 0, lb = 0;
    bool mj = false;
    QString mc;
};
using PzJcChart = QHash<QString, PzJcKjkm>;  // by trimmed code
// The account of a code; not found for an empty code or one the chart lacks.
PzJcKjkm LookupKjkm(const PzJcChart& chart, const QString& code);

// A finding about a definition: the text (its lines separated by "\n") and whether the system
// deleted the item.
void ReportPzAutoItem(PzJcRun& run, const QString& text, bool deleted);
// The hint that the carry definitions may run in the wrong order, naming one of them.
void ReportCarryOrder(PzJcRun& run, const QString& name);

// The definitions: missing and wrong accounts, lines, balancing entries, carry directions,
// income and expense accounts that no carry takes, and the carry order. A carry whose source
// account has details is valid (period end carries every leaf under it): that is only a hint.
void CheckPzAutoDefs(PzJcRun& run);
// The set's report definition workbook exists.
void CheckReportDefFile(PzJcRun& run);
// Income on the debit side, expense on the credit side of manual vouchers of the period.
void CheckIncomeExpenseSides(PzJcRun& run);
// Closed months whose income and expense debits and credits differ, and balances left on them
// after the last closed month.
void CheckIncomeExpenseClosed(PzJcRun& run);

}  // namespace lg
