#pragma once
// The automatic vouchers of period end: the month's old automatic vouchers thrown away and made
// again from the set's definitions (pzAutoMcGL2 with their lines in pzAutoDyGL2), numbered after
// the highest manual voucher of the month and dated its last day, and the optional renumbering
// of the month's vouchers.
//
// Everything runs on the connection of the set's period end, inside its transaction: what a
// definition writes is seen by the reads and formulas of the definitions after it, and a failure
// anywhere stops the generation so that the caller can roll the whole set back. Every voucher
// written keeps the line rules of voucher entry: leaf accounts, amounts at 2 decimals (quantities
// and prices at 4), no line without an amount, debit equal to credit.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "period/formula/MyFormula.h"
#include "platform/text/Result.h"

namespace plat {
class Connection;
}

namespace lg {

// One definition (a row of pzAutoMcGL2), with the columns its kind uses.
struct AutoPzDef {
    int bh = 0;
    QString lb;   // kind by its first character: "0" custom, "1" cost of sales, "2" carry, "3" depreciation
    QString zy0;  // the voucher's summary and the definition's name in every message
    int fjs = 0;
    int iWhen = 0;             // 0 every month, 1 quarter ends, 2 December, 3 paused
    QString kmSp, kmSr, kmCb;  // cost of sales: stock, sales revenue and cost accounts
    int kmDj = 0;              // cost of sales: 0 moving average, 1 last month-end price
    QString toKjdm;            // carry: the target account
    int toKjfx = 0;            // carry: 0 the target's debit side, 1 its credit side
    int toUseYe = 0;           // carry: 0 this month's balance, 1 the year's amounts, 2 last month's balance
    QString bz;                // depreciation: "1" counts the assets added and removed in the month

    QChar Kind() const {
        const QString t = lb.trimmed();
        return t.isEmpty() ? QChar() : t.at(0);
    }
};

// One line of a custom or carry definition (a row of pzAutoDyGL2).
struct AutoPzDefLine {
    int xh = 0;  // zdy_XhInBH
    QString zy1;
    QString kjdm;
    qint64 fzdm1 = 0;
    QString jfje, dfje, jfsl, dfsl;  // a number, a formula after "?", empty, or "平衡数"
    QString fromKjdm;                // carry: a source account
};

// One line of a generated voucher, as it is written into pzGL.
struct AutoPzLine {
    int pzh = 0;
    int xh = 0;  // XhInPzh; lines of one number keep the order of writing
    int fjs = 0;
    QString zy;
    QString kjdm;
    int kjsx = 0;
    qint64 fzdm1 = 0;
    int fzsx = 0;
    double jfsl = 0, jfdj = 0, jfje = 0;
    double dfsl = 0, dfdj = 0, dfje = 0;
    bool flag = false;  // bz "1": an amount that stands without its quantity
    // A cost-of-sales line of quantities whose stock had no value: written with amount 0.
    bool keepWithoutAmount = false;
};
using AutoPzLines = QList<AutoPzLine>;

// An account of the chart, as the generators look it up.
struct AutoPzAccount {
    int sx = 0;
    int lb = 0;
    bool leaf = false;
};

// One set's regeneration: its connection and period, the signatories of its lines, the report
// panel's lines and the progress. Once the run must stop, failedStep names the definition (or the
// step) and failure the reason.
struct AutoPzRun {
    plat::Connection* conn = nullptr;
    int year = 0, month = 0;
    int beginYear = 0, beginMonth = 0;
    QString maker;             // zdRen: the operator
    QString dwsh, dwjz, dwzg;  // shRen, jzRen, zgRen
    QStringList memo;
    // Reads the formula caches again (after the books changed): the formulas of later
    // definitions see the vouchers written before them.
    std::function<plat::Result()> refresh;
    FmlProgress progress;
    QString failedStep;
    QString failure;

    QHash<QString, AutoPzAccount> chart;  // read once per run

    bool Failed() const { return !failure.isEmpty(); }
    // Records the first failure: what was being done and why.
    void Fail(const QString& what, const QString& why);
};

// The definitions due to be read (iWhere 0 or 2), in the order of generation, and their lines by
// definition number.
plat::Result ReadAutoPzDefs(plat::Connection& c, QList<AutoPzDef>& defs, QHash<int, QList<AutoPzDefLine>>& lines);

// Whether a leaf may need carrying but no source covers it: a leaf of the income or expense
// categories (lb 3 or 5), not an adjustment of profit or loss (损益调整, 利润调整), that is neither a
// source nor under one. The data check and period end share this rule.
bool MayNeedCarrying(const QString& dm, const QString& mc, int lb, bool leaf, const QStringList& sources);

// After the month's vouchers are made: the leaves that may need carrying, that no carry due this
// month covers and that still hold a balance at the month's end, as "code name balance" lines.
plat::Result UncarriedBalances(plat::Connection& c, int year, int month, QStringList& out);

// The line with its quantities and prices rounded to 4 decimals and its amounts to 2.
void AppendAutoVoucherLine(AutoPzLines& into, AutoPzLine line);

// One amount or quantity of a custom line: a text that does not begin with "?" (or "？") gives 0;
// a formula gives its value. false (value 0) for a formula that fails or is a sequence.
// why, when given, gets the formula's error.
bool EvalVoucherFormula(const QString& text, double& value, QString* why = nullptr);

// The generators. Each gets the number N of the last voucher made so far, appends the lines of
// its voucher (number N + 1) to `into` and returns N + 1, or N when it made none; a definition
// that cannot be generated sets run.failure (with its lines in the memo).
int GenerateCustomVoucher(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, const QList<AutoPzDefLine>& lines,
                          int n);
int GenerateSalesCostVoucher(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, int n);
// The balances of the source accounts moved to the target: this month's (lastMonth false) or
// the month before's. A source account that has details carries every leaf under it.
int GenerateCarryByBalance(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, const QList<AutoPzDefLine>& lines,
                           int n, bool lastMonth);
// The year's amounts to date of the source accounts moved to the target.
int GenerateCarryBySums(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, const QList<AutoPzDefLine>& lines,
                        int n);
int GenerateDepreciationVoucher(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, int n);

// What became of a generated voucher.
enum class AutoPzWritten { Written, Empty, Refused };
// Writes the voucher's lines: lines without an amount are left out (but those kept on purpose),
// a voucher left without an amount is not written (its number is given back), and one that
// names a missing or non-leaf account or does not balance is refused (run.failure set).
AutoPzWritten WriteAutoVoucher(AutoPzRun& run, const AutoPzDef& def, const AutoPzLines& lines);

// The whole regeneration of the month; false when it stopped (run.failure says why), the
// caller then rolls back.
bool GenerateAutoVouchers(AutoPzRun& run);

// The month's vouchers numbered 1, 2, 3 ... without gaps, with its line in the memo when it
// renumbered; false on a database error (run.failure).
bool RenumberPeriodMonth(AutoPzRun& run);

}  // namespace lg
