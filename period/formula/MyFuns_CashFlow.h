#pragma once
// The cash-flow functions: how much cash a group of accounts brought in (CashInflow, the names
// with 流入) or took out (CashOutflow, 流出) over a period of this year or the year before. The
// cash debited in a voucher is shared among its credited accounts in proportion to their
// credits, and the listed accounts' share is their inflow; the cash credited is shared among the
// debited accounts in proportion to their debits for the outflow.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/text/Result.h"

namespace lg {

inline constexpr int kCfMaxListCodes = 100;

// The voucher lines summed per voucher and account, the rows of a voucher adjacent.
struct CfRow {
    int year = 0, month = 0, pzh = 0;
    QString kjdm;
    double jfje1 = 0, dfje1 = 0;
};
struct CfSums {
    bool open = false;
    std::vector<CfRow> rows;
    std::function<plat::Result(CfSums&)> reader;  // read on the first use of a run
};
// The sums, read now when their read was deferred; a failing read throws FmlFailure.
CfSums& CfReady(CfSums& sums);

// The context: the period as the operator typed it (whole numbers, "1" and "01" alike).
inline QString CfDbName;
inline QString CfYear, CfMonth, CfMonth1, CfMonth2;
inline QStringList CfCashKjdms;  // the codes of the cash accounts
inline int CfPeriodCode = 0;     // set by the dispatcher at each call
inline QStringList CfKjdmList;   // the formula's account list of the call in progress
inline CfSums CfThisYearSums;    // months 1 to CfMonth of CfYear
inline CfSums CfLastYearSums;    // every month of the year before

// Opens both sets for the run (each is read on its first use); a year or month that is not a
// whole number fails.
plat::Result OpenCashFlowCache();
void CloseCashFlowCache();

// The list is the accounts of the call joined with ","; each stands for itself and the accounts
// below it. Rounded to 2 decimals. Throws FmlFailure for a list of more than 100 accounts.
double CashInflow(const QString& list);
double CashOutflow(const QString& list);

void TrimCashKjdms();
void SplitCfKjdmList(const QString& list);
// test 2: the code is a cash account; test 3: the code begins with an entry of the list.
bool CfKjdmMatches(int test, const QString& code);
// "1", "4", "7" or "10".
QString QuarterStartMonth(const QString& month);

// The rows of a period code: which set (this year or the year before) and the months; false for a
// code without a period. The month texts are read as numbers.
bool CfPeriodOf(int code, const QString& month, const QString& month1, const QString& month2, bool& lastYear,
                int& firstMonth, int& lastMonth);
// Whether a range code (12, 22) has both range months "0" or "00": the value is 0 at once.
bool CfEmptyRange(int code, const QString& month1, const QString& month2);

}  // namespace lg
