#pragma once
// The data check of one account set, without a window: the state of the set under check (the
// module state of the data-check window), the run that every check reads through and reports
// into, and the order in which the checks run. The checks are in MyPzJcBasic (the set, its
// accounts, auxiliary subjects, fixed-asset set-up and balances), MyPzJcDefs (automatic-voucher
// definitions, report definition, income and expense accounts) and MyPzJcVouchers.
//
// A check must never be what damages the books. A set is checked on one connection inside one
// transaction: every check reads through it (so it sees the repairs made before it), every
// repair is written into the report as "☆" lines naming the rows it changed, and the repairs of
// a set are committed together at its end. A repair that fails ends the set's check and undoes
// every repair of the set, which the report says.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>

#include "core/MyDBUtils.h"

namespace plat {
class Connection;
class Dataset;
class Transaction;
}  // namespace plat

namespace lg {

// The ztGL fields of the set under check.
struct PzJcZtInfo {
    qint64 id = 0;
    QString mc, dbName, kjgs, dwmc, dwzg, dwkj, dwjz, dwsh;
    int beginYear = 0, beginMonth = 0, jzYear = 0, jzMonth = 0;
};

inline PzJcZtInfo PzJcZt;
// The year and the first and last month of the check.
inline int PzJcYear = 0, PzJcMonth1 = 0, PzJcMonth2 = 0;
// The period condition on pzGL, built from the three numbers only.
inline QString PzJcPeriodWhere;
// Element i (from 1) of PzJcLevelLen is digit i of kjgs, of PzJcLevelSum the sum of digits 1 to
// i (the code length of level i); 0 beyond the structure. PzJcCodeWidth is the longest length.
inline std::array<int, 9> PzJcLevelLen{}, PzJcLevelSum{};
inline int PzJcCodeWidth = 0;
// Set by the self-demo while it drives the window: no pending window messages run during a run.
inline bool PzJcDemoMode = false;

// PzJcZt from the current row of the set list (kjgs trimmed), and the levels from its kjgs.
void LoadPzJcZt(const plat::Dataset& row);
void SetPzJcLevels(const QString& kjgs);
// PzJcYear, PzJcMonth1, PzJcMonth2 and PzJcPeriodWhere.
void SetPzJcPeriod(int year, int month1, int month2);
QString PzJcPeriodCondition(int year, int month1, int month2);

// A voucher as the report writes it: 2016.3 #12.
QString PzJcVoucherText(int year, int month, int pzh);
// A number in its shortest decimal form.
QString PzJcNumber(double v);
// The first `bytes` GBK bytes of the text padded with blanks to that width (a character the cut
// would split is left out), for the columns of the report's tables.
QString PzJcColumn(const QString& text, int bytes);
// An amount rounded to 2 decimals, right-aligned in `width` characters.
QString PzJcAmount(double v, int width);

// What one set's check reads through and writes into.
class PzJcRun {
public:
    PzJcRun();
    ~PzJcRun();
    PzJcRun(const PzJcRun&) = delete;
    PzJcRun& operator=(const PzJcRun&) = delete;

    // Opens the set's file and begins the set's transaction; the memo's error block when the
    // file cannot be opened or is being written by another program.
    bool Begin(const QString& dbFile);
    plat::Connection& C() { return *m_c; }

    void Write(const QString& line) { lines << line; }
    void Write(const QStringList& more) { lines << more; }
    // A read on the set's connection. When it cannot be read the failure is a line of the memo
    // and the check gets no findings from it (false).
    bool Read(Query& q, const QString& sql, const QVariantList& binds = {}, const QStringList& params = {});
    // The first field of the first row, or dflt.
    QVariant Value(const QString& sql, const QVariantList& binds = {}, const QVariant& dflt = {});
    // Writes the steps as a part of the set's transaction, after listing in the memo what they
    // change (one "☆" line each). false when they failed: the check of the set ends, and
    // Finish undoes every repair of the set.
    bool Repair(const SqlSteps& steps, const QStringList& listed);
    bool Failed() const { return !m_failure.isEmpty(); }
    // A write of the set that failed otherwise: the check of the set ends, its repairs undone.
    void Fail(const QString& why);

    // Commits the set's repairs (or undoes them after a failure) and closes the file, with the
    // closing lines of the set. True when the repairs stand.
    bool Finish();

    QStringList lines;    // the memo lines written so far
    QStringList repairs;  // what the repairs changed, in order
    // Called after each check with the lines written since the last call (the window's memo
    // and progress bar).
    std::function<void(const QStringList&)> stepped;
    void Step();

private:
    Connection m_c;
    std::unique_ptr<plat::Transaction> m_tx;
    QString m_failure;
    qsizetype m_shown = 0;
};

// The prefix of a repair's line in the memo.
inline const QString kPzJcRepaired = QStringLiteral("　☆自动修复：");

// The checks of the set in PzJcZt for the period, in their order: the database first (nothing
// more when it fails), with basic the set-up data, always the income and expense checks and the
// vouchers, and with renumber the renumbering of the months, all in the set's transaction. The
// memo lines of the set.
QStringList CheckPzJcSet(bool basic, bool renumber, const std::function<void(const QStringList&)>& stepped = {});

}  // namespace lg
