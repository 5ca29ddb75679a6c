#pragma once
// The account-flow function: how much of one account group's credits went, within the same
// vouchers, to another group's debits over a period of this year or the year before
// (?本年本月科目流动(贷方科目,借方科目)). It reads the voucher sums of the cash-flow functions.
#include <QString>

#include "period/formula/MyFuns_CashFlow.h"

namespace lg {

inline QString AfMonth, AfMonth1, AfMonth2;  // the report month and the range, as typed
inline int AfPeriodCode = 0;                 // set by the dispatcher at each call
inline CfSums* AfThisYearSums = nullptr;
inline CfSums* AfLastYearSums = nullptr;
inline QString AfCreditKjdm, AfDebitKjdm;  // the arguments of the call in progress

// Rounded to 2 decimals.
double AccountFlow(const QString& creditCode, const QString& debitCode);
// Whether an account's code begins with the formula's code (a trailing "*" dropped); a longer
// formula code never matches a shorter account, and an empty or "*" code matches none.
bool KjdmPrefixMatch(const QString& formulaCode, const QString& kjdm);

}  // namespace lg
